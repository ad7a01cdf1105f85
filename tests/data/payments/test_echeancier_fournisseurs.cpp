/*
 * Checks the instalments of supplier documents, along the same path as for sales: save a header,
 * generate in a transaction, read the rows back, then move, split, dispute or settle them. The
 * tests dwell on what is particular to purchases, such as the base date and what happens once a
 * document is validated. Each test creates its own suppliers and starts from the header built by
 * Facture, changing the few fields it needs.
 */
#include "data/payments/EcheancesSaisies.h"
#include "data/payments/FinancierFournisseurs.h"
#include "tests/data/payments/PaiementsDeTest.h"

namespace zov::test {
namespace {

using EcheancierFournisseurs = TestBaseEmbarquee;

QVector<TxEcheance> GenereesFournisseur(qint64 id)
{
    // Generer needs an open transaction here as well, and the rows are read back once it has
    // ended.
    Connexion().DansTransaction([&] { TxEcheancierFournisseurs::Generer(id); });
    return TxEcheancierFournisseurs::DuDocument(id);
}

// Gives a header that is not saved yet, so a test can still change its type, term or payer before
// calling Piece. The net amount keeps its default, 100 in these tests.
TxEnTete Facture(int32_t fournisseur)
{
    TxEnTete e;
    e.Type = QStringLiteral("FACFOU");
    e.Numero = QStringLiteral("FF-0007");
    e.IdTiers = fournisseur;
    e.Date = J(2025, 3, 20);
    return e;
}

TEST_F(EcheancierFournisseurs, DepuisLaDateDuDocumentFournisseur)
{
    Terme(QStringLiteral("50-50"), {{50, 30, false, 0}, {50, 60, false, 0}});
    const int32_t f = Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR"));
    TxEnTete e = Facture(f);
    e.Mode = QStringLiteral("50-50");
    // Terms run from the date on the supplier's own document when there is one: 5 March plus 30
    // and 60 days gives 4 April and 4 May. Without it the document date of 20 March is used, and
    // 30 days lead to 19 April.
    e.DateFournisseur = J(2025, 3, 5);
    const QVector<TxEcheance> r = GenereesFournisseur(Piece(e));
    ASSERT_EQ(r.size(), 2);
    EXPECT_EQ(Jj(r[0].DateEcheance), QStringLiteral("04/04/2025"));
    EXPECT_EQ(Jj(r[1].DateEcheance), QStringLiteral("04/05/2025"));
    EXPECT_EQ(r[0].Montant, M("50"));

    TxEnTete sansDate = Facture(f);
    sansDate.Mode = QStringLiteral("50-50");
    const QVector<TxEcheance> s = GenereesFournisseur(Piece(sansDate));
    EXPECT_EQ(Jj(s[0].DateEcheance), QStringLiteral("19/04/2025"));
}

TEST_F(EcheancierFournisseurs, AvoirPayeurEtVecu)
{
    const int32_t f = Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR"));
    const int32_t payeur = Tiers(QStringLiteral("F2"), QStringLiteral("FOURNISSEUR"));
    TxEnTete avoir = Facture(f);
    avoir.Type = QStringLiteral("AVOFOU");
    avoir.Net = "150";
    const QVector<TxEcheance> a = GenereesFournisseur(Piece(avoir));
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0].Montant, M("-150"));

    TxEnTete e = Facture(f);
    // No payer type is given for the supplier, so the instalment goes to the payer.
    e.IdPayeur = payeur;
    const qint64 id = Piece(e);
    QVector<TxEcheance> r = GenereesFournisseur(id);
    ASSERT_EQ(r.size(), 1);
    EXPECT_EQ(r[0].IdTiers, payeur);
    TxEcheancierFournisseurs::PoserLitige(r[0].Id, true, QStringLiteral("à voir"));
    // The dispute and its note outlive a new generation, as they do for sales.
    r = GenereesFournisseur(id);
    EXPECT_TRUE(r[0].Litige);
    EXPECT_EQ(r[0].Note, QStringLiteral("à voir"));
    // A note made of spaces is stored as NULL rather than as blank text, and reads back as an
    // empty string.
    TxEcheancierFournisseurs::PoserLitige(r[0].Id, false, QStringLiteral("   "));
    EXPECT_TRUE(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT_ECHEANCES WHERE NOTE IS NULL "
                                                          "AND ID_ECHEANCE = ?"),
                                           {r[0].Id}, 0)
                == 1);
    EXPECT_EQ(TxEcheancierFournisseurs::Lire(r[0].Id).Note, QString());
    EXPECT_TRUE(TxEcheancierFournisseurs::Ouvertes(f).size() == 1); // the credit note only
    EXPECT_EQ(TxEcheancierFournisseurs::Du(payeur), M("100"));

    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET REGLE = 1 WHERE ID_ECHEANCE = ?"), {r[0].Id});
    EXPECT_EQ(Refus([&] { GenereesFournisseur(id); }),
              QStringLiteral("La facture fournisseur FF-0007 porte un règlement : elle ne se modifie ni ne se supprime tant qu'il y est posé."));
    // The instalment is settled, but the missing transaction is reported first.
    EXPECT_EQ(Refus([&] { TxEcheancierFournisseurs::Generer(id); }),
              QStringLiteral("Les échéances se posent dans la transaction qui enregistre le document."));
}

TEST_F(EcheancierFournisseurs, ReporterDeplaceLeDocumentMemeValide)
{
    TxEnTete e = Facture(Tiers(QStringLiteral("F1"), QStringLiteral("FOURNISSEUR")));
    e.Echeance = J(2025, 4, 1);
    const qint64 id = Piece(e);
    // Validation comes before generating, and instalments are still created. Unlike a sales
    // document, a validated purchase has its own due date moved along with the instalment.
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE ID_PIECE = ?"), {id});
    const qint64 idE = GenereesFournisseur(id)[0].Id;
    TxEcheancierFournisseurs::Reporter(idE, J(2025, 4, 15));
    EXPECT_EQ(Jj(JourLu(QStringLiteral("SELECT DATE_ECHEANCE FROM PIECES_ACHAT WHERE ID_PIECE = ?"), {id})),
              QStringLiteral("15/04/2025"));

    // Splitting also works after validation: 100 becomes 60 and 40.
    const qint64 n = TxEcheancierFournisseurs::Fractionner(idE, M("40"), J(2025, 5, 1));
    EXPECT_EQ(TxEcheancierFournisseurs::Lire(n).Numero, 2);
    EXPECT_EQ(TxEcheancierFournisseurs::Lire(idE).Montant, M("60"));
    EXPECT_TRUE(LireEcheancesSaisies(true, id).isEmpty()); // validated: nothing typed
    Ecrire(QStringLiteral("UPDATE PIECES_ACHAT_ECHEANCES SET REGLE = MONTANT WHERE ID_ECHEANCE = ?"), {idE});
    EXPECT_EQ(Refus([&] { TxEcheancierFournisseurs::Reporter(idE, J(2025, 4, 20)); }),
              QStringLiteral("Une échéance soldée ne se reporte pas."));
    // Settling the first instalment in full leaves the detached 40 to pay and 60 settled; both
    // totals run over the instalments of the document.
    EXPECT_EQ(TxEcheancierFournisseurs::ResteDuDocument(id), M("40"));
    EXPECT_EQ(TxEcheancierFournisseurs::RegleDuDocument(id), M("60"));
}

} // namespace
} // namespace zov::test
