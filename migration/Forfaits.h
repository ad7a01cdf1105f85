#pragma once
// The old flat-rate jobs: each one an article sold at a fixed price, of the
// nomenclature type, whose components point to the migrated parts, labour
// rates or other flat-rate jobs. Written after the parts and labour, under
// ids that follow theirs.
#include "migration/Contexte.h"

namespace zov {

void ReprendreForfaits(TxContexte& contexte);

} // namespace zov
