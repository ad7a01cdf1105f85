#include "ui/shell/Demarrage.h"
#include "core/Connexion.h"
#include "core/Protection.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/support/BaseDeTest.h"

#include <gtest/gtest.h>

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

} // namespace
