// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "einvoice/Accord.h"

#include "core/Connexion.h"
#include "einvoice/PlateformeHttp.h"
#include "platform/net/ClientHttp.h"
#include "platform/rtl/Marques.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/rand.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cmath>

namespace zov {

namespace {

// Fifteen minutes, counted from Demarrer; the failure text in Ecouter spells out the same length,
// so change the two together.
constexpr int64_t CAttenteMaxMs = 900000;
// Length of one poll in Ecouter, hence the longest an idle listener takes to notice FArreter or
// the end of the wait.
constexpr int CAttenteBoucleMs = 250;
constexpr int CTailleRequete = 8192;

// Guards AdresseApi and Ouvreur, which can be set from one thread and read from another. Take it
// for the copy alone, not across a file read or a call to the opener.
std::mutex& VerrouReglages()
{
    static std::mutex m;
    return m;
}

// Set by tests only; empty, the setting of the configuration, then the
// platform's own address.
QString& AdresseApi()
{
    static QString a;
    return a;
}

TxOuvreurNavigateur& Ouvreur()
{
    static TxOuvreurNavigateur o;
    return o;
}

// At most two decimals, a decimal point, no trailing zeros.
QString Nombre(double v)
{
    // 12.50 gives "12.5" and 3.00 gives "3". A tiny negative such as -0.001 rounds to minus zero
    // and comes out of the loop as "-0", which the last line turns into "0".
    QString t = QString::number(std::round(v * 100) / 100, 'f', 2);
    // The test for a point ends the loop once the point itself is cut; without it 100.00 would
    // shrink to "1".
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    return t == QLatin1String("-0") ? QStringLiteral("0") : t;
}

QString Decoder(const QByteArray& octets) { return QString::fromUtf8(QByteArray::fromPercentEncoding(octets)); }

// Takes the descriptor by reference and leaves it at -1, so a second call does nothing and cannot
// close a number the system has since given to something else.
void Fermer(int& s)
{
    if (s >= 0)
        ::close(s);
    s = -1;
}

// send may take part of the bytes, hence the loop. MSG_NOSIGNAL matters: a browser that has
// already closed would otherwise raise SIGPIPE and end the program. On an error the rest of the
// page is dropped silently.
void Envoyer(int client, const QByteArray& octets)
{
    qsizetype fait = 0;
    while (fait < octets.size()) {
        const ssize_t n = ::send(client, octets.constData() + fait, size_t(octets.size() - fait), MSG_NOSIGNAL);
        if (n <= 0)
            return;
        fait += n;
    }
}

// A missing key and a value that is not a string both come back empty, which Conclure treats as a
// missing token.
QString TexteJson(const QJsonObject& o, const char* nom)
{
    const QJsonValue v = o.value(QLatin1String(nom));
    return v.isString() ? v.toString() : QString();
}

} // namespace

QString AdresseApiSuperPdp()
{
    {
        // The inner block releases the lock before the configuration file is read.
        std::lock_guard<std::mutex> v(VerrouReglages());
        if (!AdresseApi().isEmpty())
            return AdresseApi();
    }
    const QString reglage =
        TxConnexion::LireReglageDans(TxConnexion::CheminConfig(), QString(), QStringLiteral("Plateforme"), QStringLiteral("Adresse"), QString())
            .trimmed();
    return reglage.isEmpty() ? QStringLiteral("https://api.superpdp.tech") : reglage;
}

// A blank address brings back the configured one, since AdresseApiSuperPdp skips an empty value.
void DefinirAdresseApiSuperPdp(const QString& adresse)
{
    std::lock_guard<std::mutex> v(VerrouReglages());
    AdresseApi() = adresse.trimmed();
}

void DefinirOuvreurNavigateur(TxOuvreurNavigateur ouvreur)
{
    std::lock_guard<std::mutex> v(VerrouReglages());
    Ouvreur() = std::move(ouvreur);
}

bool OuvreurNavigateurInstalle()
{
    std::lock_guard<std::mutex> v(VerrouReglages());
    return bool(Ouvreur());
}

QString Base64Url(const QByteArray& octets)
{
    // URL alphabet without padding, so the text can go in a query as it is: 16 bytes give 22
    // characters, 48 give 64.
    return QString::fromLatin1(octets.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

QString AleaBase64Url(int n)
{
    // A count of 0 gives an empty text without calling the generator. When RAND_bytes fails the
    // buffer is not random, so this throws rather than return it.
    QByteArray octets(n, '\0');
    if (n > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(octets.data()), n) != 1)
        throw EPlateformeFe(QStringLiteral("Le générateur aléatoire de ce poste ne répond pas."));
    return Base64Url(octets);
}

QString DefiS256(const QString& verificateur)
{
    // The hash is taken over the characters of the verifier, not over the random bytes behind
    // them, because the server repeats it on the text it receives. The 32-byte digest gives 43
    // characters.
    return Base64Url(QCryptographicHash::hash(verificateur.toLatin1(), QCryptographicHash::Sha256));
}

QString EchapperHtml(const QString& texte)
{
    QString r = texte;
    // The ampersand goes first: done later, it would turn the "&lt;" just written into "&amp;lt;".
    // Apostrophes are left alone, so an attribute holding this text needs double quotes.
    r.replace(u'&', QStringLiteral("&amp;"));
    r.replace(u'<', QStringLiteral("&lt;"));
    r.replace(u'>', QStringLiteral("&gt;"));
    r.replace(u'"', QStringLiteral("&quot;"));
    return r;
}

QString AdressePageAccord(const TxDemandeAccord& d, const QString& retour, const QString& etat, const QString& defi)
{
    // The address must come without a query, since the "?" is added here. The page carries the
    // hash of the verifier and not the verifier, which goes out later in Conclure.
    QString a = d.UrlAutorisation + QStringLiteral("?response_type=code") + QStringLiteral("&client_id=") + EncoderUrl(d.ClientId)
                + QStringLiteral("&redirect_uri=") + EncoderUrl(retour) + QStringLiteral("&state=") + EncoderUrl(etat)
                + QStringLiteral("&code_challenge=") + EncoderUrl(defi) + QStringLiteral("&code_challenge_method=S256");
    if (!d.Courriel.trimmed().isEmpty())
        a += QStringLiteral("&login_hint=") + EncoderUrl(d.Courriel.trimmed());
    // The number and its scheme go together or not at all.
    if (!d.NumeroEntreprise.trimmed().isEmpty() && !d.SchemaNumero.trimmed().isEmpty())
        a += QStringLiteral("&superpdp_company_number=") + EncoderUrl(d.NumeroEntreprise.trimmed())
             + QStringLiteral("&superpdp_company_number_scheme=") + EncoderUrl(d.SchemaNumero.trimmed());
    a += d.EmissionSeule ? QStringLiteral("&superpdp_send_and_receive=send") : QStringLiteral("&superpdp_send_and_receive=any");
    return a;
}

QString MarqueSvg(const QString& nomLogiciel, double hauteur)
{
    QString produit = nomLogiciel.trimmed();
    // The prefix is taken off because the marks are looked up by product name alone; the label
    // below puts it back.
    if (produit.startsWith(QLatin1String("Zov ")))
        produit = produit.mid(4);
    const bool connue = MarqueConnue(produit);
    const double w = connue ? LargeurMarque(produit, 100) : LargeurMarque(QString(), 100);
    const double h = connue ? 20.8008 : 12.6025;
    const double vbL = w + 5, vbH = h + 74.8262 + 2;
    const QString libelle = EchapperHtml((QStringLiteral("Zov ") + produit).trimmed());
    // One arg call with all the values fills the places in a single pass, so a "%2" inside the
    // name is not taken for a place. Chained calls would lose that.
    QString svg = QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" role=\"img\" aria-label=\"%1\" viewBox=\"-3 -74.83 %2 %3\" "
                                 "width=\"%4\" height=\"%5\" style=\"display:block\">")
                      .arg(libelle, Nombre(vbL), Nombre(vbH), Nombre(vbL * hauteur / 100), Nombre(vbH * hauteur / 100));
    svg += QStringLiteral("<path d=\"%1\" fill=\"#FF0000\" stroke=\"#FF0000\" stroke-width=\"2.2\" stroke-linejoin=\"round\"/>")
               .arg(CheminMarque(CleSigle));
    svg += QStringLiteral("<path d=\"%1\" fill=\"#002060\"/>").arg(CheminMarque(CleLettres));
    if (connue)
        svg += QStringLiteral("<path d=\"%1\" fill=\"#94A3B8\"/>").arg(CheminMarque(produit));
    svg += QStringLiteral("</svg>");
    if (connue)
        return svg;
    return QStringLiteral("<div style=\"display:flex;align-items:flex-end;gap:%1px\">%2<span style=\"color:#94A3B8;font-size:%3px;"
                          "line-height:1\">%4</span></div>")
        .arg(Nombre(0.3 * hauteur), svg, Nombre(hauteur), EchapperHtml(produit));
}

QString PageRetour(const QString& nomLogiciel, bool recu, const QString& detail)
{
    // The name and the detail are escaped before they enter the page; on a refusal the detail
    // holds text read from the request.
    const QString nom = EchapperHtml(nomLogiciel);
    const QString titre = recu ? QStringLiteral("Accord reçu") : QStringLiteral("Accord non donné");
    const QString couleur = recu ? QStringLiteral("#1B7F3B") : QStringLiteral("#C0392B");
    // Here arg applies to the last literal and not to the whole sum, so a "%1" inside the detail
    // stays as it is.
    const QString texte =
        recu ? QStringLiteral("Votre entreprise est reliée à SUPER PDP. Vous pouvez fermer cette page et revenir à %1.").arg(nom)
             : EchapperHtml(detail) + QStringLiteral("<br>Revenez à %1 pour recommencer.").arg(nom);
    return QStringLiteral("<!DOCTYPE html><html lang=\"fr\"><head><meta charset=\"utf-8\"><title>%1 - %2</title></head>"
                          "<body style=\"margin:0;background:#F4F6FA;font-family:'Segoe UI',Arial,sans-serif;color:#1F2937\">"
                          "<div style=\"max-width:560px;margin:72px auto 0;padding:36px 40px;background:#FFFFFF;"
                          "border-radius:14px;box-shadow:0 4px 24px rgba(0,32,96,.12)\">"
                          "<div style=\"margin-bottom:28px\">%3</div>"
                          "<h1 style=\"font-size:22px;font-weight:600;margin:0 0 12px;color:%4\">%2</h1>"
                          "<p style=\"font-size:15px;line-height:1.5;margin:0\">%5</p></div></body></html>")
        .arg(nom, titre, MarqueSvg(nomLogiciel, 44), couleur, texte);
}

// Takes the first line of a request. From "GET /r?code=a%2Bb+c&state= HTTP/1.1" it returns code =
// "a+b c" and no state. A line without a space or without a "?" gives an empty map.
QMap<QString, QString> ParametresRequete(const QByteArray& ligne)
{
    QMap<QString, QString> r;
    const qsizetype b1 = ligne.indexOf(' ');
    if (b1 < 0)
        return r;
    // Without a second space the target runs to the end of the line.
    const qsizetype b2 = ligne.indexOf(' ', b1 + 1);
    const QByteArray cible = ligne.mid(b1 + 1, b2 < 0 ? -1 : b2 - b1 - 1);
    const qsizetype q = cible.indexOf('?');
    if (q < 0)
        return r;
    for (const QByteArray& element : cible.mid(q + 1).split('&')) {
        if (element.isEmpty())
            continue;
        const qsizetype e = element.indexOf('=');
        QString nom, valeur;
        if (e >= 0) {
            nom = Decoder(element.left(e));
            QByteArray v = element.mid(e + 1);
            // Plus signs become spaces before the percent decoding; in the other order a real
            // plus, sent as %2B, would be lost.
            v.replace('+', ' ');
            valeur = Decoder(v);
        } else {
            nom = Decoder(element);
        }
        // An empty value also removes an earlier one of the same name, and a later value replaces
        // it. So contains() on the result means present and not empty.
        if (valeur.isEmpty())
            r.remove(nom);
        else
            r.insert(nom, valeur);
    }
    return r;
}

QByteArray ReponseHttp(const QString& corps)
{
    // Content-Length must count UTF-8 bytes: each accented letter of the French page takes two,
    // and a count of characters would cut the page short.
    const QByteArray octets = corps.toUtf8();
    return QStringLiteral("HTTP/1.1 200 OK\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: %1\r\nCache-Control: "
                          "no-store\r\nConnection: close\r\n\r\n")
               .arg(octets.size())
               .toLatin1()
           + octets;
}

void RevoquerJeton(const QString& adresse, const QString& clientId, const QString& jeton)
{
    // An empty token has nothing to revoke, and a token is not sent to an address that AdresseSure
    // refuses.
    if (jeton.trimmed().isEmpty() || !TxPlateformeHttp::AdresseSure(adresse))
        return;
    try {
        net::TxRequeteHttp q;
        q.Methode = "POST";
        q.Url = adresse.trimmed();
        q.DelaiConnexionMs = 10000;
        q.DelaiMs = 40000; // 30 s of answer once connected
        q.EnTetes.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
        q.Corps = CorpsFormulaire({{QStringLiteral("token"), jeton},
                                   {QStringLiteral("token_type_hint"), QStringLiteral("refresh_token")},
                                   {QStringLiteral("client_id"), clientId}});
        // The answer is not looked at, and the catch below swallows failures, so a caller cannot
        // tell whether the token was revoked.
        net::Envoyer(q);
    } catch (...) {
        // a token the platform keeps expires by itself
    }
}

// Blank fields get their defaults here, once: a later DefinirAdresseApiSuperPdp does not change an
// existing object.
TxAttenteAccord::TxAttenteAccord(const TxDemandeAccord& demande) : FDemande(demande)
{
    if (FDemande.UrlAutorisation.trimmed().isEmpty())
        FDemande.UrlAutorisation = AdresseApiSuperPdp() + QStringLiteral("/oauth2/authorize");
    if (FDemande.UrlJeton.trimmed().isEmpty())
        FDemande.UrlJeton = AdresseApiSuperPdp() + QStringLiteral("/oauth2/token");
    if (FDemande.NomLogiciel.trimmed().isEmpty())
        FDemande.NomLogiciel = QStringLiteral("le logiciel");
}

TxAttenteAccord::~TxAttenteAccord()
{
    // The stop comes before the join, else the join could last until the end of the wait. The join
    // is required: destroying a std::thread that is still joinable ends the program. A client
    // being served can delay it by the two seconds of its read.
    Annuler();
    if (FFil.joinable())
        FFil.join();
}

QString TxAttenteAccord::AdresseRetour() const
{
    // Meaningful once Demarrer has bound a port. The page address and the token request both use
    // this text, and OAuth requires the two to be identical.
    return QStringLiteral("http://127.0.0.1:%1%2").arg(FPort).arg(CCheminRetourAccord);
}

QString TxAttenteAccord::Message() const
{
    std::lock_guard<std::mutex> v(FVerrouMessage);
    return FMessage;
}

// The steady clock keeps a change of the system time from shortening or stretching the wait;
// FHorloge, when set, replaces it.
int64_t TxAttenteAccord::MaintenantMs() const
{
    if (FHorloge)
        return FHorloge();
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// The first outcome wins. Test and store happen under one lock, so a cancel and an answer arriving
// together cannot overwrite each other, and the message stays the one of the state kept.
void TxAttenteAccord::Poser(TxEtatAccord etat, const QString& message)
{
    std::lock_guard<std::mutex> v(FVerrouMessage);
    if (FEtat.load(std::memory_order_acquire) != eaEnCours)
        return;
    FMessage = message;
    FEtat.store(etat, std::memory_order_release);
}

// Returns without waiting for the listener, which stops at its next turn. Once an outcome is
// posted the state no longer changes: after eaRecu, Conclure remains possible.
void TxAttenteAccord::Annuler()
{
    FArreter.store(true, std::memory_order_release);
    Poser(eaAnnule, QStringLiteral("Annulé."));
}

namespace {
std::atomic<int> GPremierPort{CPremierPortAccord};
std::atomic<int> GDernierPort{CDernierPortAccord};
} // namespace

// Read at the start of Demarrer, so a wait already running keeps its port.
void DefinirPortsAccord(int premier, int dernier)
{
    GPremierPort.store(premier);
    GDernierPort.store(dernier);
}

void RetablirPortsAccord()
{
    DefinirPortsAccord(CPremierPortAccord, CDernierPortAccord);
}

std::pair<int, int> PortsAccord() { return {GPremierPort.load(), GDernierPort.load()}; }

void TxAttenteAccord::Demarrer()
{
    // The thread stays joinable after it has finished, until the destructor joins it. A second
    // call therefore does nothing, and a new attempt needs a new object; after a throw from here
    // the call can be repeated.
    if (FFil.joinable())
        return;
    if (FDemande.ClientId.trimmed().isEmpty())
        throw EPlateformeFe(QStringLiteral("L'accord en un clic n'a pas d'application pour cet environnement."));
    int ecoute = -1;
    const int premier = GPremierPort.load(), dernier = GDernierPort.load();
    // Both ends are included, and the first port that can be bound and listened on is kept.
    for (int port = premier; port <= dernier && ecoute < 0; ++port) {
        int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (s < 0)
            continue;
        // Lets the port be taken again while connections of an earlier wait linger in TIME_WAIT.
        int un = 1;
        ::setsockopt(s, SOL_SOCKET, SO_REUSEADDR, &un, sizeof un);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        // Bound to the loopback address, so other machines cannot reach the listener.
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(uint16_t(port));
        if (::bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 && ::listen(s, 4) == 0) {
            ecoute = s;
            FPort = port;
        } else {
            ::close(s);
        }
    }
    if (ecoute < 0)
        throw EPlateformeFe(QStringLiteral("Les adresses de retour de ce poste (127.0.0.1, ports %1 à %2) sont toutes occupées : "
                                           "fermez l'autre fenêtre « Relier à SUPER PDP », ou demandez à l'informaticien quel "
                                           "logiciel les tient.")
                                .arg(premier)
                                .arg(dernier));
    // The thread does not own the socket yet, so a failure of the generator must close it here or
    // the port stays taken.
    try {
        // The 64 characters fall within the 43 to 128 that PKCE allows for a verifier.
        FVerificateur = AleaBase64Url(48);
        FEtatDemande = AleaBase64Url(16);
    } catch (...) {
        ::close(ecoute);
        throw;
    }
    // Needs the port, the state and the verifier, so it comes after all three, and before the
    // thread, which compares the state.
    FUrlPage = AdressePageAccord(FDemande, AdresseRetour(), FEtatDemande, DefiS256(FVerificateur));
    const int64_t debut = MaintenantMs();
    // From here the listener owns the socket and closes it. The browser opens afterwards, so a
    // quick return already finds a port listening.
    FFil = std::thread([this, ecoute, debut] { Ecouter(ecoute, debut); });
    RouvrirPage();
}

// Opens the same page again, with the same state and verifier, so an answer from either tab is
// accepted. Does nothing before Demarrer has built the address.
void TxAttenteAccord::RouvrirPage()
{
    if (FUrlPage.isEmpty() || !FOuvrirNavigateur)
        return;
    // Copied under the lock and called outside it: the mutex is not recursive, so an opener that
    // used the settings functions would otherwise block itself.
    TxOuvreurNavigateur ouvreur;
    {
        std::lock_guard<std::mutex> v(VerrouReglages());
        ouvreur = Ouvreur();
    }
    if (ouvreur)
        ouvreur(FUrlPage);
}

void TxAttenteAccord::Ecouter(int ecoute, int64_t debut)
{
    try {
        for (;;) {
            if (FArreter.load(std::memory_order_acquire))
                break;
            if (MaintenantMs() - debut > CAttenteMaxMs) {
                Poser(eaEchec, QStringLiteral("Aucun accord reçu en quinze minutes : recommencez quand vous serez prêt."));
                break;
            }
            pollfd p{ecoute, POLLIN, 0};
            // A timeout or an interrupted poll just starts another turn, where the stop and the
            // deadline are tested again.
            if (::poll(&p, 1, CAttenteBoucleMs) <= 0 || !(p.revents & POLLIN))
                continue;
            int client = ::accept4(ecoute, nullptr, nullptr, SOCK_CLOEXEC);
            if (client < 0)
                continue;
            // False means the connection did not settle the request, and the wait goes on.
            const bool fini = Servir(client);
            Fermer(client);
            if (fini)
                break;
        }
    } catch (...) {
        // the listener never raises: what it could not do leaves the state as it is
    }
    // Reached on every way out of the loop, exceptions included, so the port is given back.
    Fermer(ecoute);
}

bool TxAttenteAccord::Servir(int client)
{
    // A browser may open a connection before it has anything to send.
    timeval t{2, 0};
    ::setsockopt(client, SOL_SOCKET, SO_RCVTIMEO, &t, sizeof t);
    // One read is made, and only the request line is used; headers and body are ignored.
    QByteArray tampon(CTailleRequete, '\0');
    const ssize_t n = ::recv(client, tampon.data(), size_t(tampon.size()), 0);
    if (n <= 0)
        return false;
    tampon.truncate(qsizetype(n));
    const qsizetype finLigne = tampon.indexOf("\r\n");
    const QByteArray ligne = finLigne >= 0 ? tampon.left(finLigne) : tampon;
    // The "?" is part of the match. Other requests, such as a browser asking for its icon, get an
    // empty page and do not end the wait.
    const QByteArray debutAttendu = "GET " + CCheminRetourAccord.toLatin1() + '?';
    if (!ligne.startsWith(debutAttendu)) {
        Envoyer(client, ReponseHttp(QString()));
        return false;
    }
    const QMap<QString, QString> p = ParametresRequete(ligne);
    // Tested before anything else is believed, so a page left from an earlier attempt cannot end
    // this one. A missing state reads as empty and cannot match, the expected one having 22
    // characters.
    if (p.value(QStringLiteral("state")) != FEtatDemande) {
        Envoyer(client, ReponseHttp(PageRetour(FDemande.NomLogiciel, false, QStringLiteral("Ce retour ne vient pas de la demande du logiciel."))));
        return false;
    }
    if (p.contains(QStringLiteral("error"))) {
        // The trim removes the space left at the end when no description came.
        const QString message =
            (QStringLiteral("L'accord n'a pas été donné : ") + p.value(QStringLiteral("error")) + u' '
             + p.value(QStringLiteral("error_description")))
                .trimmed();
        Poser(eaRefuse, message);
        Envoyer(client, ReponseHttp(PageRetour(FDemande.NomLogiciel, false, message)));
        return true;
    }
    if (p.contains(QStringLiteral("code"))) {
        {
            // The code is stored before eaRecu is posted, so whoever sees that state finds it.
            // After a cancel it is not stored.
            std::lock_guard<std::mutex> v(FVerrouMessage);
            if (FEtat.load(std::memory_order_acquire) == eaEnCours)
                FCode = p.value(QStringLiteral("code"));
        }
        // The page goes out before the state changes, so the browser has its answer before the
        // program moves on.
        Envoyer(client, ReponseHttp(PageRetour(FDemande.NomLogiciel, true, QString())));
        Poser(eaRecu, QString());
        return true;
    }
    Envoyer(client, ReponseHttp(PageRetour(FDemande.NomLogiciel, false, QStringLiteral("Le retour ne porte pas d'accord."))));
    return false;
}

// Blocks for the length of the request, up to 70 s. After a network failure or a status other than
// 200 the code and the verifier are kept, so the call can be repeated.
TxJetonsAccord TxAttenteAccord::Conclure()
{
    if (Etat() != eaRecu)
        throw EPlateformeFe(QStringLiteral("L'accord n'a pas été reçu."));
    if (!TxPlateformeHttp::AdresseSure(FDemande.UrlJeton))
        throw EPlateformeFe(QStringLiteral("SUPER PDP : l'adresse %1 n'est pas en https : rien n'est envoyé.")
                                .arg(FDemande.UrlJeton.trimmed().section(u'?', 0, 0)));
    // Copied so that the lock is not held during the request, which would block Message and
    // Annuler.
    QString code;
    {
        std::lock_guard<std::mutex> v(FVerrouMessage);
        code = FCode;
    }
    net::TxRequeteHttp q;
    q.Methode = "POST";
    q.Url = FDemande.UrlJeton.trimmed();
    q.DelaiConnexionMs = 10000;
    q.DelaiMs = 70000;
    q.EnTetes.append(qMakePair(QByteArray("Content-Type"), QByteArray("application/x-www-form-urlencoded")));
    q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
    // The verifier shows that the sender is the one who opened the page: the server hashes it and
    // compares it with the code_challenge it was given.
    q.Corps = CorpsFormulaire({{QStringLiteral("grant_type"), QStringLiteral("authorization_code")},
                               {QStringLiteral("code"), code},
                               {QStringLiteral("redirect_uri"), AdresseRetour()},
                               {QStringLiteral("client_id"), FDemande.ClientId},
                               {QStringLiteral("code_verifier"), FVerificateur}});
    net::TxReponseHttp r;
    try {
        r = net::Envoyer(q);
    } catch (const net::ExReseau& e) {
        throw EPlateformeFe(QStringLiteral("SUPER PDP ne répond pas : ") + e.Message());
    }
    // An authorization code serves once, so it is forgotten with its verifier as soon as the
    // server accepts it, before the body is read.
    if (r.Statut == 200) {
        {
            std::lock_guard<std::mutex> v(FVerrouMessage);
            FCode.clear();
        }
        FVerificateur.clear();
        const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
        TxJetonsAccord j;
        // A body that is not a JSON object leaves both tokens empty and ends in the error below.
        if (d.isObject()) {
            const QJsonObject o = d.object();
            j.Acces = TexteJson(o, "access_token");
            j.Renouvellement = TexteJson(o, "refresh_token");
            j.DureeAcces = DureeJetonJson(o);
        }
        // Both are required: an access token without a refresh token is refused as well.
        if (j.Acces.isEmpty() || j.Renouvellement.isEmpty())
            throw EPlateformeFe(QStringLiteral("SUPER PDP a répondu sans les jetons de l'accord."));
        return j;
    }
    throw EPlateformeFe::CreerHttp(
        r.Statut, QStringLiteral("SUPER PDP n'a pas accepté l'accord (HTTP %1) : %2").arg(r.Statut).arg(TexteErreur(r.Corps)));
}

} // namespace zov
