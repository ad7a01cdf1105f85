#pragma once
// What the vehicle screens share: their plain pages, the muted rows of
// inactive records in their lists, and the id of a list key.
#include "ui/lists/ReglesCouleur.h"

#include <QString>

#include <cstdint>

class QScrollArea;
class QWidget;

namespace zov {

class TxDispositionListe;

// A borderless scroll box in the theme's background colour, its content at
// least largeur x hauteur (96-dpi units at the view's DPI).
QScrollArea* PageVehicules(QWidget* vue, int largeur, int hauteur);
// 0 when the key is not an integer above 0.
int32_t IdDeCleVehicules(const QString& cle);

} // namespace zov
