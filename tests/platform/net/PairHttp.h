#pragma once
// An HTTP peer on 127.0.0.1 for the tests: a thread that accepts one
// request per connection, records it and answers with the status and body
// it was given, for every path or for the paths that begin with a given
// text (header only: every test folder that needs a peer takes it).
// Arreter closes the port (the peer is down); Demarrer opens it again on the
// same port. With TLS it speaks https with the certificate of the run's test
// authority (ZOV_AUTORITE_ESSAI/serveur.pem), which the client must trust by
// net::DefinirAutoriteEssai; a handler given to Traiter may play a service,
// one given to Emettre a hostile peer that writes its answer raw.
#include <QByteArray>
#include <QList>
#include <QString>
#include <QVector>

#include <openssl/err.h>
#include <openssl/ssl.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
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
    explicit TxPairHttp(bool tls = false);
    ~TxPairHttp();
    TxPairHttp(const TxPairHttp&) = delete;
    TxPairHttp& operator=(const TxPairHttp&) = delete;

    void Demarrer();
    void Arreter();
    int Port() const { return FPort; }
    QString Adresse() const
    {
        return QStringLiteral("%1://127.0.0.1:%2").arg(FTls ? QStringLiteral("https") : QStringLiteral("http")).arg(FPort);
    }
    // A handler that answers what it knows (true, with the status and body it
    // set) before the given answers; called on the peer's thread under its
    // lock (it must not call the peer back).
    using TxTraitement = std::function<bool(const TxRequeteRecue&, int& statut, QByteArray& corps)>;
    void Traiter(TxTraitement t)
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FTraitement = std::move(t);
    }

    // The answer to every next request.
    void Repondre(int statut, const QByteArray& corps = "{}");
    // The answer to the next requests whose path (query included) begins
    // with debut; it wins over Repondre, the latest given first.
    void RepondreA(const QByteArray& debut, int statut, const QByteArray& corps);
    // Header lines ("Nom: valeur\r\n" each) added to the next answers, in
    // order, one set per answer; the last set stays for the answers after it.
    void EnTetesReponses(const QList<QByteArray>& suite)
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FEnTetes = suite;
    }
    // Holds each answer back this long (a slow peer); Arreter cuts it short.
    void Retarder(int ms) { FRetardMs = ms; }
    // A hostile peer: the handler writes each answer itself, raw, in place
    // of the given ones. envoyer sends bytes and is false once the client
    // has gone or the peer is stopping; attendre(ms) waits, false when the
    // peer is stopping.
    using TxEnvoi = std::function<bool(const QByteArray&)>;
    using TxAttente = std::function<bool(int)>;
    using TxEmission = std::function<void(const TxEnvoi& envoyer, const TxAttente& attendre)>;
    void Emettre(TxEmission e)
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FEmission = std::move(e);
    }
    QVector<TxRequeteRecue> Requetes() const;
    int NbRequetes() const;

private:
    void Boucle(int ecoute, int arret);
    void Servir(int client, int arret);
    ssize_t Lire(SSL* s, int client, char* tampon, size_t taille);

    bool FTls = false;
    SSL_CTX* FContexte = nullptr;
    TxTraitement FTraitement;
    TxEmission FEmission;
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
    QList<QByteArray> FEnTetes;
    std::atomic<int> FRetardMs{0};
};

inline TxPairHttp::TxPairHttp(bool tls) : FTls(tls)
{
    if (FTls) {
        ::signal(SIGPIPE, SIG_IGN); // a client that leaves before the TLS answer
        const QByteArray ac = qgetenv("ZOV_AUTORITE_ESSAI");
        FContexte = SSL_CTX_new(TLS_server_method());
        if (ac.isEmpty() || !FContexte
            || SSL_CTX_use_certificate_chain_file(FContexte, (ac + "/serveur.pem").constData()) != 1
            || SSL_CTX_use_PrivateKey_file(FContexte, (ac + "/serveur.cle").constData(), SSL_FILETYPE_PEM) != 1)
            throw std::runtime_error("pair HTTP : pas de certificat d'essai (ZOV_AUTORITE_ESSAI)");
    }
    Demarrer();
}

inline TxPairHttp::~TxPairHttp()
{
    Arreter();
    if (FContexte)
        SSL_CTX_free(FContexte);
}

inline ssize_t TxPairHttp::Lire(SSL* s, int client, char* tampon, size_t taille)
{
    if (!s) {
        pollfd p{client, POLLIN, 0};
        if (::poll(&p, 1, 5000) <= 0)
            return -1;
        return ::read(client, tampon, taille);
    }
    const int n = SSL_read(s, tampon, int(taille));
    return n > 0 ? n : -1;
}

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
    SSL* s = nullptr;
    struct Fin {
        SSL*& s;
        ~Fin()
        {
            if (s) {
                SSL_shutdown(s);
                SSL_free(s);
            }
        }
    } fin_tls{s};
    if (FContexte) {
        timeval t{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
        s = SSL_new(FContexte);
        SSL_set_fd(s, client);
        if (SSL_accept(s) != 1) {
            ERR_clear_error();
            return;
        }
    }
    QByteArray brut;
    char tampon[4096];
    qsizetype fin = -1;
    qsizetype attendu = -1;
    for (;;) {
        const ssize_t n = Lire(s, client, tampon, sizeof tampon);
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
    QByteArray supplement;
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FRequetes.push_back(r);
        if (!FEnTetes.isEmpty())
            supplement = FEnTetes.size() > 1 ? FEnTetes.takeFirst() : FEnTetes.first();
        statut = FStatut;
        corps = FCorps;
        bool traite = false;
        if (FTraitement)
            traite = FTraitement(r, statut, corps);
        if (!traite)
            for (const Reponse& p : FParChemin)
                if (r.Chemin.startsWith(p.Debut)) {
                    statut = p.Statut;
                    corps = p.Corps;
                    break;
                }
    }
    TxEmission emission;
    {
        std::lock_guard<std::mutex> v(FVerrou);
        emission = FEmission;
    }
    if (emission) {
        timeval t{5, 0};
        ::setsockopt(client, SOL_SOCKET, SO_SNDTIMEO, &t, sizeof t);
        const TxAttente attendre = [arret](int ms) {
            pollfd p{arret, POLLIN, 0};
            return ::poll(&p, 1, std::max(ms, 0)) == 0;
        };
        const TxEnvoi envoyer = [&](const QByteArray& octets) {
            if (!attendre(0))
                return false;
            for (qsizetype fait = 0; fait < octets.size();) {
                const int n = s ? SSL_write(s, octets.constData() + fait, int(octets.size() - fait))
                                : int(::send(client, octets.constData() + fait, size_t(octets.size() - fait), MSG_NOSIGNAL));
                if (n <= 0)
                    return false;
                fait += n;
            }
            return true;
        };
        emission(envoyer, attendre);
        return;
    }
    if (FRetardMs > 0) {
        pollfd p{arret, POLLIN, 0};
        if (::poll(&p, 1, FRetardMs.load()) > 0)
            return; // stopped meanwhile: no answer
    }
    const QByteArray reponse = "HTTP/1.1 " + QByteArray::number(statut) + " X\r\nContent-Type: application/json\r\nContent-Length: "
                               + QByteArray::number(corps.size()) + "\r\nConnection: close\r\n" + supplement + "\r\n" + corps;
    // The client may have given up meanwhile: no SIGPIPE for the runner.
    if (s)
        SSL_write(s, reponse.constData(), int(reponse.size()));
    else
        (void)!::send(client, reponse.constData(), size_t(reponse.size()), MSG_NOSIGNAL);
}

} // namespace zov::test
