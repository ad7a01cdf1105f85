#pragma once
// Follow-up states of documents (ETATS_SUIVI): their label and whether one
// blocks transfers; and the owner rule: a stored document is changed or
// deleted by its creator, or by a user who manages all documents of its kind.
#include <QString>

#include <cstdint>

namespace zov::TxPiecesVente {

// The active state's label, else the stored one, else the code itself.
QString LibelleSuivi(const QString& code);
bool SuiviBloqueTransfert(const QString& code);

bool UtilisateurPeutAgir(int32_t idUtilisateur, const QString& typePiece);
// Raises EZovDroitRefuse when the signed-in user may not change the stored
// document; judges the owner and kind as stored.
void ExigerProprietaire(qint64 idPiece);

} // namespace zov::TxPiecesVente
