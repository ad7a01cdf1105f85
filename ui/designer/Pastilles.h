#pragma once
// Small drawings of the designer's menus and boxes: a colour swatch and a
// font list item.
#include <QRect>
#include <QString>

#include <cstdint>

class QPainter;

namespace zov {

// The colour as 0xRRGGBB, or -1: white crossed by a red diagonal.
void DessinerPastille(QPainter& p, const QRect& r, int32_t couleur);
void DessinerElementPolice(QPainter& p, const QRect& r, const QString& nom, bool installee, bool choisie,
                           double echelle, bool grise);

} // namespace zov
