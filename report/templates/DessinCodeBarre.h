#pragma once
// An encoded barcode drawn into a zone's rectangle: one filled rectangle per
// bar, four for the bearer bars, one text per human-readable text, the whole
// turned a quarter, a half or three quarters when the zone asks for it; a
// refused value draws its error message in small type instead.
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"
#include "report/language/ModeleEdition.h"
#include "report/templates/CodesBarres.h"

#include <QString>
#include <QVector>

namespace zov::report {

// The zone's rectangle in page millimetres. Without a measurer no text is
// drawn (nor the error message).
QVector<TxPrimitive> DessinerCodeBarre(const TxCodeBarre& code, double x, double y, double largeur, double hauteur,
                                       const TxStyle& style, const QString& orientation, bool texteInclus,
                                       IxMesure* mesure);

} // namespace zov::report
