#pragma once
// The lines of a document, written inside its saving transaction once the
// header row exists: each line that is not blank is updated or inserted,
// renumbered, its account brought to the dossier's length and its extra
// fields written; the stored lines it no longer holds are deleted.
#include "data/documents/Ventes.h"

#include <QVector>

namespace zov::TxPiecesVente {

// Clears the representative of lines that carry nothing of their own: every
// line of a purchase document; on a sales document, lines that are neither
// article nor discount lines, and those whose representative is the header's.
void NettoyerRepresentants(TxPieceVente& piece);

// Only inside the saving transaction; the side follows the id. On return
// each written line holds its id, its new order and parent order and its
// completed account. Raises EZov (the transaction then rolls back) for an
// account longer than the imposed length and for a line that another
// workstation removed.
void EcrireLignes(qint64 idPiece, QVector<TxLigneVente>& lignes);

} // namespace zov::TxPiecesVente
