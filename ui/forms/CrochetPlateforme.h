#pragma once
// The e-invoicing platform dialog as other screens open it: the e-invoicing
// screens fill the hook; a screen folder cannot include theirs.
#include <QString>

#include <functional>

namespace zov {

// cle: the caller's rights key (dModifier demanded). True when something was stored.
inline std::function<bool(const QString& cle)> SurReglerPlateforme;

} // namespace zov
