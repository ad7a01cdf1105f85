#pragma once
// Names, labels and designations compared as a French reader orders them:
// letters first, then accents, then case, as the dossier's ZOV_FR collation
// does; the program's own sorts use it so that they agree with the database.
#include <QString>

#include <cstdint>

namespace zov {

// < 0, 0 or > 0; 0 only for the same text.
int32_t ComparerNoms(const QString& a, const QString& b);

} // namespace zov
