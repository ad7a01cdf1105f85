/*
 * Checks the paint material charge of a repair: hours are reduced by tier, raised by a supplement
 * and a fixed charge, priced, rounded to the cent and held between two limits. The rest covers the
 * text form in which the details are kept, which must read back as written and cope with damaged
 * input. Amounts are compared as Monnaie values built from text by M, hours and rates as doubles.
 */
#include "core/Types.h"
#include "data/catalogue/Ingredients.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace zov;

namespace {

using zov::test::M;

// Each tier pairs a threshold in hours with a rate in percent: from 5 h 10 %, from 10 h 20 %.
const QVector<TxPalierAbattement> Paliers = {{0, 0}, {5, 10}, {10, 20}};

} // namespace

TEST(ArrondiCentime, DemiCentimeLoinDeZeroMalgreLesReelsBinaires)
{
    struct Cas {
        double Valeur;
        const char* Attendu;
    };
    // 2.675 and 1.005 have no exact binary form and are stored slightly below, so plain rounding
    // would give 2.67 and 1.00. The function has to make up for that without pushing 0.994999 up
    // to 1.
    const Cas cas[] = {
        {0.125, "0.13"}, {-0.125, "-0.13"}, {2.675, "2.68"}, {0.0049, "0"}, {-0.0049, "0"},
        {1.005, "1.01"}, {-2.675, "-2.68"}, {0.994999, "0.99"}, {123456789.125, "123456789.13"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ArrondiCentime(c.Valeur), M(c.Attendu)) << c.Valeur;
}

TEST(ArrondiCentime, RefuseCeQuUnMontantNeTientPas)
{
    EXPECT_EQ(ArrondiCentime(900000000000000.0), Monnaie::DepuisEntier(900000000000000LL));
    // Values too large, infinite or not a number must throw, so that they cannot turn into a
    // plausible amount.
    for (double v : {1e24, -1e24, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()})
        EXPECT_THROW(ArrondiCentime(v), EZov) << v;
}

TEST(Ingredients, PalierLePlusHautAtteint)
{
    // The highest threshold reached gives the rate, and rates do not add up: 10 h gets 20, not 30.
    // The tolerance absorbs errors from summing hours and is far smaller than a hundredth, so 4.99
    // stays below the tier.
    EXPECT_DOUBLE_EQ(TauxAbattementPour(4.9999999, Paliers), 10); // within the tolerance of 5 h
    EXPECT_DOUBLE_EQ(TauxAbattementPour(4.99, Paliers), 0);
    EXPECT_DOUBLE_EQ(TauxAbattementPour(10, Paliers), 20);
    EXPECT_DOUBLE_EQ(TauxAbattementPour(0, Paliers), 0);
    EXPECT_DOUBLE_EQ(TauxAbattementPour(7, {{10, 20}, {5, 10}}), 10); // order of the tiers does not matter
    EXPECT_DOUBLE_EQ(TauxAbattementPour(6, {{5, 12}, {5, 30}}), 12);  // first of equal thresholds
}

TEST(Ingredients, DetailDUnVehicule)
{
    TxReglesIngredients r;
    r.PrixHeure = M("45.5");
    r.Supplement = 10;
    r.PriseEnCharge = 1;
    // 10 h reach the 20 % tier, so 2 h come off and 8 remain. The 10 % supplement applies to those
    // 8, giving 0.8, and the fixed hour makes 9.8; at 45.5 that is 445.9. Taken on the full 10 h,
    // the supplement would give 10.
    const TxDetailIngredients d = DetailIngredientsPour(10, r, Paliers);
    EXPECT_DOUBLE_EQ(d.TauxAbattement, 20);
    EXPECT_DOUBLE_EQ(d.HeuresAbattement, 2);
    EXPECT_DOUBLE_EQ(d.HeuresSupplement, 0.8);
    EXPECT_DOUBLE_EQ(d.HeuresTotal, 9.8);
    EXPECT_EQ(d.Montant, M("445.9"));
    EXPECT_TRUE(d.Cle.isEmpty());

    // A negative supplement or fixed charge counts as 0, leaving the 8 h after reduction.
    r.Supplement = -10;
    r.PriseEnCharge = -3;
    const TxDetailIngredients n = DetailIngredientsPour(10, r, Paliers);
    EXPECT_DOUBLE_EQ(n.TauxSupplement, 0);
    EXPECT_DOUBLE_EQ(n.PriseEnCharge, 0);
    EXPECT_DOUBLE_EQ(n.HeuresTotal, 8);

    EXPECT_EQ(DetailIngredientsPour(-1, r, Paliers).Montant, Monnaie());
    EXPECT_DOUBLE_EQ(DetailIngredientsPour(-1, r, Paliers).HeuresBase, 0);
}

TEST(Ingredients, Plafonds)
{
    struct Cas {
        const char *Montant, *Min, *Max, *Attendu;
        TxPlafondIngredients Plafond;
    };
    // A maximum of 0 means no ceiling. The ceiling wins over the minimum: 300 with a minimum of
    // 400 and a maximum of 250 gives 250. Zero or negative amounts are not lifted to the minimum.
    const Cas cas[] = {
        {"80", "100", "0", "100", piMinimum},  {"300", "0", "250", "250", piMaximum},
        {"0", "100", "250", "0", piAucun},     {"-5", "100", "250", "-5", piAucun},
        {"300", "400", "250", "250", piMaximum}, {"120", "100", "250", "120", piAucun},
    };
    for (const auto& c : cas) {
        // Starts on a value that most cases do not expect, so a call that forgets to set it is
        // noticed.
        TxPlafondIngredients p = piMinimum;
        EXPECT_EQ(AppliquerPlafonds(M(c.Montant), M(c.Min), M(c.Max), p), M(c.Attendu)) << c.Montant;
        EXPECT_EQ(p, c.Plafond) << c.Montant;
    }
}

TEST(Ingredients, FormeTexte)
{
    TxDetailIngredients d;
    d.Cle = QStringLiteral("V12");
    d.Libelle = QStringLiteral("AB-123-CD");
    d.CodePeinture = QStringLiteral("LY9B");
    d.HeuresBase = d.HeuresTotal = 4;
    d.PrixHeure = M("45.5");
    d.Montant = M("182");
    EXPECT_EQ(d.EnTexte(), QStringLiteral("V12|AB-123-CD|LY9B|4|0|0|0|0|0|4|45.5|182"));

    // Separators in a label become blanks, so the entries read back whole.
    TxIngredientsPiece ip;
    d.Libelle = QStringLiteral("A|B;C");
    d.HeuresAbattement = 1.0 / 3.0;
    d.TauxSupplement = 1e-7;
    // Two copies, because a semicolon also separates entries: one left in the first label would
    // shift what follows.
    ip.Details = {d, d};
    TxIngredientsPiece relu;
    relu.DetailDepuisTexte(ip.DetailEnTexte());
    ASSERT_EQ(relu.Details.size(), 2);
    EXPECT_EQ(relu.Details[1].Libelle, QStringLiteral("A B C"));
    EXPECT_NEAR(relu.Details[1].HeuresAbattement, 1.0 / 3.0, 1e-14);
    EXPECT_DOUBLE_EQ(relu.Details[1].TauxSupplement, 1e-7);
    EXPECT_EQ(relu.Details[1].Montant, M("182"));
    // The total adds up the stored 4 h of each entry; it is not worked out again from the
    // reduction changed above.
    EXPECT_DOUBLE_EQ(relu.HeuresTotal(), 8);
}

TEST(Ingredients, LectureDUnTexteAbime)
{
    const QString bon = QStringLiteral("V1|L|P|2|0|0|0|0|0|2|10|20");
    TxIngredientsPiece ip;
    ip.DetailDepuisTexte(bon + u';' + QStringLiteral("V2|L|P|3|0|0"));
    ASSERT_EQ(ip.Details.size(), 1); // the entry cut short is left out
    EXPECT_EQ(ip.Details[0].Cle, QStringLiteral("V1"));

    // The twelve fields are there, so the entry is kept and its unreadable numbers become 0. Each
    // read replaces the previous details, hence one entry and not two.
    ip.DetailDepuisTexte(QStringLiteral("V3|L|P|deux|0|0|0|0|0|x|10.12345|20"));
    ASSERT_EQ(ip.Details.size(), 1);
    EXPECT_DOUBLE_EQ(ip.Details[0].HeuresBase, 0);
    EXPECT_EQ(ip.Details[0].PrixHeure, M("10.1234")); // four places, half to even
    ip.DetailDepuisTexte(QStringLiteral("   "));
    EXPECT_TRUE(ip.Details.isEmpty());

    TxDetailIngredients d;
    d.Cle = QStringLiteral("x");
    // A failed read also clears the struct, so the earlier key does not linger.
    EXPECT_FALSE(d.DepuisTexte(QStringLiteral("a|b")));
    EXPECT_TRUE(d.Cle.isEmpty());
}

TEST(Ingredients, LireReelInvariant)
{
    EXPECT_DOUBLE_EQ(LireReelInvariant(QStringLiteral("1E-7")), 1e-7);
    EXPECT_DOUBLE_EQ(LireReelInvariant(QStringLiteral(" 2.5 ")), 2.5);
    // A comma is not a decimal sign here. "nan" and "inf" must give 0 as well, since they would
    // spread through every sum they enter.
    for (const char* t : {"abc", "1,5", "nan", "inf", ""})
        EXPECT_DOUBLE_EQ(LireReelInvariant(QString::fromLatin1(t)), 0) << t;
}
