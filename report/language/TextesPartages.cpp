#include "report/language/TextesPartages.h"

namespace zov::report {

uint32_t HacherTexte(QStringView v)
{
    // FNV-1a over the UTF-16 units, then mixed so that the low bits,
    // which pick the slot, depend on every character.
    uint32_t h = 2166136261u;
    for (const QChar c : v)
        h = (h ^ c.unicode()) * 16777619u;
    return h ^ (h >> 15);
}

} // namespace zov::report
