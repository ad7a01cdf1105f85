#pragma once
// The prepared payments written as customer payments of the dossier, in
// date then key order, through the dossier's own payment operations (its
// numbering, allocation checks and fingerprint chain, never a direct
// insert); those the old product had passed to accounting are validated and
// marked under one transfer line of the migration, dated so that the next
// accounting transfer starts just after what was already transferred.
#include "migration/FinancierSource.h"

namespace zov {

void EnregistrerOps();

} // namespace zov
