#include "platform/rtl/Polices.h"

namespace zov {

namespace {

struct TxSubstitut {
    const char* Face;
    const char* Famille;
};

// Metric-compatible families first; the icon fonts map to Material Icons,
// whose glyphs are found through the icon table.
constexpr TxSubstitut CSubstituts[] = {
    {"Segoe UI", "Liberation Sans"},
    {"Tahoma", "Liberation Sans"},
    {"Arial", "Liberation Sans"},
    {"Cascadia Mono", "Liberation Mono"},
    {"Consolas", "Liberation Mono"},
    {"Courier New", "Liberation Mono"},
    {"Times New Roman", "Liberation Serif"},
    {"Calibri", "Carlito"},
    {"Century Gothic", "URW Gothic"},
    {"Segoe Fluent Icons", "Material Icons"},
    {"Segoe MDL2 Assets", "Material Icons"},
};

} // namespace

QString SubstitutPolice(const QString& face)
{
    const QString f = face.trimmed();
    for (const auto& s : CSubstituts)
        if (f.compare(QLatin1String(s.Face), Qt::CaseInsensitive) == 0)
            return QString::fromLatin1(s.Famille);
    return {};
}

QStringList FacesSubstituees()
{
    QStringList faces;
    for (const auto& s : CSubstituts)
        faces << QString::fromLatin1(s.Face);
    return faces;
}

} // namespace zov
