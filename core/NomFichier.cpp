/*
 * Turns a free text into a file name: refused characters are replaced one for one, then the result
 * is trimmed, cut, and dropped for the fallback when unusable.
 */
#include "core/NomFichier.h"

namespace zov {

QString xNomDeFichier(const QString& nom, QChar remplacement, const QString& repli, int longueur)
{
    static const QString Refuses = QStringLiteral("/\\<>:\"|?*");
    QString r;
    r.reserve(nom.size());
    for (QChar ch : nom)
        r += ch.unicode() < 32 || ch.unicode() == 127 || Refuses.contains(ch) ? remplacement : ch;
    r = r.trimmed();
    if (longueur > 0)
        r = r.left(longueur);
    // "." and ".." name folders, never a file.
    if (r.isEmpty() || r == QLatin1String(".") || r == QLatin1String(".."))
        return repli;
    return r;
}

} // namespace zov
