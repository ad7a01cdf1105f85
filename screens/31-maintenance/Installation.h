#pragma once
// The installer of the administration screens.

namespace zov {

// Registers the administration screens of the installation.
void InstallerEcransMaintenance();

} // namespace zov
