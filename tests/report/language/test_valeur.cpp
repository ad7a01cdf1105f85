/*
 * Pins down how report values convert between numbers, texts, booleans and dates, how texts
 * compare without accents or case, how image bytes are recognised, and what a report error
 * carries. Many cases sit in tables: one loop runs the rows and prints a name or the input, which
 * tells the failing row. Expected texts use a decimal comma and put the day first. The tests share
 * no variables and can run in any order.
 */
#include "report/language/Valeur.h"
#include "core/Format.h"

#include <gtest/gtest.h>

#include <new>

using namespace zov::report;
using zov::CauseDe;
using zov::DateHeure;
using zov::Format;

namespace {

struct CasNombre {
    const char* Nom;
    TxValeur Valeur;
    double Attendu;
};

TEST(Valeur, EnNombre)
{
    // Text that does not read as a number gives 0, so a result of 0 alone does not tell a refusal
    // from a true zero. Dates count days from 30/12/1899: 5 March 2024 is day 45356 and noon adds
    // half a day, hence 45356.5.
    const CasNombre cas[] = {
        {"virgule et blancs", TxValeur::DeTexte(QStringLiteral(" 12,50 ")), 12.5},
        {"milliers", TxValeur::DeTexte(QStringLiteral("1 000")), 1000},
        {"signe", TxValeur::DeTexte(QStringLiteral("-3,5")), -3.5},
        {"deux virgules", TxValeur::DeTexte(QStringLiteral("1,2,3")), 0},
        {"point et virgule", TxValeur::DeTexte(QStringLiteral("1.234,5")), 0},
        {"exposant", TxValeur::DeTexte(QStringLiteral("1,5e3")), 1500},
        {"tabulation dedans", TxValeur::DeTexte(QStringLiteral("1\t2")), 0},
        {"mot", TxValeur::DeTexte(QStringLiteral("abc")), 0},
        {"infini refusé", TxValeur::DeTexte(QStringLiteral("inf")), 0},
        {"texte vide", TxValeur::DeTexte(QString()), 0},
        {"date", TxValeur::DeDate(DateHeure::Depuis(2024, 3, 5, 12)), 45356.5},
        {"absente", TxValeur::Absente(), 0},
        {"vide", TxValeur::Vide(), 0},
    };
    for (const auto& c : cas)
        EXPECT_DOUBLE_EQ(c.Valeur.EnNombre(), c.Attendu) << c.Nom;
}

TEST(Valeur, EnTexte)
{
    // 123456789012345 has fifteen digits and is written out, while 1e15 needs sixteen and turns to
    // 1E15, with no plus sign. 0.1 + 0.2 is 0.30000000000000004 in binary floating point and must
    // come out as 0,3, so the noise is rounded away. True is -1, not 1.
    const struct {
        TxValeur Valeur;
        const char16_t* Attendu;
    } cas[] = {
        {TxValeur::DeNombre(0.5), u"0,5"},
        {TxValeur::DeNombre(1234567), u"1234567"},
        {TxValeur::DeNombre(1e20), u"1E20"},
        {TxValeur::DeNombre(-1.5e-7), u"-1,5E-7"},
        {TxValeur::DeNombre(0.00001), u"0,00001"},
        {TxValeur::DeNombre(123456789012345), u"123456789012345"},
        {TxValeur::DeNombre(1e15), u"1E15"},
        {TxValeur::DeNombre(0.1 + 0.2), u"0,3"},
        {TxValeur::DeNombre(-3), u"-3"},
        {TxValeur::DeBooleen(true), u"-1"},
        {TxValeur::Absente(), u""},
        {TxValeur::DeDate(DateHeure::Depuis(2024, 3, 5)), u"05/03/2024"},
        {TxValeur::Vide(), u""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.Valeur.EnTexte(), QString::fromUtf16(c.Attendu)) << c.Valeur.Nombre;
}

TEST(Valeur, BooleenEtVide)
{
    // A text is not converted to a number first: "0" is true although the number 0 is false.
    EXPECT_TRUE(TxValeur::DeTexte(QStringLiteral("0")).EnBooleen());
    EXPECT_FALSE(TxValeur::DeNombre(0).EnBooleen());
    EXPECT_FALSE(TxValeur::Absente().EnBooleen());
    EXPECT_FALSE(TxValeur::Vide().EnBooleen());

    EXPECT_TRUE(TxValeur::Vide().EstVide());
    EXPECT_TRUE(TxValeur::DeTexte(QString()).EstVide());
    EXPECT_TRUE(TxValeur::Absente().EstVide());
    EXPECT_FALSE(TxValeur::DeNombre(0).EstVide());
    // The marker as a text is a text, not the absent value.
    EXPECT_FALSE(TxValeur::DeTexte(TxValeur::Absente().Texte).EstAbsente());
}

TEST(Valeur, SansAccents)
{
    EXPECT_EQ(SansAccents(QStringLiteral("Année")), QStringLiteral("annee"));
    EXPECT_TRUE(MemeTexteSansAccents(QStringLiteral("ÉTÉ"), QStringLiteral("ete")));
    EXPECT_TRUE(MemeTexteSansAccents(QStringLiteral("Arrêter"), QStringLiteral("ARRETER")));
    EXPECT_TRUE(MemeTexteSansAccents(QStringLiteral("Remise_2"), QStringLiteral("rEMISE_2")));
    EXPECT_FALSE(MemeTexteSansAccents(QStringLiteral("rem"), QStringLiteral("ram")));
    // @ and the backquote are 0x40 and 0x60, the same 0x20 apart as A and a; folding case by that
    // bit alone would call them equal.
    EXPECT_FALSE(MemeTexteSansAccents(QStringLiteral("a@"), QStringLiteral("A`"))); // not letters
    EXPECT_FALSE(MemeTexteSansAccents(QStringLiteral("rem"), QStringLiteral("rems")));
    // Capitals outside the table keep their accent or ligature.
    EXPECT_EQ(SansAccents(QStringLiteral("ŸŒ")), QStringLiteral("ÿœ"));
    EXPECT_FALSE(MemeTexteSansAccents(QStringLiteral("Œuvre"), QStringLiteral("oeuvre")));
    // Compared in place or through folded copies, the answer is one.
    const struct {
        const char16_t* A;
        const char16_t* B;
        bool Meme;
        const char16_t* Cle; // of A
    } cas[] = {
        {u"ÆSOP", u"æsop", true, u"æsop"},   {u"Çà", u"ca", true, u"ca"},         {u"Straße", u"STRASSE", false, u"straße"},
        {u"Þorn", u"þORN", true, u"þorn"},   {u"naïve", u"NAIVE", true, u"naive"}, {u"Œuvre", u"œUVRE", true, u"œuvre"},
        {u"ÿ", u"Y", true, u"y"},            {u"prix", u"prix", true, u"prix"},     {u"×", u"x", false, u"×"},
    };
    // Each pair is checked by both routes, so the direct comparison cannot drift from the folded
    // keys. The multiplication sign, 0xD7, sits among the accented capitals of Latin-1 without
    // being a letter: it must stay itself, neither x nor shifted to 0xF7.
    for (const auto& c : cas) {
        const QString a = QString::fromUtf16(c.A), b = QString::fromUtf16(c.B);
        EXPECT_EQ(MemeTexteSansAccents(a, b), c.Meme) << a.toStdString();
        EXPECT_EQ(SansAccents(a) == SansAccents(b), c.Meme) << a.toStdString();
        EXPECT_EQ(SansAccents(a), QString::fromUtf16(c.Cle)) << a.toStdString();
    }
}

TEST(Valeur, TexteEnDate)
{
    // Two-digit years are placed in a century: 24 and 79 give 2024 and 2079, 85 gives 1985. Three
    // digits are taken as they stand, so 024 is the year 24. The form with dashes needs a
    // four-digit year, an hour needs its minutes, and words after a complete time are ignored.
    const struct {
        const char* Texte;
        bool Lu;
        QDateTime Attendu;
    } cas[] = {
        {"5/3/24", true, QDateTime(QDate(2024, 3, 5), QTime(0, 0))},
        {"5/3/85", true, QDateTime(QDate(1985, 3, 5), QTime(0, 0))},
        {"5/3/79", true, QDateTime(QDate(2079, 3, 5), QTime(0, 0))},
        {"5/3/024", true, QDateTime(QDate(24, 3, 5), QTime(0, 0))},
        {" 2024-03-05 14:30 ", true, QDateTime(QDate(2024, 3, 5), QTime(14, 30))},
        {"05/03/2024 14:30:15 suite", true, QDateTime(QDate(2024, 3, 5), QTime(14, 30, 15))},
        {"29/02/2024", true, QDateTime(QDate(2024, 2, 29), QTime(0, 0))},
        {"24-03-05", false, {}},
        {"31/04/2024", false, {}},
        {"29/02/2023", false, {}},
        {"05/03/2024 25:00", false, {}},
        {"05/03/2024 14", false, {}},
        {"5/3", false, {}},
        {"a/3/2024", false, {}},
        {"05.03.2024", false, {}},
        {"   ", false, {}},
    };
    for (const auto& c : cas) {
        // A non-empty start gives the last check its meaning: a refused text has to leave d empty,
        // which an empty start could not show.
        DateHeure d(99);
        EXPECT_EQ(TexteEnDate(QString::fromUtf8(c.Texte), d), c.Lu) << c.Texte;
        if (c.Lu)
            EXPECT_EQ(d.VersDateHeure(), c.Attendu) << c.Texte;
        else
            EXPECT_TRUE(d.EstVide()) << c.Texte;
    }
}

TEST(Valeur, DateEnTexte)
{
    EXPECT_EQ(DateEnTexte(DateHeure::Depuis(2024, 3, 5)), QStringLiteral("05/03/2024"));
    EXPECT_EQ(DateEnTexte(DateHeure::Depuis(2024, 3, 5, 14, 30)), QStringLiteral("05/03/2024 14:30:00"));
    // What is read is written back the same.
    DateHeure d;
    ASSERT_TRUE(TexteEnDate(QStringLiteral("31/12/1899 23:59:59"), d));
    EXPECT_EQ(DateEnTexte(d), QStringLiteral("31/12/1899 23:59:59"));
    // The year keeps four digits on output; written as 24 it would read back as 2024.
    ASSERT_TRUE(TexteEnDate(QStringLiteral("5/3/024"), d));
    EXPECT_EQ(DateEnTexte(d), QStringLiteral("05/03/0024"));
}

// Takes int because a braced list of char refuses constants such as 0xFF where char is signed; the
// cast then keeps the byte.
QByteArray Octets(std::initializer_list<int> b)
{
    QByteArray r;
    for (int x : b)
        r += char(x);
    return r;
}

TEST(Valeur, SorteImage)
{
    // A bitmap header whose second header is 40 bytes long.
    QByteArray bmp = QByteArray("BM") + QByteArray(12, '\0') + Octets({40, 0, 0, 0});
    const QByteArray bom = Octets({0xEF, 0xBB, 0xBF});
    // The bmp prefix is 2 + 12 + 4 = 18 bytes; 36 more make 54, a 14-byte file header and a full
    // 40-byte second header. The row with size 41 is 78 bytes long, so its size field, not its
    // length, gets it refused. An svg may follow a byte order mark, blanks or an XML declaration,
    // but not ordinary text.
    const struct {
        const char* Nom;
        QByteArray Octets;
        const char* Attendu;
    } cas[] = {
        {"bmp trop court", bmp, ""},
        {"bmp entier", bmp + QByteArray(36, '\0'), "bmp"},
        {"bmp taille inconnue", QByteArray("BM") + QByteArray(12, '\0') + Octets({41, 0, 0, 0}) + QByteArray(60, '\0'), ""},
        {"svg", bom + QByteArray("\r\n\r\n  <SVG xmlns=\"x\"/>"), "svg"},
        {"xml puis svg", QByteArray("<?xml version=\"1.0\"?><svg/>"), "svg"},
        {"texte", QByteArray("bonjour <svg"), ""},
        {"jpg", Octets({0xFF, 0xD8}), "jpg"},
        {"png", Octets({0x89, 'P', 'N', 'G'}), "png"},
        {"png tronqué", Octets({0x89, 'P', 'N'}), ""},
        {"vide", QByteArray(), ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(SorteImage(c.Octets), QString::fromLatin1(c.Attendu)) << c.Nom;
}

TEST(Valeur, Abreger)
{
    // The limit of 80 counts the dots: 81 letters become 77 plus 3, and exactly 80 pass unchanged.
    const QString long81(81, u'a');
    EXPECT_EQ(Abreger(long81), QString(77, u'a') + QStringLiteral("..."));
    EXPECT_EQ(Abreger(long81).size(), 80);
    EXPECT_EQ(Abreger(QString(80, u'b')), QString(80, u'b'));
}

TEST(Valeur, ExReport)
{
    const ExReport sans(QStringLiteral("x"), 0);
    EXPECT_EQ(sans.Message(), QStringLiteral("x"));
    EXPECT_EQ(sans.Ligne(), 0);
    const ExReport avec(QStringLiteral("x"), 7);
    EXPECT_EQ(avec.Message(), QStringLiteral("Ligne 7 : x"));
    EXPECT_EQ(avec.Ligne(), 7);
    // The sentence and its line stay apart: nobody cuts « Ligne 7 : » off again.
    EXPECT_EQ(avec.Phrase().Texte(), QStringLiteral("x"));
    EXPECT_EQ(sans.Phrase().Texte(), QStringLiteral("x"));
    // Raised over a failure, the cause stays.
    try {
        try {
            throw std::bad_alloc();
        } catch (const std::exception&) {
            // The new error is built inside the handler because std::current_exception() is null
            // once no exception is being handled.
            throw ExReport(Format(QStringLiteral("Liste %s : la lecture a échoué"), {QStringLiteral("L")}), 3,
                           std::current_exception());
        }
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Phrase().Texte(), QStringLiteral("Liste L : la lecture a échoué"));
        EXPECT_EQ(e.Ligne(), 3);
        ASSERT_TRUE(CauseDe(e));
        EXPECT_TRUE(dynamic_cast<const std::bad_alloc*>(CauseDe(e)));
    }
    // The refusal of Execute is caught as any report error.
    try {
        throw ExExecuteNonExecute(QStringLiteral("Execute non exécuté en conception"));
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Execute non exécuté en conception"));
    }
}

} // namespace
