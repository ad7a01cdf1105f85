#pragma once
// Text that reads on its background, in every theme (written in Dessin.cpp).
#include "ui/foundation/Theme.h"

namespace zov {

// The contrast ratio of two colours (relative luminance), 1 to 21.
double RapportContraste(TColor a, TColor b);
// The text colour moved toward white or black, whichever stands apart from
// the background, just enough to reach the ratio (4.5:1 for small text).
TColor LisibleSur(TColor texte, TColor fond, double rapport = 4.5);
// The colour of a red sentence (a refusal, an alert line) on that
// background: the theme's danger colour, taken far enough from the
// background that its strokes as painted, anti-aliasing included, still
// stand 4.5:1 from it (their cores, RapportCoeurAlerte).
inline constexpr double RapportCoeurAlerte = 9.0;
TColor CouleurAlerte(TColor fond);

} // namespace zov
