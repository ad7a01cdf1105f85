#pragma once
// Where the files that come with the program lie (db, editions, exemples,
// donnees, lang, the model): beside the program in a build, under
// share/zovrivura of the installation's prefix once installed.
#include <QString>

namespace zov {

// The folder under the installation's prefix, from the program's folder.
inline constexpr char PartageInstallation[] = "../share/zovrivura";

// "<programme>/../share/zovrivura" when that folder exists (the program lies
// in the bin folder of an installation, /usr/bin or /opt/x/bin), else the
// program's own folder (a build's bin). Computed from the program's
// location alone: never the current directory nor the source tree.
QString DossierFichiersDe(const QString& dossierProgramme);

} // namespace zov
