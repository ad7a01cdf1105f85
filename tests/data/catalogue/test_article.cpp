/*
 * Checks the price calculation of an article, the behaviour attached to its type, and the
 * quantities drawn from its dimensions. A price case fills a TxPrixArticle, tells
 * RecalculerPrixArticle through an mp mode which field has just been typed, and reads the derived
 * fields in the returned value. Because the argument keeps its own fields, a test can change one
 * of them and call again with another mode. The cases use plain TEST with no database fixture, so
 * the numbers depend on the fields set here.
 */
#include "core/Types.h"
#include "data/catalogue/Article.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

using zov::test::M;

// Common starting point of the price cases. The derived fields stay unset: a test that enters the
// chain further down, with a typed price or margin for instance, has to give PrixRevientRef
// itself.
TxPrixArticle Chaine()
{
    TxPrixArticle p;
    p.DernierPrixAchat = M("10");
    p.Pamp = M("8");
    p.Valorisation = QStringLiteral("DERPA");
    p.Frais = M("2");
    p.Coefficient = 1.5;
    p.TauxTva = 20;
    return p;
}

} // namespace

TEST(PrixArticle, FraisModifies)
{
    // 10 + 2 = 12 of cost, x 1.5 = 18 before tax, x 1.2 = 21.6 with tax. The margin is 18 - 12 =
    // 6, or 6 / 18 = 33.33 % of the price, while the costs are 2 / 10 = 20 % of the purchase
    // price.
    const TxPrixArticle r = RecalculerPrixArticle(Chaine(), mpFrais);
    EXPECT_EQ(r.PrixRevientRef, M("12"));
    EXPECT_EQ(r.PrixHt, M("18"));
    EXPECT_EQ(r.PrixTtc, M("21.6"));
    EXPECT_EQ(r.PrixRevient, M("12"));
    EXPECT_EQ(r.Marge, M("6"));
    EXPECT_NEAR(r.MargePourcent, 100.0 / 3.0, 1e-9);
    EXPECT_DOUBLE_EQ(r.FraisPourcent, 20);
}

TEST(PrixArticle, CoutAchatSelonLaValorisation)
{
    TxPrixArticle p = Chaine();
    p.Valorisation = QStringLiteral("pamp");
    EXPECT_EQ(p.CoutAchatRetenu(), M("8"));
    // The retained cost is the average one here: 8 + 2 = 10, where the last purchase price would
    // give 12.
    EXPECT_EQ(RecalculerPrixArticle(p, mpPrixAchat).PrixRevientRef, M("10"));
    // Without a valuation method the last purchase price is retained.
    p.Valorisation.clear();
    EXPECT_EQ(p.CoutAchatRetenu(), M("10"));
    p.DernierPrixAchat = Monnaie();
    EXPECT_EQ(p.CoutAchatRetenu(), Monnaie()); // no fallback on the average cost
}

TEST(PrixArticle, FraisEnPourcentSansCoutAchat)
{
    TxPrixArticle p = Chaine();
    // 15 % of the purchase cost of 10 is 1.5, and it replaces the 2 of the starting point. With no
    // purchase cost the percentage has no base, so the amount and the typed percentage both come
    // back as zero.
    p.FraisPourcent = 15;
    const TxPrixArticle a = RecalculerPrixArticle(p, mpFraisPourcent);
    EXPECT_EQ(a.Frais, M("1.5"));
    EXPECT_EQ(a.PrixRevientRef, M("11.5"));
    p.DernierPrixAchat = Monnaie();
    const TxPrixArticle r = RecalculerPrixArticle(p, mpFraisPourcent);
    EXPECT_EQ(r.Frais, Monnaie());
    EXPECT_DOUBLE_EQ(r.FraisPourcent, 0);
}

