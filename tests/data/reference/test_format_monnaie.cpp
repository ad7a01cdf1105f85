/*
 * Tests how amounts, numbers and percentages are written in the French manner, how typed amounts
 * are cleaned, and how foreign amounts become euros. Formatting uses the dossier's currency unless
 * one is passed in. That currency is state shared by all callers, so the fixture saves it before
 * each test and puts it back after. The rate and conversion tests depend on their arguments alone
 * and need no fixture.
 */
#include "data/reference/FormatMonnaie.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// The no-break space, used between groups of thousands and before a symbol.
const QChar Ins(u'\u00A0');

Monnaie MonnaieDe(double v) { return Monnaie::DepuisDouble(v); }

TxMonnaie Monnaie_(const char* code, const char* symbole, int decimales)
{
    TxMonnaie m;
    m.Code = QString::fromUtf8(code);
    m.Symbole = QString::fromUtf8(symbole);
    m.Decimales = decimales;
    return m;
}

// Each test leaves the dossier's money as it found it.
class FormatMonnaie : public ::testing::Test {
protected:
    void SetUp() override { FAvant = MonnaieDossier(); }
    void TearDown() override { DefinirMonnaieDossier(FAvant); }
    TxMonnaie FAvant;
};

TEST_F(FormatMonnaie, MonnaieParDefautDuDossier)
{
    EXPECT_EQ(MonnaieDossier().Code, QStringLiteral("EUR"));
    EXPECT_EQ(MonnaieDossier().Symbole, QStringLiteral("€"));
    EXPECT_EQ(MonnaieDossier().Decimales, 2);
    EXPECT_EQ(FormaterMontant(MonnaieDe(1234567.5)), QStringLiteral("1\u00A0234\u00A0567,50"));
    EXPECT_EQ(FormaterMontantSymbole(MonnaieDe(1234567.5)), QStringLiteral("1\u00A0234\u00A0567,50\u00A0€"));

    DefinirMonnaieDossier(Monnaie_("CHF", " Fr. ", 0));
    EXPECT_EQ(SymboleMonnaie(), QStringLiteral("Fr."));
    // With no decimals, a half rounds away from zero: -1234.5 gives -1235. The symbol is trimmed
    // before use.
    EXPECT_EQ(FormaterMontantSymbole(MonnaieDe(-1234.5)), QStringLiteral("-1\u00A0235\u00A0Fr."));
}

TEST_F(FormatMonnaie, MontantsSelonLaMonnaie)
{
    // Sans is the amount alone, Avec the same amount with its symbol.
    struct Cas {
        TxMonnaie Monnaie;
        double Montant;
        const char* Sans;
        const char* Avec;
    };
    // Decimals are held between 0 and 6, so 9 gives six and -1 gives none. A blank symbol falls
    // back to the code, and with neither, no trailing space is left. 1.005 gives 1,01 because a
    // Monnaie counts ten-thousandths and holds it exactly, and -0.004 loses its minus sign once
    // rounded to zero.
    const Cas cas[] = {
        {Monnaie_("EUR", "€", 0), 1234.5, "1\u00A0235", "1\u00A0235\u00A0€"},
        {Monnaie_("EUR", "€", 9), 1.5, "1,500000", "1,500000\u00A0€"},
        {Monnaie_("EUR", "€", -1), 2.5, "3", "3\u00A0€"},
        {Monnaie_("USD", " ", 2), 1.005, "1,01", "1,01\u00A0USD"},
        {Monnaie_("", "", 2), 7, "7,00", "7,00"},
        {Monnaie_("EUR", "€", 2), -0.004, "0,00", "0,00\u00A0€"},
    };
    for (const Cas& c : cas) {
        EXPECT_EQ(FormaterMontant(MonnaieDe(c.Montant), c.Monnaie), QString::fromUtf8(c.Sans)) << c.Sans;
        EXPECT_EQ(FormaterMontantSymbole(MonnaieDe(c.Montant), c.Monnaie), QString::fromUtf8(c.Avec)) << c.Avec;
    }
}

TEST_F(FormatMonnaie, SigleEtMasque)
{
    EXPECT_EQ(Monnaie_(" USD ", "  ", 2).Sigle(), QStringLiteral("USD"));
    EXPECT_EQ(Monnaie_("", "", 2).Sigle(), QString());
    TxMonnaie m;
    m.Vider();
    // An emptied currency is not blank: it goes back to the euro.
    EXPECT_EQ(m.Sigle(), QStringLiteral("€"));
    EXPECT_EQ(MasqueNombre(2), QStringLiteral("#,##0.00"));
    EXPECT_EQ(MasqueNombre(0), QStringLiteral("#,##0"));
    EXPECT_EQ(MasqueNombre(9), QStringLiteral("#,##0.000000"));
    EXPECT_EQ(MasqueNombre(-3), QStringLiteral("#,##0"));
}

