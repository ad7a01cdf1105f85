#include "core/TriFrancais.h"

#include <QCollator>
#include <QLocale>

namespace zov {

int32_t ComparerNoms(const QString& a, const QString& b)
{
    // French whatever the system's locale; one collator per thread (QCollator is not shared).
    thread_local const QCollator collateur{QLocale(QLocale::French, QLocale::France)};
    const int c = collateur.compare(a, b);
    if (c != 0)
        return c < 0 ? -1 : 1;
    // Texts the collation holds equal still sort in one fixed order.
    const int o = a.compare(b);
    return o < 0 ? -1 : o > 0 ? 1 : 0;
}

} // namespace zov
