#pragma once
// The closing tasks of the documents step once the due dates are in: the
// documents the old product had already passed to accounting recorded as
// one transfer of the dossier, the numbering counters set so that the new
// documents follow the old series, and a default sales account per VAT
// code taken from the free lines of the migrated documents.
#include "migration/Contexte.h"

namespace zov {

// Splits an old number into its leading letters (at most 3, upper-cased)
// and the number after them, which must be all digits.
bool DecouperNumero(const QString& numero, QString& prefixe, QString& chiffres, int64_t& valeur);

void MarquerComptabilite(TxContexte& contexte);
void CalerCompteurs(TxContexte& contexte);
void ComptesVenteParDefaut(TxContexte& contexte);

} // namespace zov
