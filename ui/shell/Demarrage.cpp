#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"

#include <cstdio>

namespace zov {

QString ModeLigneDeCommande(const QStringList& arguments)
{
    QString mode = arguments.value(1).trimmed().toLower();
    while (mode.startsWith(u'-') || mode.startsWith(u'/'))
        mode.remove(0, 1);
    return mode;
}

namespace {

// Opens the database without any dialog and asks it for 1.
int VerifierConnexion(const QStringList& arguments)
{
    TxParamsConnexion p;
    p.Chemin = arguments.value(2);
    try {
        Connexion().Ouvrir(p);
        const int r = Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0);
        Connexion().Fermer();
        return r == 1 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", TxConnexion::TraduireErreurOuMessage(e).toUtf8().constData());
        return 1;
    }
}

} // namespace

int ExecuterModeLigneDeCommande(const QStringList& arguments)
{
    const QString mode = ModeLigneDeCommande(arguments);
    if (mode == QLatin1String("verifier-connexion"))
        return VerifierConnexion(arguments);
    return -1;
}

} // namespace zov
