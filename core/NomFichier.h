#pragma once
// A file name made from a free text (a customer's name, a document's subject):
// one rule for every copy the program writes for the user.
#include <QString>

namespace zov {

// The name without folder separators, characters Windows refuses and control
// characters (each becomes `remplacement`), trimmed, cut to `longueur`
// characters when it is above 0; empty, "." and ".." give `repli`.
QString xNomDeFichier(const QString& nom, QChar remplacement = u'_', const QString& repli = QStringLiteral("piece-jointe"),
                      int longueur = 0);

} // namespace zov
