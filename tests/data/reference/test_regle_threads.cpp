#include "core/TacheFond.h"
#include "core/Zones.h"
#include "data/reference/ListesChoix.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <QCoreApplication>

#include <atomic>
#include <memory>

using namespace zov;
using zov::test::Attendre;
using zov::test::BaseDeTest;

namespace {

// A dossier whose extra field and courtesy title carry its own mark.
void Marquer(const BaseDeTest& base, const QString& marque)
{
    Connexion().Ouvrir(base.Params());
    TxZone z = TxZones::Nouvelle(QStringLiteral("CLIENT"));
    z.Nom = marque;
    z.Libelle = marque;
    TxZones::Creer(z);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO CIVILITES (CODE, LIBELLE) VALUES (?, ?)"), {marque, marque});
    });
    TxReferences::Vider();
}

bool Contient(const QStringList& colonnes, const QString& marque)
{
    for (const QString& c : colonnes)
        if (c.contains(marque, Qt::CaseInsensitive))
            return true;
    return false;
}

bool Contient(const TxListeChoix& l, const QString& marque)
{
    for (const TxCodeLibelle& e : l)
        if (e.Code == marque)
            return true;
    return false;
}

// What one connection reads of dossier `voulu`, never of `autre`.
bool LitSonDossier(const QString& voulu, const QString& autre)
{
    const QStringList colonnes = TxZones::Colonnes(QStringLiteral("CLIENT"), {});
    const TxListeChoix civilites = TxReferences::Civilites();
    return Contient(colonnes, voulu) && !Contient(colonnes, autre) && Contient(civilites, voulu) && !Contient(civilites, autre);
}

class RegleThreads : public ::testing::Test {
protected:
    void TearDown() override
    {
        EXPECT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }));
        QCoreApplication::processEvents();
        Connexion().Fermer();
    }
};

} // namespace

// The task keeps reading its own dossier's extra fields and pick lists
// while the main thread goes back and forth between two dossiers: neither
// side ever sees the other's cached reads.
TEST_F(RegleThreads, TacheLitSesZonesEtListesPendantQueLePrincipalChangeDeDossier)
{
    BaseDeTest a, b;
    Marquer(b, QStringLiteral("MARQUE_B"));
    Marquer(a, QStringLiteral("MARQUE_A"));

    auto arret = std::make_shared<std::atomic<bool>>(false);
    auto lectures = std::make_shared<std::atomic<int>>(0);
    auto fausses = std::make_shared<std::atomic<int>>(0);
    auto fin = std::make_shared<QString>(QStringLiteral("?"));
    TxTacheFond::Lancer(
        [arret, lectures, fausses] {
            while (!arret->load() && lectures->load() < 5000) {
                if (!LitSonDossier(QStringLiteral("MARQUE_A"), QStringLiteral("MARQUE_B")))
                    ++*fausses;
                ++*lectures;
                // A new opening of the task's own connection drops its copy too.
                if (lectures->load() % 50 == 0)
                    ConnexionCourante().Ouvrir(ConnexionCourante().Params());
            }
        },
        [fin](const QString& e) { *fin = e; });

    int faussesPrincipal = 0;
    for (int i = 0; i < 15; ++i) {
        Connexion().Ouvrir(b.Params());
        faussesPrincipal += !LitSonDossier(QStringLiteral("MARQUE_B"), QStringLiteral("MARQUE_A"));
        Connexion().Ouvrir(a.Params());
        faussesPrincipal += !LitSonDossier(QStringLiteral("MARQUE_A"), QStringLiteral("MARQUE_B"));
        QCoreApplication::processEvents();
    }
    ASSERT_TRUE(Attendre([&] { return lectures->load() > 20; }));
    arret->store(true);
    ASSERT_TRUE(Attendre([&] { return *fin != QStringLiteral("?"); }));
    EXPECT_EQ(*fin, QString());
    EXPECT_EQ(faussesPrincipal, 0);
    EXPECT_EQ(fausses->load(), 0) << "sur " << lectures->load() << " lectures";
}

// The process-wide connection belongs to the main thread: a task's work
// that reaches for it stops the program in debug and test builds.
TEST_F(RegleThreads, ConnexionDuProgrammeRefuseeDansUneTache)
{
#if !defined(ZOV_REGLE_THREADS)
    GTEST_SKIP() << "règle vérifiée dans les builds de débogage et de test";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    BaseDeTest a;
    Connexion().Ouvrir(a.Params());
    EXPECT_DEATH(
        {
            auto fini = std::make_shared<bool>(false);
            TxTacheFond::Lancer([] { Connexion().IdConnexion(); }, [fini](const QString&) { *fini = true; });
            Attendre([fini] { return *fini; });
        },
        "ConnexionCourante");
    // The same read through the calling thread's connection is allowed.
    auto fin = std::make_shared<QString>(QStringLiteral("?"));
    TxTacheFond::Lancer([] { ConnexionCourante().IdConnexion(); }, [fin](const QString& e) { *fin = e; });
    ASSERT_TRUE(Attendre([&] { return *fin != QStringLiteral("?"); }));
    EXPECT_EQ(*fin, QString());
#endif
}
