/*
 * Times one SMTP exchange from a background thread that wakes about every 100 ms and shuts the
 * socket down when a bound is passed or the caller asks to stop. The exchange reports its progress
 * through Activite, Commande and Corps; a cut records what was being waited for, and TexteCoupe
 * turns that into a French sentence. FVerrou guards the state shared with the thread, while the
 * atomics FDernier and FCause can also be read without it.
 */
#include "platform/net/VeilleSmtp.h"

#include <QLocale>

#include <sys/socket.h>
#include <unistd.h>

namespace zov::net {

namespace {

// A bound as the sentence says it: whole seconds, or tenths when it has them.
QString Secondes(std::chrono::milliseconds ms)
{
    if (ms.count() % 1000 == 0)
        return QString::number(ms.count() / 1000);
    // 1500 ms gives "1,5" and 1250 ms gives "1,25", with the French decimal comma.
    return QString::number(double(ms.count()) / 1000.0, 'f', ms.count() % 100 == 0 ? 1 : 2).replace(u'.', u',');
}

} // namespace

TxVeilleSmtp::TxVeilleSmtp(std::chrono::milliseconds etape, std::chrono::milliseconds message, std::function<bool()> arreter)
    : FEtape(etape), FMessage(message), FArreter(std::move(arreter)), FDebut(Horloge::now())
{
}

TxVeilleSmtp::~TxVeilleSmtp() { Arreter(); }

void TxVeilleSmtp::Demarrer()
{
    // Elapsed time counts from the constructor, not from this call.
    FFil = std::thread([this] { Veiller(); });
}

void TxVeilleSmtp::Arreter()
{
    {
        std::lock_guard<std::mutex> v(FVerrou);
        FFin = true;
    }
    FSignal.notify_all();
    // Joined outside the lock, which Veiller must take again to see FFin and leave. A second call,
    // such as the destructor's, finds nothing to join.
    if (FFil.joinable())
        FFil.join();
}

void TxVeilleSmtp::Activite() { FDernier = Ecoule().count(); }

void TxVeilleSmtp::Fermeture(std::chrono::milliseconds borne)
{
    std::lock_guard<std::mutex> v(FVerrou);
    FEtape = borne;
    FFermeture = true;
    // The closing gets its whole bound from here, not from the last reply.
    FDernier = Ecoule().count();
}

void TxVeilleSmtp::Commande(const QByteArray& ligne)
{
    static const char* const verbes[] = {"EHLO", "HELO", "STARTTLS", "AUTH", "MAIL FROM", "RCPT TO", "DATA", "QUIT"};
    // A line that starts with none of these verbs leaves the current wait as it was.
    for (const char* v : verbes)
        if (ligne.startsWith(v)) {
            std::lock_guard<std::mutex> g(FVerrou);
            FCommande = QString::fromLatin1(v);
            FEtapeEnCours = TxEtapeSmtp::eCommande;
            return;
        }
}

void TxVeilleSmtp::Corps()
{
    std::lock_guard<std::mutex> v(FVerrou);
    FEtapeEnCours = TxEtapeSmtp::eFinMessage;
}

int TxVeilleSmtp::Ouvrir(int famille, int genre, int protocole)
{
    // Held from the creation to the test of FCause: a cut either finds the new socket in FSocket
    // or is seen here.
    std::lock_guard<std::mutex> v(FVerrou);
    const int s = ::socket(famille, genre | SOCK_CLOEXEC, protocole);
    FSocket = s < 0 ? -1 : s;
    // A cut that came before the socket leaves it shut from the start.
    if (FCause != cAucune && s >= 0)
        ::shutdown(s, SHUT_RDWR);
    return FSocket;
}

int TxVeilleSmtp::Fermer(int socket)
{
    std::lock_guard<std::mutex> v(FVerrou);
    // Closing an earlier socket leaves the current one under watch.
    if (socket == FSocket)
        FSocket = -1;
    return ::close(socket);
}

std::chrono::milliseconds TxVeilleSmtp::CoupeApres() const
{
    std::lock_guard<std::mutex> v(FVerrou);
    return FCoupeApres;
}

std::chrono::milliseconds TxVeilleSmtp::BorneDepassee() const
{
    std::lock_guard<std::mutex> v(FVerrou);
    return FBorneDepassee;
}

QString TxVeilleSmtp::TexteCoupe() const
{
    std::lock_guard<std::mutex> v(FVerrou);
    const QString borne = Secondes(FBorneDepassee);
    if (FCause == cMessage)
        return QStringLiteral("l'échange a dépassé les %1 s permises pour un message : il a été arrêté.").arg(borne);
    // Nothing reports the end of the TCP connection, so a cut during eConnexion with a peer
    // present counts as waiting for the greeting.
    switch (FEtapeCoupee == TxEtapeSmtp::eConnexion && FConnecte ? TxEtapeSmtp::eAccueil : FEtapeCoupee) {
    case TxEtapeSmtp::eConnexion:
        return QStringLiteral("la connexion au serveur n'a pas abouti en %1 s.").arg(borne);
    case TxEtapeSmtp::eAccueil:
        return QStringLiteral("le serveur n'a rien répondu en %1 s (attendu : son accueil).").arg(borne);
    case TxEtapeSmtp::eFinMessage:
        return QStringLiteral("le serveur n'a rien répondu en %1 s (attendu : la réponse à la fin du message).").arg(borne);
    case TxEtapeSmtp::eCommande:
        break;
    }
    return QStringLiteral("le serveur n'a rien répondu en %1 s (attendu : la réponse à %2).").arg(borne, FCommande);
}

std::chrono::milliseconds TxVeilleSmtp::Ecoule() const
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(Horloge::now() - FDebut);
}

