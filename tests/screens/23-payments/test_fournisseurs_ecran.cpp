// The supplier screens: payments with their state and batch, cancelling,
// the schedule's situations and actions, and the supplier take-over.
#include "data/payments/ReglementsFournisseurs.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Fournisseurs.h"
#include "tests/screens/23-payments/EcransEssai.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Theme.h"

#include <QLineEdit>

using namespace zov;
using namespace zov::test;

namespace {

// Checks the supplier payments list, the supplier schedule and the take-over of old invoices on
// rows of the purchase tables. Facture writes a document with its single instalment and Payer
// records a payment through the data unit; states that would need other screens, such as a
// transfer batch or a dispute, are set by SQL before the view is opened. The tests then run view
// actions by key and compare grid texts, messages, announcements and stored rows.
class EcranFournisseurs : public EcranEcheances {
protected:
    void SetUp() override
    {
        EcranEcheances::SetUp();
        FFou = Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR"));
    }
    // Returns the identifier of the instalment, not of the document, since payments and schedule
    // rows are keyed by instalment. A supplier of 0 means FFou, and a credit note takes a negative
    // amount with its own type.
    qint64 Facture(const QString& numero, const char* montant, DateHeure echeance, int32_t tiers = 0,
                   const QString& type = QStringLiteral("FACFOU"), DateHeure dateFou = {}, DateHeure date = J(2025, 1, 15))
    {
        TxEnTete e;
        e.Type = type;
        e.Numero = numero;
        e.Net = montant;
        e.IdTiers = tiers > 0 ? tiers : FFou;
        e.DateFournisseur = dateFou;
        e.Date = date;
        const qint64 piece = Piece(e);
        Ecrire(QStringLiteral("INSERT INTO PIECES_ACHAT_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                              "VALUES (?, 1, ?, ?, ?)"),
               {Id64(piece), e.IdTiers, echeance.VersDate(), QVariant::fromValue(M(montant))});
        // The highest identifier is the row just inserted, which holds as long as identifiers grow
        // and nothing else writes meanwhile.
        return Compte(QStringLiteral("SELECT MAX(ID_ECHEANCE) FROM PIECES_ACHAT_ECHEANCES"));
    }
    // The payment is always FFou's. Without poses it settles nothing; each pose assigns part of
    // the amount to an instalment.
    qint64 Payer(const char* montant, const QVector<TxPose>& poses = {})
    {
        TxReglement r = TxReglementsFournisseurs::Nouveau(FFou);
        r.Montant = M(montant);
        return TxReglementsFournisseurs::Enregistrer(r, poses);
    }
    static QString Numero(qint64 id)
    {
        return TexteLu(QStringLiteral("SELECT NUMERO FROM REGLEMENTS_FOURNISSEURS WHERE ID_REGLEMENT = ?"), {Id64(id)});
    }
    // True when the row of that id is painted in the faint text of the theme.
    static bool Estompee(TxVueFichier* v, qint64 id)
    {
        // Starting from clNone, a row whose text colour StyleLigne leaves alone does not pass for
        // a faint one.
        TColor fond = clNone, texte = clNone;
        bool gras = false;
        const int l = LigneDeCle(v, id);
        // StyleLigne wants both the displayed position and the line itself; AffichageDeLigne
        // derives the first from the second.
        v->Grille()->StyleLigne(v->Grille()->AffichageDeLigne(l), l, fond, texte, gras);
        return texte == Couleurs().TexteFaible;
    }
    int32_t FFou = 0;
};

TEST_F(EcranFournisseurs, ReglementsEtatsEtAnnulation)
{
    const qint64 ech = Facture(QStringLiteral("FF-1"), "120", J(2025, 2, 15));
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT SET REFERENCE_FOURNISSEUR = 'F-778' WHERE NUMERO = 'FF-1'"));
    // One payment settles nothing, the other settles FF-1 in full. REFS_FOURNISSEUR comes through
    // the settled documents, so it is empty for the first and "F-778" for the second.
    const qint64 libre = Payer("50");
    const qint64 remis = Payer("120", {TxPose::De(ech, M("120"))});
    Ecrire(QStringLiteral("INSERT INTO BANQUES (CODE, LIBELLE) VALUES ('BQV', 'Banque des virements')"));
    // The batch identifier 41 is set by hand so that the update below can name it; the bank is
    // found by its code because its identifier is generated.
    Ecrire(QStringLiteral("INSERT INTO LOTS_VIREMENT (ID_LOT, NUMERO, DATE_EXECUTION, ID_BANQUE, ID_MESSAGE) "
                          "SELECT 41, 'VIR-0041', DATE '2025-03-01', ID_BANQUE, 'M41' FROM BANQUES WHERE CODE = 'BQV'"));
    // Freezing the payment with the transfer as its reason is what turns the state from "Libre" to
    // "Remis en banque", without running a real transfer.
    Ecrire(QStringLiteral("UPDATE REGLEMENTS_FOURNISSEURS SET FIGE_LE = CURRENT_TIMESTAMP, GESTE_FIGE = 'VIREMENT', ID_VIREMENT = 41 "
                          "WHERE ID_REGLEMENT = ?"),
           {Id64(remis)});
    // Opened once all the rows are written, so that its first reading already shows them.
    auto* v = Ecran<TxVueReglementsFournisseurs>(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"));
    EXPECT_EQ(Texte(v, remis, "ETAT"), u"Remis en banque");
    EXPECT_EQ(Texte(v, remis, "VIREMENT"), u"VIR-0041");
    EXPECT_EQ(Texte(v, remis, "REFS_FOURNISSEUR"), u"F-778");
    EXPECT_EQ(Texte(v, libre, "ETAT"), u"Libre");
    EXPECT_EQ(Texte(v, libre, "REFS_FOURNISSEUR"), QString());

    v->Grille()->AllerA(LigneDeCle(v, libre));
    v->Executer(QStringLiteral("ANNULER_REGLEMENT"));
    EXPECT_EQ(FBoites.last(), u"Un règlement libre ne s'annule pas : ouvrez-le, il se corrige ou se supprime.");

    v->Grille()->AllerA(LigneDeCle(v, remis));
    Repondre(int(mrYes));
    v->Executer(QStringLiteral("ANNULER_REGLEMENT"));
    // Only the start of the question is compared, with the number read from the database because
    // it is assigned on saving.
    EXPECT_TRUE(FBoites[FBoites.size() - 1].startsWith(QStringLiteral("Annuler le règlement %1 ? ").arg(Numero(remis))))
        << FBoites.join(QStringLiteral(" // ")).toStdString();
    EXPECT_EQ(Texte(v, remis, "ETAT"), u"Annulé");
    EXPECT_TRUE(Estompee(v, remis));
    EXPECT_FALSE(Estompee(v, libre));
    // Cancelling deletes nothing: the payment stays, marked "Annulé" and faint, and a second row
    // points back to it through ID_ANNULE.
    const qint64 annulation = Compte(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_FOURNISSEURS WHERE ID_ANNULE = ?"), {Id64(remis)});
    EXPECT_EQ(Texte(v, annulation, "NATURE"), u"Annulation");
    EXPECT_EQ(Texte(v, annulation, "ETAT"), u"Annulation");
    EXPECT_EQ(FAnnonces.last(), u"ACHATS.FACTURES");

    // Deleted since the list was read: said so, not taken for a free one.
    v->Grille()->AllerA(LigneDeCle(v, libre));
    // The deletion goes through the data unit behind the view's back, so the grid still shows the
    // line when the action runs.
    TxReglementsFournisseurs::Supprimer(libre);
    v->Executer(QStringLiteral("ANNULER_REGLEMENT"));
    EXPECT_EQ(FBoites.last(), u"Ce règlement n'existe plus.");
    // The refusal also refreshes the list: LigneDeCle gives -1 for a key that is no longer there.
    EXPECT_EQ(LigneDeCle(v, libre), -1);

    // « Supprimer » opens the payment's dialog instead of deleting.
    v->Grille()->AllerA(LigneDeCle(v, remis));
    // FTitres grows with each dialog opened, so a longer list shows that « Supprimer » led to one;
    // the row count then confirms the payment is still stored.
    const int avant = int(FTitres.size());
    v->Executer(QStringLiteral("SUPPRIMER"));
    EXPECT_GT(FTitres.size(), avant);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE ID_REGLEMENT = ?"), {Id64(remis)}), 1);
}

TEST_F(EcranFournisseurs, EcheancierSituationsEtActions)
{
    const int32_t autre = Tiers(QStringLiteral("F2"), QStringLiteral("FOURNISSEUR"));
    // An amount of -30 is money the supplier owes, hence "À recevoir" rather than a payment to
    // make.
    const qint64 avoir = Facture(QStringLiteral("AF-1"), "-30", J(2025, 2, 15), 0, QStringLiteral("AVOFOU"));
    const qint64 conteste = Facture(QStringLiteral("FF-2"), "80", J(2025, 2, 15), 0, QStringLiteral("FACFOU"), J(2025, 1, 10));
    // The dispute is set by SQL, so the LITIGE action further down goes straight to lifting it.
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET LITIGE = TRUE, NOTE = 'Colis abîmé' WHERE ID_ECHEANCE = ?"),
           {Id64(conteste)});
    const qint64 dAutre = Facture(QStringLiteral("FG-1"), "40", J(2025, 2, 15), autre);
    auto* v = Ecran<TxVueEcheancierFournisseurs>(QStringLiteral("FINANCIER.ECHEANCIER_FOURNISSEURS"));
    EXPECT_EQ(Texte(v, avoir, "SITUATION"), u"À recevoir");
    EXPECT_EQ(Texte(v, conteste, "SITUATION"), u"En litige");
    EXPECT_TRUE(Estompee(v, conteste));
    EXPECT_FALSE(Estompee(v, dAutre));
    // The supplier's own date wins when there is one, 10 January here; FG-1 has none and falls
    // back to the document's date, Facture's default of 15 January.
    EXPECT_EQ(Texte(v, conteste, "DATE_DOCUMENT"), u"10/01/2025");
    EXPECT_EQ(Texte(v, dAutre, "DATE_DOCUMENT"), u"15/01/2025");

    v->Grille()->AllerA(LigneDeCle(v, conteste));
    // With several lines selected the action works on the selection, here the instalments of two
    // suppliers, and not just on the current line.
    v->Grille()->SelectionnerLignes({LigneDeCle(v, conteste), LigneDeCle(v, dAutre)});
    v->Executer(QStringLiteral("REGLEMENT"));
    EXPECT_EQ(FBoites.last(), u"Ces échéances ne sont pas dues au même fournisseur : un paiement va à un seul.");
    // Emptying the selection makes the next actions apply to the current line alone.
    v->Grille()->SelectionnerLignes({});
    v->Grille()->AllerA(LigneDeCle(v, conteste));
    Repondre(int(mrYes));
    v->Executer(QStringLiteral("LITIGE"));
    EXPECT_EQ(FBoites.last(), u"Lever le litige sur FF-2 ? L'échéance se propose de nouveau au paiement.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT_ECHEANCES WHERE ID_ECHEANCE = ? AND LITIGE IS NOT TRUE "
                                    "AND NOTE = 'Colis abîmé'"),
                     {Id64(conteste)}),
              1);

