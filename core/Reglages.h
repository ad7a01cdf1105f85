#pragma once
// The configuration as the security units read it, without the connection:
// they sit below TxConnexion, which protects its password with them.
#include <QString>

namespace zov::reglages {

// The common folder of the configuration (${PUBLIC}/Zov/ZovRivura).
QString DossierCommun();

// A setting, from the common file or the per-user one as its section says.
QString Lire(const QString& section, const QString& cle, const QString& defaut = {});

} // namespace zov::reglages
