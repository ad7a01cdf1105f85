/*
 * Carries bytes both ways between local connections and a server port from a single polling
 * thread, and can drop the server's answers or close the links on request. The public methods only
 * post requests in atomics and write a byte to a pipe that wakes the loop; the loop then acts on
 * them. The list of pairs is shared under a mutex, and the destructor closes what remains once the
 * thread has ended.
 */
#include "tests/support/ProxyTcp.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>

namespace zov::test {

namespace {

sockaddr_in Adresse(int port)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(uint16_t(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return a;
}

// Setting the descriptor to -1 makes a second call on it harmless.
void Fermer(int& fd)
{
    if (fd >= 0) {
        ::shutdown(fd, SHUT_RDWR);
        ::close(fd);
    }
    fd = -1;
}

// Everything written, or false.
bool EcrireTout(int fd, const char* d, ssize_t n)
{
    while (n > 0) {
        // send may take only part of the bytes, hence the loop. MSG_NOSIGNAL makes a closed peer
        // an error return instead of a SIGPIPE that would end the process.
        const ssize_t k = ::send(fd, d, size_t(n), MSG_NOSIGNAL);
        if (k <= 0)
            return false;
        d += k;
        n -= k;
    }
    return true;
}

} // namespace

TxProxyTcp::TxProxyTcp(int portServeur) : FPortServeur(portServeur)
{
    FEcoute = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (FEcoute < 0)
        return;
    const int oui = 1;
    ::setsockopt(FEcoute, SOL_SOCKET, SO_REUSEADDR, &oui, sizeof oui);
    // Port 0 lets the kernel pick a free port, which getsockname then reads back into the same
    // address.
    sockaddr_in a = Adresse(0);
    socklen_t l = sizeof a;
    if (::bind(FEcoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FEcoute, 16) != 0
        || ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&a), &l) != 0 || ::pipe2(FReveil, O_CLOEXEC) != 0) {
        Fermer(FEcoute);
        return;
    }
    FPort = ntohs(a.sin_port);
    // Started last, since the loop uses the listening socket and the pipe. After an earlier
    // failure there is no thread and the port stays 0.
    FFil = std::thread([this] { Boucle(); });
}

TxProxyTcp::~TxProxyTcp()
{
    // Set before the wake-up byte, so the woken loop sees it. The join comes before the closing
    // because the loop still uses these descriptors.
    FFin = true;
    if (FReveil[1] >= 0)
        (void)!::write(FReveil[1], "x", 1);
    if (FFil.joinable())
        FFil.join();
    ToutFermer();
    Fermer(FEcoute);
    for (int& fd : FReveil)
        if (fd >= 0)
            ::close(fd);
}

void TxProxyTcp::CouperApresEnvoi(int dans)
{
    FMuet = true;
    // A negative delay becomes 0, as -1 means that nothing is asked.
    FCouperDans = std::max(0, dans);
    (void)!::write(FReveil[1], "x", 1);
}

void TxProxyTcp::CouperApresReponse(int dans, int borne)
{
    FMuet = true;
    // Stored before the delay, because the loop reads this bound as soon as it takes the delay.
    FBorneReponse = std::max(0, borne);
    FApresReponse = std::max(0, dans);
    (void)!::write(FReveil[1], "x", 1);
}

