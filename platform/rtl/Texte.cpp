/*
 * Trims by moving two indexes inward; the view form copies nothing, and a text made only of such
 * characters gives an empty view.
 */
#include "platform/rtl/Texte.h"

namespace zov {

QStringView Rogner(QStringView texte)
{
    qsizetype debut = 0;
    qsizetype fin = texte.size();
    while (debut < fin && texte[debut].unicode() <= 0x20)
        ++debut;
    while (fin > debut && texte[fin - 1].unicode() <= 0x20)
        --fin;
    return texte.mid(debut, fin - debut);
}

QString Rogner(const QString& texte)
{
    const QStringView v = Rogner(QStringView(texte));
    return v.size() == texte.size() ? texte : v.toString();
}

} // namespace zov