TEST(PrixArticle, PrixTtcSaisi)
{
    TxPrixArticle p = Chaine();
    p.PrixRevientRef = M("12");
    // Backwards from the price with tax: 30 / 1.2 = 25, then 25 / 12 for the coefficient.
    p.PrixTtc = M("30");
    const TxPrixArticle r = RecalculerPrixArticle(p, mpPrixTtc);
    EXPECT_EQ(r.PrixHt, M("25"));
    EXPECT_DOUBLE_EQ(r.Coefficient, 25.0 / 12.0);
    EXPECT_EQ(r.PrixTtc, M("30"));

    p.PrixRevientRef = Monnaie();
    p.PrixTtc = M("10");
    const TxPrixArticle z = RecalculerPrixArticle(p, mpPrixTtc);
    EXPECT_EQ(z.PrixHt, M("8.3333"));
    EXPECT_DOUBLE_EQ(z.Coefficient, 1.5); // no reference cost to divide by
    EXPECT_EQ(z.PrixTtc, M("10"));        // as typed, not 8.3333 x 1.2
}

TEST(PrixArticle, MargeEtTauxDeMarge)
{
    TxPrixArticle p = Chaine();
    p.PrixRevientRef = M("80");
    p.Marge = M("20");
    // 80 + 20 = 100 before tax, then 20 / 100 = 20 % and 100 / 80 = 1.25.
    const TxPrixArticle m = RecalculerPrixArticle(p, mpMarge);
    EXPECT_EQ(m.PrixHt, M("100"));
    EXPECT_DOUBLE_EQ(m.MargePourcent, 20); // a share of the price, not a mark-up
    EXPECT_DOUBLE_EQ(m.Coefficient, 1.25);

    // 80 / (1 - 0.20) = 100. The mode decides which field is the input; Marge is still filled but
    // is not what was typed.
    p.MargePourcent = 20;
    EXPECT_EQ(RecalculerPrixArticle(p, mpMargePourcent).PrixHt, M("100"));

    // A rate of 100 % would divide by 1 - 1 = 0. The price before tax and the coefficient are
    // kept, and the rate becomes (90 - 80) / 90 = 11.11 %.
    p.PrixHt = M("90");
    p.MargePourcent = 100;
    const TxPrixArticle c = RecalculerPrixArticle(p, mpMargePourcent);
    EXPECT_EQ(c.PrixHt, M("90"));
    EXPECT_DOUBLE_EQ(c.Coefficient, 1.5);
    EXPECT_NEAR(c.MargePourcent, 100.0 / 9.0, 1e-9); // rewritten from the unchanged price
}

TEST(PrixArticle, NouveauTauxDeTva)
{
    // A first pass fills the whole chain, so the second one starts from 18 before tax and has just
    // the tax to redo: 18 x 1.055 = 18.99.
    TxPrixArticle p = RecalculerPrixArticle(Chaine(), mpFrais);
    p.TauxTva = 5.5;
    p.Coefficient = 3; // not applied in mode 0
    const TxPrixArticle r = RecalculerPrixArticle(p, mpAucun);
    EXPECT_EQ(r.PrixHt, M("18"));
    EXPECT_EQ(r.PrixTtc, M("18.99"));
    EXPECT_EQ(r.PrixRevientRef, M("12"));
}

TEST(PrixArticle, PrixHorsLimitesRefuse)
{
    TxPrixArticle p = Chaine();
    // The operands are built outside the checked call, so the refusal comes from the result: 9e11
    // x 1e6 = 9e17 here, 9e14 + 9e14 = 1.8e15 below.
    p.PrixRevientRef = M("900000000000");
    p.Coefficient = 1e6;
    EXPECT_THROW(RecalculerPrixArticle(p, mpCoefficient), EZov);
    p.PrixRevientRef = M("900000000000000");
    p.Marge = M("900000000000000");
    EXPECT_THROW(RecalculerPrixArticle(p, mpMarge), EZov);
}

