/*
 * Checks, in memory and without a database, how a document's lines are grouped into blocks and how
 * a discount is applied to a range of them. BlocDeLigne finds the range around a line,
 * CumulerRemises combines two percentages, and RemiserBloc applies a discount to a range and
 * refreshes the totals.
 */
#include "data/documents/Ventes.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

using zov::test::M;

TxLigneVente L(const char* type, const char* reference = "X")
{
    TxLigneVente l;
    l.TypeLigne = QString::fromLatin1(type);
    l.Reference = QString::fromLatin1(reference);
    return l;
}

TxPieceVente PieceBlocs(std::initializer_list<const char*> types)
{
    TxPieceVente p;
    for (const char* t : types)
        p.Lignes << L(t);
    return p;
}

} // namespace

// A title looks forward for its block, a sub-total or a discount looks back, and an ordinary line
// takes its neighbours up to the nearest boundaries. An empty block or an index out of range gives
// -1, -1.
TEST(BlocsDeLignes, BlocAutourDUneLigne)
{
    // title, A, B, sub-total, C, discount, title, sub-total
    const TxPieceVente p = PieceBlocs({"TITRE", "ARTICLE", "TEXTE", "SOUS_TOTAL", "ARTICLE", "REMISE", "TITRE", "SOUS_TOTAL"});
    struct Cas {
        int32_t Index, Debut, Fin;
    };
    const Cas cas[] = {
        {0, 1, 2}, {1, 1, 2}, {2, 1, 2}, {3, 1, 2}, {4, 4, 4}, {5, 4, 4},
        {6, -1, -1}, // a title right before a sub-total
        {7, -1, -1}, // a boundary right after another
        {-1, -1, -1}, {8, -1, -1},
    };
    for (const auto& c : cas) {
        // 99 is no expected answer, so an output left unwritten would show.
        int32_t d = 99, f = 99;
        TxPiecesVente::BlocDeLigne(p, c.Index, d, f);
        EXPECT_EQ(d, c.Debut) << c.Index;
        EXPECT_EQ(f, c.Fin) << c.Index;
    }
    int32_t d, f;
    TxPiecesVente::BlocDeLigne(PieceBlocs({"ARTICLE", "ARTICLE"}), 1, d, f);
    EXPECT_EQ(d, 0);
    EXPECT_EQ(f, 1);
}

// The second discount applies to what the first leaves: 10 then 5 gives 100 - 90 x 0.95 = 14.5.
// The result is then held between 0 and 100: -30 then 10 would give -17, so 0.
TEST(BlocsDeLignes, CumulerRemises)
{
    EXPECT_DOUBLE_EQ(CumulerRemises(10, 5), 14.5);
    EXPECT_DOUBLE_EQ(CumulerRemises(0, 20), 20);
    EXPECT_DOUBLE_EQ(CumulerRemises(10, 20), 28);
    EXPECT_DOUBLE_EQ(CumulerRemises(33.333, 10), 40);   // 39.9997 to two decimals
    EXPECT_DOUBLE_EQ(CumulerRemises(12.5, 0.01), 12.51); // 12.50875
    EXPECT_DOUBLE_EQ(CumulerRemises(100, 50), 100);
    EXPECT_DOUBLE_EQ(CumulerRemises(150, 50), 100);
    EXPECT_DOUBLE_EQ(CumulerRemises(-30, 10), 0);
}

TEST(BlocsDeLignes, RemiserBloc)
{
    TxPieceVente p;
    p.Vider();
    TxLigneVente a = L("ARTICLE", "A");
    a.IdArticle = 5;
    a.PrixUnitaireHt = M("100");
    a.OriginePrix = QStringLiteral("TARIF");
    a.IdTarifApplique = 9;
    TxLigneVente b = L("ARTICLE", "B");
    b.PrixUnitaireHt = M("100");
    b.Remise = 10;
    b.OriginePrix = QStringLiteral("BASE");
    // Priced like the first line and different only in its type, so the type alone explains why it
    // gets no discount.
    TxLigneVente compose = a;
    compose.TypeArticle = QStringLiteral("compose");
    TxLigneVente texte = L("TEXTE", "note");
    p.Lignes = {a, b, compose, texte};
    p.CalculerTotaux();
    ASSERT_EQ(p.TotalHtLignes, M("290"));

    // The range -5 to 50 is cut to the four lines, and two change: 0 becomes 20, and 10 with 20
    // becomes 28. The total is then 80 + 72 + 100 = 252.
    EXPECT_EQ(TxPiecesVente::RemiserBloc(p, -5, 50, 20), 2);
    EXPECT_DOUBLE_EQ(p.Lignes[0].Remise, 20);
    EXPECT_DOUBLE_EQ(p.Lignes[1].Remise, 28);
    EXPECT_DOUBLE_EQ(p.Lignes[2].Remise, 0);
    EXPECT_DOUBLE_EQ(p.Lignes[3].Remise, 0);
    EXPECT_EQ(p.Lignes[0].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(p.Lignes[0].IdTarifApplique, 0);
    EXPECT_EQ(p.Lignes[1].OriginePrix, QStringLiteral("BASE")); // a free line has no pricing to stop
    EXPECT_EQ(p.TotalHtLignes, M("252"));                       // recomputed

    for (double r : {0.0, -5.0, 150.0}) {
        EXPECT_EQ(TxPiecesVente::RemiserBloc(p, 0, 3, r), 0) << r;
        EXPECT_DOUBLE_EQ(p.Lignes[0].Remise, 20);
    }
    // Set behind the totals' back: a recomputation would now give 222, so finding 252 proves that
    // none took place.
    p.Lignes[0].Remise = 50; // not recomputed without a change
    EXPECT_EQ(TxPiecesVente::RemiserBloc(p, 2, 3, 10), 0);
    EXPECT_EQ(p.TotalHtLignes, M("252"));
}
