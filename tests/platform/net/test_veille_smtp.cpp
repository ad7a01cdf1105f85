// The watch over an SMTP exchange on its own, against a peer of 127.0.0.1
// that says what each case asks and when: the test plays libcurl's part
// (the socket from Ouvrir, each byte read told as activity, the commands and
// the body told as they would go out), and reads what the watch decided —
// which cut, when, over which bound, and the sentence that names it.
#include "platform/net/VeilleSmtp.h"
#include "tests/platform/net/PortPlein.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace zov;
using namespace zov::net;
using namespace zov::test;
using std::chrono::milliseconds;

namespace {

// A peer that takes one connection, sends each piece after its delay, then
// closes when told to (ferme), or stays silent until the client goes.
class TxPairVeille {
public:
    struct TxEnvoi {
        int ApresMs;
        QByteArray Octets;
    };
    TxPairVeille(std::vector<TxEnvoi> envois, bool ferme) : FEnvois(std::move(envois)), FFerme(ferme)
    {
        FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t n = sizeof a;
        if (FEcoute < 0 || ::bind(FEcoute, reinterpret_cast<sockaddr*>(&a), n) != 0 || ::listen(FEcoute, 1) != 0
            || ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&a), &n) != 0)
            return;
        FPort = ntohs(a.sin_port);
        FFil = std::thread([this] { Servir(); });
    }
    ~TxPairVeille()
    {
        FFin = true;
        if (FFil.joinable())
            FFil.join();
        if (FEcoute >= 0)
            ::close(FEcoute);
    }
    TxPairVeille(const TxPairVeille&) = delete;
    TxPairVeille& operator=(const TxPairVeille&) = delete;
    int Port() const { return FPort; }

private:
    void Servir()
    {
        pollfd p{FEcoute, POLLIN, 0};
        while (!FFin && ::poll(&p, 1, 20) == 0) {
        }
        if (FFin)
            return;
        const int c = ::accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC);
        if (c < 0)
            return;
        // Each piece at its time from the previous one's, whatever the
        // sleeps cost on a busy machine: a gap the case gives is a gap.
        auto echeance = std::chrono::steady_clock::now();
        for (const TxEnvoi& e : FEnvois) {
            echeance += milliseconds(e.ApresMs);
            while (!FFin && std::chrono::steady_clock::now() < echeance)
                std::this_thread::sleep_for(std::min<std::chrono::steady_clock::duration>(
                    milliseconds(5), echeance - std::chrono::steady_clock::now()));
            if (FFin || ::send(c, e.Octets.constData(), size_t(e.Octets.size()), MSG_NOSIGNAL) < 0)
                break;
        }
        // Silent until the client goes, or closed.
        char tampon[64];
        while (!FFin && !FFerme) {
            pollfd q{c, POLLIN, 0};
            if (::poll(&q, 1, 20) > 0 && ::recv(c, tampon, sizeof tampon, 0) <= 0)
                break;
        }
        ::close(c);
    }

    std::vector<TxEnvoi> FEnvois;
    bool FFerme;
    int FEcoute = -1;
    int FPort = 0;
    std::atomic<bool> FFin{false};
    std::thread FFil;
};

// What the client does once the peer's first bytes came.
enum TxSuite { sRien, sCommande, sCorps, sFinir };

struct TxIssueVeille {
    TxVeilleSmtp::TxCause Cause = TxVeilleSmtp::cAucune;
    qint64 Apres = 0;
    qint64 Borne = 0;
    QString Texte;
};

// Only against a hang: ten times the longest case.
constexpr int GardeJeuMs = 60000;

