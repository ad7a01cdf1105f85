#pragma once
// The old small reference tables inside the first step: workshops, payment
// modes, customer and part families, countries and paint codes. Each one
// reuses what the dossier holds, creates what it lacks, and fills the run
// context's map by which later steps find the new code.
#include "migration/Contexte.h"

namespace zov {

void ReprendreAteliers(TxContexte& contexte);
void ReprendreModes(TxContexte& contexte);
void ReprendreFamilles(TxContexte& contexte);
// One old family table into one of the dossier's (a name of this unit).
void ReprendreTableFamilles(TxContexte& contexte, const QString& table, const QString& cible, QHash<QString, QString>& carte);
void ReprendrePays(TxContexte& contexte);
void ReprendrePeinture(TxContexte& contexte);

// The label of a paint finish: "Nacrée", "Métallisée", else capitalised.
QString LibelleTeinte(const QString& s);

} // namespace zov
