#pragma once
// The financial step of a run: the old financial module's receivables
// taken over (what each migrated invoice and credit note still owes, the
// payments that settled the rest, the unallocated customer payments as
// credits, the banks of its journals), the silent closure of the finished
// years, then end checks that must all hold for the run to keep anything,
// and the balance. Without a financial folder every migrated invoice and
// credit note stays due for its whole net.
#include "migration/Contexte.h"

#include <functional>

namespace zov {

void ReprendreFinancier(TxContexte& contexte);

// Called just before the end checks when set (tests alter the dossier there).
extern std::function<void()> xAvantControlesFinancier;

} // namespace zov
