// The customer payment dialog on its real widgets and an embedded dossier:
// preselected instalments, the refusals of ReglerEcheances, the openers of
// documents by id, a payment entered from the editor's footer, a frozen
// payment's remaining credit, a compensation and the deletion; receipts
// declared to a platform played by an HTTP peer on 127.0.0.1.
#include "core/Format.h"
#include "data/payments/Clotures.h"
#include "data/payments/EncaissementsFe.h"
#include "data/payments/Financier.h"
#include "data/payments/MoyensPaiement.h"
#include "data/payments/FinancierFournisseurs.h"
#include "data/payments/ReglementsFournisseurs.h"
#include "data/payments/Reglements.h"
#include "platform/net/ClientHttp.h"
#include "screens/23-payments/Paiements.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Outils.h"
#include "tests/support/Texte.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/OuvrirPiece.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesPied.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Turns no-break spaces (U+00A0) and narrow ones (U+202F) into plain spaces, so that displayed
// amounts compare equal to literals typed with ordinary spaces. The parameter is a copy, so the
// caller's text is untouched.
QString NetSaisi(QString t) { return t.replace(QChar(0x00A0), u' ').replace(QChar(0x202F), u' '); }

// Adds the payment screens to the editor fixture. The payment dialog is recognised by its object
// name, counted, and answered either by FSurReglement or by the labels listed in FReponses.
// Helpers create validated invoices and payments through the data layer, which leaves the screens
// as the only thing a test drives.
class SaisieReglement : public EditeurEmbarque {
protected:
    int32_t FAutre = 0;
    QStringList FAnnonces;
    // Counts showings of the payment dialog alone, not message boxes. A refused entry shows it
    // again and adds one.
    int FDialogues = 0;
    // Answers the payment dialog; empty: the fixture's answers by label.
    std::function<int(QDialog*)> FSurReglement;

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MARTIN', 'CLIENT')"));
        FAutre = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'MARTIN'"), {}, 0);
        // Emptied after the direct insert, so that nothing loaded earlier can hide the new
        // customer.
        TxReferences::Vider();
        InstallerEcransPaiements();
        SurDonneesChangees = [this](const QString& cle) { FAnnonces << cle; };
        // The base fixture's handler is copied before the hook is replaced; calling the hook by
        // its name from inside would call itself without end.
        auto parLibelle = SurMontrerModal;
        SurMontrerModal = [this, parLibelle](QDialog* d) {
            if (d->objectName() == QLatin1String("DialogueReglement")) {
                // Counted before the answer is asked for, so an FSurReglement can read 1 on the
                // first showing and 2 on the next.
                ++FDialogues;
                if (FSurReglement)
                    return FSurReglement(d);
            }
            return parLibelle(d);
        };
    }
    void TearDown() override
    {
        // The hooks are global and one of them holds this fixture, so they are emptied before the
        // base is torn down.
        SurReglerEcheances = nullptr;
        SurSaisirPaiementAcompte = nullptr;
        SurOuvrirFiche = nullptr;
        SurDonneesChangees = nullptr;
        EditeurEmbarque::TearDown();
    }
    // Saves and validates a one-line document and returns its id. The price is before tax and the
    // amounts due in these tests include 20 %: "100" gives 120.00, and "145.83" gives 174.996,
    // rounded to 175.00. Client 0 means FClient; type "AVOCLI" makes a credit note, whose amount
    // due counts below zero.
    qint64 Facture(const char* pu, int32_t client = 0, const char* type = "FACCLI")
    {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(client ? client : FClient, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Garage");
        p.Lignes = {Ligne("A", 1, pu)};
        return TxPiecesVente::EnregistrerValide(p);
    }
    static QVector<qint64> Echeances(qint64 piece)
    {
        QVector<qint64> ids;
        for (const TxEcheance& e : TxEcheancier::DuDocument(piece))
            ids << e.Id;
        return ids;
    }
    // Places on each instalment all that is still due on it, whatever the amount received. An
    // amount above that total leaves a credit: "160" on an invoice of 120.00 leaves 40.00 to
    // place. The payment is in FClient's name, so the instalments should be that customer's.
    qint64 Paye(const QVector<qint64>& echeances, const char* montant)
    {
        QVector<TxPose> poses;
        for (qint64 id : echeances)
            poses << TxPose::De(id, TxEcheancier::Lire(id).Reste());
        TxReglement r = TxReglements::Nouveau(FClient);
        r.Montant = M(montant);
        return TxReglements::Enregistrer(r, poses);
    }
    // Finds a control by its object name and gives null when there is none, which is how tests
    // check that a button is absent.
    template <class T> static T* Ctl(QDialog* d, const char* nom) { return d->findChild<T*>(QLatin1String(nom)); }
    static QString Pose(QDialog* d) { return NetSaisi(Ctl<TZov_Etiquette>(d, "EtiPose")->Texte()); }
};

