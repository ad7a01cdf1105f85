#pragma once
// The entries of sales and purchase documents within a preparation: every
// invoice, credit note, deposit invoice and deposit credit note of the
// period gives one entry: the third party for the total with VAT against
// the accounts of its lines after the footer discount, freight, charges,
// cash discount and VAT per rate; a final invoice takes back the deposits it
// deducts; a foreign currency is converted at the rate of its day. The
// passes are members of TxPreparateur (TransfertCompta.h), defined in
// EcrituresPieces.cpp.
#include "screens/24-banking/data/TransfertCompta.h"

#include <QString>

namespace zov {

// The trimmed account without its trailing zeros, one character at least:
// 607000 gives 607, 0 stays 0.
QString SansZerosFinaux(const QString& compte);

} // namespace zov
