#pragma once
// The one-click authorization: the platform's consent page opens in the
// user's browser, which comes back to a small listener on this machine's
// loopback address; the code it brings is exchanged for the tokens with the
// PKCE verifier (OAuth2 authorization code, S256). One attempt is one
// TxAttenteAccord; its listener runs on a thread of its own and reports
// through states, never through exceptions.
#include "einvoice/Plateforme.h"
#include "platform/rtl/Phrase.h"

#include <QByteArray>
#include <QMap>
#include <QString>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <utility>

namespace zov {

struct TxDemandeAccord {
    QString ClientId;
    QString UrlAutorisation;
    QString UrlJeton;
    QString Courriel;
    QString NumeroEntreprise;
    QString SchemaNumero; // "fr_siren"
    bool EmissionSeule = false;
    QString NomLogiciel;
};

struct TxJetonsAccord {
    QString Acces;
    QString Renouvellement;
    int DureeAcces = 0;
};

enum TxEtatAccord { eaEnCours, eaRecu, eaRefuse, eaAnnule, eaEchec };

inline constexpr int CPremierPortAccord = 47321;
inline constexpr int CDernierPortAccord = 47323;
inline const QString CCheminRetourAccord = QStringLiteral("/superpdp");

// The loopback ports tried for the return, first to last: the platform's
// registered ones unless set here. Only the tests and the gallery move them,
// to ports found free, so that they never take the registered ones from a
// person's program or from another run on the same machine.
void DefinirPortsAccord(int premier, int dernier);
void RetablirPortsAccord();
// The first and last ports tried now.
std::pair<int, int> PortsAccord();

// The platform's API base address: the one set here (tests), else
// [Plateforme] Adresse of the configuration, else the platform's own; the
// authorization and token addresses of an empty request are built on it.
QString AdresseApiSuperPdp();
void DefinirAdresseApiSuperPdp(const QString& adresse);

// How the page reaches the browser: installed at start-up by the interface
// (QDesktopServices::openUrl); without it the page is not opened.
using TxOuvreurNavigateur = std::function<void(const QString& adresse)>;
void DefinirOuvreurNavigateur(TxOuvreurNavigateur ouvreur);
bool OuvreurNavigateurInstalle();

// A steady millisecond count; tests move it.
using TxHorlogeMs = std::function<int64_t()>;

class TxAttenteAccord {
public:
    explicit TxAttenteAccord(const TxDemandeAccord& demande);
    ~TxAttenteAccord();
    TxAttenteAccord(const TxAttenteAccord&) = delete;
    TxAttenteAccord& operator=(const TxAttenteAccord&) = delete;

    void Demarrer();
    void RouvrirPage();
    TxEtatAccord Etat() const { return TxEtatAccord(FEtat.load(std::memory_order_acquire)); }
    QString Message() const;
    // The same, as a box says it: the program's words, a peer's reason after their colon.
    TxPhrase Phrase() const { return TxPhrase::DuProgramme(Message()); }
    void Annuler();
    TxJetonsAccord Conclure();

    QString AdresseRetour() const;
    QString UrlPage() const { return FUrlPage; }
    int Port() const { return FPort; }
    void DefinirOuvrirNavigateur(bool ouvrir) { FOuvrirNavigateur = ouvrir; }
    void DefinirHorloge(TxHorlogeMs horloge) { FHorloge = std::move(horloge); }

private:
    void Ecouter(int socket, int64_t debut);
    bool Servir(int client);
    void Poser(TxEtatAccord etat, const QString& message);
    int64_t MaintenantMs() const;

    TxDemandeAccord FDemande;
    QString FVerificateur;
    QString FEtatDemande;
    int FPort = 0;
    QString FUrlPage;
    std::thread FFil;
    std::atomic<int> FEtat{eaEnCours};
    std::atomic<bool> FArreter{false};
    QString FCode;
    mutable std::mutex FVerrouMessage;
    QString FMessage;
    bool FOuvrirNavigateur = true;
    TxHorlogeMs FHorloge;
};

// Base64url without padding.
QString Base64Url(const QByteArray& octets);
// n random bytes (from the system's generator) in Base64url.
QString AleaBase64Url(int n);
QString DefiS256(const QString& verificateur);
QString EchapperHtml(const QString& texte);
QString AdressePageAccord(const TxDemandeAccord& demande, const QString& retour, const QString& etat, const QString& defi);
// The inline SVG of the brand mark of a program name at that pixel height.
QString MarqueSvg(const QString& nomLogiciel, double hauteur);
QString PageRetour(const QString& nomLogiciel, bool recu, const QString& detail);
// The query parameters of an HTTP request line.
QMap<QString, QString> ParametresRequete(const QByteArray& ligne);
// The whole answer to the browser: head with the body's byte count, then the body.
QByteArray ReponseHttp(const QString& corps);

// RFC 7009 revocation of a refresh token; nothing for a blank token, every
// failure ignored.
void RevoquerJeton(const QString& adresse, const QString& clientId, const QString& jeton);

} // namespace zov