TEST_F(SaisieReglement, DeuxFacturesCocheesFontLeMontant)
{
    const qint64 a = Facture("145.83"), b = Facture("145.83");
    // Each invoice comes to 175.00 with tax, so the two make the round 350 expected from the
    // dialog.
    ASSERT_EQ(TxEcheancier::ResteDuDocument(a) + TxEcheancier::ResteDuDocument(b), M("350"));
    double montant = 0;
    QString nature, pose;
    int coches = 0;
    // Values are copied out while the dialog is open, because its widgets may be gone once the
    // call returns.
    FSurReglement = [&](QDialog* d) {
        montant = Ctl<TZov_Nombre>(d, "NbMontant")->Valeur();
        nature = Ctl<TZov_ListeDeroulante>(d, "LsNature")->Valeur();
        pose = Pose(d);
        auto* tab = Ctl<TZov_Tableau>(d, "TabEcheances");
        // The table's own callback is asked for each cell, as the widget does when painting; a
        // ticked line reads "1".
        for (int l = 0; l < tab->NbLignes(); ++l)
            coches += tab->OnLireCellule(tab, l, cpPoser) == QLatin1String("1");
        return mrCancel;
    };
    EXPECT_FALSE(ReglerEcheances(Echeances(a) + Echeances(b), {}));
    EXPECT_DOUBLE_EQ(montant, 350);
    EXPECT_EQ(nature, QStringLiteral("ENCAISSEMENT"));
    EXPECT_EQ(pose, U("350,00 € posés : tout le règlement."));
    EXPECT_EQ(coches, 2);
    // A cancelled dialog wrote nothing, so no list may be told to reload.
    EXPECT_TRUE(FAnnonces.isEmpty());

    // Lines summing below zero: a refund.
    const qint64 avoir = Facture("300", 0, "AVOCLI");
    FSurReglement = [&](QDialog* d) {
        nature = Ctl<TZov_ListeDeroulante>(d, "LsNature")->Valeur();
        return mrCancel;
    };
    // 175.00 due less a credit note of 360.00 gives -185.00: the money goes back to the customer.
    ReglerEcheances(Echeances(a) + Echeances(avoir), {});
    EXPECT_EQ(nature, QStringLiteral("REMBOURSEMENT"));
}

// The means proposed follows the paid document's mode, not the customer's
// usual one; with no instalment given, the customer's stays.
TEST_F(SaisieReglement, LeMoyenProposeSuitLeModeDuDocument)
{
    // The usual mode is set explicitly, so the two cases that fall back on it have a known answer,
    // the means of norm 58.
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, MODE_REGLEMENT) VALUES (%1, '30J') MATCHING (ID_TIERS)")
                  .arg(FClient));
    EcrireSql(U("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, FIN_DE_MOIS, ACTIF, MOYEN_NORME) "
                "VALUES ('CHEQUE', 'Chèque à réception', 0, FALSE, TRUE, '20')"));
    EcrireSql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, FIN_DE_MOIS) "
                             "VALUES ('CHEQUE', 1, 100, 0, FALSE)"));
    // Means are looked up by their norm rather than by code, so the test does not depend on how
    // the base names them.
    const QString cheque = TxMoyensPaiement::MoyenPourNorme(QStringLiteral("20"));
    const QString virement = TxMoyensPaiement::MoyenPourNorme(QStringLiteral("58"));
    ASSERT_FALSE(cheque.isEmpty());
    // Were both norms to give the same means, the cases below could not tell the document's mode
    // from the customer's.
    ASSERT_NE(cheque, virement);

    TxPieceVente p = TxPiecesVente::NouvellePourClient(FClient, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage");
    p.ModeReglement = QStringLiteral("CHEQUE");
    p.Lignes = {Ligne("A", 1, "100")};
    const qint64 facture = TxPiecesVente::EnregistrerValide(p);
    const qint64 habituelle = Facture("50");
    // "Comptant" names no means: the customer's usual one stays.
    p = TxPiecesVente::NouvellePourClient(FClient, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage");
    p.ModeReglement = QStringLiteral("COMPTANT");
    p.Lignes = {Ligne("A", 1, "30")};
    const qint64 comptant = TxPiecesVente::EnregistrerValide(p);

    struct Cas {
        QVector<qint64> Echeances;
        QString Moyen;
    };
    // The first invoice has its own mode and proposes the cheque. The second takes the customer's
    // mode and the third names no means, so both propose the transfer.
    const Cas cas[] = {{Echeances(facture), cheque}, {Echeances(habituelle), virement}, {Echeances(comptant), virement}};
    for (const Cas& c : cas) {
        QString moyen;
        FSurReglement = [&](QDialog* d) {
            moyen = Ctl<TZov_ListeDeroulante>(d, "LsMoyen")->Valeur();
            return mrCancel;
        };
        ReglerEcheances(c.Echeances, {});
        EXPECT_EQ(moyen, c.Moyen);
    }
}

TEST_F(SaisieReglement, ReglerEcheancesRefuseSansDialogue)
{
    const qint64 a = Facture("100"), b = Facture("100", FAutre);
    // One invoice is owed by FClient and the other by FAutre; a payment has a single payer, so the
    // mix is refused before any dialog.
    EXPECT_FALSE(ReglerEcheances(Echeances(a) + Echeances(b), {}));
    EXPECT_TRUE(Vu(U("Ces échéances ne sont pas dues par le même tiers : un règlement vient d'un seul.")));
    // An id found nowhere ends like an empty list: false, and no dialog. The message is looked for
    // after both calls, so it may come from either.
    EXPECT_FALSE(ReglerEcheances({987654321}, {}));
    EXPECT_FALSE(ReglerEcheances({}, {}));
    EXPECT_TRUE(Vu(U("Choisissez d'abord une échéance.")));
    EXPECT_EQ(FDialogues, 0);
}

TEST_F(SaisieReglement, OuvrirUnDocumentParSonId)
{
    QStringList ouverts;
    SurOuvrirFiche = [&](const QString& vue, const QString& enreg, const QString& droit) {
        // View, record and required right are joined into one string, so a single list comparison
        // checks all three and their order.
        ouverts << vue + u'|' + enreg + u'|' + droit;
    };
    TxPieceVente acompte = PourClient("ACOCLI");
    acompte.Lignes = {Ligne("A", 1, "10")};
    const qint64 aco = Brouillon(acompte);
    TxPieceVente devis = PourClient("DEVCLI");
    devis.Lignes = {Ligne("A", 1, "10")};
    const qint64 dev = Brouillon(devis);
    TxPieceVente avoir = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("AVOFOU"));
    avoir.Lignes = {Ligne("A", 1, "10")};
    const qint64 avf = Brouillon(avoir);

    OuvrirPieceVente(aco);
    OuvrirPieceVente(dev);
    // A supplier document given to the sales opener opens nothing, like id 0 below and like the
    // deposit invoice given to the purchase opener. Of the six calls three open a form, and the
    // exact list at the end proves it.
    OuvrirPieceVente(avf);
    OuvrirPieceVente(0);
    OuvrirPieceAchat(avf);
    OuvrirPieceAchat(aco);
    EXPECT_EQ(ouverts, (QStringList{QStringLiteral("VENTES.FACTURES.FICHE|%1|VENTES.FACTURES").arg(aco),
                                    QStringLiteral("VENTES.DEVIS.FICHE|%1|VENTES.DEVIS").arg(dev),
                                    QStringLiteral("ACHATS.FACTURES.FICHE|%1|ACHATS.FACTURES").arg(avf)}));
}

