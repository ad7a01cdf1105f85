#pragma once
// Opening a stored document by its id, from any screen that names one
// (payments, schedules, statements, vehicles): the shell's record hook gets
// the editor's view key, the id and the kind's rights key.
#include <QString>
#include <QtGlobal>

namespace zov {

// The editor's view key of a sales kind; empty for a purchase or unknown kind.
QString CleFichePieceVente(const QString& typePiece);
// A sales document; nothing for id <= 0, no such document, a purchase or
// unknown kind, or no hook.
void OuvrirPieceVente(qint64 idPiece);
// A purchase document, every kind under "ACHATS.FACTURES.FICHE".
void OuvrirPieceAchat(qint64 idPiece);

} // namespace zov
