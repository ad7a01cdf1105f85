#pragma once
// Display options of the user interface, filled from the display
// preferences; the drawing code reads these, never the preferences.
#include <cstdint>

namespace zov {

struct TxOptionsAffichage {
    int32_t LignesColorees = 0; // 0 even rows, 1 odd rows, 2 none
    bool TraitLignes = true;
    bool TraitColonnes = true;
    bool LoupesAuSurvol = true;
    bool Animations = true;
    bool Infobulles = true;
    bool RechercheBandeau = true;
};

// The process-wide instance.
TxOptionsAffichage& Affichage();

} // namespace zov
