/*
 * Decides from the arguments and the environment whether a start ends here or goes on. Help and
 * version are tested first, so they answer on a machine without a display. A command-line mode
 * then passes without the display being looked at, and what remains needs a display or ends with a
 * message on the error stream.
 */
#include "ui/shell/SansFenetre.h"

#include "core/Versions.h"
#include "ui/shell/Demarrage.h"

#include <cstdio>

namespace zov {

bool AffichageDisponible()
{
    // A platform such as "offscreen" needs no display server and is accepted at once. An empty
    // value, or one starting with xcb or wayland, such as "wayland-egl", goes on to the test of
    // the display variables.
    const QByteArray plateforme = qgetenv("QT_QPA_PLATFORM").trimmed().toLower();
    if (!plateforme.isEmpty() && !plateforme.startsWith("xcb") && !plateforme.startsWith("wayland"))
        return true;
    // Only the presence of a name is tested, no connection is tried.
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

QString UsageProgramme()
{
    return QStringLiteral(
        "Usage : ZovRivura [commande]\n"
        "Sans commande, le programme ouvre sa fenêtre de connexion (il lui faut une session graphique).\n"
        "\n"
        "Commandes sans fenêtre :\n"
        "  verifier-connexion [--attente-serveur=SECONDES]\n"
        "                                ouvre la base de la configuration et la lit (0 : lue, 1 : échec) ; un serveur\n"
        "                                qui ne répond pas est abandonné après SECONDES (15 par défaut), l'attente\n"
        "                                dite après 5 s\n"
        "  verifier-transfert FICHIER_OU_DOSSIER... [--dossier=BASE] [--empreinte=EMPREINTE]\n"
        "                                compare au dossier (celui de la configuration, ou BASE) chaque fichier reçu\n"
        "                                par le comptable : journal, têtes des clôtures, archive ; puis leur ensemble\n"
        "                                (0 : tels que le dossier les garde et entiers, 1 : un écart, dit par son\n"
        "                                numéro, 4 : non vérifié, un fichier qu'un autre nomme manque)\n"
        "  proteger-config               remplace le mot de passe en clair de la configuration par sa forme protégée\n"
        "  exemple silencieux [code] [jeu]\n"
        "                                crée un dossier d'exemple et écrit ses mots de passe sur la sortie\n"
        "  --help                        affiche cette aide\n"
        "  --version                     affiche la version du programme\n"
        "\n"
        "Avec une fenêtre :\n"
        "  exemple [code] [jeu]          crée un dossier d'exemple et le dit dans une boîte\n"
        "  -Game, -GamePlay              le bandeau de connexion joue un jeu du tour (jouable aux flèches)\n"
        "  -Images                       la présentation du bandeau en images fixes\n");
}

QString MessageSansAffichage()
{
    return QStringLiteral("Aucun affichage n'est disponible : lancez ZovRivura dans une session graphique, ou utilisez "
                          "ses commandes en ligne (--help).");
}

int DemarrageSansFenetre(const QStringList& arguments)
{
    // Texts go out as UTF-8 whatever the locale, and are flushed at once because the caller may
    // end the process right after.
    const auto ecrire = [](FILE* flux, const QString& texte) {
        std::fputs(texte.toUtf8().constData(), flux);
        std::fflush(flux);
    };
    if (EstCommutateur(arguments, 1, QStringLiteral("help")) || EstCommutateur(arguments, 1, QStringLiteral("aide"))
        || EstCommutateur(arguments, 1, QStringLiteral("h")) || EstCommutateur(arguments, 1, QStringLiteral("?"))) {
        ecrire(stdout, UsageProgramme());
        return 0;
    }
    if (EstCommutateur(arguments, 1, QStringLiteral("version"))) {
        ecrire(stdout, QStringLiteral("ZovRivura %1\n").arg(QLatin1String(VersionProgramme)));
        return 0;
    }
    // The command mode is tested first, so a command runs over a plain terminal session where
    // neither display variable is set.
    if (EstModeLigneDeCommande(arguments) || AffichageDisponible())
        return -1;
    ecrire(stderr, MessageSansAffichage() + u'\n');
    return 2;
}

} // namespace zov
