/*
 * Runs the program named by ZOV_PROGRAMME as a child process stripped of the display variables,
 * then compares its exit code and its two output streams with the texts expected.
 * LancerSansAffichage makes each of these runs and hands back a TxSortie, which the first two
 * tests read. The last test starts no child: it sets the platform variable in this process and
 * asks AffichageDisponible directly.
 */
#include "core/Connexion.h"
#include "core/Versions.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "ui/shell/SansFenetre.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

struct TxSortie {
    // Stays at -99 when the child crashes, so that none of the codes expected here (0, 1 or 2) can
    // match by accident.
    int Code = -99;
    QString Sortie, Erreur;
};

// The program itself, with neither display nor platform plugin setting.
TxSortie LancerSansAffichage(const QStringList& arguments)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Taken out of the child's copy alone: the runner keeps its own platform setting.
    for (const char* v : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(v));
    p.setProcessEnvironment(env);
    p.start(qEnvironmentVariable("ZOV_PROGRAMME"), arguments);
    TxSortie s;
    EXPECT_TRUE(p.waitForFinished(60000));
    if (p.exitStatus() == QProcess::NormalExit)
        s.Code = p.exitCode();
    s.Sortie = QString::fromUtf8(p.readAllStandardOutput());
    s.Erreur = QString::fromUtf8(p.readAllStandardError());
    return s;
}

TEST(SansAffichage, AideVersionEtRefusDeLaFenetre)
{
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    ASSERT_TRUE(QFileInfo(programme).isExecutable()) << programme.toStdString();
    ConfigDeTest config;
    const QString message = MessageSansAffichage() + u'\n';
    // Each text is compared whole: a success must leave the error stream empty, and a refusal must
    // print nothing on the standard output. The refusal gives 2 with no argument, with one or with
    // two.
    const struct {
        QStringList Arguments;
        int Code;
        QString Sortie, Erreur;
    } cas[] = {
        {{QStringLiteral("--help")}, 0, UsageProgramme(), {}},
        {{QStringLiteral("--version")}, 0, QStringLiteral("ZovRivura %1\n").arg(QLatin1String(VersionProgramme)), {}},
        {{}, 2, {}, message},
        {{QStringLiteral("exemple"), QStringLiteral("DEMO9")}, 2, {}, message},
        {{QStringLiteral("inconnue")}, 2, {}, message},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TxSortie s = LancerSansAffichage(c.Arguments);
        EXPECT_EQ(s.Code, c.Code);
        EXPECT_EQ(s.Sortie, c.Sortie);
        EXPECT_EQ(s.Erreur, c.Erreur);
    }
    EXPECT_TRUE(UsageProgramme().startsWith(u"Usage : ZovRivura"));
    // The commands that need no window still run: no configuration, 1.
    const TxSortie v = LancerSansAffichage({QStringLiteral("verifier-connexion"), QStringLiteral("DEMO")});
    // An ini file beside the program could supply a configuration and change the code, so 1 is
    // expected only without it. The check on the error text holds either way.
    if (!QFileInfo::exists(QFileInfo(programme).absolutePath() + QStringLiteral("/ZovRivura.ini")))
        EXPECT_EQ(v.Code, 1);
    EXPECT_FALSE(v.Erreur.contains(u"affichage")) << v.Erreur.toStdString();
}

// A dossier whose file another process's engine holds alone (here, this
// runner's) is named, instead of sending the user to check the disk.
TEST(SansAffichage, UnDossierTenuAilleursSeNomme)
{
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    if (QFileInfo::exists(QFileInfo(programme).absolutePath() + QStringLiteral("/ZovRivura.ini")))
        GTEST_SKIP() << "a configuration lies beside the program";
    ConfigDeTest config;
    BaseDeTest base;
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(base.Chemin()));
    TxConnexion tenue;
    tenue.Ouvrir(base.Params());
    const TxSortie v = LancerSansAffichage({QStringLiteral("verifier-connexion"), QStringLiteral("DEMO")});
    tenue.Fermer();
    EXPECT_EQ(v.Code, 1);
    EXPECT_EQ(v.Erreur, QStringLiteral("Le dossier %1 est ouvert par un autre programme sur ce poste : fermez-le, ou configurez "
                                       "un serveur Firebird pour travailler à plusieurs.\n")
                            .arg(QFileInfo(base.Chemin()).absoluteDir().dirName()));
    // Once it is let go, the same command reads it.
    EXPECT_EQ(LancerSansAffichage({QStringLiteral("verifier-connexion")}).Code, 0);
}

TEST(SansAffichage, PlateformeSansServeurDAffichage)
{
    const QByteArray avant = qgetenv("QT_QPA_PLATFORM");
    // The offscreen plugin draws without a display server, so the answer must be yes even where no
    // display variable is set.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    EXPECT_TRUE(AffichageDisponible());
    qputenv("QT_QPA_PLATFORM", avant);
}

} // namespace
