/*
 * Turns text into millimetre widths and line heights for the page layout. TxMesure asks
 * PoliceDuStyle for a TrueType font and measures with it when there is one; otherwise each UTF-16
 * unit goes through CodeWinAnsi to a Windows-1252 code, then to a Helvetica width. Widths add up
 * in thousandths of an em, are scaled by the font size to points, and become millimetres last.
 */
#include "report/output/Mesure.h"

#include "report/output/Polices.h"

namespace zov::report {

namespace {

// Row 0x80..0x9F of Windows-1252; 0 where the code page has no character.
constexpr char16_t CRangee80[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

// Helvetica and Helvetica-Bold under PDF's WinAnsiEncoding, codes 32 to 255,
// taken by glyph name from the Nimbus Sans metrics (fonts-urw-base35), whose
// widths are Helvetica's; 0 where the encoding has no glyph.
constexpr uint16_t CHelvetica[224] = {
    278,  278, 355, 556, 556, 889, 667, 191,  333, 333,  389, 584, 278, 333, 278, 278, // 32
    556,  556, 556, 556, 556, 556, 556, 556,  556, 556,  278, 278, 584, 584, 584, 556, // 48
    1015, 667, 667, 722, 722, 667, 611, 778,  722, 278,  500, 667, 556, 833, 722, 778, // 64
    667,  778, 722, 667, 611, 722, 667, 944,  667, 667,  611, 278, 278, 278, 469, 556, // 80
    333,  556, 556, 500, 556, 556, 278, 556,  556, 222,  222, 500, 222, 833, 556, 556, // 96
    556,  556, 333, 500, 278, 556, 500, 722,  500, 500,  500, 334, 260, 334, 584, 0,   // 112
    556,  0,   222, 556, 333, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,   // 128
    0,    222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500, 333, 944, 0,   500, 667, // 144
    278,  333, 556, 556, 556, 556, 260, 556,  333, 737,  370, 556, 584, 333, 737, 333, // 160
    400,  584, 333, 333, 333, 556, 537, 278,  333, 333,  365, 556, 834, 834, 834, 611, // 176
    667,  667, 667, 667, 667, 667, 1000, 722, 667, 667,  667, 667, 278, 278, 278, 278, // 192
    722,  722, 778, 778, 778, 778, 778, 584,  778, 722,  722, 722, 722, 667, 667, 611, // 208
    556,  556, 556, 556, 556, 556, 889, 500,  556, 556,  556, 556, 278, 278, 278, 278, // 224
    556,  556, 556, 556, 556, 556, 556, 584,  611, 556,  556, 556, 556, 500, 556, 500, // 240
};
// Indexed like the regular table, by code minus 32: "A" (65) is entry 33, 722 here against 667 in
// the regular face.
constexpr uint16_t CHelveticaGras[224] = {
    278, 333, 474, 556, 556, 889, 722, 238,  333, 333,  389, 584, 278, 333, 278, 278, // 32
    556, 556, 556, 556, 556, 556, 556, 556,  556, 556,  333, 333, 584, 584, 584, 611, // 48
    975, 722, 722, 722, 722, 667, 611, 778,  722, 278,  556, 722, 611, 833, 722, 778, // 64
    667, 778, 722, 667, 611, 722, 667, 944,  667, 667,  611, 333, 278, 333, 584, 556, // 80
    333, 556, 611, 556, 611, 556, 333, 611,  611, 278,  278, 556, 278, 889, 611, 611, // 96
    611, 611, 389, 556, 333, 611, 556, 778,  556, 556,  500, 389, 280, 389, 584, 0,   // 112
    556, 0,   278, 556, 500, 1000, 556, 556, 333, 1000, 667, 333, 1000, 0, 611, 0,   // 128
    0,   278, 278, 500, 500, 350, 556, 1000, 333, 1000, 556, 333, 944, 0,   500, 667, // 144
    278, 333, 556, 556, 556, 556, 280, 556,  333, 737,  370, 556, 584, 333, 737, 333, // 160
    400, 584, 333, 333, 333, 611, 556, 278,  333, 333,  365, 556, 834, 834, 834, 611, // 176
    722, 722, 722, 722, 722, 722, 1000, 722, 667, 667,  667, 667, 278, 278, 278, 278, // 192
    722, 722, 778, 778, 778, 778, 778, 584,  778, 722,  722, 722, 722, 667, 667, 611, // 208
    556, 556, 556, 556, 556, 556, 889, 556,  556, 556,  556, 556, 278, 278, 278, 278, // 224
    611, 611, 611, 611, 611, 611, 611, 584,  611, 611,  611, 611, 611, 556, 611, 556, // 240
};

} // namespace

uint16_t CodeWinAnsi(char16_t unite)
{
    if ((unite >= 32 && unite <= 126) || (unite >= 160 && unite <= 255))
        return unite;
    // Units 127 to 159 skip the search and give 0. The en dash, 0x2013, is entry 22 of the row and
    // gives 0x96.
    if (unite > 255)
        for (int i = 0; i < 32; ++i)
            if (CRangee80[i] == unite)
                return uint16_t(0x80 + i);
    return 0;
}

char16_t UniteWindows1252(uint8_t octet)
{
    // Outside 0x80 to 0x9F the code page and Unicode share their numbers, so the byte is only
    // widened.
    return octet >= 0x80 && octet <= 0x9F ? CRangee80[octet - 0x80] : char16_t(octet);
}

int32_t LargeurHelvetica(int32_t code, bool gras)
{
    // Keeps the table index in range, and gives a width to the 0 that CodeWinAnsi returns for an
    // unknown character.
    if (code < 32 || code > 255)
        code = 32;
    const uint16_t l = (gras ? CHelveticaGras : CHelvetica)[code - 32];
    // A zero entry would let the character take no room; 278 is the width of the blank in both
    // faces.
    return l ? l : 278;
}

double LargeurHelveticaPoints(const QString& texte, bool gras, double taille)
{
    // The sum stays whole until the end, so no rounding builds up: "AB" in the regular face is 667
    // + 667 = 1334, or 13.34 points at size 10. A surrogate pair counts as two blanks.
    int64_t mille = 0;
    for (QChar c : texte)
        mille += LargeurHelvetica(CodeWinAnsi(c.unicode()), gras);
    return double(mille) * taille / 1000;
}

double PointsEnMm(double points)
{
    // A point is 1/72 inch, so the factor is 25.4 / 72.
    return points * 0.35277777777777775;
}

double TxMesure::LargeurTexte(const QString& texte, const TxStyle& style)
{
    const TxPoliceTrueType* police = PoliceDuStyle(style);
    if (!police)
        return PointsEnMm(LargeurHelveticaPoints(texte, style.Gras, style.Taille));
    return PointsEnMm(LargeurMilleDansPolice(*police, texte, style) * style.Taille / 1000);
}

double TxMesure::HauteurLigne(const TxStyle& style)
{
    // The line pitch depends on the size alone, not on the font: 10 points give 12 points, about
    // 4.23 mm.
    return PointsEnMm(style.Taille * 1.2);
}

} // namespace zov::report
