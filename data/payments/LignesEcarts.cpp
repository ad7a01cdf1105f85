/*
 * Turns the differences found by a check into text lines, and words a single value for such a
 * line.
 */
#include "data/payments/LignesEcarts.h"

#include "core/Format.h"
#include "core/Langue.h"

#include <QRegularExpression>

namespace zov {

void ListerEcarts(QStringList& lignes, const QString& titre, const QStringList& ecarts)
{
    constexpr int Montres = 10;
    lignes << titre;
    const int n = int(ecarts.size());
    for (int i = 0; i < n && i < Montres; ++i)
        lignes << QStringLiteral("- ") + ecarts[i];
    // 13 differences give ten lines, then « - et 3 autres. »; exactly ten add no such line.
    if (n > Montres)
        lignes << Format(TraduirePluriel(QStringLiteral("- et %d autre."), QStringLiteral("- et %d autres."), n - Montres),
                         {n - Montres});
}

QString ValeurEcart(const QString& v)
{
    if (v.isEmpty())
        return Traduire(QStringLiteral("rien"));
    // Exactly 64 hexadecimal digits make a fingerprint; its first 12 stand for it.
    static const QRegularExpression empreinte(QStringLiteral("^[0-9a-fA-F]{64}$"));
    if (empreinte.match(v).hasMatch())
        return QStringLiteral("« %1… »").arg(v.left(12));
    return QStringLiteral("« %1 »").arg(v);
}

} // namespace zov
