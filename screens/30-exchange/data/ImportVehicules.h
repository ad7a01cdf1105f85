#pragma once
// The vehicle kind of the import: its catalogue and the writer of one line,
// matched by registration or, without one, by VIN, its holder by customer
// code, its make and model by name (created on request).
#include "screens/30-exchange/data/Import.h"

namespace zov {

struct TxBilanImport;

namespace TxImportRivura {

TxChampsImport ChampsVehicule();
// True when written, false when ignored (on file, updating off); EZov
// refuses the line.
bool ImporterVehicule(const TxTableauFichier& tableau, int ligne, const TxCorrespondanceImport& corr,
                      TxBilanImport& bilan);
// The name of the principal billing address, else the code.
QString NomTitulaire(int32_t idClient);

} // namespace TxImportRivura

} // namespace zov
