#pragma once
// The print-settings manager as the settings screens open it: the designer
// fills the hook in its installer; a screen folder cannot include it.
#include <functional>

namespace zov {

// Opens the print-settings manager; absent, the caller says so.
inline std::function<void()> SurGererParametragesEditions;

} // namespace zov
