#pragma once
// The operators of a page's content stream: texts, lines, rectangles with
// rounded corners and open sides, raster pictures placed by reference and
// SVG drawings written as paths. Coordinates come in millimetres from the
// page's top left corner and leave in points from its bottom left corner.
// Texts and pictures need the writer's fonts and images: report/output/Pdf.h
// writes them; what needs nothing but the primitive is here.
#include "report/language/DocumentRendu.h"
#include "report/output/Svg.h"

#include <QString>

namespace zov::report {

// The text with every page-count marker replaced by the count.
QString AvecNbPages(const QString& texte, const QString& nbPages);

// hauteurPt: the page height in points.
void ContenuTrait(const TxPrimitive& p, double hauteurPt, QString& sortie);
void ContenuRectangle(const TxPrimitive& p, double hauteurPt, QString& sortie);
// The drawing fitted in the primitive's box.
void TracerSvg(const TxPrimitive& p, const TxDessinSvg& dessin, double hauteurPt, QString& sortie);

} // namespace zov::report
