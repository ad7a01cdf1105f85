#pragma once
// An HTTP peer on 127.0.0.1 for the tests: a thread that accepts one
// request per connection, records it and answers with the status and body
// it was given, for every path or for the paths that begin with a given
// text (header only: every test folder that needs a peer takes it).
// Arreter closes the port (the peer is down); Demarrer opens it again on the
// same port.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>
#include <atomic>
#include <mutex>
#include <thread>

namespace zov::test {

struct TxRequeteRecue {
    QByteArray Methode;
    QByteArray Chemin;
    QByteArray EnTetes; // raw, as received
    QByteArray Corps;
};

class TxPairHttp {
public:
    TxPairHttp();
    ~TxPairHttp();
    TxPairHttp(const TxPairHttp&) = delete;
    TxPairHttp& operator=(const TxPairHttp&) = delete;

    void Demarrer();
    void Arreter();
    int Port() const { return FPort; }
    QString Adresse() const { return QStringLiteral("http://127.0.0.1:%1").arg(FPort); }

    // The answer to every next request.
    void Repondre(int statut, const QByteArray& corps = "{}");
    // The answer to the next requests whose path (query included) begins
    // with debut; it wins over Repondre, the latest given first.
    void RepondreA(const QByteArray& debut, int statut, const QByteArray& corps);
    // Holds each answer back this long (a slow peer); Arreter cuts it short.
    void Retarder(int ms) { FRetardMs = ms; }
    QVector<TxRequeteRecue> Requetes() const;
    int NbRequetes() const;

private:
    void Boucle(int ecoute, int arret);
    void Servir(int client, int arret);

    int FPort = 0;
    int FEcoute = -1;
    int FArret[2] = {-1, -1};
    std::thread FFil;
    mutable std::mutex FVerrou;
    QVector<TxRequeteRecue> FRequetes;
    int FStatut = 200;
    QByteArray FCorps = "{}";
    struct Reponse {
        QByteArray Debut;
        int Statut;
        QByteArray Corps;
    };
    QList<Reponse> FParChemin;
    std::atomic<int> FRetardMs{0};
};

inline TxPairHttp::TxPairHttp() { Demarrer(); }

inline TxPairHttp::~TxPairHttp() { Arreter(); }

inline void TxPairHttp::Demarrer()
{
    if (FFil.joinable())
        return;
    FEcoute = ::socket(AF_INET, SOCK_STREAM, 0);
    int un = 1;
    ::setsockopt(FEcoute, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(uint16_t(FPort));
    if (::bind(FEcoute, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(FEcoute, 16) != 0)
        throw std::runtime_error("pair HTTP : le port ne s'ouvre pas");
    socklen_t lg = sizeof a;
    ::getsockname(FEcoute, reinterpret_cast<sockaddr*>(&a), &lg);
    FPort = ntohs(a.sin_port);
    if (::pipe(FArret) != 0)
        throw std::runtime_error("pair HTTP : pas de tube");
    FFil = std::thread([this, e = FEcoute, s = FArret[0]] { Boucle(e, s); });
}

inline void TxPairHttp::Arreter()
{
    if (!FFil.joinable())
        return;
    const char c = 1;
    (void)!::write(FArret[1], &c, 1);
    FFil.join();
    ::close(FEcoute);
    ::close(FArret[0]);
    ::close(FArret[1]);
    FEcoute = FArret[0] = FArret[1] = -1;
}

inline void TxPairHttp::Repondre(int statut, const QByteArray& corps)
{
    std::lock_guard<std::mutex> v(FVerrou);
    FStatut = statut;
    FCorps = corps;
}

inline void TxPairHttp::RepondreA(const QByteArray& debut, int statut, const QByteArray& corps)
{
    std::lock_guard<std::mutex> v(FVerrou);
    FParChemin.prepend({debut, statut, corps});
}

inline QVector<TxRequeteRecue> TxPairHttp::Requetes() const
{
    std::lock_guard<std::mutex> v(FVerrou);
    return FRequetes;
}

inline int TxPairHttp::NbRequetes() const
{
    std::lock_guard<std::mutex> v(FVerrou);
    return int(FRequetes.size());
}

inline void TxPairHttp::Boucle(int ecoute, int arret)
{
    for (;;) {
        pollfd p[2] = {{ecoute, POLLIN, 0}, {arret, POLLIN, 0}};
        if (::poll(p, 2, -1) < 0)
            continue;
        if (p[1].revents)
            return;
        if (p[0].revents & POLLIN) {
            const int client = ::accept(ecoute, nullptr, nullptr);
            if (client >= 0) {
                Servir(client, arret);
                ::close(client);
            }
        }
    }
}

inline void TxPairHttp::Servir(int client, int arret)
{
    QByteArray brut;
    char tampon[4096];
    qsizetype fin = -1;
    qsizetype attendu = -1;
    for (;;) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return;
        const ssize_t n = ::read(client, tampon, sizeof tampon);
        if (n <= 0)
            return;
        brut.append(tampon, n);
        if (fin < 0) {
            fin = brut.indexOf("\r\n\r\n");
            if (fin >= 0) {
                attendu = 0;
                for (const QByteArray& l : brut.left(fin).split('\n'))
                    if (l.toLower().startsWith("content-length:"))
                        attendu = l.mid(15).trimmed().toLongLong();
            }
        }
        if (fin >= 0 && brut.size() >= fin + 4 + attendu)
            break;
    }
    TxRequeteRecue r;
    const QByteArray premiere = brut.left(brut.indexOf("\r\n"));
    r.Methode = premiere.split(' ').value(0);
    r.Chemin = premiere.split(' ').value(1);
    r.EnTetes = brut.left(fin);
    r.Corps = brut.mid(fin + 4, attendu);
    int statut;
    QByteArray corps;
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FRequetes.push_back(r);
        statut = FStatut;
        corps = FCorps;
        for (const Reponse& p : FParChemin)
            if (r.Chemin.startsWith(p.Debut)) {
                statut = p.Statut;
                corps = p.Corps;
                break;
            }
    }
    if (FRetardMs > 0) {
        pollfd p{arret, POLLIN, 0};
        if (::poll(&p, 1, FRetardMs.load()) > 0)
            return; // stopped meanwhile: no answer
    }
    const QByteArray reponse = "HTTP/1.1 " + QByteArray::number(statut) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                               + QByteArray::number(corps.size()) + "\r\nConnection: close\r\n\r\n" + corps;
    // The client may have given up meanwhile: no SIGPIPE for the runner.
    (void)!::send(client, reponse.constData(), size_t(reponse.size()), MSG_NOSIGNAL);
}

} // namespace zov::test
