#pragma once
// A secret as versions up to 1.6 stored it in a dossier: "Clé du relais é€"
// under the program's old pass phrase with the vector 00..0F, made outside
// the program with the openssl command.
#include <QString>

namespace zov::test {

inline const QString ValeurAncienne = QStringLiteral("AES1:AAECAwQFBgcICQoLDA0ODzSP5IiN74mGhKf9Kgad+/41hffsgf4fKuOZp71ZGe4H");
inline const QString TexteAncien = QStringLiteral("Clé du relais é€");

} // namespace zov::test
