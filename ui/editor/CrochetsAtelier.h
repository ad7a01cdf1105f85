#pragma once
// What the editor's workshop side asks of screens that come later, each
// installed by its own folder at start.
#include "data/documents/Voisins.h"
#include "data/vehicles/Vehicules.h"

#include <QString>
#include <QVector>

#include <functional>

namespace zov {

// The multi-article chooser: the text filters on the code (from "REF") or
// on the label (from "LIB"); false when cancelled. Installed by the
// catalogue's screens; absent: "Action « Choisir un ou plusieurs articles »
// à brancher.".
inline std::function<bool(const QString& filtreCode, const QString& filtreLibelle, QVector<int32_t>& ids)>
    SurChoisirArticles;

// The planned-work dialog of the vehicle screens in its document mode (work,
// urgency, due date and mileage, note): false when cancelled. Installed by
// the vehicle screens; absent: "Action « Travail à prévoir » à brancher.".
inline std::function<bool(const QString& titre, TxTravailVehicule& travail)> SurSaisirTravailAPrevoir;

} // namespace zov
