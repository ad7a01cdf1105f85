#pragma once
// The canonical text of a template model: the same model always gives the
// same bytes, which the designer's undo and the saved versions compare.
#include "report/language/ModeleEdition.h"

#include <QString>

namespace zov::report {

// The text in the ".modele" format; does not change the model.
QString TexteModele(const TxModele& modele);

// The lines of one zone as the text of a template of that default font and
// size, without script, holds them: each ended by LF.
QString TexteZoneModele(const TxZone& zone, const QString& police, double taille);

// Writes the text as UTF-8 without byte-order mark, through a temporary
// file of the same folder renamed at the end: a failure leaves the old file
// whole. A model whose text would not read back into the same text (a line
// break in a value, a body line "fin"...) is refused with an ExReport and
// nothing is written.
void EcrireModele(const TxModele& modele, const QString& fichier);

} // namespace zov::report
