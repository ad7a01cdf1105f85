// Payments in the running main window: an invoice's "Règlement…" from its
// list, the invoice reopened by its id shows nothing left to pay, the payment
// reopened by its id is provisional, and a deposit invoice numbered in the
// editor carries the payment its box asked for. Against the test server,
// another workstation in its own process sees the payment once saved.
#include "data/lists/LectureFond.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/ReglementsClients.h"
#include "screens/23-payments/RemisesCheques.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/lists/Grille.h"

#include <QCoreApplication>
#include <QDialog>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Runs each test once embedded and once against a server, through the real main window. SetUp
// fixes the surroundings, registers the screens and only then builds and starts the shell;
// TearDown undoes this in the opposite order. A test puts the answers to coming boxes in FReponses
// before the gesture that opens them, then checks the result on screen and through the data layer,
// with FMessages as the text of a failure.
class ReglementsFenetre : public ::testing::TestWithParam<ModeBase>, protected DossierEditeur {
protected:
    std::unique_ptr<TxEnvironnementShell> FEnv; // the shell's settings and light views
    std::unique_ptr<TfrmShell> FShell;          // the real main window, its lists and payment screens

    void SetUp() override
    {
        // GoogleTest still calls TearDown after a skip here. Nothing is prepared yet at this
        // point, which is why TearDown checks FBase before Finir().
        if (GetParam() == ModeBase::Serveur && !ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        // A fixed work area keeps the window's layout from depending on the screen of the machine
        // that runs the tests.
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        Preparer(GetParam());
        // The tests read row counts and cell values straight after opening a view, with no wait
        // for a reading done in the background.
        LectureFondActive = false;
        // The dossier's answers to the boxes, not the environment's.
        auto reponses = SurMontrerModal;
        FEnv = std::make_unique<TxEnvironnementShell>();
        SurMontrerModal = reponses;
        // The screens are installed before the window is built, since the tests open them by key
        // from it.
        InstallerEcransListesDocuments();
        InstallerEcransPaiements();
        FShell = std::make_unique<TfrmShell>();
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        // A fatal failure here leaves SetUp at once and GoogleTest then skips the test body, so no
        // test runs on a window that never appeared.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        // The window goes first, while the environment and the database its views use still exist.
        FShell.reset();
        // No event loop runs between tests, so objects handed to deleteLater() would outlive the
        // environment if their deletion were not forced here.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FEnv.reset();
        if (FBase)
            Finir();
        ForcerZoneDeTravail(QRect());
    }
    // Null when the active view is not a sales document editor, so callers assert it before use.
    TxVueFicheDevis* Editeur() const { return qobject_cast<TxVueFicheDevis*>(FShell->VueActive()); }
};

// The payment goes in through the list and is checked four ways: the amount left according to the
// schedule, the reopened invoice, the reopened payment and, on a server, another process.
TEST_P(ReglementsFenetre, LaFactureSeRegleDepuisSaListe)
{
    TxPieceVente p = PourClient("FACCLI");
    p.Lignes = {Ligne("A", 1, "100")};
    const qint64 id = TxPiecesVente::EnregistrerValide(p);
    // The other workstation is attached before the payment, as a colleague's would be.
    std::unique_ptr<PosteDeTest> poste;
    int attachement = 0;
    // Only the server mode gets a second workstation; embedded, poste stays null and the last
    // check is passed over.
    if (GetParam() == ModeBase::Serveur) {
        poste = std::make_unique<PosteDeTest>(FBase->Chemin());
        ASSERT_TRUE(poste->Demarre());
        attachement = poste->Ouvrir();
    }

    // The list is opened by its keyboard shortcut, and the cast below proves that Ctrl+5 leads to
    // the invoices.
    QTest::keyClick(FShell.get(), Qt::Key_5, Qt::ControlModifier);
    auto* liste = qobject_cast<TxVuePiecesVente*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    // With a single invoice in the list, row 0 is surely the one saved above.
    ASSERT_EQ(liste->Source()->NbLignes(), 1);
    liste->Grille()->AllerA(0);
    // The answer is set before the click because the payment box is modal: OnClick returns only
    // once it is closed.
    FReponses = {U("Enregistrer")};
    liste->Bouton(U("REGLEMENT"))->OnClick(nullptr);
    EXPECT_TRUE(TxEcheancier::ResteDuDocument(id).EstNul()) << FMessages.join(u'/').toStdString();

    OuvrirPieceVente(id);
    TxVueFicheDevis* f = Editeur();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Piece().Id, id);
    EXPECT_DOUBLE_EQ(f->NbReste->Valeur(), 0);
    // The tooltip holds non-breaking spaces, turned into plain ones to match the literal. The line
    // at 100 comes to 120,00 with tax, all of it paid.
    EXPECT_EQ(QString(f->NbReste->toolTip()).replace(QChar(0x00A0), u' '), U("Réglé : 120,00 €"));
    // With 0 left to pay, the same command gives a message instead of a payment entry.
    f->ClicReglement();
    EXPECT_TRUE(Vu(U(" est réglée : rien ne reste à poser. ")));

