#pragma once
// The company the payment record files name (FormesFichiers.h writes its
// line): the dossier's first one.
#include "data/payments/FormesFichiers.h"

namespace zov {

// Read through the calling thread's connection; empty values without company.
TxSocieteFichier SocieteDesFichiers();

} // namespace zov
