/*
 * Sends JSON to the assistant's service over HTTP, tries again after overloads or lost
 * connections, and returns the last answer. The tests point it at a local peer that replies with a
 * scripted series of statuses. The waiting function is replaced by one that records the seconds
 * asked for, so the delays are checked without being spent. The number in the peer's body tells
 * which attempt was answered.
 */
#include "assistant/Transport.h"
#include "tests/platform/net/PairHttp.h"

#include <gtest/gtest.h>

#include <mutex>

using namespace zov;
using namespace zov::test;

namespace {

class TransportAssistant : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The recorder keeps a pointer to this fixture, so TearDown must remove it before the
        // object goes away. The mutex guards the list between this writer and Attentes.
        DefinirAttenteTransport([this](int s) {
            std::lock_guard<std::mutex> v(FVerrou);
            FAttentes << s;
        });
    }
    void TearDown() override { DefinirAttenteTransport({}); }
    // The peer answers these statuses in turn, the last one again and again.
    void Suite(const QList<int>& statuts)
    {
        // The counter is shared through a pointer, so it outlives this method and stays one count
        // even if the handler is copied.
        auto n = std::make_shared<int>(0);
        FPair.Traiter([statuts, n](const TxRequeteRecue&, int& statut, QByteArray& corps) {
            // The index stops at the last status: {429, 200} answers 429, then 200 for every later
            // request. The body takes the counter before it is raised, so the first answer carries
            // 0.
            statut = statuts.value(std::min<int>(*n, int(statuts.size()) - 1));
            corps = "{\"n\":" + QByteArray::number(*n) + "}";
            ++*n;
            return true;
        });
    }
    TxReponseHttp Envoyer(const QString& corps = QStringLiteral("{}"), const QString& cle = QStringLiteral("sk-essai"))
    {
        TxConfigAssistant c;
        c.Adresse = FPair.Adresse() + QStringLiteral("/v1/messages");
        c.Cle = cle;
        // A new transport is built for each call, so no state passes from one sending to the next
        // through it.
        return (*xTransportHttp(c))(corps);
    }
    QList<int> Attentes()
    {
        std::lock_guard<std::mutex> v(FVerrou);
        return FAttentes;
    }
    TxPairHttp FPair;
    std::mutex FVerrou;
    QList<int> FAttentes;
};

} // namespace

TEST_F(TransportAssistant, RetryAfterBorneA20)
{
    Suite({429, 200});
    // The service asks for 30 seconds and the wait recorded is 20, the upper bound. The second
    // answer has no such header and ends the series.
    FPair.EnTetesReponses({"retry-after: 30\r\n", ""});
    const TxReponseHttp r = Envoyer();
    EXPECT_EQ(r.Statut, 200);
    EXPECT_EQ(r.Corps, QStringLiteral("{\"n\":1}"));
    EXPECT_EQ(Attentes(), QList<int>({20}));
}

TEST_F(TransportAssistant, TroisSurchargesSansRetryAfter)
{
    Suite({529});
    const TxReponseHttp r = Envoyer();
    EXPECT_EQ(r.Statut, 529);
    EXPECT_EQ(r.Corps, QStringLiteral("{\"n\":2}"));
    // Three attempts leave two waits, of 2 then 4 seconds; nothing is waited for after the last
    // one. Its answer is returned as it is, hence the 2 in the body.
    EXPECT_EQ(Attentes(), QList<int>({2, 4}));
    EXPECT_EQ(FPair.NbRequetes(), 3);
}

TEST_F(TransportAssistant, QuatreCentsRenduAussitot)
{
    Suite({400});
    // A 400 is final, so one request is made and no wait recorded. The unreadable header must also
    // give a delay of 0 and no error.
    FPair.EnTetesReponses({"retry-after: abc\r\n"});
    const TxReponseHttp r = Envoyer();
    EXPECT_EQ(r.Statut, 400);
    EXPECT_EQ(r.AttenteSec, 0);
    EXPECT_TRUE(Attentes().isEmpty());
    EXPECT_EQ(FPair.NbRequetes(), 1);
}

TEST_F(TransportAssistant, ConnexionRefuseeTroisFois)
{
    // With the peer stopped no HTTP answer exists: the status is 0 and it is retried like an
    // overload. The error text reaches the caller, so the key must not appear in it.
    FPair.Arreter();
    const TxReponseHttp r = Envoyer();
    EXPECT_EQ(r.Statut, 0);
    EXPECT_FALSE(r.Erreur.isEmpty());
    EXPECT_FALSE(r.Erreur.contains(QStringLiteral("sk-essai")));
    EXPECT_TRUE(r.Corps.isEmpty());
    EXPECT_EQ(Attentes(), QList<int>({2, 4}));
}

TEST_F(TransportAssistant, EnTetesSelonCleEtCorps)
{
    Suite({200});
    // An empty key sends no x-api-key header at all. The beta header depends on the body: it goes
    // with the second request, which holds "fallbacks", and not with the first.
    Envoyer(QStringLiteral("{\"model\":\"m\"}"), QString());
    Envoyer(QStringLiteral("{\"fallbacks\":\"default\"}"), QStringLiteral("sk-essai"));
    const auto req = FPair.Requetes();
    ASSERT_EQ(req.size(), 2);
    // Header names are case-insensitive in HTTP, so the block is lowered before it is searched.
    const QByteArray sans = req[0].EnTetes.toLower();
    EXPECT_FALSE(sans.contains("x-api-key"));
    EXPECT_FALSE(sans.contains("anthropic-beta"));
    EXPECT_TRUE(sans.contains("anthropic-version: 2026-10-21"));
    EXPECT_TRUE(sans.contains("content-type: application/json"));
    EXPECT_EQ(req[0].Methode, "POST");
    EXPECT_EQ(req[0].Chemin, "/v1/messages");
    const QByteArray avec = req[1].EnTetes.toLower();
    EXPECT_TRUE(avec.contains("x-api-key: sk-essai"));
    EXPECT_TRUE(avec.contains("anthropic-beta: server-side-fallback-2026-07-01"));
}

// A key with a plain http address is refused with status 0 and a message of its own. The two loops
// then fix what is worth another try: no answer, a timeout, too many requests and the listed
// server errors, but not a refusal such as 401 or 404.
TEST(TransportAssistantAdresse, LaCleNePartQuEnHttps)
{
    const TxReponseHttp r = xPosterJson(QStringLiteral("http://192.0.2.1/v1/messages"), QStringLiteral("sk-essai"), {}, {});
    EXPECT_EQ(r.Statut, 0);
    EXPECT_EQ(r.Erreur, QStringLiteral("L'adresse du service doit être en https : la clé n'est pas envoyée."));
    for (int s : {0, 408, 429, 500, 501, 502, 503, 504, 529})
        EXPECT_TRUE(xStatutARetenter(s)) << s;
    for (int s : {200, 400, 401, 403, 404})
        EXPECT_FALSE(xStatutARetenter(s)) << s;
}
