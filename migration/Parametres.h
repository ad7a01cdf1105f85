#pragma once
// The first step of a run: the dossier's company record completed from the
// old settings, the accounting options the old accounts need, the old VAT
// codes mapped to the dossier's with their accounts, then the small
// reference tables (References.h) and the principal depot.
#include "migration/Contexte.h"

namespace zov {

void ReprendreParametres(TxContexte& contexte);

void ReprendreSociete(TxContexte& contexte);
void ReprendreComptabilite(TxContexte& contexte);
void ReprendreTva(TxContexte& contexte);

// Fills one column of the company record when the dossier left it empty;
// the column is one of this unit's own names, never an old file's.
void CompleterSociete(const QString& colonne, const QString& valeur, int largeur);

// The refusal of a dossier without the zero-rate code.
QString MessageSansExo();

} // namespace zov