TEST(TypesArticle, SansEgardALaCasse)
{
    struct Cas {
        const char* Type;
        // NonSerialise is a negative flag: in this table the serialise row alone has it false.
        bool Stockable, Dimensionne, Tarifable, Texte, Compositions, NonSerialise;
    };
    const Cas cas[] = {
        {"texte", false, false, false, true, false, true},
        {"TEXTE", false, false, false, true, false, true},
        {"Compose", false, false, false, false, true, true},
        {"nomenclature", true, false, true, false, true, true},
        {"prestation", false, false, true, false, false, true},
        {"volume", true, true, true, false, false, true},
        {"serialise", true, false, true, false, false, false},
        {"AUTRE", true, false, true, false, false, true},
    };
    for (const auto& c : cas) {
        const QString t = QString::fromLatin1(c.Type);
        // The streamed type name tells which row failed, since EXPECT lets the loop go on.
        EXPECT_EQ(TypeStockable(t), c.Stockable) << c.Type;
        EXPECT_EQ(TypeDimensionne(t), c.Dimensionne) << c.Type;
        EXPECT_EQ(TypeTarifable(t), c.Tarifable) << c.Type;
        EXPECT_EQ(TypeTexte(t), c.Texte) << c.Type;
        EXPECT_EQ(TypeACompositions(t), c.Compositions) << c.Type;
        EXPECT_EQ(TypeNonSerialise(t), c.NonSerialise) << c.Type;
    }
    EXPECT_TRUE(ValorisationParEntrees(QStringLiteral("fifo")));
    EXPECT_FALSE(ValorisationParEntrees(QStringLiteral("PAMP")));
}

TEST(Dimensions, QuantiteDesDimensions)
{
    // Length, width, thickness, in that order: 2 x 3 = 6 for a surface, 2 x 3 x 4 = 24 for a
    // volume.
    const TxDimensions d{2, 3, 4};
    EXPECT_DOUBLE_EQ(QuantiteDesDimensions(QStringLiteral("SURFACE"), d), 6); // thickness ignored
    EXPECT_DOUBLE_EQ(QuantiteDesDimensions(QStringLiteral("volume"), d), 24);
    // A negative or zero factor gives a quantity of 0, as does a type without dimensions.
    EXPECT_DOUBLE_EQ(QuantiteDesDimensions(QStringLiteral("SURFACE"), {2, -3, 4}), 0);
    EXPECT_DOUBLE_EQ(QuantiteDesDimensions(QStringLiteral("VOLUME"), {2, 3, 0}), 0);
    EXPECT_DOUBLE_EQ(QuantiteDesDimensions(QStringLiteral("POIDS"), d), 0);
}

TEST(Dimensions, DimensionDeduiteDeLaQuantite)
{
    // The single missing dimension is worked out and written into the argument: 12 / (2 x 3) = 2.
    TxDimensions v{2, 3, 0};
    EXPECT_TRUE(DimensionsDepuisQuantite(QStringLiteral("VOLUME"), 12, v));
    EXPECT_DOUBLE_EQ(v.Epaisseur, 2);

    // 24 / (3 x 2) = 4 replaces the length of 2.
    TxDimensions tout{2, 3, 2};
    EXPECT_TRUE(DimensionsDepuisQuantite(QStringLiteral("VOLUME"), 24, tout));
    EXPECT_DOUBLE_EQ(tout.Longueur, 4); // every dimension known: the length is rewritten

    // With two dimensions unknown there is no single answer: the call returns false and the known
    // length stays.
    TxDimensions une{2, 0, 0};
    EXPECT_FALSE(DimensionsDepuisQuantite(QStringLiteral("VOLUME"), 12, une));
    EXPECT_DOUBLE_EQ(une.Longueur, 2);

    // A surface needs length and width alone: 10 / 4 = 2.5, whatever the thickness of 9.
    TxDimensions s{0, 4, 9};
    EXPECT_TRUE(DimensionsDepuisQuantite(QStringLiteral("surface"), 10, s));
    EXPECT_DOUBLE_EQ(s.Longueur, 2.5);
    TxDimensions s2{5, 4, 0};
    EXPECT_TRUE(DimensionsDepuisQuantite(QStringLiteral("SURFACE"), 10, s2));
    EXPECT_DOUBLE_EQ(s2.Longueur, 2.5);
    EXPECT_DOUBLE_EQ(s2.Largeur, 4);

    TxDimensions rien{};
    EXPECT_FALSE(DimensionsDepuisQuantite(QStringLiteral("SURFACE"), 10, rien));
    // s2 is usable as it stands, so the zero quantity causes this refusal and the type causes the
    // next one.
    EXPECT_FALSE(DimensionsDepuisQuantite(QStringLiteral("SURFACE"), 0, s2));
    EXPECT_FALSE(DimensionsDepuisQuantite(QStringLiteral("POIDS"), 10, s2));
}
