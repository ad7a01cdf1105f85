#pragma once
// The watch over one SMTP exchange (platform/net/Smtp.h), from a thread of
// its own. A step that stays silent past its bound (the connection, each
// reply of the server, the sending of the message), the whole message past
// its own, or « Arrêter », shuts the socket down at once: libcurl then ends
// without waiting for anything, a QUIT included (its own time-outs would
// each be followed by a QUIT waited for as long again). The socket is the one
// libcurl opens through Ouvrir; Fermer forgets it under the same lock, so
// that a number reused after its close is never shut down.
#include <QByteArray>
#include <QString>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace zov::net {

// What the exchange waits for, named in the sentence of a cut step.
enum class TxEtapeSmtp { eConnexion, eAccueil, eCommande, eFinMessage };

class TxVeilleSmtp {
public:
    // cFermeture: the closing cut after the exchange had ended.
    enum TxCause { cAucune, cEtape, cMessage, cArret, cFermeture };

    using Horloge = std::chrono::steady_clock;

    // etape: the bound of each step; message: the whole exchange's; arreter,
    // asked ten times a second, true cuts it at once.
    TxVeilleSmtp(std::chrono::milliseconds etape, std::chrono::milliseconds message, std::function<bool()> arreter);
    ~TxVeilleSmtp();
    TxVeilleSmtp(const TxVeilleSmtp&) = delete;
    TxVeilleSmtp& operator=(const TxVeilleSmtp&) = delete;

    void Demarrer();
    // Ends the watch; its thread is joined.
    void Arreter();

    // Something crossed the connection: the step's clock starts again.
    void Activite();
    // A command went out (only its verb is kept: AUTH carries credentials).
    void Commande(const QByteArray& ligne);
    // The message's body went out.
    void Corps();
    // The closing after an accepted message: a short bound for QUIT.
    void Fermeture(std::chrono::milliseconds borne);

    // The socket libcurl asks for, and its close.
    int Ouvrir(int famille, int genre, int protocole);
    int Fermer(int socket);

    TxCause Coupe() const { return FCause.load(); }
    // When the cut came, from the start of the watch, and the bound it passed.
    std::chrono::milliseconds CoupeApres() const;
    std::chrono::milliseconds BorneDepassee() const;
    // The sentence of a cut step or message, without its first capital: it
    // names the wait that was passed, whatever the closing set since.
    QString TexteCoupe() const;

private:
    std::chrono::milliseconds Ecoule() const;
    void Couper(TxCause c, std::chrono::milliseconds borne); // under FVerrou
    void Veiller();

    std::chrono::milliseconds FEtape, FMessage;
    std::function<bool()> FArreter;
    Horloge::time_point FDebut;
    std::atomic<qint64> FDernier{0};
    mutable std::mutex FVerrou;
    std::condition_variable FSignal;
    std::thread FFil;
    bool FFin = false;
    bool FFermeture = false;
    bool FConnecte = false;
    std::atomic<TxCause> FCause{cAucune};
    int FSocket = -1;
    TxEtapeSmtp FEtapeEnCours = TxEtapeSmtp::eConnexion;
    TxEtapeSmtp FEtapeCoupee = TxEtapeSmtp::eConnexion;
    QString FCommande;
    std::chrono::milliseconds FCoupeApres{0};
    std::chrono::milliseconds FBorneDepassee{0};
};

} // namespace zov::net
