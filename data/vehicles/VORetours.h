#pragma once
// Undoing what an invoice of the vehicle trade did to the stock: a sold
// vehicle put back into the stock, a trade-in given back to the customer who
// sold it, and the vehicles a credit note can give back.
#include "data/documents/Ventes.h"
#include "data/vehicles/VOVentes.h"

#include <QVector>

#include <cstdint>

namespace zov {

namespace TxPiecesVO {

// Inside the caller's transaction, none of their own. A stock vehicle that
// is not sold is left alone; one that came back into the stock since its
// sale is refused. It goes back to its status before the sale, without
// buyer and at its asking prices; its police-book number stays.
void DefaireVente(int32_t idParc);
// Inside the caller's transaction. A trade-in sold since is refused, one
// taken out or cancelled is left alone; otherwise it leaves the stock (its
// row cancelled when the police book holds it, else deleted) and goes back
// to its former owner without purchase data.
void DefaireReprise(int32_t idParc);
// The same, each in one transaction (joining the caller's): a refusal or a
// conflict keeps nothing, the vehicle file included.
void Remettre(int32_t idParc);
void Rendre(int32_t idParc);
// The vehicles a credit note of the trade can give back, in the order of
// its lines: stock vehicles still sold, and trade-ins of its source invoice
// still in the stock. Empty for any other document.
QVector<TxRetourVO> RetoursPossibles(const TxPieceVente& avoir);

} // namespace TxPiecesVO

} // namespace zov
