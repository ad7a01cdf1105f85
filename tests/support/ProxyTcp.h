#pragma once
// A TCP relay on 127.0.0.1 between the program and a Firebird server, for
// the tests that lose a reply: each connection made to its port is carried
// to the server's, byte for byte, on a thread of its own (the program's
// calls block the thread that waits for them). Cut at will: at once, or
// after the next bytes the program sends (a commit) have gone to the
// server, its answer never coming back.
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace zov::test {

class TxProxyTcp {
public:
    // Relays to 127.0.0.1:portServeur; Port() is 0 when it could not listen.
    explicit TxProxyTcp(int portServeur);
    ~TxProxyTcp();
    TxProxyTcp(const TxProxyTcp&) = delete;
    TxProxyTcp& operator=(const TxProxyTcp&) = delete;

    int Port() const { return FPort; }
    // From now on nothing goes back to the program; what it sends still goes
    // to the server for half a second (or dans ms), then every connection is
    // closed.
    void CouperApresEnvoi(int dans = 500);
    // The same, but the dans ms run from the server's first answer since (what
    // the program sent has been done there, however slow the machine), at
    // the latest borne ms from now.
    void CouperApresReponse(int dans = 500, int borne = 30000);
    // Every connection closed at once.
    void Couper();
    // While it refuses, a new connection is closed as soon as it comes: the
    // server is away for whoever attaches (the connections already carried
    // go on).
    void Refuser(bool refuser) { FRefuser = refuser; }
    // Connections cut so far, and bytes the server sent that were dropped.
    int Coupures() const { return FCoupures.load(); }
    long OctetsPerdus() const { return FPerdus.load(); }

private:
    struct Paire {
        int Programme = -1;
        int Serveur = -1;
    };
    void Boucle();
    void ToutFermer();

    int FPortServeur = 0;
    int FPort = 0;
    int FEcoute = -1;
    int FReveil[2] = {-1, -1};
    std::mutex FVerrou;
    std::vector<Paire> FPaires;
    std::atomic<bool> FFin{false};
    std::atomic<int> FCouperDans{-1}; // ms left before the cut, -1: none asked
    std::atomic<bool> FMuet{false};   // server's bytes dropped
    std::atomic<int> FApresReponse{-1}; // ms from the first answer dropped, -1: none asked
    std::atomic<int> FBorneReponse{0};
    std::atomic<bool> FCouperMaintenant{false};
    std::atomic<bool> FRefuser{false};
    std::atomic<int> FCoupures{0};
    std::atomic<long> FPerdus{0};
    std::thread FFil;
};

} // namespace zov::test
