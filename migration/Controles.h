#pragma once
// The last step of a run: what the dossier now holds compared with what the
// steps counted while reading, the invariants the main program relies on,
// the totals per document kind and the cent differences. A failed check is
// a blocking point, so a run that does not pass them keeps nothing; every
// check runs, whatever the others gave.
#include "migration/Contexte.h"

namespace zov {

// "  OK      " + texte in the journal; else "  ECHEC   " + texte and the
// blocking point that names it.
void Controle(TxContexte& contexte, bool reussi, const QString& texte);

void ControlerLaReprise(TxContexte& contexte);

} // namespace zov
