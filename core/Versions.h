#pragma once
// The program's version and the two rules every screen uses on version
// texts: their order and their display form.
#include <QString>

#include <cstdint>

namespace zov {

// The project version of the build (CMake's PROJECT_VERSION), given to
// Versions.cpp alone: a new version compiles one unit again.
extern const char VersionProgramme[];

// -1, 0 or 1: the dot-separated parts compared one by one as integers, each
// trimmed; a missing part, or one that is no 32-bit integer, counts 0. So
// "1.4" equals "1.4.0" and "1.10" is above "1.9". Never raises.
int32_t ComparerVersions(const QString& a, const QString& b);

// "1.3.0" shows as "1.3", "1.3.2" as "1.3.2"; a text without a dot is shown
// trimmed; a fourth part is never shown. Never raises.
QString VersionAffichable(const QString& version);

} // namespace zov
