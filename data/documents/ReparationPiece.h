#pragma once
// Workshop data of a repair order: its state, the vehicle's entry, the
// promised return time and the customer's agreement, one row per order in
// PIECES_VENTE_OR; their labels, also as SQL expressions for lists.
#include "data/documents/Ventes.h"

#include <QString>
#include <QStringList>

namespace zov::TxPiecesVente {

// In their fixed order.
const QStringList& EtatsAtelier();
const QStringList& ModesAccord();
bool EstEtatAtelier(const QString& code);
bool EstModeAccord(const QString& code);
// Makes the data consistent before they are stored: an unknown state is
// "NON_DEBUTE"; an agreement gets a time (maintenant) and a mode ("SIGNE");
// no agreement clears both.
void NormaliserReparation(TxReparation& r, DateHeure maintenant);

// Translated labels; empty for any other code.
QString LibelleEtatAtelier(const QString& code);
QString LibelleModeAccord(const QString& code);
// "CASE <colonne> WHEN 'CODE' THEN 'label' ... END", in the labels of the
// language loaded now. The column is the caller's SQL text.
QString SqlLibelleEtatAtelier(const QString& colonne);
QString SqlLibelleModeAccord(const QString& colonne);

// Cleared data, then the stored row of a repair order.
void ChargerReparation(TxPieceVente& piece);
// Inside the saving transaction: the row of a repair order, written under
// the id its header got.
void EnregistrerReparation(qint64 idPiece, TxPieceVente& piece);

} // namespace zov::TxPiecesVente
