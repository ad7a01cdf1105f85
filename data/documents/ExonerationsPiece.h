#pragma once
// A sales document cites an exemption only where its conditions hold
// (data/reference/MotifsTva.h): the intra-community supply for a customer
// with a VAT number of another member state, the reverse charge for a
// customer with a valid VAT number, the export for a customer outside the
// EU, the franchise's code for a company under that regime, which then
// charges no VAT on any line. What numbers for good is refused; a quote, an
// order or a note is saved with the warning.
#include "data/documents/Ventes.h"

#include <QStringList>

namespace zov::TxPiecesVente {

// What the document's VAT grounds lack, one sentence each naming the
// customer or the company and what to do; empty when every ground holds.
// Reads the customer, its country's zone and the VAT codes.
QStringList FondementsManquants(const TxPieceVente& piece);
// Refused rather than warned of: a sales invoice or deposit invoice, and a
// credit note that no invoice gave (one drawn from an invoice mirrors it).
bool FondementsExiges(const TxPieceVente& piece);

} // namespace zov::TxPiecesVente
