#pragma once
// Other dossiers read by a template, and the script's Execute statement, of
// the database report source; the standard layout of a dossier's files.
#include "core/Types.h"

namespace zov::report {

// The dossier lies where the data root puts it: its folder is the root
// seen from this workstation plus its code, its marker reads, and its
// database is the server's root, the code and the marker's file name.
bool EstDossierStandard(const TxDossier& dossier);

} // namespace zov::report
