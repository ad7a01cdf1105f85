#pragma once
// The writers of customer and supplier lines: found by code, created,
// updated or ignored, filled from the line, checked, and saved through the
// customer and supplier stores with their extra fields.
#include "screens/30-exchange/data/Import.h"

namespace zov {

struct TxBilanImport;
struct TxFicheTiers;

namespace TxImport {

// True when written, false when ignored; EZov refuses the line.
bool ImporterClient(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr, TxBilanImport& bilan);
bool ImporterFournisseur(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                         TxBilanImport& bilan);
// The fields customers and suppliers share, onto the principal billing
// address (else the first) and the first contact.
void RemplirTiers(TxFicheTiers& tiers, const TxChampsImport& champs, const TxTableauFichier& tableau, int ligne,
                  const TxCorrespondanceImport& corr);

} // namespace TxImport

} // namespace zov
