/*
 * Checks an amount type that counts whole ten-thousandths in a 64-bit integer, so that 1 is 10000
 * units. Values enter from doubles, database scales, whole numbers or text, and the tests compare
 * the raw unit count to see exactly what was kept. Where a conversion or a calculation has to drop
 * digits, halves go away from zero; text that would lose a digit is refused instead. Results
 * outside the 64-bit range and division by zero throw.
 */
#include "platform/rtl/Exception.h"
#include "platform/rtl/Monnaie.h"

#include <limits>

#include <gtest/gtest.h>

using zov::Monnaie;

namespace {

// Unites is the expected count of ten-thousandths: 0.1 gives 1000.
struct CasDouble {
    double Valeur;
    int64_t Unites;
};

class MonnaieDepuisDouble : public ::testing::TestWithParam<CasDouble> {};

TEST_P(MonnaieDepuisDouble, ArrondiAQuatrePlacesLoinDeZero)
{
    EXPECT_EQ(Monnaie::DepuisDouble(GetParam().Valeur).Unites(), GetParam().Unites);
}

// Exactly half a unit goes to 1 or -1, while 0.00004999, just under half, gives 0. 2.675 has no
// exact binary form and must still give 26750.
INSTANTIATE_TEST_SUITE_P(Cas, MonnaieDepuisDouble,
                         ::testing::Values(CasDouble{0.1, 1000}, CasDouble{2.675, 26750}, CasDouble{0.00005, 1},
                                           CasDouble{-0.00005, -1}, CasDouble{0.00004999, 0},
                                           CasDouble{1234567.89, 12345678900}, CasDouble{-19.99, -199900},
                                           CasDouble{5e-6, 0}, CasDouble{1e10, 100000000000000}));

TEST(Monnaie, SommesExactes)
{
    Monnaie s;
    // Ten additions of the double 0.1 fall just short of 1; here each adds 1000 units and the sum
    // is exactly 10000.
    for (int i = 0; i < 10; ++i)
        s += Monnaie::DepuisDouble(0.1);
    EXPECT_EQ(s, Monnaie(1));
}

TEST(Monnaie, ProduitEtQuotientArrondisLoinDeZero)
{
    // 19.99 x 0.3333 = 6.662667 -> 6.6627
    EXPECT_EQ((Monnaie::DepuisDouble(19.99) * Monnaie::DepuisDouble(0.3333)).Unites(), 66627);
    // Minus half a unit: plain integer division would cut it to 0.
    EXPECT_EQ((Monnaie::DepuisUnites(-5) / 10).Unites(), -1); // -0.00005 -> -0.0001
    EXPECT_EQ((Monnaie(10) / Monnaie(3)).Unites(), 33333);
    EXPECT_THROW(Monnaie(1) / Monnaie(), zov::Exception);
}

TEST(Monnaie, EchellesDeLaBase)
{
    // NUMERIC(18,2) 1250 is 12.50; NUMERIC(18,6) 1234565 rounds to 1.2346.
    EXPECT_EQ(Monnaie::DepuisEchelle(1250, -2).Unites(), 125000);
    EXPECT_EQ(Monnaie::DepuisEchelle(1234565, -6).Unites(), 12346);
    EXPECT_EQ(Monnaie::DepuisEchelle(-1234565, -6).Unites(), -12346);
    EXPECT_EQ(Monnaie::DepuisEchelle(7, 0).Unites(), 70000);
    // 123.45 hundredths round down; the next line's 123.5 is a half and goes up to 124.
    EXPECT_EQ(Monnaie::DepuisUnites(12345).VersEchelle(-2), 123); // 1.2345 -> 1.23
    EXPECT_EQ(Monnaie::DepuisUnites(12350).VersEchelle(-2), 124);
    EXPECT_EQ(Monnaie::DepuisUnites(12345).VersEchelle(-6), 1234500);
}

TEST(Monnaie, TexteEtLecture)
{
    EXPECT_EQ(Monnaie::DepuisUnites(125000).Texte(), QStringLiteral("12.5"));
    EXPECT_EQ(Monnaie::DepuisUnites(-1).Texte(), QStringLiteral("-0.0001"));
    EXPECT_EQ(Monnaie(3).Texte(), QStringLiteral("3"));
    Monnaie m;
    ASSERT_TRUE(Monnaie::Lire(QStringLiteral(" -12.50 "), m));
    EXPECT_EQ(m.Unites(), -125000);
    // Five decimals are accepted here because the last is a zero, so nothing is lost.
    ASSERT_TRUE(Monnaie::Lire(QStringLiteral("1.23450"), m));
    EXPECT_EQ(m.Unites(), 12345);
    EXPECT_FALSE(Monnaie::Lire(QStringLiteral("1.23456"), m)); // a fifth place would be lost
    EXPECT_FALSE(Monnaie::Lire(QStringLiteral("12,5"), m));
    // An empty text is refused, not read as zero.
    EXPECT_FALSE(Monnaie::Lire(QString(), m));
}

TEST(Monnaie, DebordementSignale)
{
    const Monnaie max = Monnaie::DepuisUnites(std::numeric_limits<int64_t>::max());
    EXPECT_THROW(max + Monnaie::DepuisUnites(1), zov::Exception);
    // Dividing by 1000 and then scaling by 10000 still passes the limit about tenfold.
    EXPECT_THROW(Monnaie::DepuisEntier(std::numeric_limits<int64_t>::max() / 1000), zov::Exception);
    // The smallest amount has no opposite: the same refusal as a subtraction.
    const Monnaie min = Monnaie::DepuisUnites(std::numeric_limits<int64_t>::min());
    try {
        (void)-min;
        ADD_FAILURE() << "aucun dépassement signalé";
    } catch (const zov::Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Dépassement de capacité d'un montant."));
    }
    // The largest amount does have an opposite, so the refusal is for the minimum alone; one unit
    // above it negates to the maximum.
    EXPECT_EQ((-max).Unites(), -std::numeric_limits<int64_t>::max());
    EXPECT_EQ((-(min + Monnaie::DepuisUnites(1))).Unites(), std::numeric_limits<int64_t>::max());
}

} // namespace
