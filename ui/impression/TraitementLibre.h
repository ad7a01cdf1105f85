#pragma once
// The custom print scripts of the "Traitements" menu as the shell finds
// them: the printing gateway fills the hook in its installer; the shell,
// above it, calls it.
#include <QString>

#include <functional>

namespace zov {

// The file of the custom print script of that number in the dossier's
// templates folder, empty when there is none; empty until the printing
// gateway is installed, so "EDITION" entries warn that the script is
// missing.
inline std::function<QString(int numero)> SurFichierTraitementLibre;

} // namespace zov
