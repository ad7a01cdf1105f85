#pragma once
// Settling the lines of a stored document that will never be taken in full,
// and reopening them. Only the SOLDE flag of top-level article lines moves:
// the transferred quantities stay, an order's backorders follow the rests
// concerned, and the document's state follows what is left to transfer.
#include "data/documents/Ventes.h"

#include <QVector>

namespace zov::TxPiecesVente {

// Settles the lines of the list that still have a rest; nothing for an
// empty list.
void SolderLignes(qint64 idPiece, const QVector<qint64>& idsLignes);
// Reopens the lines of the list that are settled.
void DesolderLignes(qint64 idPiece, const QVector<qint64>& idsLignes);

} // namespace zov::TxPiecesVente
