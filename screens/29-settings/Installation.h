#pragma once
// The installer of the settings screens.

namespace zov {

// Registers the settings screens and installs what they fill in.
void InstallerEcransParametres();

// Registers the page of "ADMIN.IMPRIMANTES", which says where printers are chosen.
void InscrirePageImprimantes();

} // namespace zov
