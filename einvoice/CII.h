#pragma once
// A TxFacture as a UN/CEFACT Cross Industry Invoice (the CII syntax of
// EN 16931, also the XML that Factur-X embeds). It writes what the model
// holds and checks nothing: ControlerFacture runs before.
#include "einvoice/Modele.h"

#include <QByteArray>

namespace zov {

// UTF-8 without byte-order mark. Invoices and credit notes share one shape.
QByteArray EcrireCII(const TxFacture& facture);

} // namespace zov
