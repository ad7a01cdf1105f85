#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "core/Protection.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QThread>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace zov;
using zov::test::ConfigDeTest;

namespace {

int Lancer(const char* mode) { return ExecuterModeLigneDeCommande({QStringLiteral("ZovRivura"), QString::fromLatin1(mode)}); }

TEST(Demarrage, VerifierConnexionLitLaConfiguration)
{
    ConfigDeTest config;
    test::BaseDeTest base;
    EXPECT_EQ(Lancer("verifier-connexion"), 1); // no configuration
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=\n"));
    EXPECT_EQ(Lancer("/verifier-connexion"), 1);
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1/absente.fdb\n").arg(base.Dossier()));
    EXPECT_EQ(Lancer("verifier-connexion"), 1);
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=%1\n").arg(base.Chemin()));
    EXPECT_EQ(Lancer("-Verifier-Connexion"), 0);
    EXPECT_FALSE(Connexion().EstOuverte());
}

TEST(Demarrage, ProtegerConfig)
{
    ConfigDeTest config;
    EXPECT_EQ(Lancer("proteger-config"), 1); // no configuration
    ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=/d/a.fdb\nMotDePasse=clair\n"));
    EXPECT_EQ(Lancer("--proteger-config"), 0);
    EXPECT_FALSE(ConfigDeTest::LireTexte(config.ConfigCommune()).contains(QLatin1String("clair")));
    EXPECT_EQ(TxConnexion::LireParams(config.ConfigCommune()).MotDePasse, QStringLiteral("clair"));
    EXPECT_EQ(Lancer("inconnu"), -1);
}

// The core file size limit of a running process, as /proc shows it.
QString LimiteVidage(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/limits").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith("Max core file size"))
            return QString::fromLatin1(l.mid(26).simplified());
    return {};
}

TEST(Demarrage, LeProgrammeNeLaissePasDeVidageMemoire)
{
    const QString programme = qEnvironmentVariable("ZOV_PROGRAMME");
    if (!QFileInfo(programme).isExecutable())
        GTEST_SKIP() << "programme non construit : " << programme.toStdString();
    // A peer that takes the connection and never answers holds the program
    // in its login, with the clear password in memory.
    const int ecoute = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(ecoute, 0);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    adresse.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t taille = sizeof adresse;
    ASSERT_EQ(::bind(ecoute, reinterpret_cast<sockaddr*>(&adresse), sizeof adresse), 0);
    ASSERT_EQ(::listen(ecoute, 4), 0);
    ASSERT_EQ(::getsockname(ecoute, reinterpret_cast<sockaddr*>(&adresse), &taille), 0);
    ConfigDeTest config;
    ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                              QStringLiteral("[Base]\nServeur=127.0.0.1\nPort=%1\nChemin=/zov/a.fdb\nUtilisateur=ZOV\nMotDePasse=Secret-123\n")
                                  .arg(ntohs(adresse.sin_port)));
    QProcess p;
    p.start(programme, {QStringLiteral("verifier-connexion")});
    ASSERT_TRUE(p.waitForStarted());
    QString limite;
    for (int i = 0; i < 200 && p.state() == QProcess::Running && limite != QLatin1String("0 0 bytes"); ++i) {
        limite = LimiteVidage(p.processId());
        QThread::msleep(20);
    }
    const bool enCours = p.state() == QProcess::Running;
    p.kill();
    p.waitForFinished();
    ::close(ecoute);
    EXPECT_TRUE(enCours);
    EXPECT_EQ(limite, QStringLiteral("0 0 bytes"));
}

} // namespace
