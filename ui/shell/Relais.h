#pragma once
// What the main window calls of units that come later. Each has a plain behaviour until its owner
// replaces it.
#include "maintenance/Incidents.h" // NoterAction: the trail of incident reports
#include "maintenance/MiseAJour.h"
#include "platform/rtl/DateHeure.h"
#include "ui/foundation/Controles.h"

#include <QStringList>

#include <cstdint>
#include <exception>
#include <functional>

namespace zov {



// The update check of the main window's start: the maker's announcement
// unless replaced (tests).
inline std::function<void(const TxSurVersion& sur)> SurVerifierVersion;
void VerifierVersionEnLigne(const TxSurVersion& sur);
// The notification sound of a new version: QApplication::beep() unless replaced.
inline std::function<void()> SurSonnerie;
void Sonner();

} // namespace zov
