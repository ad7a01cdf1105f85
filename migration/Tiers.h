#pragma once
// The old customers and suppliers, each saved through the dossier's own
// stores under a savepoint of its own, so that the dossier's rules (codes,
// accounts, addresses) apply and a refused record stops nothing but itself.
#include "migration/Contexte.h"

namespace zov {

void ReprendreClients(TxContexte& contexte);
void ReprendreFournisseurs(TxContexte& contexte);

} // namespace zov
