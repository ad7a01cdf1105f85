/*
 * Returns three paths, taken as UTF-8 text from macros that the build defines.
 */
#include "bench/Chemins.h"

namespace zov::mesure {

QString ModeleBench() { return QString::fromUtf8(ZOV_MODELE_BENCH); }
QString RacineSources() { return QString::fromUtf8(ZOV_RACINE_SOURCES); }
QString ConstruireModele() { return QString::fromUtf8(ZOV_CONSTRUIRE_MODELE); }

} // namespace zov::mesure