TEST_F(FormatMonnaie, NombresEtPourcentages)
{
    EXPECT_EQ(FormaterPourcentage(5.5, 1), QStringLiteral("5,5\u00A0%"));
    EXPECT_EQ(FormaterPourcentage(20, 0), QStringLiteral("20\u00A0%"));
    EXPECT_EQ(FormaterNombre(1234.5678, 3), QStringLiteral("1\u00A0234,568"));
    // 0.125 is exact in binary, so this is a true half, and it rounds up.
    EXPECT_EQ(FormaterNombre(0.125, 2), QStringLiteral("0,13"));
    EXPECT_EQ(FormaterNombre(1, 8), QStringLiteral("1,000000"));
}

TEST_F(FormatMonnaie, NettoyageDuMontantSaisi)
{
    struct Cas {
        QString Saisi;
        const char* Nettoye;
    };
    // No-break spaces go wherever they are, but ordinary ones go only at the ends. The symbol is
    // removed at the end of the text and kept in the middle, so "12 € 50" is not turned into
    // another amount.
    const Cas cas[] = {
        {QStringLiteral("1") + Ins + QStringLiteral("234,50") + Ins + QStringLiteral("€"), "1234,50"},
        {QStringLiteral("12,00 €\t "), "12,00"},
        {QStringLiteral("12 € 50"), "12 € 50"},
        {QStringLiteral(" 1 234 "), "1 234"},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(NettoyerMontantSaisi(c.Saisi), QString::fromUtf8(c.Nettoye)) << c.Nettoye;

    DefinirMonnaieDossier(Monnaie_("CHF", "Fr.", 2));
    // The symbol is matched without regard to case. The euro sign is not this dossier's symbol, so
    // the next check expects it to stay.
    EXPECT_EQ(NettoyerMontantSaisi(QStringLiteral("10,50 fR.")), QStringLiteral("10,50"));
    EXPECT_EQ(NettoyerMontantSaisi(QStringLiteral("10,50 €")), QStringLiteral("10,50 €"));
}

TEST(Devises, EuroCoursEtConversion)
{
    EXPECT_TRUE(EstEuro(QStringLiteral(" eur ")));
    EXPECT_FALSE(EstEuro(QStringLiteral("EURO")));
    EXPECT_FALSE(EstEuro(QString()));

    const QVector<TxCoursDevise> cours = {
        {DateHeure::Depuis(2024, 6, 1), 1.20},
        {DateHeure::Depuis(2024, 3, 1), 1.10},
        {DateHeure::Depuis(2024, 6, 1), 1.25}, // the later entry wins a tie
    };
    // The rate is the latest one dated on or before the day asked: 15 April takes the rate of 1
    // March. With none early enough the result is 0.
    EXPECT_DOUBLE_EQ(CoursALaDate(cours, DateHeure::Depuis(2024, 4, 15)), 1.10);
    EXPECT_DOUBLE_EQ(CoursALaDate(cours, DateHeure::Depuis(2024, 6, 1)), 1.25);
    EXPECT_DOUBLE_EQ(CoursALaDate(cours, DateHeure::Depuis(2024, 2, 15)), 0);
    EXPECT_DOUBLE_EQ(CoursALaDate({}, DateHeure::Depuis(2024, 2, 15)), 0);

    const Monnaie cent = Monnaie(100);
    // 100 / 1.1 is 90.90909..., which is 909091 ten-thousandths once rounded. The rate is the
    // amount of currency for one euro, hence the division.
    EXPECT_EQ(EnEuros(cent, 1.1), Monnaie::DepuisUnites(909091));
    // A rate of zero or less leaves the amount as it is. This also covers the 0 that CoursALaDate
    // gives when it finds no rate.
    EXPECT_EQ(EnEuros(cent, 0), cent);
    EXPECT_EQ(EnEuros(cent, -2), cent);
    // Ties go to the even ten-thousandth.
    EXPECT_EQ(EnEuros(Monnaie::DepuisUnites(5), 2), Monnaie::DepuisUnites(2));
    // -7 / 2 is -3.5, and the even neighbour is -4.
    EXPECT_EQ(EnEuros(Monnaie::DepuisUnites(-7), 2), Monnaie::DepuisUnites(-4));
    // The result would be 1e22 ten-thousandths, more than a 64-bit integer can hold, so the call
    // throws instead of wrapping round.
    EXPECT_ANY_THROW(EnEuros(Monnaie(1000000), 1e-12));
}

} // namespace
