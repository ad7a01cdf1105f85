#pragma once
// The installer of the third-party screens.

namespace zov {

// Registers the lists "TIERS.CLIENTS", "TIERS.FOURNISSEURS",
// "TIERS.REPRESENTANTS", "TIERS.TRANSPORTEURS" and their forms (key + ".FICHE").
void InstallerEcransTiers();
// Takes back all the installer registered (screens, forms, the lists'
// previews), for what installs the module for a while: a preview of a
// customers' template asked afterwards reads no list of a screen gone.
void RetirerEcransTiers();

// Registers the page of "TIERS.MODIF_GROUPEE", which says how many records change at once.
void InscrirePageModificationTiers();

} // namespace zov
