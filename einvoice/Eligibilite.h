#pragma once
// Whether a converted sales document may leave as an e-invoice: the fixed
// French reasons that keep it back, and the remarks the user should read
// although it may leave. Also the invoice type code of a document type and
// the display name of a program a document was taken over from. Pure
// functions over the records given: no database, nothing raised.
#include "data/documents/Ventes.h"
#include "einvoice/Contexte.h"
#include "einvoice/Modele.h"
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QStringList>

namespace zov::TxFactureElectronique {

// UNTDID 1001: "380", "381", "386", "503"; empty for any other type.
QString CodeType(const QString& typePiece);
// "Tralmo", "Batigest"; any other code unchanged.
QString NomLogiciel(const QString& reprise);
// Empty when the document may leave. `aujourdhui` 0 means the program's
// today (TxPiecesVente::MaintenantPieces).
QStringList Bloquants(const TxPieceVente& piece, const TxFeContexte& contexte, const TxFacture& facture,
                      DateHeure aujourdhui = {});
// The invoice's notes that no blocking reason already says.
QStringList Remarques(const TxFacture& facture);

} // namespace zov::TxFactureElectronique
