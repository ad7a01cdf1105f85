// The link to the server cut under a commit while the attachment listens for
// its events: the commit fails as a lost server, the listener says the loss
// once, the attachment goes, and the process lives on. The server's answer to
// the commit is dropped by a relay, which then closes the link; the event the
// commit posts reaches the client by the events' own link, which the relay
// does not carry, so that the listener is busy with the attachment just as the
// cut comes. Many rounds, each cut at another moment after the commit left.
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ProxyTcp.h"
#include "tests/support/Sql.h"

#include <gtest/gtest.h>

#include <QThread>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace zov;
using namespace zov::fb;
using zov::test::BaseDeTest;
using zov::test::ModeBase;
using zov::test::TxProxyTcp;

namespace {

// What a listener was told, from its thread.
struct TxEcoute {
    std::mutex Verrou;
    std::condition_variable Signal;
    int Livraisons = 0;
    int Pertes = 0;

    void Noter(const QStringList& noms)
    {
        std::lock_guard l(Verrou);
        if (noms == QStringList{QString()})
            ++Pertes;
        else
            ++Livraisons;
        Signal.notify_all();
    }
    template <typename F>
    bool Attendre(F condition, int ms)
    {
        std::unique_lock l(Verrou);
        return Signal.wait_for(l, std::chrono::milliseconds(ms), condition);
    }
};

class CoupureEvenementsServeur : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!zov::test::ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test";
        FBase = std::make_unique<BaseDeTest>(ModeBase::Serveur);
    }

    // A new attachment to the test database, through the relay.
    std::unique_ptr<Attachement> AttacherPar(const TxProxyTcp& relais) const
    {
        TxParamsConnexion p = FBase->Params();
        p.Port = relais.Port();
        return zov::test::AttacherCommeOutil(VersParametresAttachement(p));
    }

    std::unique_ptr<BaseDeTest> FBase;
};

TEST_F(CoupureEvenementsServeur, ValidationCoupeeSousLEcouteNeTuePasLeProcessus)
{
    constexpr int Tours = 60;
    for (int tour = 0; tour < Tours; ++tour) {
        SCOPED_TRACE(tour);
        TxProxyTcp relais(FBase->Params().Port);
        ASSERT_GT(relais.Port(), 0);
        auto att = AttacherPar(relais);
        TxEcoute ecoute;
        Evenements ev(*att, {QStringLiteral("ZOV_COUPURE")}, [&](const QStringList& n) { ecoute.Noter(n); });
        // The first delivery is the baseline the commit's event is counted
        // from; let it pass.
        QThread::msleep(100);

        Transaction t(*att);
        Instruction poster(t, QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT 'ZOV_COUPURE'; END"));
        poster.Executer();
        // Nobody attaches again meanwhile; the cut comes from at once to a
        // while after the commit reached the server.
        relais.Refuser(true);
        relais.CouperApresEnvoi(tour % 12 * 15);
        try {
            t.Valider();
            ADD_FAILURE() << "the commit's answer never came back";
        } catch (const EBase& e) {
            EXPECT_EQ(e.Genre(), ekServerGone) << e.Message().toStdString();
        }
        EXPECT_FALSE(t.EstActive());
        // Said once, by the listener, whatever it was doing as the link went.
        EXPECT_TRUE(ecoute.Attendre([&] { return ecoute.Pertes > 0; }, 20000));
        try {
            att->Detacher();
        } catch (const EBase& e) {
            EXPECT_EQ(e.Genre(), ekServerGone) << e.Message().toStdString();
        }
        EXPECT_FALSE(att->EstAttache());
        ev.Annuler();
        std::lock_guard l(ecoute.Verrou);
        EXPECT_EQ(ecoute.Pertes, 1);
        if (HasFailure())
            return;
    }
}

} // namespace
