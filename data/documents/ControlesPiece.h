#pragma once
// What makes a document storable and, when validating, numberable; and what
// a change of follow-up may do to a stored document. The label of a line in
// these messages is TxPiecesVente::LibelleLigne (Ventes.h).
#include "data/documents/Ventes.h"

namespace zov {
namespace TxPiecesVente {

// Raises EZov on the first rule broken. Writes nothing; runs before the
// saving transaction.
void Controler(const TxPieceVente& piece, bool valider);
// The discounts against a maximum (-1: none): the session's in Controler,
// the stored one again inside the saving transaction.
void ControlerRemises(const TxPieceVente& piece, double remiseMax);

// Inside the caller's saving transaction, for a stored document that is no
// draft and whose follow-up changes: refuses what the change may not do and,
// for a cancellation, undoes the document's effects and releases its origins.
void ControlerSuivi(qint64 idPiece, const QString& nouveauSuivi);

} // namespace TxPiecesVente
} // namespace zov
