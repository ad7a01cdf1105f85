#pragma once
// Due dates typed on a document: one row per date in PIECES_VENTE_ or
// PIECES_ACHAT_ECHEANCES_SAISIES, never a single one (the document's own
// due date carries that), and their adjustment to the document's total.
// An older dossier without the tables has no typed due dates: reads give
// nothing and writes do nothing.
#include "data/documents/Voisins.h" // TxEcheanceSaisie
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

namespace zov {

QString TableEcheancesSaisies(bool achat);
// Asked anew at each call; the purchase table stands for both.
bool EcheancesSaisiesPresentes();
QVector<TxEcheanceSaisie> LireEcheancesSaisies(bool achat, qint64 idPiece);
void SupprimerEcheancesSaisies(bool achat, qint64 idPiece);
// Replaces the document's rows; only inside the document's transaction.
void EnregistrerEcheancesSaisies(bool achat, qint64 idPiece, const QVector<TxEcheanceSaisie>& echeances);
// The typed due dates with the last one absorbing the difference to the
// total; false (and an empty result) when they do not fit it.
bool AjusterEcheancesSaisies(const QVector<TxEcheanceSaisie>& echeances, Monnaie total,
                             QVector<TxEcheanceSaisie>& ajustees);

} // namespace zov
