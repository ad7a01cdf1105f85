#pragma once
// The installers of the vehicle screens and of the used-vehicle trade.

namespace zov {

// Registers the vehicle list, the make and model lists and their forms.
void InstallerEcransVehicules();

// Sets the editor's extension and chains the preference definitions (once).
void InstallerExtensionVO();

} // namespace zov
