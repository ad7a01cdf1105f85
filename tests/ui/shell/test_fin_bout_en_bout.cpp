// The built program on a display of its own (Xvfb), ended as a desktop ends
// it: a signal at a logout, a shutdown or a kill, or the display going away.
// It closes as « Quitter » does, without a question, and leaves its dossier
// clean: no attachment, nothing for gfix to mend, and the next start opens.
#include "core/Connexion.h"
#include "tests/maintenance/Lancement.h"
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

// $1 program, $2 work folder, $3 where to stop ("connexion" or
// "principale"), $4 how ("TERM", "INT", "HUP" or "ecran": Xvfb killed).
// Last line: "code <exit code>", or a word saying where it stopped. The
// end comes 1 s after the window shows, or ZOV_FIN_ATTENTE seconds (the
// stress script of the end, tools/fin-sous-charge.sh, varies it).
const char* const Conduite = R"sh(set -u -o pipefail
rm -f "$2/ecran"
Xvfb -displayfd 3 -screen 0 1400x1000x24 -nolisten tcp 3>"$2/ecran" 2>"$2/xvfb.log" &
x=$!
prog=
trap '[[ -n $prog ]] && kill -9 $prog 2>/dev/null; kill -9 $x 2>/dev/null' EXIT
for ((i = 0; i < 100; ++i)); do [[ -s $2/ecran ]] && break; sleep 0.1; done
[[ -s $2/ecran ]] || { echo "pas d'ecran"; exit 2; }
export DISPLAY=":$(head -1 "$2/ecran")"
QT_QPA_PLATFORM=xcb "$1" >>"$2/sortie.log" 2>&1 &
prog=$!
attendre() {
    local w i
    for ((i = 0; i < 100; ++i)); do
        w=$(xdotool search --onlyvisible --name "$1" 2>/dev/null) && [[ -n $w ]] && { echo "${w%%$'\n'*}"; return 0; }
        sleep 0.3
    done
    return 1
}
fenetre=$(attendre '^Zov Rorade Connexion$') || { echo "pas de connexion"; exit 3; }
if [[ $3 == principale ]]; then
    timeout 5 xdotool windowfocus "$fenetre"; sleep 0.5
    xdotool key Return
    mdp=$(attendre '^Choisissez votre mot de passe$') || { echo "pas de mot de passe"; exit 4; }
    timeout 5 xdotool windowfocus "$mdp"; sleep 0.5
    xdotool type --delay 20 'Atelier-2026'; xdotool key Tab; xdotool type --delay 20 'Atelier-2026'; xdotool key Return
    nom=$(attendre '^Votre nom$') || { echo "pas de nom"; exit 5; }
    timeout 5 xdotool windowfocus "$nom"; sleep 0.5
    xdotool type --delay 20 'Camille Martin'; xdotool key Return
    attendre '^Zov Rorade$' >/dev/null || { echo "pas de fenetre principale"; exit 6; }
fi
sleep "${ZOV_FIN_ATTENTE:-1}"
if [[ $4 == ecran ]]; then kill -9 $x; else kill -s "$4" $prog; fi
for ((i = 0; i < 300; ++i)); do kill -0 $prog 2>/dev/null || break; sleep 0.1; done
kill -0 $prog 2>/dev/null && { echo "toujours ouvert"; exit 7; }
wait $prog
code=$?
prog=
echo "code $code"
)sh";

