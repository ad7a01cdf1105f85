#pragma once
// The installer of the banking screens.

namespace zov {

// Registers the banking lists and forms.
void InstallerEcransBanque();

} // namespace zov
