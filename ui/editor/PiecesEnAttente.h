#pragma once
// Documents prepared in memory by one screen for the editor: parked under a
// fresh "ATTENTE:" key, which the caller hands to the editor as its record
// key, and taken out once when the editor loads. Main thread only; nothing
// is written to the database.
#include "data/documents/Ventes.h"

#include <QString>

namespace zov {

// Stores a copy under a new key (never one given before in this run) and
// returns the key.
QString DeposerPieceEnAttente(const TxPieceVente& piece);
// Begins with "ATTENTE:", case ignored.
bool EstPieceEnAttente(const QString& cle);
// The parked document, removed from the store; an emptied document when
// the key is unknown or already taken.
TxPieceVente PrendrePieceEnAttente(const QString& cle);

} // namespace zov
