/*
 * Compares the XML helpers' output with exact strings: amounts, quantities and percentages first,
 * then escaping and attributes, then a small document. The writer takes attributes as text already
 * built by AttributXml, but escapes and trims element text itself. Elements opened must be closed
 * in reverse order before the text is read.
 */
#include "einvoice/Xml.h"

#include "tests/support/Outils.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace zov;
using zov::test::M;

TEST(EcrivainXml, Nombres)
{
    EXPECT_EQ(MontantXml(M("-12.5")), u"-12.50");
    EXPECT_EQ(MontantXml(M("1200000.5")), u"1200000.50");
    EXPECT_EQ(MontantXml(M("0")), u"0.00");
    EXPECT_EQ(MontantXml(M("0.125")), u"0.12"); // a half goes to the even cent
    EXPECT_EQ(MontantXml(M("0.135")), u"0.14");
    // Rounding to zero must also drop the sign: "-0.00" would be wrong.
    EXPECT_EQ(MontantXml(M("-0.004")), u"0.00");
    struct Cas {
        double Valeur;
        const char* Quantite;
        const char* Pourcentage;
    };
    // Quantities keep up to six decimals and percentages two, with trailing zeros dropped:
    // 0.1234567 gives 0.123457 and 0.12. Tiny values become 0, and 1e20 is written in full,
    // without an exponent.
    for (const Cas c : {Cas{0.1234567, "0.123457", "0.12"}, Cas{3, "3", "3"}, Cas{0.25, "0.25", "0.25"}, Cas{2.5, "2.5", "2.5"},
                        Cas{19.6, "19.6", "19.6"}, Cas{0, "0", "0"}, Cas{5.5, "5.5", "5.5"}, Cas{-1.5, "-1.5", "-1.5"},
                        Cas{1e-7, "0", "0"}, Cas{1234567.891, "1234567.891", "1234567.89"}, Cas{1e20, "100000000000000000000", "100000000000000000000"}}) {
        SCOPED_TRACE(c.Valeur);
        EXPECT_EQ(QuantiteXml(c.Valeur), QString::fromLatin1(c.Quantite));
        EXPECT_EQ(PourcentageXml(c.Valeur), QString::fromLatin1(c.Pourcentage));
    }
    EXPECT_EQ(QuantiteXml(std::nan("")), QString());
}

TEST(EcrivainXml, Echappement)
{
    EXPECT_EQ(EchapperXml(QStringLiteral("a<b & \"c\" 'd' >")), u"a&lt;b &amp; &quot;c&quot; &apos;d&apos; &gt;");
    // Input is taken as plain text, so an entity already in it is escaped again.
    EXPECT_EQ(EchapperXml(QStringLiteral("&amp;")), u"&amp;amp;");
    const char16_t brut[] = u"a\fb\u0000c\td\r\né€";
    // The length is given because the text holds a NUL; the -1 drops the final terminator. Form
    // feed and NUL, which XML 1.0 forbids, vanish, while tab, CR and LF stay.
    EXPECT_EQ(EchapperXml(QStringView(brut, std::size(brut) - 1).toString()), QString::fromUtf16(u"abc\td\r\né€"));
    EXPECT_EQ(AttributXml(QStringLiteral("schemeID"), QString()), u" schemeID=\"\"");
    // Outer spaces survive in an attribute, whereas Element trims its text.
    EXPECT_EQ(AttributXml(QStringLiteral("a"), QStringLiteral(" x&y ")), u" a=\" x&amp;y \"");
}

TEST(EcrivainXml, IndentationEtElementsVides)
{
    TxEcrivainXml x;
    x.Ouvrir(QStringLiteral("A"), AttributXml(QStringLiteral("xmlns"), QStringLiteral("u")));
    x.Ouvrir(QStringLiteral("B"));
    x.Element(QStringLiteral("C"), QStringLiteral("  valeur < 1 \t"));
    // Blank text leaves the whole element out, its attribute included; an empty attribute value,
    // by contrast, is still written.
    x.Element(QStringLiteral("D"), QStringLiteral(" \t\r\n "), AttributXml(QStringLiteral("perdu"), QStringLiteral("1")));
    x.Element(QStringLiteral("E"), QString());
    x.Fermer();
    x.Fermer();
    EXPECT_EQ(x.Texte(), u"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<A xmlns=\"u\">\n"
                         "  <B>\n"
                         "    <C>valeur &lt; 1</C>\n"
                         "  </B>\n"
                         "</A>\n");
}