    // The click returned no id, so the payment just saved is found as the highest one; an empty
    // table gives 0.
    const qint64 reglement =
        Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_REGLEMENT) FROM REGLEMENTS_CLIENTS"), {}, 0);
    FReponses = {U("Fermer")};
    // Closing without saving returns false, so this reopening only reads the payment.
    EXPECT_FALSE(SaisirReglement(0, reglement, {}));
    EXPECT_TRUE(Vu(U("Provisoire depuis le ")));

    // The count proves the sharing: were the payment not visible to the other attachment, REGLE
    // would differ from MONTANT there and no row would match.
    if (poste) {
        // Counted by an update that changes nothing: the instalment is paid in full there too.
        EXPECT_EQ(poste->Sql(attachement, QStringLiteral("UPDATE PIECES_VENTE_ECHEANCES SET REGLE = REGLE "
                                                         "WHERE ID_PIECE = %1 AND REGLE = MONTANT")
                                              .arg(id)),
                  U("OK 1"));
    }
}

// The document is not saved beforehand: it waits under a key that the editor receives on opening.
// One Enregistrer() must then both number the deposit invoice and save its payment of 120, that is
// 100 plus tax.
TEST_P(ReglementsFenetre, LAcompteNumeroteAvecSonPaiement)
{
    TxPieceVente a = PourClient("ACOCLI");
    a.Lignes = {Ligne("A", 1, "100")};
    FShell->OuvrirFiche(U("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a), U("VENTES.FACTURES"));
    TxVueFicheDevis* f = Editeur();
    ASSERT_TRUE(f);
    FReponses = {U("Enregistrer la facture d'acompte")};
    EXPECT_TRUE(f->Enregistrer()) << FMessages.join(u'/').toStdString();
    ASSERT_TRUE(f->Piece().Existant);
    EXPECT_FALSE(f->Piece().Numero.isEmpty());
    EXPECT_EQ(TxEcheancier::RegleDuDocument(f->Piece().Id), Monnaie(120));
}

// One cheque followed from entry to deposit: typed as 50, listed as provisional, put in a slip
// that is printed, then reopened read-only.
TEST_P(ReglementsFenetre, LeChequeSaisiPartEnRemise)
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BBE', 'Banque du bout en bout')"));
    });
    QStringList imprimees;
    SurImprimer = [&](const TxDemandeImpression& d) { imprimees << d.TypeEdition; };
    // The customer chosen by its code, the cheque typed, the deposit made: as a person would.
    bool lectureSeule = false;
    // The label-based answers are kept as a fallback for the boxes the new handler does not
    // recognise.
    auto parLibelle = SurMontrerModal;
    SurMontrerModal = [&](QDialog* d) {
        // A box with a "Lignes" list is the customer picker. The button's own click closes it, so
        // the result is read from the dialog afterwards.
        if (auto* lignes = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"))) {
            for (int i = 0; i < lignes->count(); ++i)
                if (lignes->item(i)->text() == U("LENOIR"))
                    lignes->setCurrentRow(i);
            TZov_Bouton* b = d->findChild<TZov_Bouton*>(QStringLiteral("Choisir"));
            b->OnClick(b);
            return d->result();
        }
        if (d->objectName() == QLatin1String("DialogueReglement")) {
            auto* montant = d->findChild<TZov_Nombre*>(QStringLiteral("NbMontant"));
            // The payment box opens twice in this test. Editable, it is filled in; locked, as
            // after the deposit, it is cancelled and its read-only state kept for the last check.
            if (montant->LectureSeule() || !d->findChild<TZov_Bouton*>(QStringLiteral("BtEnregistrer"))->isEnabled()) {
                lectureSeule = montant->LectureSeule();
                return int(mrCancel);
            }
            montant->SetValeur(50);
            d->findChild<TZov_ListeDeroulante*>(QStringLiteral("LsMoyen"))->ChoisirCode(U("CHQ"));
            // Returning this code stands for pressing the save button, which is not clicked.
            return mrEnregistrerReglement;
        }
        if (TZov_Bouton* b = d->findChild<TZov_Bouton*>(QStringLiteral("Remettre"))) {
            b->OnClick(b);
            return d->result();
        }
        return parLibelle(d);
    };

    FShell->Ouvrir(U("FINANCIER.REGLEMENTS_CLIENTS"));
    auto* reglements = qobject_cast<TxVueReglementsClients*>(FShell->VueActive());
    ASSERT_TRUE(reglements);
    reglements->Bouton(U("NOUVEAU"))->OnClick(nullptr);
    const qint64 id = Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_REGLEMENT) FROM REGLEMENTS_CLIENTS"), {}, 0);
    ASSERT_GT(id, 0) << FMessages.join(u'/').toStdString();
    const TxReglement r = TxReglements::Lire(id);
    EXPECT_EQ(r.Montant, Monnaie(50));
    EXPECT_EQ(r.Moyen, U("CHQ"));
    // The row is sought by its key; -1 means the list did not take in the new payment, and the
    // assertion stops before a cell is read.
    int ligne = -1;
    for (int i = 0; i < reglements->Source()->NbLignes(); ++i)
        if (reglements->Source()->Cle(i).toLongLong() == id)
            ligne = i;
    ASSERT_GE(ligne, 0);
    EXPECT_EQ(reglements->Source()->Valeur(ligne, QStringLiteral("ETAT")), U("Provisoire"));

    FShell->Ouvrir(U("FINANCIER.REMISES_CHEQUES"));
    auto* remises = qobject_cast<TxVueRemisesCheques*>(FShell->VueActive());
    ASSERT_TRUE(remises);
    remises->Bouton(U("NOUVEAU"))->OnClick(nullptr);
    // Reading the slip's id from the payment itself proves that the cheque was attached to it, not
    // merely that a slip was created.
    const qint64 remise = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REMISE FROM REGLEMENTS_CLIENTS WHERE ID_REGLEMENT = ?"),
                                                    {QVariant::fromValue(id)}, 0);
    ASSERT_GT(remise, 0) << FMessages.join(u'/').toStdString();
    // Equality with a one-item list means a single print request, neither none nor two.
    EXPECT_EQ(imprimees, QStringList{U("REMISE")});
    bool listee = false;
    for (int i = 0; i < remises->Source()->NbLignes(); ++i)
        listee = listee || remises->Source()->Cle(i).toLongLong() == remise;
    EXPECT_TRUE(listee);

    // Deposited, it no longer changes.
    EXPECT_FALSE(SaisirReglement(0, id, {}));
    // Set by the modal handler during the reopening just above, when the amount field was found
    // locked.
    EXPECT_TRUE(lectureSeule);
    // The print hook refers to a local list, so it is cleared before that list goes out of scope.
    SurImprimer = nullptr;
}

// Separate suites for the two modes, so that either can be run alone with a filter on its prefix.
INSTANTIATE_TEST_SUITE_P(Embarque, ReglementsFenetre, ::testing::Values(ModeBase::Embarque), NomDuMode);
INSTANTIATE_TEST_SUITE_P(Serveur, ReglementsFenetre, ::testing::Values(ModeBase::Serveur), NomDuMode);

} // namespace
