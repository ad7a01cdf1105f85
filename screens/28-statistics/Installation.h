#pragma once
// The installers of the home, commission and statistics screens.

namespace zov {

// Registers the home view under ACCUEIL, the commission screens and the
// statistics screen.
void InstallerEcransStatistiques();

// Registers the statistics screen under its five keys.
void InstallerVueStatistiques();

// Registers the pages of "STATS.SYNTHESE", "STATS.COMPARATIVES" and "STATS.LIBRES",
// which say which screens do that work.
void InscrirePagesStatistiques();

} // namespace zov
