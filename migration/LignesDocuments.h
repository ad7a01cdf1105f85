#pragma once
// The lines of one old lines table, each on its migrated document: kind,
// article, label, quantity (labour may take its invoiced time), the old
// amounts to the cent, and the paint-ingredient mark.
#include "migration/Documents.h"

namespace zov {

void ReprendreLignes(TxContexte& contexte, const TxPaireDocuments& paire, TxIns& lignes, TxIns& ingredients);

std::unique_ptr<TxIns> InsertionLignes();
std::unique_ptr<TxIns> InsertionIngredients(TxIns& lignes);

} // namespace zov
