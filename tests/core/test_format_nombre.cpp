/*
 * Checks the number formatting on doubles, on exact Monnaie amounts and on trimmed decimals, each
 * from a table of cases. The first test changes two process-wide settings, Qt's default locale and
 * the C numeric locale, and puts them back before it ends.
 */
#include "core/FormatNombre.h"

#include <QLocale>
#include <gtest/gtest.h>

#include <clocale>
#include <limits>

using namespace zov;

namespace {

TEST(FormatNombre, FormatDuProgrammeQuelQueSoitLeSysteme)
{
    // The system's own settings may group with U+202F or use a point.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    const char* ancien = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because a later setlocale call may overwrite the text that the returned pointer
    // designates.
    const std::string garde = ancien ? ancien : "C";
    std::setlocale(LC_NUMERIC, "fr_FR.UTF-8");

    struct Cas {
        double Valeur;
        int Decimales;
        const char* Attendu;
    };
    // Halves round away from zero: 1234.5 gives 1235 and -1234.5 gives -1235. A value that rounds
    // to zero loses its minus sign.
    const Cas cas[] = {
        {1234567.5, 2, "1\u00A0234\u00A0567,50"},
        {1234.5, 0, "1\u00A0235"},
        {-1234.5, 0, "-1\u00A0235"},
        {1.005, 2, "1,01"},       // its 15 digits, not its binary neighbour
        {2.675, 2, "2,68"},
        {999.995, 2, "1\u00A0000,00"},
        {-0.001, 2, "0,00"},
        {0.000123, 6, "0,000123"},
        {123, 0, "123"},
        {1e20, 0, "100\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000\u00A0000"},
        {5.5, 1, "5,5"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FormaterDecimales(c.Valeur, c.Decimales), QString::fromUtf8(c.Attendu)) << c.Valeur;

    std::setlocale(LC_NUMERIC, garde.c_str());
    QLocale::setDefault(QLocale::c());
}

TEST(FormatNombre, MontantsExacts)
{
    struct Cas {
        int64_t Unites;
        int Decimales;
        const char* Attendu;
    };
    // Units are ten-thousandths: 10050 is 1.0050 and rounds to 1,01, while -10049 stays at -1,00.
    // The smallest int64_t is there because its opposite does not fit in the type.
    const Cas cas[] = {
        {12345675000, 2, "1\u00A0234\u00A0567,50"},
        {10050, 2, "1,01"},
        {-10049, 2, "-1,00"},
        {-49, 2, "0,00"},
        {123456789012345678, 4, "12\u00A0345\u00A0678\u00A0901\u00A0234,5678"},
        {std::numeric_limits<int64_t>::min(), 4, "-922\u00A0337\u00A0203\u00A0685\u00A0477,5808"},
        {12345, 6, "1,234500"},
        {99995, 0, "10"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(FormaterDecimales(Monnaie::DepuisUnites(c.Unites), c.Decimales), QString::fromUtf8(c.Attendu))
            << c.Unites;
}

TEST(FormatNombre, AuPlusSansZerosInutiles)
{
    // Rounding comes before trimming: 12.50004 becomes 12.5000, then 12,5. Unlike
    // FormaterDecimales, thousands are not grouped, so 1500 stays in one piece.
    const struct {
        double valeur;
        int decimales;
        const char* attendu;
    } cas[] = {{20, 2, "20"},         {5.5, 2, "5,5"},    {2.1, 2, "2,1"},   {0.125, 4, "0,125"},
               {12.50004, 4, "12,5"}, {-0.00001, 4, "0"}, {1500, 4, "1500"}, {-2.25, 4, "-2,25"}};
    for (const auto& c : cas)
        EXPECT_EQ(FormaterAuPlus(c.valeur, c.decimales), QString::fromUtf8(c.attendu)) << c.valeur;
}

TEST(FormatNombre, ValeurNonFinieNAfficheRien)
{
    for (double v : {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()})
        for (int d : {0, 2})
            EXPECT_EQ(FormaterDecimales(v, d), QString()) << v;
}

} // namespace
