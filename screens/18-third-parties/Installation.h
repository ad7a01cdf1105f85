#pragma once
// The installer of the third-party screens.

namespace zov {

// Registers the lists "TIERS.CLIENTS", "TIERS.FOURNISSEURS",
// "TIERS.REPRESENTANTS", "TIERS.TRANSPORTEURS" and their forms (key + ".FICHE").
void InstallerEcransTiers();

// Registers the page of "TIERS.MODIF_GROUPEE", which says how many records change at once.
void InscrirePageModificationTiers();

} // namespace zov
