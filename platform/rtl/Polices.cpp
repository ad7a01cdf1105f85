#include "platform/rtl/Polices.h"

namespace zov {

namespace {

// Jumelle must be true only for equal advance widths, because JumelleMetrique offers such a family
// for measured text.
struct TxSubstitut {
    const char* Face;
    const char* Famille;
    bool Jumelle; // same advance widths: printed text lays out alike
};

// Metric-compatible families first; the icon fonts map to Material Icons,
// whose glyphs are found through the icon table.
constexpr TxSubstitut CSubstituts[] = {
    {"Segoe UI", "Liberation Sans", false},
    {"Tahoma", "Liberation Sans", false},
    {"Arial", "Liberation Sans", true},
    {"Cascadia Mono", "Liberation Mono", false},
    {"Consolas", "Liberation Mono", false},
    {"Courier New", "Liberation Mono", true},
    {"Times New Roman", "Liberation Serif", true},
    {"Calibri", "Carlito", true},
    {"Century Gothic", "URW Gothic", false},
    {"Segoe Fluent Icons", "Material Icons", false},
    {"Segoe MDL2 Assets", "Material Icons", false},
};

// Points into the static table, so the result stays valid; null when no row matches the trimmed
// name.
const TxSubstitut* Substitut(const QString& face)
{
    const QString f = face.trimmed();
    for (const auto& s : CSubstituts)
        if (f.compare(QLatin1String(s.Face), Qt::CaseInsensitive) == 0)
            return &s;
    return nullptr;
}

} // namespace

QString SubstitutPolice(const QString& face)
{
    const TxSubstitut* s = Substitut(face);
    return s ? QString::fromLatin1(s->Famille) : QString();
}

// Stricter than SubstitutPolice: "Arial" gives "Liberation Sans" in both, but "Segoe UI" gives it
// only there and an empty string here.
QString JumelleMetrique(const QString& face)
{
    const TxSubstitut* s = Substitut(face);
    return s && s->Jumelle ? QString::fromLatin1(s->Famille) : QString();
}

QStringList FacesSubstituees()
{
    QStringList faces;
    for (const auto& s : CSubstituts)
        faces << QString::fromLatin1(s.Face);
    return faces;
}

QStringList FacesJumelles()
{
    QStringList faces;
    for (const auto& s : CSubstituts)
        if (s.Jumelle)
            faces << QString::fromLatin1(s.Face);
    return faces;
}

} // namespace zov
