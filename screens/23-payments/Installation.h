#pragma once
// The installer of the payment screens.

namespace zov {

// Fills the editor's and the lists' payment hooks.
void InstallerEcransPaiements();

} // namespace zov
