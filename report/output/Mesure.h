#pragma once
// Text measured in millimetres for the page layout: with the TrueType font
// of the style when it has one, else with the metrics of Helvetica and
// Helvetica-Bold, which also stand for Arial.
#include "report/language/Interfaces.h"

#include <QString>

#include <cstdint>

namespace zov::report {

// The Windows-1252 code of a UTF-16 unit, 0 when it has none.
uint16_t CodeWinAnsi(char16_t unite);
// The UTF-16 unit of a Windows-1252 byte, 0 for the five bytes the code page
// leaves undefined.
char16_t UniteWindows1252(uint8_t octet);

// Advance width in thousandths of an em of a Windows-1252 code; a code
// outside 32..255, or one without a glyph, is measured as a blank.
int32_t LargeurHelvetica(int32_t code, bool gras);
// Width in points of a text in Helvetica (Helvetica-Bold) at that size;
// italic changes nothing.
double LargeurHelveticaPoints(const QString& texte, bool gras, double taille);
double PointsEnMm(double points);

// Holds no state: one object may serve any number of runs.
class TxMesure : public IxMesure {
public:
    double LargeurTexte(const QString& texte, const TxStyle& style) override;
    double HauteurLigne(const TxStyle& style) override;
};

} // namespace zov::report
