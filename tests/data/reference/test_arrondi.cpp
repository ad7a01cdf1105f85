/*
 * Checks the rounding of money amounts to a step, in plain and psychological modes, together with
 * the codes and labels that name those modes. The main table sends text codes through
 * ModeArrondiDeCode into Arrondir, so parsing and arithmetic are tested together.
 */
#include "data/reference/Arrondi.h"

#include <gtest/gtest.h>

#include <limits>

using namespace zov;

namespace {

Monnaie M(double v) { return Monnaie::DepuisDouble(v); }

TEST(Arrondi, ParPasEtParMode)
{
    struct Cas {
        double Montant;
        double Pas;
        const char* Mode;
        double Attendu;
    };
    // Plain modes round to multiples of the step; ties go down, so 12.325 gives 12.30 and -12.325
    // gives -12.35. Psychological modes aim at prices ending in the step: 9 repeats every 10, so
    // 123.45 lies between 119 and 129 and the nearer is 119. AUCUN or a step of zero or less
    // leaves the amount unchanged.
    const Cas cas[] = {
        {12.34, 0.05, "PROCHE", 12.35},
        {12.34, 0.05, "SUPERIEUR", 12.35},
        {12.34, 0.05, "INFERIEUR", 12.30},
        {12.325, 0.05, "PROCHE", 12.30},
        {12.30, 0.05, "SUPERIEUR", 12.30},
        {-12.34, 0.05, "INFERIEUR", -12.35},
        {-12.325, 0.05, "PROCHE", -12.35},
        {-12.34, 0.05, "SUPERIEUR", -12.30},
        {12.34, 0.99, "PSY_PROCHE", 11.99},
        {12.34, 0.99, "PSY_SUPERIEUR", 12.99},
        {12.34, 0.99, "PSY_INFERIEUR", 11.99},
        {11.99, 0.99, "PSY_SUPERIEUR", 11.99},
        {123.45, 9, "PSY_PROCHE", 119},
        {123.45, 9, "PSY_SUPERIEUR", 129},
        {14.50, 1, "PSY_PROCHE", 11},
        {16.00, 1, "PSY_PROCHE", 11},
        {16.01, 1, "PSY_PROCHE", 21},
        {245, 10, "PSY_PROCHE", 210},
        {-3, 0.99, "PSY_INFERIEUR", -3.01},
        {12.34, 0.05, "AUCUN", 12.34},
        {12.34, 0, "PROCHE", 12.34},
        {12.34, -1, "SUPERIEUR", 12.34},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(Arrondir(M(c.Montant), M(c.Pas), ModeArrondiDeCode(QString::fromUtf8(c.Mode))), M(c.Attendu))
            << c.Montant << " " << c.Pas << " " << c.Mode;
}

TEST(Arrondi, DepassementSignale)
{
    // Five units below the int64 limit, the next multiple of 10000 units can't be represented, so
    // rounding up must throw.
    const Monnaie max = Monnaie::DepuisUnites(std::numeric_limits<int64_t>::max() - 5);
    EXPECT_ANY_THROW(Arrondir(max, M(1), maSuperieur));
    // A step near 4.6e18 units would have to repeat every 10^19, beyond int64.
    const Monnaie grandPas = Monnaie::DepuisUnites(std::numeric_limits<int64_t>::max() / 2);
    EXPECT_ANY_THROW(Arrondir(M(1), grandPas, maPsyProche));
}

TEST(Arrondi, CodesEtLibelles)
{
    EXPECT_EQ(ModeArrondiDeCode(QStringLiteral("  psy_proche ")), maPsyProche);
    EXPECT_EQ(ModeArrondiDeCode(QStringLiteral("INFERIEUR")), maInferieur);
    // Empty or unknown codes mean no rounding; "PROCHES" shows that a partial match isn't enough.
    EXPECT_EQ(ModeArrondiDeCode(QString()), maAucun);
    EXPECT_EQ(ModeArrondiDeCode(QStringLiteral("PROCHES")), maAucun);
    EXPECT_EQ(LibelleModeArrondi(maSuperieur), QStringLiteral("Par excès"));
    EXPECT_EQ(LibelleModeArrondi(maPsyInferieur), QStringLiteral("Psychologique par défaut"));
    EXPECT_EQ(LibelleModeArrondi(TxModeArrondi(7)), QStringLiteral("Aucun arrondi"));
    EXPECT_TRUE(EstArrondiPsychologique(maPsySuperieur));
    EXPECT_FALSE(EstArrondiPsychologique(maInferieur));
}

} // namespace