TEST_F(SaisieReglement, DepuisLeDocumentLaFactureSeRegle)
{
    const qint64 id = Facture("100");
    auto* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    // Lets the editor finish what it queued on opening before its fields are read.
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(f->NbReste->Valeur(), 120);
    // FSurReglement is empty here, so the dialog is answered by label and its real "Enregistrer"
    // button is used.
    FReponses = {QStringLiteral("Enregistrer")};
    f->ClicReglement();
    EXPECT_EQ(FDialogues, 1);
    EXPECT_DOUBLE_EQ(f->NbReste->Valeur(), 0);
    EXPECT_EQ(NetSaisi(f->NbReste->toolTip()), U("Réglé : 120,00 €"));
    // Only the first two notices and their order are fixed: payments, then the invoices whose
    // remaining amount changed.
    EXPECT_EQ(FAnnonces.mid(0, 2),
              (QStringList{QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), QStringLiteral("VENTES.FACTURES")}));

    // The invoice is now settled, so the same button gives a message and the count of dialogs
    // stays at 1.
    f->ClicReglement();
    EXPECT_EQ(FDialogues, 1);
    EXPECT_TRUE(Vu(U(" est réglée : rien ne reste à poser. ")));

    // The footer does not hand back the new payment's id; the highest one is it, as the base was
    // given no later payment.
    const qint64 reglement =
        Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_REGLEMENT) FROM REGLEMENTS_CLIENTS"), {}, 0);
    QString etat;
    FSurReglement = [&](QDialog* d) {
        etat = Ctl<TZov_Etiquette>(d, "EtiEtat")->Texte();
        return mrCancel;
    };
    // With an existing payment the customer argument can be 0: the payment already knows whose it
    // is.
    EXPECT_FALSE(SaisirReglement(0, reglement, {}));
    EXPECT_TRUE(etat.startsWith(U("Provisoire depuis le "))) << etat.toStdString();
}

TEST_F(SaisieReglement, FigeSonCreditSePoseEncore)
{
    const qint64 a = Facture("100"), b = Facture("100");
    // 160.00 received for an invoice of 120.00 leaves a credit of 40.00, the only thing still
    // usable once the payment is frozen.
    const qint64 id = Paye(Echeances(a), "160");
    ASSERT_EQ(TxReglements::Valider({id}, QStringLiteral("REMISE")), 1);
    bool lectureSeule = false, proprefigee = false, autreLibre = false;
    QString libelle, message;
    bool actif = false, supprimer = true;
    FSurReglement = [&](QDialog* d) {
        lectureSeule = Ctl<TZov_Nombre>(d, "NbMontant")->LectureSeule();
        auto* bt = Ctl<TZov_Bouton>(d, "BtEnregistrer");
        libelle = bt->Libelle();
        actif = bt->isEnabled();
        supprimer = Ctl<TZov_Bouton>(d, "BtSupprimer") != nullptr;
        auto* tab = Ctl<TZov_Tableau>(d, "TabEcheances");
        // Row 0 is the instalment already paid by this payment and stays locked; row 1 is the
        // other invoice, where the credit may go.
        proprefigee = tab->OnCelluleFigee(tab, 0, cpAPoser);
        autreLibre = !tab->OnCelluleFigee(tab, 1, cpAPoser);
        // 130 is more than the 120.00 due on that invoice and is refused; 40, the whole credit, is
        // accepted. The message is checked after both calls, so an accepted write must leave the
        // earlier text alone.
        EXPECT_FALSE(tab->OnEcrireCellule(tab, 1, cpAPoser, QStringLiteral("130"), message));
        EXPECT_TRUE(tab->OnEcrireCellule(tab, 1, cpAPoser, QStringLiteral("40"), message)) << message.toStdString();
        // The result is returned without a click: saving is done by the caller once the dialog has
        // closed with this value.
        return mrEnregistrerReglement;
    };
    EXPECT_TRUE(SaisirReglement(0, id, {}));
    EXPECT_TRUE(lectureSeule);
    EXPECT_EQ(libelle, U("Poser le crédit"));
    EXPECT_TRUE(actif);
    EXPECT_FALSE(supprimer);
    EXPECT_TRUE(proprefigee);
    EXPECT_TRUE(autreLibre);
    EXPECT_EQ(NetSaisi(message), U("Il ne reste que 120,00 à régler sur cette échéance."));
    const QVector<TxAffectation> aff = TxReglements::AffectationsDuReglement(id);
    ASSERT_EQ(aff.size(), 2);
    // The first allocation is unchanged and the credit is added as a second one: 120 + 40 = 160.
    // The other invoice goes from 120.00 to 80.00.
    EXPECT_EQ(aff[0].Montant, M("120"));
    EXPECT_EQ(aff[1].Montant, M("40"));
    EXPECT_EQ(TxEcheancier::ResteDuDocument(b), M("80"));
}

