/*
 * Rounds fractional lengths to whole numbers.
 */
#include "ui/shell/Bandeaux.h"

#include <cmath>

namespace zov {

// Follows the current rounding mode; by default 2.5 gives 2, 3.5 gives 4.
int Arrondir(double valeur) { return int(std::nearbyint(valeur)); }

} // namespace zov
