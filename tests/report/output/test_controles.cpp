// A format test whose outside checker is missing never passes: it fails
// naming the checker under CI=true, and is skipped with the reason elsewhere.
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Controles.h"

#include <QProcess>
#include <QProcessEnvironment>

using namespace zov::test;

// Run only by the case below, in a child process.
TEST(ControlesExterieurs, DISABLED_OutilAbsent)
{
    EXIGER_OUTIL("zov-controle-introuvable");
    ADD_FAILURE() << "le cas a continué sans son outil";
}

// Runs the disabled case above in a child process, because its failure or skip has to be observed
// from outside: in this process it would become the verdict of this case.
TEST(ControlesExterieurs, OutilAbsentEchoueSousIntegrationSinonIgnore)
{
    struct Cas {
        const char* Ci;
        bool Echec;
        const char* Verdict;
    };
    for (const Cas& c : {Cas{"true", true, "[  FAILED  ] ControlesExterieurs.DISABLED_OutilAbsent"},
                         Cas{nullptr, false, "[  SKIPPED ] ControlesExterieurs.DISABLED_OutilAbsent"},
                         Cas{"false", false, "[  SKIPPED ] ControlesExterieurs.DISABLED_OutilAbsent"}}) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Removing CI first keeps the value of the surrounding build from leaking in, so the
        // nullptr row really runs without it.
        env.remove(QStringLiteral("CI"));
        if (c.Ci)
            env.insert(QStringLiteral("CI"), QString::fromLatin1(c.Ci));
        QProcess p;
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        // /proc/self/exe starts this same test binary again, and the filter names only the
        // disabled case, so the child does not reach this one and start children of its own.
        p.start(QStringLiteral("/proc/self/exe"), {QStringLiteral("--gtest_also_run_disabled_tests"),
                                                   QStringLiteral("--gtest_filter=ControlesExterieurs.DISABLED_OutilAbsent")});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString sortie = QString::fromUtf8(p.readAll());
        const std::string nom = c.Ci ? c.Ci : "sans CI";
        // Only a non-zero exit code other than 77 counts as a failure, so a skipped run may end
        // with 0 or with 77.
        EXPECT_EQ(p.exitCode() != 0 && p.exitCode() != 77, c.Echec) << nom << "\n" << sortie.toStdString();
        EXPECT_TRUE(sortie.contains(QStringLiteral("outil de contrôle absent : zov-controle-introuvable"))) << nom;
        EXPECT_TRUE(sortie.contains(QString::fromLatin1(c.Verdict))) << nom << "\n" << sortie.toStdString();
        EXPECT_FALSE(sortie.contains(QStringLiteral("le cas a continué"))) << nom;
    }
}
