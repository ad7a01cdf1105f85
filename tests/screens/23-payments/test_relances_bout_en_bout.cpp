// Dunning and the supplier schedule in the running main window: a letter
// prepared and mailed to the local SMTP peer, its PDF naming the customer,
// the schedule showing the level reached and the next date; a supplier
// instalment paid from its schedule, the payment listed as free; a
// customer statement made, settled, and read "Réglé".
#include "data/lists/LectureFond.h"
#include "data/reference/Messagerie.h"
#include "report/preview/Editions.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Fournisseurs.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/Relances.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/Releves.h"
#include "tests/support/Attente.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/support/Controles.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/foundation/Dates.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the real main window over an embedded database. The tests open screens by their key, press
// the buttons through OnClick, and put in FReponses the answers the modal dialogs will get. Box
// texts gather in FMessages, which the failure messages print.
class RelancesFenetre : public ::testing::Test, protected DossierEditeur {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        // A fixed work area keeps the layout independent of the machine's screen.
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        Preparer(ModeBase::Embarque);
        // With background reading off, a list is filled by the time Ouvrir returns, so the tests
        // can count its rows at once.
        LectureFondActive = false;
        // The modal handler is saved and put back around the environment's construction, so the
        // one in place after Preparer still answers the dialogs.
        auto reponses = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        SurMontrerModal = reponses;
        // The screens are installed before the shell is built, so that Ouvrir finds their keys.
        InstallerEcransListesDocuments();
        InstallerEcransPaiements();
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        // The window goes first, then the objects it left to deleteLater, and only then the
        // environment and the database they may still use.
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        // SetUp may have stopped before a database existed, in which case there is nothing to
        // close.
        if (FBase)
            Finir();
        ForcerZoneDeTravail(QRect());
    }
    template <class V>
    V* Ecran(const char* cle)
    {
        // The cast gives null when the active view is of another type, for instance if the screen
        // did not open. Callers assert the pointer before using it.
        FShell->Ouvrir(QString::fromLatin1(cle));
        return qobject_cast<V*>(FShell->VueActive());
    }
};

