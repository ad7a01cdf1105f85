#pragma once
// A rendered page painted on any QPainter (screen, picture, printer) the way
// the PDF writer draws it: the same frames, lines, texts (the style's font
// file through QRawFont, simulated bold and italic as the PDF does them),
// rotations, underlines, pictures and SVG drawings. Screen and paper then
// match the PDF.
#include "report/language/DocumentRendu.h"

#include <QFont>
#include <QPointF>
#include <QRectF>
#include <QString>

class QPainter;

namespace zov::report {

struct TxOptionsPeintre {
    const TxDocumentRendu* Document = nullptr; // its picture store; its page count for the marker
    int32_t NbPages = 0;                       // the marker's value when above 0
    // The part of the page that shows, in the painter's pixels (empty: the
    // whole page): the texts, lines and frames wholly outside it are skipped.
    QRectF Visible;
    // Pictures with transparency composed on white first, as the PDF writer
    // does (for a printer: its service would turn the page into one picture).
    bool ImagesSurBlanc = false;
};

// echelle: pixels per millimetre; origine: the page's top left corner in
// pixels. ExReport for a missing painter or page, or a scale not positive.
void PeindrePage(QPainter* peintre, const TxPageRendue* page, double echelle, QPointF origine,
                 const QString& dossierImages, const TxOptionsPeintre& options = {});
// Forgets every picture read so far.
void ViderCacheImages();
// False when the picture cannot be read; else its width over its height.
bool ProportionsImage(const QString& fichier, const QString& dossier, double& rapport);
bool ImageLisible(const QString& fichier, const QString& dossier);
// The style's family ("Arial" when it has no font file), size at that
// scale (pixels per millimetre), bold, italic, underline.
void PoserPoliceDuStyle(QFont& police, const TxStyle& style, double echelle);

} // namespace zov::report