TEST_F(SaisieReglement, FactureEtAvoirSeCompensent)
{
    const qint64 facture = Facture("100"), avoir = Facture("100", 0, "AVOCLI");
    QString pose;
    FSurReglement = [&](QDialog* d) {
        auto* tab = Ctl<TZov_Tableau>(d, "TabEcheances");
        QString message;
        // Ticking both lines sums +120.00 and -120.00 to zero, the case where the dialog offers a
        // compensation instead of a payment.
        for (int l = 0; l < tab->NbLignes(); ++l)
            EXPECT_TRUE(tab->OnEcrireCellule(tab, l, cpPoser, QStringLiteral("1"), message));
        pose = Pose(d);
        return mrEnregistrerReglement;
    };
    // Customer given, no payment and no instalment: the dialog opens with nothing chosen, and the
    // ticks above do all the work.
    EXPECT_TRUE(SaisirReglement(FClient, 0, {}));
    EXPECT_EQ(pose, U("Les lignes cochées s'annulent : l'enregistrement posera l'avoir sur la facture, sans argent (une "
                      "compensation)."));
    EXPECT_TRUE(TxEcheancier::ResteDuDocument(facture).EstNul());
    EXPECT_TRUE(TxEcheancier::ResteDuDocument(avoir).EstNul());
    // Both documents are settled through a single COMPENSATION record.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE NATURE = "
                                                        "'COMPENSATION'"),
                                         {}, 0),
              1);
}

