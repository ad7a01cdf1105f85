#pragma once
// How the list grid paints itself: banner, header, filter row, rows with
// their colour rules, group rows, totals, footer and the drag label. The
// palette, fonts and drawing primitives are the theme's.
#include "core/LitteralSql.h"

#include <QString>

class QFontMetricsF;

namespace zov {

// A total as the grid shows it: an amount with the dossier's symbol, an
// integer without decimals, anything else with two.
QString FormaterTotalGrille(double total, TxTypeColonne type);
// The accent fraction of a group row: 0.12 at level 0, 0.03 less a level,
// never under 0.04; 0.05 more under the mouse.
double NuanceGroupe(int niveau, bool survol);
// True only when the text surely fits the width in that font, read from its
// glyph advances without shaping it; false means "measure it".
bool TexteTientSurement(const QFontMetricsF& fm, const QString& texte, int largeur);

} // namespace zov
