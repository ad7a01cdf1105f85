#pragma once
// TrueType fonts embedded in the PDF as subsets: a composite font (Type0
// over a CIDFontType2, Identity-H, glyph indexes as codes) with a ToUnicode
// map so that the text can be searched and copied. The PDF writer
// (report/output/Pdf.h) collects them and writes their five objects.
#include "report/output/PoliceTrueType.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <map>

namespace zov::report {

class TxPoliceIncorporee {
public:
    TxPoliceIncorporee(const TxPoliceTrueType* police, int32_t rang);

    const TxPoliceTrueType* Police; // the font cache's, never freed here
    QString Nom;                    // resource name: "R1", "R2"...
    QString Prefixe;                // subset tag: "ZOVAAA", "ZOVAAB"...
    std::map<uint16_t, uint32_t> Glyphes; // used glyphs, each with the first code point met for it
    int32_t Numero = 0;                   // the first of its five objects
    // A compact subset: the font's glyphs it keeps (the glyph of each code,
    // CID = index), and the code of each glyph of the font. Both empty when
    // the font is embedded whole, its glyph indexes then the codes.
    QVector<uint16_t> Retenus;
    std::map<uint16_t, uint16_t> Codes;

    // The code written for a glyph of the font.
    uint16_t Code(uint16_t glyphe) const;
    // Numbers the glyphs once all are known, before any text is written.
    void Numeroter();
};

// "ZOV" and the rank in three base-26 capitals.
QString PrefixeSousEnsemble(int32_t rang);

// The code point at index (0-based) of a UTF-16 text; index is advanced by
// 2 for a surrogate pair, else by 1 (a lone surrogate is its own value).
uint32_t CodePointSuivant(const QString& texte, qsizetype& index);

// The glyph of a code point. A missing one takes the glyph of the space for
// a control character or a space, else that of "?"; in PDF/A a font without
// "?" raises ExReport, elsewhere the glyph stays 0.
uint16_t GlypheDe(const TxPoliceTrueType& police, uint32_t codePoint, bool pdfA);

// The /W array's inside: runs of consecutive glyphs with their widths.
QString LargeursPolice(const TxPoliceIncorporee& police);
// The ToUnicode CMap, in blocks of at most 100 mappings, glyph 0 left out.
QByteArray CarteUnicode(const TxPoliceIncorporee& police);
// A code point in UTF-16BE upper-case hexadecimal (8 digits above U+FFFF).
QString UnicodeHexa(uint32_t codePoint);

} // namespace zov::report
