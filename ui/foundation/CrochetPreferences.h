#pragma once
// The hook through which the preferences form reaches the main window
// (screens include no shell): installed at each start of the main window.
#include <functional>

namespace zov {

// After the preferences were saved: the depots entry follows multiDepot and
// every window repaints with the new display options.
inline std::function<void(bool multiDepot)> SurPreferencesEnregistrees;

} // namespace zov
