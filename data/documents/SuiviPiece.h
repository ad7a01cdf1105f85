#pragma once
// Follow-up states of documents (ETATS_SUIVI): their label and whether one
// blocks transfers.
#include <QString>

namespace zov::TxPiecesVente {

// The active state's label, else the stored one, else the code itself.
QString LibelleSuivi(const QString& code);
bool SuiviBloqueTransfert(const QString& code);

} // namespace zov::TxPiecesVente