void TxProxyTcp::Couper()
{
    // Waits about a second at most (200 times 5 ms) for the loop to clear the flag.
    FCouperMaintenant = true;
    (void)!::write(FReveil[1], "x", 1);
    // Done once the relay's thread has closed them.
    for (int i = 0; i < 200 && FCouperMaintenant.load(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

void TxProxyTcp::ToutFermer()
{
    std::lock_guard l(FVerrou);
    for (Paire& p : FPaires) {
        Fermer(p.Programme);
        Fermer(p.Serveur);
    }
    FPaires.clear();
}

void TxProxyTcp::Boucle()
{
    using Horloge = std::chrono::steady_clock;
    Horloge::time_point coupure = Horloge::time_point::max();
    int apresReponse = -1; // waiting for the server's answer, then this many ms
    std::vector<int> envoyeurs; // the programs' sides that sent while muted: only their answers count
    char tampon[65536];
    while (!FFin.load()) {
        // The exchange takes the request and resets it, so each one is used once.
        if (const int dans = FCouperDans.exchange(-1); dans >= 0)
            coupure = Horloge::now() + std::chrono::milliseconds(dans);
        if (const int dans = FApresReponse.exchange(-1); dans >= 0) {
            apresReponse = dans;
            // With 500 and 30000 the cut is first set 30 s ahead; an answer arriving after 2 s
            // brings it forward to 2.5 s.
            coupure = Horloge::now() + std::chrono::milliseconds(FBorneReponse.load());
        }
        if (FCouperMaintenant.load() || Horloge::now() >= coupure) {
            {
                std::lock_guard l(FVerrou);
                // Counts pairs, so a cut with two open adds 2; read before the list is emptied.
                FCoupures += int(FPaires.size());
            }
            ToutFermer();
            coupure = Horloge::time_point::max();
            apresReponse = -1;
            envoyeurs.clear();
            FMuet = false;
            // Cleared last: a caller waiting on it then finds the links closed and counted.
            FCouperMaintenant = false;
        }
        std::vector<pollfd> fds;
        fds.push_back({FEcoute, POLLIN, 0});
        fds.push_back({FReveil[0], POLLIN, 0});
        // This copy keeps pair i at entries 2 + 2i (program) and 3 + 2i (server), even when a
        // connection is added to the shared list below.
        std::vector<Paire> paires;
        {
            std::lock_guard l(FVerrou);
            paires = FPaires;
        }
        for (const Paire& p : paires) {
            fds.push_back({p.Programme, POLLIN, 0});
            fds.push_back({p.Serveur, POLLIN, 0});
        }
        // With a cut pending the loop wakes at least every 20 ms, to keep close to the deadline.
        const int attente = coupure == Horloge::time_point::max() ? 200 : 20;
        if (::poll(fds.data(), nfds_t(fds.size()), attente) < 0)
            continue;
        if (fds[1].revents & POLLIN)
            (void)!::read(FReveil[0], tampon, sizeof tampon);
        if (fds[0].revents & POLLIN) {
            Paire p;
            p.Programme = ::accept4(FEcoute, nullptr, nullptr, SOCK_CLOEXEC);
            if (p.Programme >= 0 && FRefuser.load())
                Fermer(p.Programme);
            // A refused connection is already back to -1 and skips this.
            if (p.Programme >= 0) {
                p.Serveur = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
                const sockaddr_in a = Adresse(FPortServeur);
                const int oui = 1;
                if (p.Serveur >= 0 && ::connect(p.Serveur, reinterpret_cast<const sockaddr*>(&a), sizeof a) == 0) {
                    ::setsockopt(p.Programme, IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
                    ::setsockopt(p.Serveur, IPPROTO_TCP, TCP_NODELAY, &oui, sizeof oui);
                    std::lock_guard l(FVerrou);
                    FPaires.push_back(p);
                } else {
                    Fermer(p.Programme);
                    Fermer(p.Serveur);
                }
            }
        }
        std::vector<int> finies;
        for (size_t i = 0; i < paires.size(); ++i) {
            const Paire& p = paires[i];
            bool fin = false;
            if (fds[2 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR)) {
                const ssize_t n = ::recv(p.Programme, tampon, sizeof tampon, 0);
                fin = n <= 0 || !EcrireTout(p.Serveur, tampon, n);
                if (!fin && FMuet.load())
                    envoyeurs.push_back(p.Programme);
            }
            if (!fin && (fds[3 + 2 * i].revents & (POLLIN | POLLHUP | POLLERR))) {
                const ssize_t n = ::recv(p.Serveur, tampon, sizeof tampon, 0);
                if (n <= 0)
                    fin = true;
                else if (FMuet.load()) {
                    // Muted bytes are still read, so the server can go on sending, and its closing
                    // is still noticed.
                    FPerdus += long(n);
                    // Only an answer to a connection that sent while muted starts the delay;
                    // traffic for the others does not.
                    if (apresReponse >= 0 && std::find(envoyeurs.begin(), envoyeurs.end(), p.Programme) != envoyeurs.end()) {
                        coupure = std::min(coupure, Horloge::now() + std::chrono::milliseconds(apresReponse));
                        apresReponse = -1;
                    }
                }
                else
                    fin = !EcrireTout(p.Programme, tampon, n);
            }
            if (fin)
                finies.push_back(p.Programme);
        }
        // Closed after the pass, so that descriptor numbers stay unique while they identify the
        // pairs.
        if (!finies.empty()) {
            std::lock_guard l(FVerrou);
            for (auto it = FPaires.begin(); it != FPaires.end();) {
                if (std::find(finies.begin(), finies.end(), it->Programme) != finies.end()) {
                    Fermer(it->Programme);
                    Fermer(it->Serveur);
                    it = FPaires.erase(it);
                } else {
                    ++it;
                }
            }
        }
    }
}

} // namespace zov::test
