#pragma once
// Line prices from the catalogue's tariff for the document's customer, date
// and quantity; the origin of a price for display; and the spreading of a
// composed article's price over its component lines.
#include "data/documents/Ventes.h"

#include <QString>
#include <QVector>

namespace zov {

// Quantity x (1 - discount): what the spreading weighs a line by.
double QuantiteNette(const TxLigneVente& ligne);

namespace TxPiecesVente {

// The customer's family, trimmed; empty for none.
QString FamilleClient(int32_t idTiers);
QString LibelleOriginePrix(const TxLigneVente& ligne);
// Spreads the composed article's amount (prix x quantite) over the lines
// debut..fin; arrondiSeul only absorbs rounding gaps (0.02 a line at most).
void RepartirPrix(QVector<TxLigneVente>& lignes, int32_t debut, int32_t fin, Monnaie prix, double quantite,
                  bool arrondiSeul);
// The amount rounded to a number of decimals (0 to 4), halves to even.
Monnaie ArrondiPair(Monnaie valeur, int32_t decimales);

} // namespace TxPiecesVente

} // namespace zov
