#pragma once
// The statements an attachment prepares, as the server receives them.
#include <QString>

#include <functional>

namespace zov::fb {

// Called with the text the server receives at every preparation, on the
// thread that prepares; empty in the program. A measure notes there every
// statement a run prepares, to read their plans again afterwards.
inline std::function<void(const QString&)> SurPreparation;

} // namespace zov::fb
