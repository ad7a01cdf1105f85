#pragma once
// The installer of the settings screens.

namespace zov {

// Registers the settings screens and installs what they fill in.
void InstallerEcransParametres();

} // namespace zov
