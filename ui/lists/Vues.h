#pragma once
// The two dialogs every list offers from its header menu: the saved views
// of a list (apply, rename, delete, publish, impose) and the free SQL
// condition, checked by a read-only trial count before it is accepted.
#include "data/lists/Modele.h"
#include "data/lists/Source.h"

#include <QString>

namespace zov {

class TxGrilleListe;

// True when a view was applied: the layout holds it, source and grid show it.
bool xGererVues(const QString& cleListe, TxSourceListe* source, TxGrilleListe* grille, TxDispositionListe* disposition);
// True when closed by Appliquer with a condition other than the one at opening.
bool xEditerRequete(TxSourceListe* source);

// The field and a sample comparison of its type, as the condition dialog inserts it.
QString ExempleCondition(const TxColonneListe& colonne);

} // namespace zov
