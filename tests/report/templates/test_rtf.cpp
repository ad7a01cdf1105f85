/*
 * Checks styled text held in plain strings, where a header between two mark characters gives the
 * style of the run that follows. Runs are written by TexteRiche and read back by SegmentsRiches,
 * then measured, wrapped and clipped against a test measurer with simple widths. The RTF cases go
 * one step earlier: RTF source becomes the same marked string, sized for the zone that will print
 * it. Expectations are therefore either raw marked strings or the short form made by Lecture.
 */
#include "report/templates/Rtf.h"

#include "tests/report/templates/MesureEssai.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::TxMesureEssai;

namespace {

// A header reads M, style letters, F; M directly followed by F returns to the zone's own style.
const QString M = QString(QChar(MarqueRiche));
const QString F = QString(QChar(FinEnteteRiche));

// Size 0 and SansCouleur mean "not set", so Seg("a") is a run without any style of its own.
TxSegmentRiche Seg(const QString& texte, bool gras = false, double taille = 0, int32_t encre = SansCouleur)
{
    TxSegmentRiche s;
    s.Texte = texte;
    s.Gras = gras;
    s.Taille = taille;
    s.Encre = encre;
    return s;
}

// The runs of a line as "text/header" pieces, for short expectations.
QString Lecture(const QString& ligne)
{
    // Letters come in the fixed order G, I, S, T, C. The colour is printed in hex without padding
    // and in lower case: 0xC00000 gives "Cc00000".
    QStringList r;
    for (const TxSegmentRiche& s : SegmentsRiches(ligne)) {
        QString e;
        if (s.Gras)
            e += 'G';
        if (s.Italique)
            e += 'I';
        if (s.Souligne)
            e += 'S';
        if (s.Taille > 0)
            e += 'T' + QString::number(s.Taille);
        if (s.Encre != SansCouleur)
            e += 'C' + QString::number(s.Encre, 16);
        r << s.Texte + '/' + e;
    }
    return r.join('|');
}

} // namespace

TEST(TexteRiche, Codage)
{
    EXPECT_EQ(TexteRiche({Seg("a"), Seg("b")}), "ab");
    // One styled run is enough for the plain run before it to get an empty header; a line of plain
    // runs alone has no marks.
    EXPECT_EQ(TexteRiche({Seg("a"), Seg("b", true)}), M + F + "a" + M + "G" + F + "b");
    TxSegmentRiche s = Seg("x", false, 10.5, 0x00FF00);
    s.Italique = s.Souligne = true;
    // Size and colour end with a semicolon because their length varies or letters could follow;
    // the colour is written on six upper-case digits, 0x00FF00 as 00FF00.
    EXPECT_EQ(TexteRiche({s}), M + "IST10.5;C00FF00;" + F + "x");
    EXPECT_EQ(TexteRiche({Seg("a" + M + "b" + F, true)}), M + "G" + F + "ab") << "marks never travel in a text";
    EXPECT_EQ(TexteRiche({Seg("a" + M + "b")}), "ab");
    // An empty run disappears together with its style, so the remaining text needs no header.
    EXPECT_EQ(TexteRiche({Seg("", true), Seg("z")}), "z");
}