TEST_F(SaisieReglement, SupprimerLeDernierOuUnAutre)
{
    const qint64 a = Facture("100"), b = Facture("100");
    const qint64 premier = Paye(Echeances(a), "120");
    const qint64 second = Paye(Echeances(b), "120");
    const QString n1 = TxReglements::Lire(premier).Numero, n2 = TxReglements::Lire(second).Numero;
    FReponses = {QStringLiteral("Supprimer"), QStringLiteral("Oui"), QStringLiteral("OK")};
    // The order of the two deletions matters. While the second payment exists the first is not the
    // last of its series, so its number is kept with a zero amount. The second is the last and
    // disappears altogether.
    EXPECT_TRUE(SaisirReglement(0, premier, {}));
    EXPECT_TRUE(Vu(Format(U("Le règlement %s reste, à zéro : ce n'était pas le dernier de sa série."), {n1})));
    // Filled again, since the next deletion goes through the same three boxes.
    FReponses = {QStringLiteral("Supprimer"), QStringLiteral("Oui"), QStringLiteral("OK")};
    EXPECT_TRUE(SaisirReglement(0, second, {}));
    EXPECT_TRUE(Vu(Format(U("Le règlement %s a disparu : c'était le dernier de sa série."), {n2})));
    // An exact list: each deletion tells payments then invoices, and the helpers that created the
    // data announced nothing.
    EXPECT_EQ(FAnnonces, (QStringList{QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), QStringLiteral("VENTES.FACTURES"),
                                      QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"), QStringLiteral("VENTES.FACTURES")}));
    EXPECT_EQ(TxEcheancier::ResteDuDocument(a), M("120"));

    // Deleted: no "Supprimer" and nothing more to put.
    bool supprimer = true, actif = true;
    FSurReglement = [&](QDialog* d) {
        supprimer = Ctl<TZov_Bouton>(d, "BtSupprimer") != nullptr;
        actif = Ctl<TZov_Bouton>(d, "BtEnregistrer")->isEnabled();
        return mrCancel;
    };
    // The first payment can still be opened because its record was kept at zero.
    SaisirReglement(0, premier, {});
    EXPECT_FALSE(supprimer);
    EXPECT_FALSE(actif);
}

TEST_F(SaisieReglement, RefusDuServiceOuDesDroits)
{
    const qint64 a = Facture("100");
    const qint64 id = Paye(Echeances(a), "120");
    // Frozen by another workstation while the dialog is open.
    QString note;
    FSurReglement = [&](QDialog* d) {
        // On the first showing a note is typed, then the payment is frozen behind the dialog's
        // back and the save attempted. The second showing, caused by the refusal, only reads the
        // note and cancels, which ends the loop.
        if (FDialogues == 1) {
            Ctl<TZov_Champ>(d, "ChNote")->SetTexte(U("Chèque reçu au comptoir"));
            TxReglements::Valider({id}, QStringLiteral("REMISE"));
            return mrEnregistrerReglement;
        }
        note = Ctl<TZov_Champ>(d, "ChNote")->Texte();
        return mrCancel;
    };
    EXPECT_FALSE(SaisirReglement(0, id, {}));
    EXPECT_EQ(FDialogues, 2);
    EXPECT_TRUE(Vu(U(" est validé : il ne se modifie plus, il s'annule puis se ressaisit.")))
        << FMessages.join(u'/').toStdString();
    EXPECT_EQ(note, U("Chèque reçu au comptoir")); // shown again as left
    // The note survived on screen alone; the refused save must not have reached the table.
    EXPECT_TRUE(TxReglements::Lire(id).Note.isEmpty());

    // No right to create: the check's message, no dialog, nothing written.
    SessionAvec(false, {});
    FMessages.clear();
    FDialogues = 0;
    EXPECT_FALSE(SaisirReglement(FClient, 0, {}));
    EXPECT_EQ(FDialogues, 0);
    EXPECT_FALSE(FMessages.isEmpty());
    // The one record is the payment made at the start of the test.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, 0), 1);
}

TEST_F(SaisieReglement, DeclarerSansRienAttendu)
{
    const qint64 id = Paye(Echeances(Facture("100")), "120");
    // The invoice went to no platform: nothing to declare, said only when all were asked.
    EXPECT_EQ(DeclarerEncaissements({id}, false), 0);
    EXPECT_TRUE(FMessages.isEmpty());
    EXPECT_EQ(DeclarerEncaissements({id}, true), 0);
    EXPECT_TRUE(Vu(U("Rien à déclarer : l'encaissement l'a déjà été, ou ses factures ne l'attendent plus.")));
    SessionAvec(false, {});
    FMessages.clear();
    // Without rights even the talkative form returns 0 and says nothing.
    EXPECT_EQ(DeclarerEncaissements({id}, true), 0);
    EXPECT_TRUE(FMessages.isEmpty());
}

// The platform's receipt call on the peer: 422 refuses it, another failure
// keeps it for the next try; both are told with the invoice and the amount,
// neither is counted.
TEST_F(SaisieReglement, DeclarerParLaPlateforme)
{
    TxPairHttp pair;
    const QString adresse = pair.Adresse();
    // Replaces the platform's port with a real HTTP call to the peer. The kind of exception
    // carries the meaning: ERefusPlateforme for a refusal by the platform, with its own message
    // taken from the JSON body, ExReseau for any other failure, with only the status.
    TxFluxFactures::DefinirPort({[adresse](const TxFluxFacture& f, Monnaie m, DateHeure) {
        net::TxRequeteHttp q;
        q.Methode = "POST";
        q.Url = adresse + QStringLiteral("/factures/") + net::EncoderSegment(f.IdPlateforme) + QStringLiteral("/encaissements");
        q.Corps = "{\"montant\":\"" + m.Texte().toLatin1() + "\"}";
        q.DelaiMs = 2000;
        const net::TxReponseHttp r = net::Envoyer(q);
        if (r.Statut == 422)
            throw ERefusPlateforme(QJsonDocument::fromJson(r.Corps).object().value(QStringLiteral("message")).toString());
        if (!r.Reussie())
            throw net::ExReseau(QStringLiteral("HTTP %1").arg(r.Statut));
    }});
    EcrireSql(QStringLiteral("UPDATE OR INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, OPTION_DEBITS) VALUES ('G', 'Garage', FALSE) "
                             "MATCHING (CODE)"));
    // An invoice of 120.00 handed to the platform, paid in full.
    const auto payee = [&](QString* numero) {
        const qint64 piece = Facture("100");
        *numero = Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                                            {QVariant::fromValue<qlonglong>(piece)}, {});
        EcrireSql(QStringLiteral("INSERT INTO FE_FLUX (ID_PIECE, SENS, PLATEFORME, ID_PLATEFORME) VALUES (?, 'EMIS', 'PDP', ?)"),
                  {QVariant::fromValue<qlonglong>(piece), QStringLiteral("PF-%1").arg(piece)});
        return Paye(Echeances(piece), "120");
    };

    QString numero;
    const qint64 declare = payee(&numero);
    // The peer's answer is set before the call that will ask for it.
    pair.Repondre(201);
    EXPECT_EQ(DeclarerEncaissements({declare}, false), 1) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(Vu(U("1 encaissement déclaré à la plateforme (statut 212)"))) << FMessages.join(u'/').toStdString();
    // The declared amount is the full payment, 100 plus tax.
    EXPECT_EQ(TxEncaissementsFe::DeclareSurReglement(declare), M("120"));

    const struct {
        int statut;
        const char* avis;
    } cas[] = {{422, ": montant refusé"}, {503, "(HTTP 503) : il est gardé et repartira au prochain envoi."}};
    // Each round pays a new invoice, so the outcome of one cannot change the next. The peer sends
    // the same body both times, yet the text shows "montant refusé" for 422 only; for 503 it shows
    // the status.
    for (const auto& c : cas) {
        SCOPED_TRACE(c.statut);
        const qint64 id = payee(&numero);
        pair.Repondre(c.statut, R"({"message":"montant refusé"})");
        FMessages.clear();
        EXPECT_EQ(DeclarerEncaissements({id}, false), 0);
        // Exactly one message: the failure is told once and no success message goes with it.
        ASSERT_EQ(FMessages.size(), 1) << FMessages.join(u'/').toStdString();
        const QString texte = NetSaisi(FMessages[0]);
        EXPECT_TRUE(texte.contains(U("Le statut « Encaissée » n'a pas pu être déclaré à la plateforme pour :"))) << texte.toStdString();
        // Line breaks are flattened for the failure output only; the checks read the text as
        // displayed.
        const QString montre = QString(texte).replace(u'\r', u' ').replace(u'\n', u' ');
        EXPECT_TRUE(texte.contains(numero + U(", 120,00 : "))) << montre.toStdString();
        EXPECT_TRUE(texte.contains(U(c.avis))) << montre.toStdString();
        EXPECT_FALSE(texte.contains(U("déclaré(s)")));
    }
    // Takes the port away again, since it calls a peer that ends with this test.
    TxFluxFactures::DefinirPort({});
}

// ----- The deposit invoice's payment

TEST_F(SaisieReglement, AcompteSurUnReglementDejaSaisi)
{
    // 80.00 received, 50.00 of it on an invoice: 30.00 left.
    const qint64 facture = Facture("41.67");
    ASSERT_EQ(TxEcheancier::ResteDuDocument(facture), M("50"));
    // 80.00 received and 50.00 placed: the 30.00 left over is what the payment box should offer.
    const qint64 credit = Paye(Echeances(facture), "80");
    const QString numero = TxReglements::Lire(credit).Numero;
    TxPieceVente acompte = PourClient("ACOCLI");
    acompte.Lignes = {Ligne("A", 1, "83.33")};
    // The document is never saved here, so its totals have to be worked out by hand before the box
    // reads them: 83.33 plus tax gives 99.996, rounded to 100.00.
    acompte.CalculerTotaux();
    ASSERT_EQ(acompte.NetAPayer, M("100"));

    double abaisse = 0, restaure = 0;
    QString refus, moyen, proposeMoyen;
    bool dateFigee = false, dateLibre = false, aujourdhui = false;
    int credits = 0;
    FReponses = {QStringLiteral("OK")};
    auto regarder = [&](QDialog* d) {
        auto* boite = d->findChild<TxBoitePaiementAcompte*>();
        // ASSERT cannot be used in a function that returns a value, so the null case is reported
        // and then left by hand.
        EXPECT_TRUE(boite);
        if (!boite)
            return mrCancel;
        proposeMoyen = boite->LsMoyen->Valeur();
        // The first element of the list stands for no credit, hence the one taken off.
        credits = boite->LsCredit ? boite->LsCredit->NbElements() - 1 : 0;
        // Choosing the credit lowers the amount from 100 to the 30.00 available and locks the
        // date, which belongs to the payment already entered.
        boite->ChoisirCredit(credit);
        abaisse = boite->NbMontant->Valeur();
        dateFigee = boite->DtDate->LectureSeule();
        // 40 is above the 30.00 left, so Refus() must name the payment and what it still has.
        boite->NbMontant->SetValeur(40);
        refus = NetSaisi(boite->Refus());
        // Going back to no credit has to undo all of it: the amount returns to 100, the date opens
        // again on today, and the means is the one first proposed.
        boite->ChoisirCredit(0);
        restaure = boite->NbMontant->Valeur();
        dateLibre = !boite->DtDate->LectureSeule();
        aujourdhui = boite->DtDate->Valeur() == DateHeure::Aujourdhui();
        moyen = boite->LsMoyen->Valeur();
        return mrCancel;
    };
    // The capture copies the current handler before the assignment replaces it, so other dialogs
    // still get their usual answers.
    SurMontrerModal = [&, parLibelle = SurMontrerModal](QDialog* d) {
        return d->objectName() == QLatin1String("DialoguePaiementAcompte") ? regarder(d) : parLibelle(d);
    };
    TxPaiementAcompte p;
    EXPECT_FALSE(SaisirPaiementAcompte(acompte, p));
    EXPECT_EQ(credits, 1);
    EXPECT_DOUBLE_EQ(abaisse, 30);
    EXPECT_TRUE(dateFigee);
    EXPECT_EQ(refus, Format(U("Le règlement %s n'a plus que 30,00 € à poser."), {numero}).Texte());
    EXPECT_DOUBLE_EQ(restaure, 100);
    EXPECT_TRUE(dateLibre);
    EXPECT_TRUE(aujourdhui);
    EXPECT_EQ(moyen, proposeMoyen);

    // With a payer, both parties' credits, the third party's first.
    EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PAYEUR', 'CLIENT')"));
    const int32_t payeur =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PAYEUR'"), {}, 0);
    TxReglement r = TxReglements::Nouveau(payeur);
    r.Montant = M("25");
    // Saved with nothing placed, so its whole 25.00 is a credit of the payer.
    TxReglements::Enregistrer(r, {});
    acompte.IdTiersPayeur = payeur;
    QStringList codes;
    SurMontrerModal = [&, parLibelle = SurMontrerModal](QDialog* d) {
        if (auto* boite = d->findChild<TxBoitePaiementAcompte*>())
            for (int i = 0; i < boite->LsCredit->NbElements(); ++i)
                codes << boite->LsCredit->Element(i).Code;
        return mrCancel;
    };
    SaisirPaiementAcompte(acompte, p);
    // "0" is the choice of no credit, then the customer's own payment, then the payer's.
    EXPECT_EQ(codes, (QStringList{QStringLiteral("0"), QString::number(credit), QString::number(r.Id)}));
}

TEST_F(SaisieReglement, AcompteNumeroteAvecSonPaiement)
{
    TxPieceVente a = PourClient("ACOCLI");
    a.Lignes = {Ligne("A", 1, "100")};
    // The unsaved deposit invoice is handed to the editor through the waiting documents; the value
    // returned serves as the record to open.
    auto* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(a));
    QApplication::processEvents();
    int boites = 0;
    SurMontrerModal = [&, parLibelle = SurMontrerModal](QDialog* d) {
        if (d->objectName() != QLatin1String("DialoguePaiementAcompte"))
            return parLibelle(d);
        ++boites;
        auto* boite = d->findChild<TxBoitePaiementAcompte*>();
        // Refused first: no amount.
        if (boites == 1)
            boite->NbMontant->SetValeur(0);
        else
            boite->NbMontant->SetValeur(120);
        return mrOk;
    };
    EXPECT_TRUE(f->Enregistrer());
    EXPECT_EQ(boites, 2);
    EXPECT_TRUE(Vu(U("Saisissez le montant du paiement.")));
    // The document exists only now, and its payment with it: nothing left due and 120 settled.
    ASSERT_TRUE(f->Piece().Existant);
    EXPECT_TRUE(TxEcheancier::ResteDuDocument(f->Piece().Id).EstNul());
    EXPECT_EQ(TxEcheancier::RegleDuDocument(f->Piece().Id), M("120"));
}

