#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"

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

// Opens the database of the configuration without any dialog and asks it for 1.
int VerifierConnexion()
{
    try {
        Connexion().Ouvrir(TxConnexion::LireParams(TxConnexion::CheminConfig()));
        const int r = Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0);
        Connexion().Fermer();
        return r == 1 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", TxConnexion::TraduireErreurOuMessage(e).toUtf8().constData());
        return 1;
    }
}

// Replaces a clear password of the configuration by its protected form.
int ProtegerConfiguration()
{
    const QString config = TxConnexion::CheminConfig();
    if (TxConnexion::ProtegerConfig(config))
        return 0;
    std::fprintf(stderr, "%s\n",
                 Format(Traduire("La configuration %s n'a pas pu être protégée (fichier absent, illisible, ou clé de la machine inutilisable)."),
                        {config})
                     .toUtf8()
                     .constData());
    return 1;
}

} // namespace

int ExecuterModeLigneDeCommande(const QStringList& arguments)
{
    const QString mode = ModeLigneDeCommande(arguments);
    if (mode == QLatin1String("verifier-connexion"))
        return VerifierConnexion();
    if (mode == QLatin1String("proteger-config"))
        return ProtegerConfiguration();
    return -1;
}

} // namespace zov
