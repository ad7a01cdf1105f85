#pragma once
// The installer of the banking screens.

namespace zov {

// Registers the banking lists and forms, and installs the data half.
void InstallerEcransBanque();
// The data half alone, for a program without windows too: the journals of a
// transfer compared by VerifierFichierTransfert.
void InstallerDonneesBanque();

} // namespace zov