// A payment dated in a closed month is refused with what to do, and the
// form stays open with what was typed: the payment dialog, and the
// deposit invoice's payment box, which would else close before the refusal.
TEST_F(SaisieReglement, UnMoisClosGardeLaSaisie)
{
    // The month named, the last closed day and the first one still open.
    const QString refus = U("Ce règlement est daté du 20/03/2023 : mars 2023 est clos, comme chaque mois jusqu'au 31/03/2023, et ses "
                            "règlements ne s'ajoutent, ne se modifient ni ne se suppriment plus. Datez-le du 01/04/2023 ou après ; "
                            "un règlement d'un mois clos s'annule par un contre-règlement daté d'un mois ouvert, puis se ressaisit.");
    TxReglement ancien = TxReglements::Nouveau(FClient);
    ancien.DateReglement = DateHeure::Depuis(QDate(2023, 3, 15));
    ancien.Montant = M("10");
    // Entered before the month is closed, as this date would be refused afterwards; it also gives
    // the closing something to close.
    TxReglements::Enregistrer(ancien, {});
    Connexion().DansTransaction([] { ASSERT_GT(TxClotures::CloturerMois(DateHeure::Depuis(QDate(2023, 3, 1))), 0); });
    ASSERT_EQ(TxClotures::DernierMoisClos(), DateHeure::Depuis(QDate(2023, 3, 31)));
    // Counted after the old payment, so the later comparison concerns the new one alone.
    const int avant = Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, 0);

    const qint64 a = Facture("100");
    QString note, date;
    FSurReglement = [&](QDialog* d) {
        // The first showing types a date in the closed month and a note. The second reads both
        // back, then moves the date to today and saves. Any further showing cancels, so an
        // unexpected refusal cannot loop.
        if (FDialogues == 1) {
            Ctl<TZov_Date>(d, "DtReglement")->SetValeur(DateHeure::Depuis(QDate(2023, 3, 20)));
            Ctl<TZov_Champ>(d, "ChNote")->SetTexte(U("Chèque du 20 mars"));
            return mrEnregistrerReglement;
        }
        note = Ctl<TZov_Champ>(d, "ChNote")->Texte();
        date = Ctl<TZov_Date>(d, "DtReglement")->Valeur().VersDate().toString(Qt::ISODate);
        if (FDialogues == 2) {
            Ctl<TZov_Date>(d, "DtReglement")->SetValeur(DateHeure::Aujourdhui());
            return mrEnregistrerReglement;
        }
        return mrCancel;
    };
    EXPECT_TRUE(ReglerEcheances(Echeances(a), {}));
    EXPECT_EQ(FDialogues, 2);
    EXPECT_TRUE(Vu(refus)) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(note, U("Chèque du 20 mars")); // shown again as left
    EXPECT_EQ(date, QStringLiteral("2023-03-20"));
    // One more record, not two: the refused attempt wrote nothing.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS"), {}, 0), avant + 1);
    EXPECT_TRUE(TxEcheancier::ResteDuDocument(a).EstNul());

    // The deposit invoice's payment box says it before it closes.
    FMessages.clear();
    TxPieceVente acompte = PourClient("ACOCLI");
    acompte.Lignes = {Ligne("A", 1, "100")};
    auto* f = Ouvrir(QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(acompte));
    QApplication::processEvents();
    int boites = 0;
    QString reference;
    // The same course for the payment box: closed date and reference first, then only the date
    // corrected. The reference and the amount have to come from what the box kept.
    SurMontrerModal = [&, parLibelle = SurMontrerModal](QDialog* d) {
        if (d->objectName() != QLatin1String("DialoguePaiementAcompte"))
            return parLibelle(d);
        ++boites;
        auto* boite = d->findChild<TxBoitePaiementAcompte*>();
        if (boites == 1) {
            boite->NbMontant->SetValeur(120);
            boite->DtDate->SetValeur(DateHeure::Depuis(QDate(2023, 3, 20)));
            boite->ChReference->SetTexte(QStringLiteral("CHQ-42"));
        } else {
            reference = boite->ChReference->Texte();
            boite->DtDate->SetValeur(DateHeure::Aujourdhui());
        }
        return mrOk;
    };
    EXPECT_TRUE(f->Enregistrer()) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(boites, 2);
    EXPECT_TRUE(Vu(refus)) << FMessages.join(u'/').toStdString();
    EXPECT_EQ(reference, QStringLiteral("CHQ-42"));
    ASSERT_TRUE(f->Piece().Existant);
    // The amount was typed on the first showing only, so 120 settled shows it was kept too.
    EXPECT_EQ(TxEcheancier::RegleDuDocument(f->Piece().Id), M("120"));
}

