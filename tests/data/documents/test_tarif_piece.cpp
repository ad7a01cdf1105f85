/*
 * Checks how a document line gets its unit price: from the price list, from the purchase price on
 * internal transfers, or from a package price spread over its components. Most tests work on lines
 * built in memory; those in the fixture class use a test dossier, and one of them stores an
 * article and a preference to read the price back. Along with the price, the tests follow its
 * origin code, which decides whether a price may be recomputed and which label is shown for it.
 */
#include "data/documents/TarifPiece.h"
#include "tests/data/documents/PiecesDeTest.h"

using namespace zov;
using namespace zov::test;
namespace P = zov::TxPiecesVente;

namespace {

// By default the line has a zero price of origin BASE, which leaves it open to pricing.
TxLigneVente LigneArticle(int32_t article, const char* prix = "0", const char* origine = "BASE")
{
    TxLigneVente l;
    l.IdArticle = article;
    l.Reference = QStringLiteral("A");
    l.TypeArticle = QStringLiteral("UNITE");
    l.PrixUnitaireHt = M(prix);
    l.OriginePrix = QString::fromLatin1(origine);
    return l;
}

TxPieceVente FactureTarifPiece()
{
    TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("FACCLI");
    return p;
}

// Adds nothing to its base; it gives these tests their own suite name.
class TarifPiece : public DossierPieces {};

} // namespace

TEST(TarifLigne, PrixTapeJamaisRevu)
{
    TxLigneVente l = LigneArticle(7, "3.00", " manuel ");
    EXPECT_FALSE(l.TarifApplicable());
    EXPECT_FALSE(FactureTarifPiece().AppliquerTarif(l, QString()));
    EXPECT_EQ(l.PrixUnitaireHt, M("3.00"));
}

// On a CESINT document the line takes its purchase price, 8.40, and loses its 15% discount. The
// call still returns false, so false does not mean that the line is unchanged.
TEST(TarifLigne, CessionAuPrixDAchatQuandLeRevientManque)
{
    TxPieceVente p = FactureTarifPiece();
    p.TypePiece = QStringLiteral("CESINT");
    TxLigneVente l = LigneArticle(7, "12.00");
    l.Remise = 15;
    l.PrixAchat = M("8.40");
    EXPECT_FALSE(p.AppliquerTarif(l, QString()));
    EXPECT_EQ(l.PrixUnitaireHt, M("8.40"));
    EXPECT_DOUBLE_EQ(l.Remise, 0);
}

