/*
 * Checks, against a test database, how a deposit invoice is numbered and paid in one operation,
 * how its price is fitted to a wanted amount, and how deposits count against the document they
 * come from. The fixture installs the payment supports on top of the document database for each
 * test and removes them in reverse order. ValiderAcompte takes a draft and a payment, and the
 * tests then look at three places: the rows written, the number series, and the caller's own
 * draft. After a refusal, those checked must be as they were before the call.
 */
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Reglements.h"
#include "tests/data/documents/PiecesDeTest.h"
#include "tests/support/Outils.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// A draft deposit invoice of one line.
TxPieceVente Acompte(int32_t idTiers, const char* prix, const char* codeTva = "")
{
    // Nouvelle supplies the type's defaults, and only what a deposit needs is set over them. The
    // type is a customer one, so the supplier test changes TypePiece afterwards.
    TxPieceVente p = P::Nouvelle(QStringLiteral("ACOCLI"));
    p.IdTiers = idTiers;
    p.DatePiece = DateHeure::Depuis(2026, 12, 15);
    TxLigneVente l;
    l.Reference = QStringLiteral("ACOMPTE");
    l.Libelle = QStringLiteral("Acompte");
    l.PrixUnitaireHt = M(prix);
    l.CodeTva = QString::fromLatin1(codeTva);
    // An empty code gives a rate of 0, so the net to pay equals the price: "100.00" stays 100.
    // With "N20" a price of 10 would come to 12.
    l.TauxTva = *codeTva ? 20 : 0;
    p.Lignes << l;
    // The totals come from the lines, so this has to follow the append. Without it NetAPayer would
    // not reflect the price.
    p.CalculerTotaux();
    return p;
}

