#pragma once
// One occurrence of a block drawn on a rendered page: texts line by line
// with their background, alignment and rich-text runs, lines and frames
// (doubled on request), images by file or by the document's key, barcodes
// encoded and drawn. What cannot be drawn as asked (a font replaced by
// Arial, a barcode value refused) becomes a warning for the run's journal.
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov::report {

// The code names the warning, so that a run journals each once.
struct TxAvertissement {
    QString Code;
    QString Message;
};

using TxAvertissements = QVector<TxAvertissement>;

// Draws occurrence `occurrence` (from 0) of `nombre` with its origin at
// (x, y), from the lines of LignesDesZones. Of the attributes only V (drawn
// without its values) matters here.
void PoserZones(TxPageRendue& page, IxMesure& mesure, const TxBloc& bloc, TxAttributsBloc attributs,
                const QVector<QStringList>& lignes, int32_t occurrence, int32_t nombre, double x, double y,
                TxAvertissements& avertissements);

// The designer's drawing of a block at `y` below the template's top margin,
// without document (no field image, no barcode); the number of primitives
// added. Refuses a missing page, template, block or measurer.
int32_t PoserBloc(TxPageRendue* page, const TxModele* modele, const TxBloc* bloc, double y,
                  const TxEvaluationZone& eval, IxMesure* mesure, TxAttributsBloc attributs);

// The inner rectangle of a double frame; false when the frame is too small
// to hold one.
bool CadreInterieur(const TxPrimitive& cadre, TxPrimitive& interieur);

} // namespace zov::report
