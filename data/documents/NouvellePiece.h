#pragma once
// A new unsaved document of a kind, with that kind's defaults.
#include "data/documents/Ventes.h"

namespace zov::TxPiecesVente {

TxPieceVente Nouvelle(const QString& typePiece);

// Test seam: a time other than 0 stands for now (and its day for today)
// until it is set back to 0.
void DefinirMaintenant(DateHeure maintenant);
DateHeure MaintenantPieces();

} // namespace zov::TxPiecesVente
