#pragma once
// Generated customers for the list grid's tests, sheet and measures: n
// customers (TIERS, their main billing address) written in one statement,
// and the list source over them.
#include "data/lists/Modele.h"
#include "data/lists/Source.h"

#include <memory>

namespace zov::test {

// Customers 1..n: code "C000001"..., a name, a town among 12, a postcode,
// a creation date, an amount outstanding; rows of 7 in 1 inactive.
void CreerClientsEssai(int n);
// Code, name, town, postcode, creation date, outstanding (totalled),
// active; sorted by code.
std::unique_ptr<TxSourceListe> SourceClientsEssai();
// A colour rule with its fields in one call.
std::unique_ptr<TxRegleCouleur> RegleEssai(const QString& colonne, int op, const QString& valeur, int32_t fond,
                                           int32_t texte, bool gras, int cible = crLigne);

} // namespace zov::test