class FinBoutEnBout : public ::testing::Test {
protected:
    void SetUp() override
    {
        FProgramme = qEnvironmentVariable("ZOV_PROGRAMME");
        if (!QFileInfo(FProgramme).isExecutable())
            GTEST_SKIP() << "programme non construit : " << FProgramme.toStdString();
        for (const char* outil : {"Xvfb", "xdotool", "gfix"})
            if (QStandardPaths::findExecutable(QString::fromLatin1(outil)).isEmpty())
                GTEST_SKIP() << outil << " absent";
        ASSERT_TRUE(FTemp.isValid());
        QFile f(FTemp.path() + QStringLiteral("/conduire.sh"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(Conduite);
    }

    // The last line of the drive: "code N" when the program ended.
    QString Conduire(const QString& jusque, const QString& comment)
    {
        QProcess p;
        SansDescripteursHerites(p);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral("bash"), {FTemp.path() + QStringLiteral("/conduire.sh"), FProgramme, FTemp.path(), jusque, comment});
        if (!p.waitForStarted() || !p.waitForFinished(200000)) {
            p.kill();
            p.waitForFinished();
            return QStringLiteral("la conduite du programme n'a pas fini");
        }
        const QStringList lignes = QString::fromUtf8(p.readAll()).trimmed().split(u'\n');
        return lignes.last().trimmed();
    }
    QString Sortie() const
    {
        QFile f(FTemp.path() + QStringLiteral("/sortie.log"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // The dossier as the program left it: the engine's full validation
    // finds nothing, and no attachment but the test's own.
    void DossierPropre(const QString& chemin, const std::string& cas)
    {
        QProcess gfix;
        SansDescripteursHerites(gfix);
        gfix.start(QStringLiteral("gfix"), {QStringLiteral("-v"), QStringLiteral("-full"), chemin});
        ASSERT_TRUE(gfix.waitForFinished(60000)) << cas;
        EXPECT_EQ(gfix.exitCode(), 0) << cas;
        EXPECT_EQ(QString::fromLocal8Bit(gfix.readAllStandardOutput() + gfix.readAllStandardError()).trimmed().toStdString(), "")
            << cas;
        TxConnexion c;
        c.Ouvrir(TxConnexion::ParamsDossier(chemin));
        EXPECT_EQ(c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$SYSTEM_FLAG = 0"), {}, -1), 1)
            << cas;
        EXPECT_EQ(c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VERROUS"), {}, -1), 0) << cas;
        c.Fermer();
    }

    QString FProgramme;
    QTemporaryDir FTemp;
};

TEST_F(FinBoutEnBout, UnSignalOuLaPerteDeLEcranFermentCommeQuitter)
{
    struct Cas {
        const char* Jusque;
        const char* Comment;
        bool Signal; // exit 0; else non-zero without a crash
    };
    for (const Cas& c : {Cas{"principale", "TERM", true}, Cas{"connexion", "INT", true}, Cas{"principale", "HUP", true},
                         Cas{"principale", "ecran", false}}) {
        const std::string cas = std::string(c.Jusque) + " " + c.Comment;
        RacineDeTest racine;
        ASSERT_TRUE(QFile::copy(BaseDeTest::Modele(), racine.Config().ModelePaquet()));
        const TxDossier demo = TxConnexion::CreerDossier(QStringLiteral("DEMO"), QStringLiteral("Garage de démonstration"));
        racine.EcrireConfig(demo.Chemin);
        QFile::remove(FTemp.path() + QStringLiteral("/sortie.log"));

        const QString fin = Conduire(QString::fromLatin1(c.Jusque), QString::fromLatin1(c.Comment));
        ASSERT_TRUE(fin.startsWith(u"code ")) << cas << " : " << fin.toStdString() << "\n" << Sortie().toStdString();
        const int code = fin.mid(5).toInt();
        if (c.Signal)
            EXPECT_EQ(code, 0) << cas << "\n" << Sortie().toStdString();
        else
            EXPECT_TRUE(code > 0 && code < 128) << cas << " : " << code << "\n" << Sortie().toStdString();
        DossierPropre(demo.Chemin, cas);

        // The next start reaches its login, and ends the same way.
        QFile::remove(FTemp.path() + QStringLiteral("/sortie.log"));
        EXPECT_EQ(Conduire(QStringLiteral("connexion"), QStringLiteral("TERM")).toStdString(), "code 0")
            << cas << "\n" << Sortie().toStdString();
        DossierPropre(demo.Chemin, cas);
    }
}

} // namespace
