// The engine's trace files (fb_trace_… in the lock folder): a process that
// ends without the engine's shutdown leaves its own, as zov-moteur-isole
// does after each work and a killed program does. Each start of a program
// takes away those of ended processes: a day of checks and openings leaves
// at most the last one, and what a killed one left goes at the next.
#include "platform/fb/MoteurIsole.h"
#include "platform/fb/Partage.h"
#include "tests/maintenance/Lancement.h"
#include "tests/support/BaseDeTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

QStringList TracesDuMoteur(const QString& verrous) { return QDir(verrous).entryList({QStringLiteral("fb_trace_*")}, QDir::Files); }

TEST(TracesMoteur, UneJourneeDeVerificationsNeLaisseQueLaDerniere)
{
    BaseDeTest base;
    QTemporaryDir moteur;
    const QString verrous = moteur.filePath(QStringLiteral("verrous"));
    const auto lancer = [&] {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("ZOV_TRACES_MOTEUR"), moteur.path());
        env.insert(QStringLiteral("ZOV_TRACES_BASE"), base.Chemin());
        QProcess enfant;
        LancerCasCache(enfant, QStringLiteral("TracesMoteurEnfant.DISABLED_Ouvrir"), env);
        EXPECT_TRUE(enfant.waitForFinished(240000));
        EXPECT_EQ(enfant.exitCode(), 0) << enfant.readAll().toStdString();
    };
    // Five children and their parent: the last child's alone.
    lancer();
    EXPECT_LE(TracesDuMoteur(verrous).size(), 1) << TracesDuMoteur(verrous).join(u' ').toStdString();
    // A program killed meanwhile leaves its own: the next start takes it.
    {
        QFile tuee(verrous + QStringLiteral("/fb_trace_Tu3e9x"));
        ASSERT_TRUE(tuee.open(QIODevice::WriteOnly));
    }
    lancer();
    EXPECT_FALSE(TracesDuMoteur(verrous).contains(QStringLiteral("fb_trace_Tu3e9x")));
    EXPECT_LE(TracesDuMoteur(verrous).size(), 1) << TracesDuMoteur(verrous).join(u' ').toStdString();
}

// The child: a program of the workstation that shares the engine, then has
// five files opened by the engine of zov-moteur-isole.
TEST(TracesMoteurEnfant, DISABLED_Ouvrir)
{
    const QString moteur = QString::fromLocal8Bit(qgetenv("ZOV_TRACES_MOTEUR"));
    if (moteur.isEmpty())
        GTEST_SKIP();
    fb::PartagerMoteurEmbarque(moteur + QStringLiteral("/firebird"), moteur + QStringLiteral("/verrous"));
    for (int i = 0; i < 5; ++i)
        fb::OuvrirBaseIsolee(QString::fromLocal8Bit(qgetenv("ZOV_TRACES_BASE")));
}

} // namespace
