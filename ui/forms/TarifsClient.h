#pragma once
// The customer form's way to the price exceptions: the catalogue screens fill
// the hook, the customer form calls it (screens folders never include each
// other).
#include <cstdint>
#include <functional>

namespace zov {

// Opens "Tarifs et remises" on a stored customer; empty while the catalogue
// screens are not installed.
inline std::function<void(int32_t idTiers)> SurTarifsDuClient;

} // namespace zov