TEST(TarifLigne, RepartirPrixSurLesComposants)
{
    QVector<TxLigneVente> l = {LigneArticle(1, "10"), LigneArticle(2, "20"), LigneArticle(3, "0")};
    // The lines add up to 30, so a target of 45 multiplies each price by 1.5: 15 and 30. The line
    // at zero stays at zero and keeps its origin BASE. Both bounds, 0 and 2, are included.
    P::RepartirPrix(l, 0, 2, M("45"), 1, false);
    EXPECT_EQ(l[0].PrixUnitaireHt, M("15"));
    EXPECT_EQ(l[0].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(l[1].PrixUnitaireHt, M("30"));
    EXPECT_EQ(l[1].OriginePrix, QStringLiteral("MANUEL"));
    EXPECT_EQ(l[2].PrixUnitaireHt, M("0"));
    EXPECT_EQ(l[2].OriginePrix, QStringLiteral("BASE"));

    // A closing line with a full discount cannot close: the one before does.
    QVector<TxLigneVente> r = {LigneArticle(1, "10"), LigneArticle(2, "20"), LigneArticle(3, "5")};
    r[2].Remise = 100;
    // The third line counts for 0 after its 100% discount, so the base is 30 and the factor 60 /
    // 30 = 2.
    P::RepartirPrix(r, 0, 2, M("60"), 1, false);
    EXPECT_EQ(r[0].PrixUnitaireHt, M("20"));
    EXPECT_EQ(r[1].PrixUnitaireHt, M("40"));
    EXPECT_EQ(r[2].PrixUnitaireHt, M("10")); // scaled, but it weighs nothing
}

// With the last argument true, a small difference goes entirely to the last line and the others
// keep their price. From a sum of 30, a gap of 0.05 either way is absorbed (10.05 or 9.95), while
// 0.07 is too large and changes nothing.
TEST(TarifLigne, ArrondiSeulAbsorbeLesEcartsDArrondi)
{
    struct Cas {
        const char* Prix;
        const char* Dernier;
    };
    for (const Cas& c : {Cas{"30.05", "10.05"}, Cas{"30.07", "10.00"}, Cas{"29.95", "9.95"}}) {
        QVector<TxLigneVente> l = {LigneArticle(1, "10"), LigneArticle(2, "10"), LigneArticle(3, "10")};
        P::RepartirPrix(l, 0, 2, M(c.Prix), 1, true);
        EXPECT_EQ(l[0].PrixUnitaireHt, M("10")) << c.Prix;
        EXPECT_EQ(l[1].PrixUnitaireHt, M("10")) << c.Prix;
        EXPECT_EQ(l[2].PrixUnitaireHt, M(c.Dernier)) << c.Prix;
    }
}

// Exact halves go to the even digit: 12.345 gives 12.34 and 12.355 gives 12.36, with the same rule
// for negatives. 12.3456 is past the half and rounds up normally.
TEST(TarifLigne, ArrondiPair)
{
    EXPECT_EQ(P::ArrondiPair(M("12.3456"), 2), M("12.35"));
    EXPECT_EQ(P::ArrondiPair(M("12.345"), 2), M("12.34"));
    EXPECT_EQ(P::ArrondiPair(M("12.355"), 2), M("12.36"));
    EXPECT_EQ(P::ArrondiPair(M("-12.345"), 2), M("-12.34"));
    EXPECT_EQ(P::ArrondiPair(M("12.3456"), 4), M("12.3456"));
}

TEST_F(TarifPiece, PrixDuTarifAuxDecimalesDuDossier)
{
    Tva("T20", 20);
    const int32_t article = Article("PNEU");
    Ecrire(QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = 12.3456, CODE_TVA = 'T20' WHERE ID_ARTICLE = ?"), {article});
    TxPieceVente p = FactureTarifPiece();
    p.IdTiers = FClient;
    TxLigneVente l = LigneArticle(article);
    // A line with no quantity yet must still get its price.
    l.Quantite = 0;
    ASSERT_TRUE(p.AppliquerTarif(l, P::FamilleClient(FClient)));
    EXPECT_EQ(l.PrixUnitaireHt, M("12.3456"));
    EXPECT_EQ(l.OriginePrix, QStringLiteral("BASE"));
    // The preference is taken into account at the next call, on the same document: 12.3456 becomes
    // 12.35.
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    ASSERT_TRUE(p.AppliquerTarif(l, QString()));
    EXPECT_EQ(l.PrixUnitaireHt, M("12.35"));
}

TEST_F(TarifPiece, OrigineDuPrix)
{
    TxLigneVente l = LigneArticle(1);
    // Changes the shared line at each call; the default id of 0 clears the one left by the call
    // before.
    const auto origine = [&](const char* o, int32_t id = 0) {
        l.OriginePrix = QString::fromLatin1(o);
        l.IdTarifApplique = id;
        return P::LibelleOriginePrix(l);
    };
    EXPECT_EQ(origine("manuel"), QStringLiteral("Tapé"));
    EXPECT_EQ(origine("BASE"), QStringLiteral("Prix de base"));
    EXPECT_EQ(origine("TARIF"), QStringLiteral("Tarif"));
    // The exception was deleted: the plain word stays.
    EXPECT_EQ(origine("EXCEPTION", 999), QStringLiteral("Exception"));
    EXPECT_EQ(origine("TARIF", 999), QStringLiteral("Tarif"));
    // An unknown origin gives an empty label, not the raw code.
    EXPECT_EQ(origine("AUTRE"), QString());
}
