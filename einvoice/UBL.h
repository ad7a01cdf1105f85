#pragma once
// A TxFacture as an OASIS UBL 2.1 Invoice, or CreditNote for the credit-note
// type codes. It writes what the model holds and checks nothing.
#include "einvoice/Modele.h"

#include <QByteArray>

namespace zov {

// UTF-8 without byte-order mark.
QByteArray EcrireUBL(const TxFacture& facture);
// The type code, trimmed, is one of "381", "261", "262", "396", "502", "503".
bool EstAvoirUBL(const QString& typeCode);

} // namespace zov
