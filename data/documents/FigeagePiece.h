#pragma once
// Validating a stored document for good, reopening a transferred quote, and
// the mention printed on every page of an invoice-kind document while it is
// still provisional.
#include "data/documents/Ventes.h"

#include <QString>

namespace zov::TxPiecesVente {

// Freezes the stored document: when and by whom. Quotes, orders and notes
// are refused, as are drafts and documents already validated.
void Figer(qint64 idPiece);
// Only a transferred quote (or price request) goes back to "VALIDE".
void Rouvrir(qint64 idPiece);
// Empty when the document prints no mention.
QString MentionProvisoire(const TxPieceVente& piece);
// Said before a numbered document leaves while still provisional (not yet
// validated): « FA-000009 est encore provisoire : elle part avec la mention
// « PROVISOIRE ». »; empty otherwise.
QString AvisProvisoire(const TxPieceVente& piece);

} // namespace zov::TxPiecesVente