TEST(TexteRiche, Decodage)
{
    // Bad values (T0, Tdix, CZZ) drop that attribute and keep the text. A header followed at once
    // by another yields no run, and a mark without its end loses the mark while its letters stay
    // as text.
    const struct {
        QString Ligne;
        const char* Lecture;
    } cas[] = {
        {"x" + M + "S" + F + "y", "x/|y/S"},
        {M + "GT14;CC00000;" + F + "Attention" + M + F + "texte normal", "Attention/GT14Cc00000|texte normal/"},
        {M + "T0;" + F + "a" + M + "Tdix;" + F + "b" + M + "CZZ;" + F + "c", "a/|b/|c/"},
        {M + "T;" + F + M + "G" + F + "d", "d/G"},
        {M + "G" + "sans fin", "Gsans fin/"},
        {"plat", "plat/"},
        {"", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Lecture(c.Ligne), c.Lecture) << c.Ligne.toStdString();
}

TEST(TexteRiche, StylesEtMesures)
{
    TxStyle zone;
    zone.Gras = true;
    zone.Encre = 0x112233;
    // Bold adds up between zone and run, whereas size and colour replace the zone's when the run
    // sets them.
    const TxStyle s = StyleDuSegment(zone, Seg("a", false, 14, 0xFF0000));
    EXPECT_TRUE(s.Gras) << "a bold zone stays bold";
    EXPECT_EQ(s.Taille, 14);
    EXPECT_EQ(s.Encre, 0xFF0000);
    EXPECT_EQ(StyleDuSegment(zone, Seg("a")).Encre, 0x112233);

    TxMesureEssai m;
    TxStyle plat;
    const QString ligne = TexteRiche({Seg("ab"), Seg("cd", true), Seg("e", false, 20)});
    // Two plain characters count 1 each, two bold ones 2 each, and the one at size 20 counts 2.
    // Height follows the tallest run too.
    EXPECT_EQ(LargeurRiche(ligne, plat, m), 2 + 4 + 2);
    EXPECT_EQ(HauteurLigneRiche(ligne, plat, m), 10);
    EXPECT_EQ(TailleMaxRiche(ligne, plat), 20);
}

TEST(TexteRiche, CoupeEtEcretage)
{
    TxMesureEssai m;
    TxStyle plat;
    // "un " plain, "deux trois" bold (2 mm a character).
    const QString t = TexteRiche({Seg("un "), Seg("deux trois", true)});
    EXPECT_EQ(CouperRiche(t, 100, plat, m), QStringList{t});
    // "un deux" takes 3 + 8 = 11 of 14 and " trois" would bring it to 23, so the cut falls at that
    // space, which neither line keeps.
    const QStringList lignes = CouperRiche(t, 14, plat, m);
    ASSERT_EQ(lignes.size(), 2);
    EXPECT_EQ(Lecture(lignes[0]), "un /|deux/G");
    EXPECT_EQ(Lecture(lignes[1]), "trois/G") << "a split run keeps its style on both lines";
    // Blank text still gives one line, and a word wider than the width (7 x 2 = 14 against 3)
    // stays whole.
    EXPECT_EQ(CouperRiche(TexteRiche({Seg("   ", true)}), 1, plat, m).size(), 1);
    EXPECT_EQ(Lecture(CouperRiche(TexteRiche({Seg("immense", true), Seg(" a")}), 3, plat, m)[0]), "immense/G");

    // Clipping goes back to a whole word: at 5, "un d" would fit (3 + 2) but "un" is kept. A lone
    // word is cut by character instead, two bold letters in 5, none in 1.
    EXPECT_EQ(Lecture(EcreterRiche(t, 13, plat, m)), "un /|deux/G");
    EXPECT_EQ(Lecture(EcreterRiche(t, 5, plat, m)), "un/");
    EXPECT_EQ(Lecture(EcreterRiche(TexteRiche({Seg("long", true)}), 5, plat, m)), "lo/G");
    EXPECT_EQ(EcreterRiche(TexteRiche({Seg("long", true)}), 1, plat, m), "");
}

TEST(Rtf, Detection)
{
    EXPECT_TRUE(EstTexteRtf(QStringLiteral(" \r\n{\\rtf1 a}")));
    EXPECT_FALSE(EstTexteRtf(QStringLiteral("{\\RTF1 a}")));
    EXPECT_FALSE(EstTexteRtf(QStringLiteral("x{\\rtf1 a}")));
    EXPECT_EQ(CarWindows1252(0x80), QChar(0x20AC));
    // 0x81 has no character in Windows-1252 and comes back as its own code.
    EXPECT_EQ(CarWindows1252(0x81), QChar(0x81));
    EXPECT_EQ(CarWindows1252(0x9F), QChar(0x0178));
    EXPECT_EQ(CarWindows1252(0xE9), QChar(0xE9));
}

TEST(Rtf, ConversionPourUneZone)
{
    const struct {
        const char* Rtf;
        double Taille;
        QString Attendu;
    } cas[] = {
        {R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0\fs20 Bonjour \b monde}\par})", 10, M + F + "Bonjour " + M + "G" + F + "monde"},
        {R"({\rtf1\fs32 Titre\par\fs20 Un paragraphe plus long})", 9, M + "T14.5;" + F + "Titre\r\nUn paragraphe plus long"},
        {R"({\rtf1{\colortbl;\red255\green255\blue0;\red192\green0\blue0;}\cf1 jaune \cf2 rouge})", 10,
         M + F + "jaune " + M + "CC00000;" + F + "rouge"},
        {R"({\rtf1 \u233?t\'e9 \uc0\u233?\'80})", 10, QStringLiteral(u"été é?€")},
        {R"({\rtf1 a{\*\generator x}{\pict 0123}b{\*\unknown c}d})", 10, "abd"},
        {R"({\rtf1 a\tab b\~c\_d})", 10, "a b c-d"},
        {R"({\rtf1 a\par\par b})", 10, "a\r\n\r\nb"},
        {R"({\rtf1 \i\ul i\ulnone u\plain p\b0 q})", 10, M + "IS" + F + "i" + M + "I" + F + "u" + M + F + "pq"},
        {R"({\rtf1 {\pntext \'b7\tab}Puce \{x\}\\})", 10, QStringLiteral(u"\u2022 Puce {x}\\")},
        {R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})", 10, QStringLiteral(u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D")},
        {R"({\rtf1 a\bin3 xyzb\'zz\'4)", 10, "abzz4"},
        {"pas du rtf", 10, "pas du rtf"},
        {R"({\rtf1 \b a\'0d\'03b})", 10, M + "G" + F + "ab"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(RtfEnTexteRiche(QString::fromUtf8(c.Rtf), c.Taille), c.Attendu) << c.Rtf;
}

TEST(Rtf, Couleurs)
{
    EXPECT_TRUE(LisibleSurBlanc(SansCouleur));
    EXPECT_FALSE(LisibleSurBlanc(0xFFFF00));
    EXPECT_FALSE(LisibleSurBlanc(0xFFFFFF));
    EXPECT_TRUE(LisibleSurBlanc(0xC00000));
    EXPECT_TRUE(LisibleSurBlanc(0x000000));
}

// Groups are a stack, not a recursion: deep nesting and unbalanced braces
// read to the end.
TEST(Rtf, ImbricationProfonde)
{
    // The three extra closing braces must not stop the reading: " b" still comes out, with the
    // bold of the closed group gone.
    const QString profond = QString(100000, '{') + "\\rtf1 \\b a" + QString(100000, '}') + "}}} b";
    EXPECT_EQ(RtfEnTexteRiche(profond, 10), M + "G" + F + "a" + M + F + " b");
    // Groups opened inside a skipped destination are skipped with it, even when none is closed.
    const QString saute = "{\\rtf1 {\\*" + QString(100000, '{') + " x";
    EXPECT_EQ(RtfEnTexteRiche(saute, 10), "");
}
