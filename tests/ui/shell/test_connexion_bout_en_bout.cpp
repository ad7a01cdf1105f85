// The built program under a virtual display, driven by xdotool as a person
// would: on a dossier made as tools/lancer.sh makes DEMO, the first user
// presses Enter, chooses a password, gives a name and reaches the main window.
#include "core/Connexion.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Takes the executable named by ZOV_PROGRAMME through a whole first login, then looks in the
// database for what it left. The C++ side prepares dossier and config, writes a bash script to a
// temporary folder and runs it under xvfb-run. The script starts the program and waits for each
// window before typing into it; exit codes 3 to 6 tell which window never came. Once the script
// has ended, the test opens the same dossier itself and reads back the name and the audit line.
TEST(ConnexionBoutEnBout, LePremierUtilisateurArriveALaFenetrePrincipale)
{
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    if (!QFileInfo(programme).isExecutable())
        GTEST_SKIP() << "programme non construit : " << programme.toStdString();
    if (QStandardPaths::findExecutable(QStringLiteral("xvfb-run")).isEmpty()
        || QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xvfb-run ou xdotool absent";
    RacineDeTest racine;
    ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), racine.Config().ModelePaquet()));
    const TxDossier demo = TxConnexion::CreerDossier(QStringLiteral("DEMO"), QStringLiteral("Garage de démonstration"));
    racine.EcrireConfig(demo.Chemin);

    QTemporaryDir temp;
    const QString script = temp.path() + QStringLiteral("/conduire.sh");
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // $1 is the program and $2 the temporary folder. attendre tries 100 times with 0.3 s between,
    // so about 30 s a window, and keeps the first id found. The names are anchored at both ends:
    // without the $, the search for the main window would also match the login window.
    f.write(R"(set -u -o pipefail
QT_QPA_PLATFORM=xcb "$1" >"$2/sortie.log" 2>&1 &
prog=$!
trap 'kill -9 $prog 2>/dev/null' EXIT
# A window of that name, looked for again while others come and go (a
# window closed during a search is an X error of that search only).
attendre() {
    local w i
    for ((i = 0; i < 100; ++i)); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $w ]] && { echo "${w%%$'\n'*}"; return 0; }
        sleep 0.3
    done
    return 1
}
fenetre=$(attendre '^Zov Rorade Connexion$') || { echo "pas de connexion"; kill $prog; exit 3; }
timeout 5 xdotool windowfocus "$fenetre"; sleep 0.5
xdotool key Return
mdp=$(attendre '^Choisissez votre mot de passe$') || { echo "pas de mot de passe"; kill $prog; exit 4; }
timeout 5 xdotool windowfocus "$mdp"; sleep 0.5
xdotool type --delay 20 'Atelier-2026'; xdotool key Tab; xdotool type --delay 20 'Atelier-2026'; xdotool key Return
nom=$(attendre '^Votre nom$') || { echo "pas de nom"; kill $prog; exit 5; }
timeout 5 xdotool windowfocus "$nom"; sleep 0.5
xdotool type --delay 20 'Camille Martin'; xdotool key Return
principale=$(attendre '^Zov Rorade$') || { echo "pas de fenetre principale"; kill $prog; exit 6; }
echo "principale $principale"
sleep 1
kill -9 $prog; wait $prog 2>/dev/null
exit 0
)");
    // Closing flushes the buffered text, so bash reads a whole script.
    f.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("xvfb-run"), {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1400x1000x24"),
                                         QStringLiteral("bash"), script, programme, temp.path()});
    ASSERT_TRUE(p.waitForStarted());
    // Four waits of about 30 s make some 120 s, so a missing window ends the script with its own
    // code well before this limit.
    if (!p.waitForFinished(200000)) {
        p.kill();
        p.waitForFinished();
        FAIL() << "la conduite du programme n'a pas fini";
    }
    const QString sortie = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << sortie.toStdString();
    // The trailing space counts: the failure message ends in the same word, but a line break
    // follows it there.
    EXPECT_TRUE(sortie.contains(QStringLiteral("principale "))) << sortie.toStdString();
    // The session was opened on DEMO by its administrator, now named.
    Connexion().Ouvrir(TxConnexion::ParamsDossier(demo.Chemin));
    EXPECT_EQ(Connexion().ScalaireChaine(QStringLiteral("SELECT NOM FROM UTILISATEURS WHERE CODE = 'Administrateur'"), {}, {}),
              QStringLiteral("Camille Martin"));
    // The opening just above must add no such line, or the count would be 2.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'CNX' AND DETAIL = 'Ouverture de DEMO'"), {}, 0), 1);
    Connexion().Fermer();
}

} // namespace
