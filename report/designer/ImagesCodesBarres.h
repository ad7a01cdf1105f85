#pragma once
// Image zones fed by a file or a data field, and data fields turned into
// barcodes and back: the names the barcode palette offers and the values
// stored in the zone for a name typed or chosen.
#include "report/designer/Concepteur.h"

#include <QString>
#include <QStringList>

namespace zov::report {

// In the order of the barcode types: index 0 is "Aucun".
const QStringList& LibellesCodesBarres();
// "" (normal), "Gauche", "Droite", "Inverse".
const QStringList& LibellesOrientations();
// Accents and case ignored; the output is the name in its own spelling.
bool TypeCodeBarreDeLibelle(const QString& libelle, QString& type);
bool OrientationDeLibelle(const QString& libelle, QString& orientation);

} // namespace zov::report
