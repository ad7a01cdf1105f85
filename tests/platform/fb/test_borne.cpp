// The one attaching under a bound of the layer (an attachment, a services
// manager): what comes back within the bound is handed over, what comes back
// past it is detached by the thread that made it, once, never kept nor lost.
// The layer's own header: the path is shared by its units only.
#include "platform/fb/Borne.h"
#include "platform/fb/Interne.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>

using namespace zov;
using namespace zov::fb;

namespace {

struct TxAttacheEssai {
    int Numero = 0;
};

// What the detaching saw, shared with the thread that may outlive the call.
struct TxSuivi {
    std::atomic<int> Faits{0};
    std::atomic<int> Detaches{0};
    std::atomic<bool> Fini{false};
};

bool AttendreFin(const TxSuivi& s, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!s.Fini && t.elapsed() < ms)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return s.Fini;
}

TEST(Borne, UnAttachementRevenuApresSaBorneEstDetacheUneFois)
{
    constexpr int Borne = 100;
    // The wait gives up at the bound and the delay of a cut.
    constexpr int Abandon = Borne + DelaiCoupureMs;
    const struct {
        const char* Nom;
        int Duree; // ms the attaching takes
        bool Echoue;
    } cas[] = {
        {"dans la borne", 20, false},
        {"bien après la borne", 10 * Abandon, false},
        {"juste avant l'abandon", Abandon - 5, false},
        {"juste à l'abandon", Abandon, false},
        {"juste après l'abandon", Abandon + 5, false},
        {"refusé par le serveur", 20, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        auto suivi = std::make_shared<TxSuivi>();
        TxAttacheEssai* rendu = nullptr;
        bool perdu = false, refuse = false;
        QElapsedTimer t;
        t.start();
        try {
            rendu = interne::AttacherBorne<TxAttacheEssai>(
                QStringLiteral("essai/3050"), Borne, QStringLiteral("à l'attachement"),
                [suivi, duree = c.Duree, echoue = c.Echoue]() -> TxAttacheEssai* {
                    std::this_thread::sleep_for(std::chrono::milliseconds(duree));
                    if (echoue) {
                        suivi->Fini = true;
                        throw std::runtime_error("refus");
                    }
                    ++suivi->Faits;
                    auto* a = new TxAttacheEssai{suivi->Faits};
                    // Handed over or detached: either way the thread is done after this.
                    std::thread([suivi] {
                        std::this_thread::sleep_for(std::chrono::milliseconds(50));
                        suivi->Fini = true;
                    }).detach();
                    return a;
                },
                [suivi](TxAttacheEssai* a) {
                    ++suivi->Detaches;
                    delete a;
                });
        } catch (const EBase& b) {
            perdu = true;
            EXPECT_EQ(b.Genre(), ekServerGone);
        } catch (const std::runtime_error&) {
            refuse = true;
        }
        const qint64 renduMs = t.elapsed();
        ASSERT_TRUE(AttendreFin(*suivi, 10 * std::max(c.Duree, Abandon)));
        // Whatever came back after the wait gave up has been let go by now.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        if (c.Echoue) {
            EXPECT_TRUE(refuse);
            EXPECT_EQ(suivi->Faits, 0);
            continue;
        }
        EXPECT_EQ(suivi->Faits, 1);
        // Exactly one of the two: handed over, or lost server and detached.
        EXPECT_NE(rendu != nullptr, perdu);
        EXPECT_EQ(suivi->Detaches, perdu ? 1 : 0);
        if (c.Duree < Abandon - 200)
            EXPECT_TRUE(rendu) << renduMs;
        if (c.Duree > Abandon + 200)
            EXPECT_TRUE(perdu) << renduMs;
        // Given up at the bound (ten times it, a guard), never at the
        // attaching's own end, when that end is further still.
        if (perdu) {
            EXPECT_GE(renduMs, Borne);
            EXPECT_LT(renduMs, c.Duree >= 10 * Abandon ? c.Duree : 10 * Abandon);
        }
        delete rendu;
    }
}

TEST(Borne, SansBorneLAttachementSeFaitIci)
{
    const std::thread::id ici = std::this_thread::get_id();
    std::thread::id la;
    auto* a = interne::AttacherBorne<TxAttacheEssai>(
        QString(), 0, QStringLiteral("à l'attachement"),
        [&la]() -> TxAttacheEssai* {
            la = std::this_thread::get_id();
            return new TxAttacheEssai{7};
        },
        [](TxAttacheEssai* a) { delete a; });
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Numero, 7);
    EXPECT_EQ(la, ici);
    delete a;
}

} // namespace
