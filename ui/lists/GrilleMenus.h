#pragma once
// What the user does to the shape of a list inside the grid: header clicks
// and drags, column resizing, the grouping banner, the filter row and its
// editor, the header and row menus, and the display options. The methods
// are TxGrilleListe's (ui/lists/Grille.h); this unit adds the bounds they share.

namespace zov {

// Column widths (at 96 dpi) that a width fit keeps to; a manual resize
// keeps to the minimum only.
inline constexpr int LargeurColonneMin = 32;
inline constexpr int LargeurColonneMax = 400;

} // namespace zov
