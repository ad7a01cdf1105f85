#pragma once
// What the zones of a block show before they are drawn: the paragraphs of a
// text, field or formula zone, word-wrapped, cut to the zone's height and
// clipped to its width (RTF values first become rich-text lines), the image
// key of a field image zone, the value of a barcode zone, and how many times
// a block repeats so that its overflowing zones show all their lines.
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov::report {

// A text zone's own text; nothing for the other kinds.
QString EvaluationParDefaut(const TxZone& zone);
QString EvaluerZone(const TxZone& zone, const TxEvaluationZone& eval);

// CR LF, then CR, then LF end a line; empty lines are kept (an empty text is
// one empty line).
QStringList LignesTexte(const QString& texte);
// Wrapped at single spaces, words joined by one space; a word wider than the
// zone stands alone. Widths allow 0.01 mm of excess.
QStringList CouperTexte(const QString& ligne, double largeur, const TxStyle& style, IxMesure& mesure);
// What fits in the width: up to the last fitting space, else the longest
// fitting run of characters, trailing blanks dropped. Refuses (ExReport)
// without a measurer.
QString Ecreter(const QString& texte, double largeur, const TxStyle& style, IxMesure* mesure);

// One entry per zone of the block, in its order. `nombre` is the number of
// occurrences the overflowing zones need (1 at least). Without a document
// (the designer's drawing) images of fields and barcodes show nothing.
QVector<QStringList> LignesDesZones(const TxBloc& bloc, const TxEvaluationZone& eval, IxMesure& mesure,
                                    const TxDocumentRendu* document, int32_t& nombre);
// The occurrences a block needs for its overflowing zones without a
// statistic; 1 without an evaluator.
int32_t NombreOccurrences(const TxBloc& bloc, const TxEvaluationZone& eval, IxMesure& mesure);

} // namespace zov::report
