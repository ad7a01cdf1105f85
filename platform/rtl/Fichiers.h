#pragma once
// POSIX file work the dossiers need and Qt does not offer.
#include <QString>

namespace zov {

// The system's text for an errno value.
QString MessageSysteme(int erreur);

// Copies `source` to a new file `cible` (never replaced) and syncs it to disk,
// holding an exclusive, non-blocking flock() on the source meanwhile.
// Firebird keeps a flock() on every database it has open (exclusive for the
// embedded engine and SuperServer, shared for Classic), so the lock fails
// exactly when an attachment is there: `occupe` then says so and nothing is
// copied. Held during the copy, it also keeps engines out until the copy is
// complete. Otherwise false gives the system's reason in `erreur`.
bool CopierSousVerrou(const QString& source, const QString& cible, QString& erreur, bool& occupe);

// rename() would replace an empty folder of the same name: refuse instead
// (errno EEXIST).
bool DeplacerSansRemplacer(const QString& source, const QString& cible);

} // namespace zov