// The payment supports sit on top of the base fixture: installed once it is ready, removed before
// it is torn down.
class AcomptesPiece : public DossierPieces {
protected:
    void SetUp() override
    {
        DossierPieces::SetUp();
        InstallerAppuisPaiements();
    }
    void TearDown() override
    {
        RetirerAppuisPaiements();
        DossierPieces::TearDown();
    }
    // Counts customer payments alone. Supplier payments live in another table, which is how the
    // supplier test shows that nothing landed on this side.
    static int NbReglements() { return Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")); }
    // Sums what a payment has allotted to documents, not its own amount. COALESCE turns the NULL
    // of a payment with no allotment into 0.
    static Monnaie Affecte(qint64 idReglement)
    {
        return Connexion().ScalaireDevise(
            QStringLiteral("SELECT COALESCE(SUM(MONTANT), 0) FROM REGLEMENTS_CLIENTS_AFFECTATIONS WHERE ID_REGLEMENT = ?"),
            {idReglement}, Monnaie());
    }
};

// A payment of 150 on an invoice of 100 is kept whole, but only 100 is allotted to the invoice.
TEST_F(AcomptesPiece, PaiementPlusGrandQueLaFacture)
{
    TxPieceVente p = Acompte(FClient, "100.00");
    ASSERT_EQ(p.NetAPayer, M("100"));
    TxPaiementAcompte r;
    r.Montant = M("150.00");
    // The outer spaces are deliberate: the stored reference is expected back as "CHQ 12".
    r.Reference = QStringLiteral("  CHQ 12  ");
    const qint64 id = P::ValiderAcompte(p, r);

    ASSERT_GT(id, 0);
    // ValiderAcompte also updates the caller's object, so it can go on being used as the stored,
    // numbered invoice.
    EXPECT_EQ(p.Id, id);
    EXPECT_TRUE(p.Existant);
    EXPECT_FALSE(p.Numero.isEmpty());
    ASSERT_EQ(NbReglements(), 1);
    // No WHERE is needed, since the count just above proved there is a single payment.
    const qint64 reg = Connexion().ScalaireInt64(QStringLiteral("SELECT ID_REGLEMENT FROM REGLEMENTS_CLIENTS"), {});
    const TxReglement lu = TxReglements::Lire(reg);
    EXPECT_EQ(lu.Montant, M("150"));
    EXPECT_EQ(lu.IdTiers, FClient);
    EXPECT_EQ(lu.Reference, u"CHQ 12");
    EXPECT_EQ(Affecte(reg), M("100"));
    // The same allotment seen from the document: it must lead back to the payment read above.
    const QVector<TxReglementPiece> affectes = P::ReglementsAffectes(id);
    ASSERT_EQ(affectes.size(), 1);
    EXPECT_EQ(affectes[0].Id, reg);
    // The rest stays to the customer's credit.
    const QVector<TxReglementPiece> dispo = P::ReglementsDisponibles(FClient, false);
    ASSERT_EQ(dispo.size(), 1);
    // 150 paid less 100 allotted leaves 50.
    EXPECT_EQ(dispo[0].NonAffecte, M("50"));
}

TEST_F(AcomptesPiece, AcompteFournisseurPayeParLesReglementsFournisseurs)
{
    Ecrire(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOURN', 'FOURNISSEUR')"));
    const int32_t fournisseur = Compte(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'FOURN'"));
    // The supplier has a row in TIERS and another in TIERS_FOURNISSEUR. The second needs the id
    // read back from the first.
    Ecrire(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {fournisseur});
    TxPieceVente p = Acompte(fournisseur, "80");
    // Switching the type sends both the invoice and its payment to the purchase side. The totals
    // computed by Acompte still hold, as no amount changes.
    p.TypePiece = QStringLiteral("ACOFOU");
    TxPaiementAcompte r;
    r.Montant = M("80");
    const qint64 id = P::ValiderAcompte(p, r);
    // The returned id is enough to tell a purchase document from a sales one.
    EXPECT_TRUE(P::EstIdAchat(id));
    EXPECT_EQ(NbReglements(), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_FOURNISSEURS WHERE ID_TIERS = ? AND MONTANT = 80"), {fournisseur}),
              1);
    const QVector<TxReglementPiece> affectes = P::ReglementsAffectes(id);
    ASSERT_EQ(affectes.size(), 1);
    EXPECT_EQ(affectes[0].Nature, u"DECAISSEMENT");
}

// When IdReglementExistant is set, the invoice draws on that payment and no second one is created.
TEST_F(AcomptesPiece, ReglementExistantNeRecoitQueLesAffectations)
{
    TxPieceVente p = Acompte(FClient, "40.00");
    TxReglement ancien = TxReglements::Nouveau(FClient);
    ancien.Montant = M("100");
    // Saved with no allotments, so the 40 found at the end can only come from ValiderAcompte.
    const qint64 reg = TxReglements::Enregistrer(ancien, {});
    TxPaiementAcompte r;
    r.Montant = M("40");
    r.IdReglementExistant = reg;
    P::ValiderAcompte(p, r);
    // Still one payment: the 100 is now allotted for 40.
    EXPECT_EQ(NbReglements(), 1);
    EXPECT_EQ(Affecte(reg), M("40"));
}

TEST_F(AcomptesPiece, MontantNulNeStockeRien)
{
    // Read before the attempt and compared after it, to show that the refusal used up no number.
    // COALESCE covers a series that has no row yet.
    const int avant = Compte(QStringLiteral("SELECT COALESCE(SUM(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = 'ACOCLI'"));
    TxPieceVente p = Acompte(FClient, "0");
    const TxPieceVente garde = p;
    TxPaiementAcompte r;
    // The payment itself is valid, so the refusal can only come from the invoice's zero amount,
    // which leaves no due date to pay.
    r.Montant = M("10");
    EXPECT_EQ(Refus([&] { P::ValiderAcompte(p, r); }),
              u"La facture d'acompte n'a pas d'échéance où poser le paiement : son montant est nul.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 0);
    EXPECT_EQ(NbReglements(), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COALESCE(SUM(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = 'ACOCLI'")), avant);
    EXPECT_EQ(p.Id, garde.Id);
    EXPECT_TRUE(p.EstBrouillon());
}

// The unknown payment mode is refused, and invoice, due dates and number must all be gone with it.
// The draft in memory must be a draft again too, so the user can correct the mode and retry.
TEST_F(AcomptesPiece, PaiementRefuseDefaitLaFactureEtSonNumero)
{
    TxPieceVente p = Acompte(FClient, "100");
    TxPaiementAcompte r;
    r.Montant = M("100");
    // The message names the mode without its spaces, so it is trimmed before the lookup.
    r.ModeReglement = QStringLiteral(" ZZZ ");
    EXPECT_EQ(Refus([&] { P::ValiderAcompte(p, r); }), u"Aucun mode de règlement ZZZ.");
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE_ECHEANCES")), 0);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COALESCE(SUM(VALEUR), 0) FROM COMPTEURS_SERIES WHERE CODE = 'ACOCLI'")), 0);
    EXPECT_EQ(NbReglements(), 0);
    EXPECT_TRUE(p.EstBrouillon());
    EXPECT_FALSE(p.Existant);
}

// Three refusals that depend on the arguments alone: wrong document type, invoice already
// numbered, payment of zero. The amount stays at 10 for the first two, so that it cannot be the
// cause.
TEST_F(AcomptesPiece, RefusAvantToutTravail)
{
    TxPieceVente facture = P::Nouvelle(QStringLiteral("FACCLI"));
    TxPaiementAcompte r;
    r.Montant = M("10");
    EXPECT_EQ(Refus([&] { P::ValiderAcompte(facture, r); }), u"Seule une facture d'acompte se numérote avec son paiement.");
    TxPieceVente numerotee = Acompte(FClient, "10");
    numerotee.Etat = QStringLiteral("VALIDE");
    numerotee.Numero = QStringLiteral("FAC-3");
    EXPECT_EQ(Refus([&] { P::ValiderAcompte(numerotee, r); }), u"La facture d'acompte FAC-3 a déjà son numéro.");
    TxPieceVente p = Acompte(FClient, "10");
    r.Montant = Monnaie();
    EXPECT_EQ(Refus([&] { P::ValiderAcompte(p, r); }), u"Saisissez le montant du paiement.");
}

TEST_F(AcomptesPiece, AjusterAcompte)
{
    Tva("N20", 20);
    TxPieceVente p = Acompte(FClient, "10", "N20");
    // Works back from the total with tax to the price: 370.37 / 1.20 = 308.6417, rounded to
    // 308.64. Forward again, 308.64 x 1.20 = 370.368, which rounds to the 370.37 asked for.
    ASSERT_TRUE(P::AjusterAcompte(p, M("370.37")));
    EXPECT_EQ(p.NetAPayer, M("370.37"));
    EXPECT_EQ(p.Lignes[0].PrixUnitaireHt, M("308.64"));
    // The price no longer comes from a tariff, so its origin is marked as manual.
    EXPECT_EQ(p.Lignes[0].OriginePrix, u"MANUEL");
    EXPECT_EQ(p.Lignes[0].Quantite, 1);

    // Two priced lines, or carriage: nothing changes.
    TxPieceVente deux = Acompte(FClient, "10", "N20");
    deux.Lignes << deux.Lignes[0];
    deux.CalculerTotaux();
    TxPieceVente port = Acompte(FClient, "10", "N20");
    port.PortHt = M("5");
    port.CalculerTotaux();
    TxPieceVente autre = P::Nouvelle(QStringLiteral("FACCLI"));
    // Each refused case must keep both its net and its first price. The plain invoice has no line,
    // hence the fallback to a zero amount on both sides.
    for (TxPieceVente* cas : {&deux, &port, &autre}) {
        const Monnaie net = cas->NetAPayer;
        EXPECT_FALSE(P::AjusterAcompte(*cas, M("100")));
        EXPECT_EQ(cas->NetAPayer, net);
        EXPECT_EQ(cas->Lignes.size() > 0 ? cas->Lignes[0].PrixUnitaireHt : Monnaie(),
                  cas->Lignes.size() > 0 ? M("10") : Monnaie());
    }
    // A target of zero is refused even for a document that could be adjusted a moment ago.
    EXPECT_FALSE(P::AjusterAcompte(p, Monnaie()));
}

TEST_F(AcomptesPiece, AcomptesDeduitsEtDepassementDeLOrigine)
{
    const qint64 devis = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ETAT, ID_TIERS, TOTAL_TTC) "
                                                "VALUES ('DEVCLI', 'DE-1', 'VALIDE', ?, 1000) RETURNING ID_PIECE"),
                                 {FClient});
    // Inserts a document drawn from the quote. A null suivi is stored as SQL NULL, not as an empty
    // text.
    const auto acompte = [&](const char* type, const char* etat, const char* suivi, const char* ttc) {
        return Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, SUIVI, ID_TIERS, ID_PIECE_ORIGINE, TOTAL_TTC) "
                                      "VALUES (?, ?, ?, ?, ?, ?) RETURNING ID_PIECE"),
                       {QString::fromLatin1(type), QString::fromLatin1(etat), suivi ? QVariant(QString::fromLatin1(suivi)) : QVariant(),
                        FClient, devis, QString::fromLatin1(ttc)});
    };
    // Only this 300 may count. The draft, the cancelled one, the credit note and the document
    // under test carry 5000 each, so counting one by mistake would break the 1000 limit at once.
    acompte("ACOCLI", "VALIDE", nullptr, "300");
    acompte("ACOCLI", "BROUILLON", nullptr, "5000");
    acompte("ACOCLI", "VALIDE", "ANNULE", "5000");
    acompte("AVACLI", "VALIDE", nullptr, "5000");
    const qint64 moi = acompte("ACOCLI", "VALIDE", nullptr, "5000");

    TxPieceVente p = Acompte(FClient, "10");
    // Gives the object the id of a stored row, so that the check must leave the document's own
    // amount out of the deposits already made.
    p.Id = moi;
    p.IdPieceOrigine = devis;
    QString libelle;
    Monnaie total, deja;
    // The limit is inclusive: 300 + 700 = 1000 passes, while 700.01 makes 1000.01 and exceeds it.
    EXPECT_FALSE(P::AcompteDepasseOrigine(p, M("700"), libelle, total, deja));
    EXPECT_EQ(libelle, u"le devis DE-1");
    EXPECT_EQ(total, M("1000"));
    EXPECT_EQ(deja, M("300"));
    EXPECT_TRUE(P::AcompteDepasseOrigine(p, M("700.01"), libelle, total, deja));
    // With no origin there is nothing to exceed, and the label left by the previous call must be
    // cleared.
    p.IdPieceOrigine = 0;
    EXPECT_FALSE(P::AcompteDepasseOrigine(p, M("700.01"), libelle, total, deja));
    EXPECT_TRUE(libelle.isEmpty());

    const qint64 facture = Inserer(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, ID_TIERS) VALUES ('FACCLI', ?) RETURNING ID_PIECE"),
                                   {FClient});
    // a2 is created before a1 and the UPDATE names a1 first, yet a2 is expected first: the result
    // follows creation. The credit note is linked to the same invoice but is left out, as it is
    // not a deposit.
    const qint64 a2 = acompte("ACOCLI", "VALIDE", nullptr, "1");
    const qint64 a1 = acompte("ACOCLI", "VALIDE", nullptr, "1");
    const qint64 avoir = acompte("AVACLI", "VALIDE", nullptr, "1");
    Ecrire(QStringLiteral("UPDATE PIECES_VENTE SET ID_DEDUITE_PAR = ? WHERE ID_PIECE IN (?, ?, ?)"), {facture, a1, a2, avoir});
    EXPECT_EQ(P::AcomptesDeduits(facture), (QVector<qint64>{a2, a1}));
    EXPECT_TRUE(P::AcomptesDeduits(0).isEmpty());
}

} // namespace