void TxVeilleSmtp::Couper(TxCause c, std::chrono::milliseconds borne)
{
    // What was waited for and for how long, kept as the cut saw them: the
    // closing puts a bound of its own in place afterwards.
    FCause = c;
    FCoupeApres = Ecoule();
    FBorneDepassee = borne;
    FEtapeCoupee = FEtapeEnCours;
    if (FSocket >= 0) {
        // A socket with a peer got past the TCP connection.
        sockaddr_storage pair{};
        socklen_t longueur = sizeof pair;
        // Asked before the shutdown, after which the peer may no longer be known.
        FConnecte = ::getpeername(FSocket, reinterpret_cast<sockaddr*>(&pair), &longueur) == 0;
        ::shutdown(FSocket, SHUT_RDWR);
    }
}

void TxVeilleSmtp::Veiller()
{
    std::unique_lock<std::mutex> v(FVerrou);
    while (!FFin) {
        FSignal.wait_for(v, std::chrono::milliseconds(100));
        // After a first cut the thread only waits for FFin, so the recorded cause is never
        // replaced.
        if (FFin || FCause != cAucune)
            continue;
        const auto maintenant = Ecoule();
        // Both times count from FDebut: last activity at 12 s with a 30 s bound cuts at the first
        // wake from 42 s on.
        const auto silence = maintenant - std::chrono::milliseconds(FDernier.load());
        if (FFermeture) {
            if (silence >= FEtape)
                Couper(cFermeture, FEtape);
            continue;
        }
        if (FArreter) {
            // The callback runs unlocked, so a slow one does not block the exchange's calls; FFin
            // may change meanwhile and is tested again.
            v.unlock();
            const bool arret = FArreter();
            v.lock();
            if (arret && !FFin) {
                Couper(cArret, {});
                continue;
            }
        }
        // Tested first, so the message's bound is the one named when both have passed.
        if (maintenant >= FMessage)
            Couper(cMessage, FMessage);
        else if (silence >= FEtape)
            Couper(cEtape, FEtape);
    }
}

} // namespace zov::net