// The exchange as libcurl would run it, watched; fermeture > 0: the closing
// bound given once the exchange ended (as after an accepted message).
TxIssueVeille Jouer(int port, int etape, int message, TxSuite suite, int fermeture, int arretMs)
{
    QElapsedTimer montre;
    montre.start();
    TxVeilleSmtp veille(milliseconds(etape), milliseconds(message),
                        [&montre, arretMs] { return arretMs > 0 && montre.elapsed() >= arretMs; });
    veille.Demarrer();
    const int s = veille.Ouvrir(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(port));
    (void)::connect(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    bool premiers = false;
    while (veille.Coupe() == TxVeilleSmtp::cAucune && montre.elapsed() < GardeJeuMs) {
        pollfd p{s, POLLIN, 0};
        if (::poll(&p, 1, 20) <= 0)
            continue;
        char tampon[256];
        const ssize_t n = ::recv(s, tampon, sizeof tampon, 0);
        if (n <= 0)
            break; // the peer is done: the exchange ended
        veille.Activite();
        if (!premiers) {
            premiers = true;
            if (suite == sCommande)
                veille.Commande("EHLO essai\r\n");
            else if (suite == sCorps)
                veille.Corps();
            else if (suite == sFinir)
                break;
        }
    }
    if (fermeture > 0) {
        veille.Fermeture(milliseconds(fermeture));
        while (veille.Coupe() == TxVeilleSmtp::cAucune && montre.elapsed() < GardeJeuMs)
            std::this_thread::sleep_for(milliseconds(10));
    }
    veille.Fermer(s);
    veille.Arreter();
    return {veille.Coupe(), veille.CoupeApres().count(), veille.BorneDepassee().count(), veille.TexteCoupe()};
}

// Step bound, overall bound and the peer's behaviour give the cut, its time
// and the bound its sentence names: the one that was passed, never the
// closing's put in place after it. A bound that the peer must stay under is
// ten times what the peer takes (its gap, or the whole exchange), so that a
// busy machine never turns a case into another.
std::vector<TxPairVeille::TxEnvoi> Goutte(int n, int ecartMs)
{
    std::vector<TxPairVeille::TxEnvoi> r;
    const QByteArray reponse = "250 ok\r\n";
    for (int i = 0; i < n; ++i)
        r.push_back({ecartMs, reponse.mid(i % reponse.size(), 1)});
    return r;
}

TEST(VeilleSmtp, ChaqueBorneCoupeASonHeureEtSaPhraseLaNomme)
{
    TxPortPlein plein;
    ASSERT_GT(plein.Port(), 0);
    const QByteArray accueil = "220 essai ESMTP\r\n";
    const struct {
        const char* Nom;
        std::vector<TxPairVeille::TxEnvoi> Envois;
        bool Plein; // the connection never completes
        bool Ferme; // the peer closes once it has said its pieces
        int Etape, Message;
        TxSuite Suite;
        int Fermeture, Arret;
        TxVeilleSmtp::TxCause Cause;
        qint64 Borne; // ms: the bound passed, and the earliest cut
        qint64 Au;    // ms from the start, at the earliest
        const char* Texte;
    } cas[] = {
        {"connexion jamais faite", {}, true, false, 300, 5000, sRien, 0, 0, TxVeilleSmtp::cEtape, 300, 300,
         "la connexion au serveur n'a pas abouti en 0,3 s."},
        {"pair muet", {}, false, false, 300, 5000, sRien, 0, 0, TxVeilleSmtp::cEtape, 300, 300,
         "le serveur n'a rien répondu en 0,3 s (attendu : son accueil)."},
        {"réponse à EHLO attendue", {{50, accueil}}, false, false, 1000, 20000, sCommande, 0, 0, TxVeilleSmtp::cEtape, 1000,
         1050, "le serveur n'a rien répondu en 1 s (attendu : la réponse à EHLO)."},
        {"fin du message sans réponse", {{50, accueil}}, false, false, 1000, 20000, sCorps, 0, 0, TxVeilleSmtp::cEtape,
         1000, 1050, "le serveur n'a rien répondu en 1 s (attendu : la réponse à la fin du message)."},
        // A byte every 100 ms, for longer than the message's bound.
        {"message trop long", Goutte(40, 100), false, false, 1000, 1500, sRien, 0, 0, TxVeilleSmtp::cMessage, 1500, 1500,
         "l'échange a dépassé les 1,5 s permises pour un message : il a été arrêté."},
        // A byte every 100 ms for 1,2 s: longer than a step's bound, each gap well under it.
        {"lent dans ses bornes", Goutte(12, 100), false, true, 1000, 15000, sRien, 0, 0, TxVeilleSmtp::cAucune, 0, 0, ""},
        {"arrêté par la personne", {}, false, false, 2000, 5000, sRien, 0, 250, TxVeilleSmtp::cArret, 0, 250, ""},
        {"coupée puis fermée", {}, false, false, 1500, 5000, sRien, 200, 0, TxVeilleSmtp::cEtape, 1500, 1500,
         "le serveur n'a rien répondu en 1,5 s (attendu : son accueil)."},
        {"QUIT sans réponse", {{50, accueil}}, false, false, 3000, 5000, sFinir, 200, 0, TxVeilleSmtp::cFermeture, 200, 250,
         ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TxPairVeille pair(c.Envois, c.Ferme);
        const TxIssueVeille r = Jouer(c.Plein ? plein.Port() : pair.Port(), c.Etape, c.Message, c.Suite, c.Fermeture, c.Arret);
        EXPECT_EQ(r.Cause, c.Cause);
        if (c.Cause == TxVeilleSmtp::cAucune)
            continue;
        EXPECT_GE(r.Apres, c.Au);
        // The watch looks ten times a second: a guard of ten of its looks.
        EXPECT_LT(r.Apres, c.Au + 1000);
        if (c.Cause != TxVeilleSmtp::cArret)
            EXPECT_EQ(r.Borne, c.Borne);
        if (*c.Texte)
            EXPECT_EQ(r.Texte.toStdString(), c.Texte);
        std::printf("[mesure] %s : coupé à %lld ms (borne %lld ms)\n", c.Nom, static_cast<long long>(r.Apres),
                    static_cast<long long>(r.Borne));
    }
}

} // namespace
