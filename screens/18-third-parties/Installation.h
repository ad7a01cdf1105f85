#pragma once
// The installer of the third-party screens.

namespace zov {

// Registers the lists "TIERS.CLIENTS", "TIERS.FOURNISSEURS",
// "TIERS.REPRESENTANTS", "TIERS.TRANSPORTEURS" and their forms (key + ".FICHE").
void InstallerEcransTiers();

} // namespace zov