TEST_F(RelancesFenetre, UneRelancePartParCourriel)
{
    EXIGER_PROGRAMME("pdftotext");
    report::InstallerModelesUsine(report::DossierModelesCourant(), qEnvironmentVariable("ZOV_RACINE") + U("/editions"));
    // The peer must outlive the sends, which run off the main thread; as a local of the test it
    // lasts to the end.
    TxPairSmtp pair;
    TxReglagesMessagerie r;
    r.Serveur = QStringLiteral("127.0.0.1");
    r.Port = pair.PortClair();
    r.Securite = QStringLiteral("AUCUNE");
    r.Expediteur = QStringLiteral("atelier@garage.fr");
    r.DelaiS = 5;
    TxMessagerie::EnregistrerDossier(r);
    // The levels are replaced so the delays are known: 10 days for the first, 15 for the second.
    // The schedule's next date is checked against that 15.
    EcrireSql(U("DELETE FROM NIVEAUX_RELANCE"));
    EcrireSql(U("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (1, 'Premier rappel', 10)"));
    EcrireSql(U("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (2, 'Mise en demeure', 15)"));
    // The billing name is what the PDF text is searched for further down. The contact's e-mail
    // address is what makes the letter leave by mail and not by the printer.
    EcrireSql(U("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (?, 'Garage Lenoir', TRUE)"), {FClient});
    EcrireSql(U("INSERT INTO TIERS_CONTACTS (ID_TIERS, NOM, EMAIL, ACTIF) VALUES (?, 'Compta', 'compta@lenoir.fr', TRUE)"), {FClient});
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "100")};
    const qint64 facture = TxPiecesVente::EnregistrerValide(p);
    // The due date is moved back after the invoice is validated, so the instalment is overdue
    // whatever day the test runs.
    EcrireSql(U("UPDATE PIECES_VENTE_ECHEANCES SET DATE_ECHEANCE = DATE '2025-03-01' WHERE ID_PIECE = ?"),
              {QVariant::fromValue(facture)});

    auto* relances = Ecran<TxVueRelancesClients>("FINANCIER.RELANCES_CLIENTS");
    ASSERT_TRUE(relances);
    relances->Bouton(U("NOUVEAU"))->OnClick(nullptr);
    EXPECT_TRUE(Vu(U("1 relance préparée : regardez-la, puis Envoyer."))) << FMessages.join(u'/').toStdString();
    ASSERT_EQ(relances->Source()->NbLignes(), 1);
    relances->Grille()->AllerA(0);
    FReponses = {U("Oui")};
    relances->Bouton(U("ENVOYER"))->OnClick(nullptr);
    // Off the main thread: the report goes to the sends' panel, the letter
    // is marked as soon as its message has left.
    ASSERT_TRUE(AttendreEnvois(60000));
    EXPECT_TRUE(JournalEnvois().join(u'/').contains(U("1 relance envoyée : 1 par courriel, 0 imprimée.")))
        << JournalEnvois().join(u'/').toStdString();
    // The report belongs in the sends' panel, so the same sentence must not also come up as a box.
    EXPECT_FALSE(Vu(U("1 relance envoyée : 1 par courriel, 0 imprimée."))) << FMessages.join(u'/').toStdString();
    // The list may catch up a little after the sends are over, so the state is waited for, not
    // read once.
    ASSERT_TRUE(Attendre([&] { return relances->Source()->Valeur(0, QStringLiteral("ETAT")) == U("Envoyée"); }));

    const QVector<QJsonObject> messages = pair.Messages();
    ASSERT_EQ(messages.size(), 1);
    // The peer hands attachments over in base64; the letter is the first one of the single
    // message.
    const QByteArray pdf =
        QByteArray::fromBase64(messages[0][U("pieces")].toArray()[0].toObject()[U("octets")].toString().toLatin1());
    QTemporaryDir dossier;
    QFile f(dossier.filePath(U("relance.pdf")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(pdf);
    // Closing flushes the file, so the external program reads it whole.
    f.close();
    QProcess texte;
    // The "-" sends the extracted text to standard output.
    texte.start(U("pdftotext"), {f.fileName(), U("-")});
    ASSERT_TRUE(texte.waitForFinished(20000));
    EXPECT_TRUE(QString::fromUtf8(texte.readAllStandardOutput()).contains(U("Garage Lenoir")));

    auto* echeancier = Ecran<TxVueEcheancierClients>("FINANCIER.ECHEANCIER_CLIENTS");
    ASSERT_TRUE(echeancier);
    ASSERT_EQ(echeancier->Source()->NbLignes(), 1);
    EXPECT_EQ(echeancier->Source()->Valeur(0, QStringLiteral("NIVEAU_RELANCE")), U("1"));
    EXPECT_EQ(echeancier->Source()->Valeur(0, QStringLiteral("NIVEAU_SUIVANT")), U("2. Mise en demeure"));
    // The next date counts the second level's delay, 15 days, from today, the day the first letter
    // was sent, and not from the old due date.
    EXPECT_EQ(echeancier->Source()->Valeur(0, QStringLiteral("PROCHAINE_RELANCE")),
              JourCourant().addDays(15).toString(QStringLiteral("dd/MM/yyyy")));
}

TEST_F(RelancesFenetre, UneEcheanceFournisseurSePaieDepuisLEcheancier)
{
    EcrireSql(U("INSERT INTO PIECES_ACHAT (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, NET_A_PAYER) "
                "VALUES ('FACFOU', 'VALIDE', 'FF-0091', DATE '2025-02-01', ?, 240)"),
              {FFournisseur});
    // The instalment finds its invoice by number, as the id given by the first insert is not known
    // here.
    EcrireSql(U("INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                "SELECT ID_PIECE, 1, ID_TIERS, DATE '2025-03-01', 240 FROM PIECES_ACHAT WHERE NUMERO = 'FF-0091'"));
    auto* echeancier = Ecran<TxVueEcheancierFournisseurs>("FINANCIER.ECHEANCIER_FOURNISSEURS");
    ASSERT_TRUE(echeancier);
    ASSERT_EQ(echeancier->Source()->NbLignes(), 1);
    echeancier->Grille()->AllerA(0);
    // The payment dialog is saved as it was proposed. That must cover the whole 240, since the
    // instalment then has to leave the schedule.
    FReponses = {U("Enregistrer")};
    echeancier->Bouton(U("REGLEMENT"))->OnClick(nullptr);
    // The test does not reload the list: the screen has to refresh itself after the payment.
    EXPECT_EQ(echeancier->Source()->NbLignes(), 0) << FMessages.join(u'/').toStdString();

    auto* reglements = Ecran<TxVueReglementsFournisseurs>("FINANCIER.REGLEMENTS_FOURNISSEURS");
    ASSERT_TRUE(reglements);
    ASSERT_EQ(reglements->Source()->NbLignes(), 1);
    EXPECT_EQ(reglements->Source()->Valeur(0, QStringLiteral("ETAT")), U("Libre"));
    EXPECT_EQ(reglements->Source()->Valeur(0, QStringLiteral("PIECES")), U("FF-0091"));
}

TEST_F(RelancesFenetre, UnReleveSeFaitEtSeRegle)
{
    InstallerEcransBanque();
    const QDate mois = JourCourant().addMonths(-1);
    // The invoice is dated the first day of the previous month: a run on 31 March gives 1
    // February. SUR_RELEVE marks it for a statement.
    EcrireSql(U("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, NET_A_PAYER, SUR_RELEVE) "
                "VALUES ('FACCLI', 'VALIDE', 'FA-R001', ?, ?, 90, TRUE)"),
              {QDate(mois.year(), mois.month(), 1), FClient});
    EcrireSql(U("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                "SELECT ID_PIECE, 1, ID_TIERS, DATE_PIECE, 90 FROM PIECES_VENTE WHERE NUMERO = 'FA-R001'"));
    // "Relevés à faire" generates by its own button, which answers no modal result.
    auto reponses = SurMontrerModal;
    // The dialog is recognised by the child it holds and generated directly; any other dialog goes
    // to the former handler. That one is captured by value, since capturing the global itself
    // would make the lambda call itself.
    SurMontrerModal = [reponses](QDialog* d) {
        if (auto* etat = d->findChild<TxDialogueAFaire*>()) {
            etat->Generer();
            return d->result();
        }
        return reponses(d);
    };
    auto* releves = Ecran<TxVueRelevesClients>("FINANCIER.RELEVES_CLIENTS");
    ASSERT_TRUE(releves);
    FReponses = {U("Oui")};
    releves->Bouton(U("NOUVEAU"))->OnClick(nullptr);
    EXPECT_TRUE(Vu(U("1 relevé créé."))) << FMessages.join(u'/').toStdString();
    ASSERT_EQ(releves->Source()->NbLignes(), 1);
    releves->Grille()->AllerA(0);
    FReponses = {U("Enregistrer")};
    releves->Bouton(U("REGLER"))->OnClick(nullptr);
    EXPECT_EQ(releves->Source()->Valeur(0, QStringLiteral("SITUATION")), U("Réglé")) << FMessages.join(u'/').toStdString();
    // Starts at true, so the final check also fails if the dialog never opens.
    bool regler = true;
    SurMontrerModal = [&](QDialog* d) {
        regler = d->findChild<TZov_Bouton*>(U("Regler")) != nullptr;
        return int(mrOk);
    };
    releves->Grille()->AllerA(0);
    releves->Bouton(U("OUVRIR"))->OnClick(nullptr);
    EXPECT_FALSE(regler);
    // The handler is global and refers to a local of this test, so it must be replaced before the
    // test returns.
    SurMontrerModal = reponses;
}

} // namespace