    v->Grille()->AllerA(LigneDeCle(v, dAutre));
    Repondre([](QDialog* d) {
        // The month does not exist, so the entry is refused with the same message as in the
        // customer schedule.
        d->findChild<QLineEdit*>()->setText(QStringLiteral("32/13/2025"));
        return int(mrOk);
    });
    v->Executer(QStringLiteral("REPORTER"));
    EXPECT_EQ(FBoites.last(), u"Une date est attendue, jj/mm/aaaa.");
}

TEST_F(EcranFournisseurs, RepriseParFournisseur)
{
    const int32_t f2 = Tiers(QStringLiteral("F2"), QStringLiteral("FOURNISSEUR"));
    const int32_t f3 = Tiers(QStringLiteral("F3"), QStringLiteral("FOURNISSEUR"));
    const int32_t f4 = Tiers(QStringLiteral("F4"), QStringLiteral("FOURNISSEUR"));
    int n = 0;
    // Four, three and three instalments for three suppliers: one payment per supplier gives 3 in
    // the end, not 10.
    for (int32_t t : {FFou, FFou, FFou, FFou, f2, f2, f2, f3, f3, f3})
        Facture(QStringLiteral("FR-%1").arg(++n), "25", J(2025, 2, 15), t);
    // F4's invoice and credit note cancel out: no payment, both stay open.
    const qint64 f4a = Facture(QStringLiteral("FR-F4A"), "60", J(2025, 2, 15), f4);
    // 60 and -60 add up to 0, so F4 gets no payment although both its lines are ticked.
    const qint64 f4b = Facture(QStringLiteral("FR-F4B"), "-60", J(2025, 2, 15), f4, QStringLiteral("AVOFOU"));
    const QDate demain = JourCourant().addDays(1);
    // Tomorrow is used for the document's date as well as the due date, so the invoice lies beyond
    // today by either one.
    const qint64 plusTard = Facture(QStringLiteral("FR-TARD"), "10", DateHeure::Depuis(demain), FFou, QStringLiteral("FACFOU"), {},
                                    DateHeure::Depuis(demain));
    Repondre([&](QDialog* d) {
        auto* etat = d->findChild<TxDialogueHistorique*>();
        // All lines start ticked: the ten of 25, the two of F4 and tomorrow's invoice make 13.
        EXPECT_EQ(IdsCoches(etat->FLignes).size(), 13);
        // The date box is left as the dialog opened it; ticking up to that day drops tomorrow's
        // invoice and leaves 12.
        etat->CocherJusquA(); // today: the later document unticked
        const QVector<qint64> coches = IdsCoches(etat->FLignes);
        EXPECT_FALSE(coches.contains(plusTard));
        EXPECT_EQ(coches.size(), 12);
        Repondre(int(mrYes));
        etat->Solder();
        return d->result();
    });
    EXPECT_TRUE(xSolderHistoriqueFou());
    EXPECT_EQ(FBoites.last(), u"3 règlements de reprise créés.");
    // The supplier payments stay unfrozen, so they can still be corrected; the message accordingly
    // says "créés", where the customer take-over says "créés et validés".
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE NATURE = 'REPRISE' AND FIGE_LE IS NULL")), 3);
    // Still open are F4's two documents, which cancelled out, and tomorrow's invoice, which was
    // not ticked.
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT_ECHEANCES WHERE MONTANT <> REGLE AND ID_ECHEANCE IN (?, ?, ?)"),
                     {Id64(f4a), Id64(f4b), Id64(plusTard)}),
              3);
    EXPECT_EQ(FAnnonces.last(), u"FINANCIER.REGLEMENTS_FOURNISSEURS");
}

} // namespace