// ----- Supplier side

class SaisieReglementFournisseur : public SaisieReglement {
protected:
    // Saves and validates a one-line supplier document, with FFournisseur when no supplier is
    // given. Tax is added as on the sales side: "100" leaves 120.00 due.
    qint64 Achat(const char* type, const char* pu, int32_t fournisseur = 0)
    {
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(fournisseur ? fournisseur : FFournisseur, QLatin1String(type));
        p.Facturation.Nom = QStringLiteral("Pièces Auto");
        p.Lignes = {Ligne("A", 1, pu)};
        return TxPiecesVente::EnregistrerValide(p);
    }
    static QVector<qint64> EcheancesAchat(qint64 piece)
    {
        QVector<qint64> ids;
        for (const TxEcheance& e : TxEcheancierFournisseurs::DuDocument(piece))
            ids << e.Id;
        return ids;
    }
};

TEST_F(SaisieReglementFournisseur, FactureEtAvoirNeFontPasUnPaiement)
{
    const qint64 facture = Achat("FACFOU", "100"), avoir = Achat("AVOFOU", "100");
    double montant = -1;
    QString nature, titre;
    int vues = 0;
    FSurReglement = [&](QDialog* d) {
        // The refused save shows the dialog again; cancelling on the second showing keeps the test
        // from going round for ever.
        if (++vues > 1)
            return mrCancel;
        titre = d->windowTitle();
        montant = Ctl<TZov_Nombre>(d, "NbMontant")->Valeur();
        nature = Ctl<TZov_ListeDeroulante>(d, "LsNature")->Valeur();
        return mrEnregistrerReglement;
    };
    // 120.00 and a credit note of 120.00 add up to zero. Where the customer side would offer a
    // compensation, here the nature stays DECAISSEMENT and a zero amount is refused.
    EXPECT_FALSE(ReglerEcheancesFournisseur(EcheancesAchat(facture) + EcheancesAchat(avoir)));
    EXPECT_EQ(titre, U("Nouveau paiement à un fournisseur"));
    EXPECT_DOUBLE_EQ(montant, 0);
    EXPECT_EQ(nature, QStringLiteral("DECAISSEMENT"));
    EXPECT_EQ(vues, 2); // refused, shown again as it was
    EXPECT_TRUE(Vu(U("un paiement est un montant positif.")));
    EXPECT_EQ(TxEcheancierFournisseurs::ResteDuDocument(facture), M("120"));

    // Two suppliers; instalments found nowhere.
    EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('AUTREFOU', 'FOURNISSEUR')"));
    const int32_t autre =
        Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'AUTREFOU'"), {}, 0);
    EcrireSql(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {autre});
    const qint64 ailleurs = Achat("FACFOU", "10", autre);
    // The handler above is still in place, so a count left at 0 proves that neither call opened a
    // dialog.
    vues = 0;
    EXPECT_FALSE(ReglerEcheancesFournisseur(EcheancesAchat(facture) + EcheancesAchat(ailleurs)));
    EXPECT_TRUE(Vu(U("Ces échéances ne sont pas dues au même fournisseur : un paiement va à un seul.")));
    EXPECT_FALSE(ReglerEcheancesFournisseur({987654321}));
    EXPECT_EQ(vues, 0);
}

