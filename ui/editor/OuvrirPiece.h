#pragma once
// Opening a stored sales document from another screen: the editor's form of
// its kind, through the shell's open-a-form hook.
#include <QString>

namespace zov {

// The form key of a sales kind: invoices and deposit invoices under the
// invoices' form, credit notes under the credit notes' form, another sales
// kind under its rights key; empty for a purchase or unknown kind.
QString CleFichePieceVente(const QString& typePiece);
// Nothing for an id of 0 or less, without the hook, for an unknown or a
// purchase document.
void OuvrirPieceVente(qint64 idPiece);

} // namespace zov
