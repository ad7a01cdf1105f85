#pragma once
// The fields of the printed document's root: the rules that need no
// database, shared with its tables.
#include "data/documents/Ventes.h"

#include <QString>
#include <QVector>

namespace zov::report {

// The VAT breakdown that is printed: the document's, without the rates whose
// base and VAT are both zero.
QVector<zov::TxVentilationTva> VentilationNonNulle(const zov::TxPieceVente& piece);
// "20,00 %" in the house number format.
QString TexteTaux(double taux);
// The delivery address is printed apart: it has a name and differs from the
// billing address by name, address, postcode or town (case ignored).
bool LivraisonDistincte(const zov::TxPieceVente& piece);
// An IBAN longer than 8 characters as its first 4, " … " and its last 4.
QString CompteMasque(const QString& iban);

} // namespace zov::report
