#pragma once
// What the record window takes from the form it hosts: its client size from
// the form's natural size within the work area, and the geometry an
// elastic form keeps under "Fenetres" / its size key.
#include <QRect>
#include <QSize>
#include <QString>

class QWidget;

namespace zov {

class TxVueFiche;

// The natural size scaled, grown to the form's content, within the work
// area less 40 × 60 scaled.
QSize TailleClientFiche(const TxVueFiche& fiche, int dpi, const QRect& zoneTravail);
// "left;top;width;height" kept within the work area nearest to it, never
// below the minimum; false (the window stays centred) unless four parts.
bool LirePlacementFiche(const QString& valeur, const QSize& minimum, QRect& geometrie);
// The value to keep; empty for a maximised or minimised window.
QString ValeurPlacementFiche(const QWidget* fenetre);

// The setting of an elastic form with a size key, else empty.
QString PlacementMemorise(const TxVueFiche& fiche);
void MemoriserPlacement(const TxVueFiche& fiche, const QWidget* fenetre);

} // namespace zov
