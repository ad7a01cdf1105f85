#pragma once
// The French line a backup or a restore shows for a progress line of the
// engine's backup service (its English, "gbak:writing data for table X"):
// the table and the counts are kept, the engine's words never shown.
#include <QString>

namespace zov {

QString TexteProgresSauvegarde(const QString& ligneMoteur, bool restauration);

} // namespace zov
