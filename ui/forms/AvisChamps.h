#pragma once
// The warnings a data service gives for a record (TxAvisChamps) shown under
// the fields of a form, found by their object names: a warning, not a
// refusal, so the record still saves.
#include "data/reference/Identifiants.h"

#include <QStringList>

class QWidget;

namespace zov {

// Every field of `champs` under racine shows its warning of `avis`; one
// that has none loses the warning it showed (a refusal stays). A name of
// `champs` no field under racine bears, or a warning for a field outside
// `champs`, is the form's mistake: it goes to the error log and comes back
// (empty when every name was found).
QStringList PoserAvis(QWidget* racine, const QStringList& champs, const TxAvisChamps& avis);

} // namespace zov
