#pragma once
// A drawn barcode read back by a real decoder: its rectangles painted black
// on white at 4 pixels per module, with a white margin around, then given to
// zbarimg (Debian's zbar-tools).
#include "report/language/DocumentRendu.h"

#include <QImage>
#include <QString>
#include <QStringList>
#include <QVector>

namespace zov::test {

// zbarimg's path, empty when the tool is not installed.
QString Zbarimg();

// The rectangle primitives painted into an image whose pixels are `pixelsParMm`
// per millimetre, with `marge` mm of white on every side of their union.
QImage PeindreRectangles(const QVector<report::TxPrimitive>& primitives, double pixelsParMm, double marge);

// What zbarimg --raw -q reads in the image, with its options (such as
// "-Sean5.enable"): the symbols in text order, separated by a space (an
// add-on is a symbol of its own); the error output when it reads nothing,
// and the image kept in $ZOV_IMAGES_ILLISIBLES when that is set.
QString LireCodeBarre(const QImage& image, const QStringList& options = {});

// A whole page for a person to look at: rectangles, lines and images as
// drawn, each text as a grey box of its measured width on the zone's line
// (the tests run without a font system). White page, `pixelsParMm` per mm.
QImage PeindrePage(const report::TxPageRendue& page, double largeur, double hauteur, double pixelsParMm);

} // namespace zov::test