TEST_F(SaisieReglementFournisseur, DepuisLaFactureFournisseur)
{
    const qint64 id = Achat("FACFOU", "100");
    auto* f = Ouvrir(QStringLiteral("ACHATS.FACTURES.FICHE"), QString::number(id));
    QApplication::processEvents();
    ASSERT_DOUBLE_EQ(f->NbReste->Valeur(), 120);
    QString pose, etat;
    FSurReglement = [&](QDialog* d) {
        pose = Pose(d);
        etat = Ctl<TZov_Etiquette>(d, "EtiEtat")->Texte();
        // Saved as proposed: the dialog opened with the invoice's 120.00 already placed.
        return mrEnregistrerReglement;
    };
    f->ClicReglement();
    EXPECT_EQ(pose, U("120,00 € posés : tout le règlement."));
    EXPECT_TRUE(etat.startsWith(U("Libre tant qu'il n'est ni remis en banque ni transféré")));
    EXPECT_DOUBLE_EQ(f->NbReste->Valeur(), 0);
    EXPECT_EQ(FAnnonces.mid(0, 2),
              (QStringList{QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"), QStringLiteral("ACHATS.FACTURES")}));

    // Frozen: nothing new to put still closes with true; free: deleted for good.
    const qint64 reglement =
        Connexion().ScalaireInt64(QStringLiteral("SELECT MAX(ID_REGLEMENT) FROM REGLEMENTS_FOURNISSEURS"), {}, 0);
    ASSERT_GT(reglement, 0);
    bool supprimer = false, annuler = false;
    FSurReglement = [&](QDialog* d) {
        supprimer = Ctl<TZov_Bouton>(d, "BtSupprimer") != nullptr;
        annuler = Ctl<TZov_Bouton>(d, "BtAnnulerReglement") != nullptr;
        return mrCancel;
    };
    // A payment still free can be deleted, and so it offers no cancelling button.
    SaisirReglementFournisseur(0, reglement, {});
    EXPECT_TRUE(supprimer);
    EXPECT_FALSE(annuler);
    // Emptied so the next dialog is answered by label and its delete button really pressed.
    FSurReglement = {};
    FReponses = {QStringLiteral("Supprimer"), QStringLiteral("Oui")};
    EXPECT_TRUE(SaisirReglementFournisseur(0, reglement, {}));
    EXPECT_EQ(TxEcheancierFournisseurs::ResteDuDocument(id), M("120"));
    // The record itself is gone, even for reading, and the invoice is due in full again.
    EXPECT_FALSE(TxReglementsFournisseurs::Lire(reglement).Existant);
}

} // namespace
