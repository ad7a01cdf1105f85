#pragma once
// The counters that number a dossier's rows (each identity column's
// generator), read against the rows they number: a counter below an id its
// table already holds would hand that id out again, every save into the
// table then refused; the page reader (platform/fb/Pages.h) sees a value
// below zero, the engine alone the ids above it.
#include <QStringList>

namespace zov {

class TxConnexion;

// One line a counter that cannot be (« le compteur de TIERS.ID_TIERS vaut 12
// quand la table a déjà l'identifiant 40 »), read in a read-only
// transaction of c; empty when every one holds. Each table is asked by its
// index on the column: a query a counter.
QStringList xCompteursImpossibles(TxConnexion& c);

} // namespace zov
