#pragma once
// What each migrated invoice and credit note still owes according to the
// old financial module, and the payments that settle the rest: one
// settling payment for what was paid before the migration and, for a
// document dated up to the purge date, one more that clears what it still
// owes. A sound old schedule first replaces the document's due dates, so
// that what stays due lies where it lay. The payments are only prepared
// here; FinancierReglements.h writes them.
#include "migration/FinancierSource.h"

namespace zov {

void SolderLaPiece(const TxPieceF& piece);
// The document's due dates replaced by the old group (sorted in place by
// date then number); the new due dates in that order.
QVector<TxEchX> RefaireEcheances(const TxPieceF& piece, const QVector<TxEchX>& actuelles, QVector<TxEchA>& groupe);
// The amount spread over the due dates of its sign, in their order;
// EBloquant when they cannot carry it.
QVector<TxPose> VentilerLaReprise(const QVector<TxEchX>& echeances, Monnaie montant);
void SignalerLesRestes();

} // namespace zov
