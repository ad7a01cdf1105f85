#pragma once
// The installer of the e-invoicing screens.

namespace zov {

// Fills the editor's and the lists' hooks, registers the e-invoice list, and
// installs the Factur-X print hook and the browser opener.
void InstallerEcransFactureElectronique();

} // namespace zov
