#include "platform/net/Smtp.h"
#include "platform/net/VeilleSmtp.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDateTime>
#include <QFileInfo>
#include <QLocale>
#include <QRandomGenerator>

#include <curl/curl.h>

#include <arpa/inet.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>

namespace zov::net {

namespace {

void InitialiserCurl()
{
    static std::once_flag fait;
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

struct TxLibererCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TxLibererListe {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};
struct TxLibererMime {
    void operator()(curl_mime* m) const { curl_mime_free(m); }
};

// libcurl's own bounds come this much after the watch's.
constexpr long MargeLibcurlS = 5;
// The longest wait for the answer to QUIT once the message was accepted.
constexpr long BorneQuitMs = 2000;

bool EstControle(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

bool AsciiSimple(const QString& t)
{
    for (QChar c : t)
        if (c.unicode() < 0x20 || c.unicode() > 0x7E)
            return false;
    return !t.contains(QLatin1String("=?"));
}

// Encoded words of at most 75 characters (45 bytes of UTF-8 each, never a
// character cut in two), joined by a folding line break.
QByteArray MotsEncodes(const QString& texte)
{
    QList<QByteArray> mots;
    QByteArray morceau;
    const auto fermer = [&] {
        if (!morceau.isEmpty())
            mots << "=?UTF-8?B?" + morceau.toBase64() + "?=";
        morceau.clear();
    };
    for (qsizetype i = 0; i < texte.size(); ++i) {
        qsizetype n = 1;
        if (texte[i].isHighSurrogate() && i + 1 < texte.size() && texte[i + 1].isLowSurrogate())
            n = 2;
        const QByteArray octets = texte.mid(i, n).toUtf8();
        if (morceau.size() + octets.size() > 45)
            fermer();
        morceau += octets;
        i += n - 1;
    }
    fermer();
    return mots.join("\r\n ");
}

// The display name before "<address>": a quoted string when it is plain
// ASCII, else encoded words (which may not sit inside quotes).
QByteArray NomAffiche(const QString& nom)
{
    if (AsciiSimple(nom) && nom.size() <= 70) {
        QByteArray q = nom.toLatin1();
        q.replace('\\', "\\\\").replace('"', "\\\"");
        return '"' + q + '"';
    }
    return MotsEncodes(nom);
}

// "a@x.fr, b@y.fr" folded before a line gets long.
QByteArray ListeAdresses(const QStringList& adresses)
{
    QByteArray r;
    int ligne = 4; // "Cc: "
    for (qsizetype i = 0; i < adresses.size(); ++i) {
        const QByteArray a = adresses[i].toUtf8();
        if (i > 0) {
            r += ',';
            ++ligne;
            if (ligne + 1 + a.size() > 76) {
                r += "\r\n";
                ligne = 0;
            }
            r += ' ';
            ++ligne;
        }
        r += a;
        ligne += int(a.size());
    }
    return r;
}

QByteArray DateCourriel(const QDateTime& quand)
{
    const int decalage = quand.offsetFromUtc() / 60;
    const int absolu = decalage < 0 ? -decalage : decalage;
    return QLocale::c().toString(quand, QStringLiteral("ddd, dd MMM yyyy HH:mm:ss ")).toLatin1() +
           (decalage < 0 ? '-' : '+') + QByteArray::number(absolu / 60).rightJustified(2, '0') +
           QByteArray::number(absolu % 60).rightJustified(2, '0');
}

QByteArray IdentifiantMessage(const QString& expediteur)
{
    QString domaine = expediteur.section(u'@', -1);
    bool ascii = !domaine.isEmpty();
    for (QChar c : domaine)
        ascii = ascii && (c.isLetterOrNumber() || c == u'.' || c == u'-') && c.unicode() < 0x80;
    if (!ascii)
        domaine = QStringLiteral("localhost");
    quint64 hasard[2];
    QRandomGenerator::system()->fillRange(hasard);
    return '<' + QByteArray::number(QDateTime::currentMSecsSinceEpoch(), 36) + '.' +
           QByteArray::number(hasard[0], 36) + QByteArray::number(hasard[1], 36) + '@' + domaine.toLatin1() + '>';
}

// A host name (letters, digits, ".", "-", "_") or an address, IPv6 in
// brackets: nothing that could change the rest of the address.
bool ServeurValide(const QString& s)
{
    if (s.isEmpty() || s.size() > 253)
        return false;
    if (s.startsWith(u'[')) {
        if (!s.endsWith(u']') || s.size() < 4)
            return false;
        for (QChar c : s.mid(1, s.size() - 2))
            if (!(c.isDigit() || (c.toLower() >= u'a' && c.toLower() <= u'f') || c == u':' || c == u'.'))
                return false;
        return true;
    }
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'.' || c == u'-' || c == u'_'))
            return false;
    return !s.startsWith(u'.') && !s.startsWith(u'-');
}

// RFC 2231 for a name outside plain ASCII, a quoted name otherwise.
QByteArray DispositionPiece(const QString& nomFichier)
{
    QString nom;
    for (QChar c : nomFichier)
        if (!EstControle(c.unicode()))
            nom += c;
    if (nom.isEmpty())
        nom = QStringLiteral("piece-jointe");
    if (AsciiSimple(nom)) {
        QByteArray q = nom.toLatin1();
        q.replace('\\', "\\\\").replace('"', "\\\"");
        return "Content-Disposition: attachment; filename=\"" + q + '"';
    }
    return "Content-Disposition: attachment; filename*=UTF-8''" + nom.toUtf8().toPercentEncoding();
}

// The last refusal of the server (a 4xx or 5xx reply), kept from libcurl's
// trace: only what the server sent (never the commands, which carry the
// login). Later replies (the "221" of the closing QUIT) do not hide it.
struct TxTrace {
    QByteArray Reponse; // the reply being read
    bool Complete = true;
    QByteArray Refus;
    TxVeilleSmtp* Veille = nullptr;
};

int Tracer(CURL*, curl_infotype type, char* donnees, size_t taille, void* cible)
{
    auto* t = static_cast<TxTrace*>(cible);
    if (t->Veille) {
        // Any byte either way starts the step's clock again.
        if (type != CURLINFO_TEXT)
            t->Veille->Activite();
        if (type == CURLINFO_HEADER_OUT)
            t->Veille->Commande(QByteArray(donnees, qsizetype(taille)));
        else if (type == CURLINFO_DATA_OUT)
            t->Veille->Corps();
    }
    if (type != CURLINFO_HEADER_IN)
        return 0;
    for (const QByteArray& brute : QByteArray(donnees, qsizetype(taille)).split('\n')) {
        const QByteArray ligne = brute.trimmed();
        if (ligne.size() < 3)
            continue;
        if (t->Complete)
            t->Reponse.clear();
        if (!t->Reponse.isEmpty())
            t->Reponse += ' ';
        t->Reponse += ligne;
        // "250-..." goes on, "250 ..." ends the reply.
        t->Complete = !(ligne.size() > 3 && ligne[3] == '-');
        if (t->Complete && (t->Reponse[0] == '4' || t->Reponse[0] == '5'))
            t->Refus = t->Reponse;
    }
    return 0;
}

std::atomic<bool>& BoucleLocaleAdmise()
{
    static std::atomic<bool> admise{true};
    return admise;
}

// What the user is to change, for the failures that come from the
// security chosen rather than from the server's answer.
QString TexteSecurite(CURLcode code, bool tls)
{
    if (code == CURLE_USE_SSL_FAILED)
        return QStringLiteral("le serveur ne propose pas de connexion chiffrée (STARTTLS) : le mot de passe ne part pas en "
                              "clair sur le réseau. Choisissez la sécurité « SSL » (port 465), ou le port où ce serveur "
                              "propose STARTTLS (souvent 587).");
    if (tls && code == CURLE_SSL_CONNECT_ERROR)
        return QStringLiteral("le serveur n'a pas répondu en TLS sur ce port (il y attend sans doute une connexion en "
                              "clair). Choisissez la sécurité « Aucune » (la connexion passe alors en STARTTLS quand le "
                              "serveur le propose), ou le port SSL du serveur (souvent 465).");
    return {};
}

QString TexteEchec(CURLcode code, const char* erreur, const TxTrace& trace, const QString& motDePasse, bool tls)
{
    // The server's own refusal is quoted; the library's English is not.
    QString r = TexteSecurite(code, tls);
    if (r.isEmpty())
        r = !trace.Refus.isEmpty() ? QString::fromUtf8(trace.Refus) : TexteCurl(int(code));
    QString brut = erreur[0] ? QString::fromUtf8(erreur) : QString::fromUtf8(curl_easy_strerror(code));
    if (!motDePasse.isEmpty()) {
        r.replace(motDePasse, QStringLiteral("***"));
        brut.replace(motDePasse, QStringLiteral("***"));
    }
    JournaliserErreur(QStringLiteral("SMTP"), brut.trimmed());
    return r.trimmed();
}

void Exiger(CURLcode c)
{
    if (c != CURLE_OK)
        throw ExReseau(QStringLiteral("Le message ne se prépare pas : %1").arg(TexteCurl(int(c))));
}

} // namespace

bool AdresseTransmissible(const QString& adresse)
{
    if (adresse.isEmpty() || adresse.size() > 320)
        return false;
    for (QChar c : adresse)
        if (c.unicode() < 0x21 || c.unicode() == 0x7F || c == u'<' || c == u'>' || c == u',' || c == u';')
            return false;
    const qsizetype a = adresse.indexOf(u'@');
    return a > 0 && a == adresse.lastIndexOf(u'@') && a < adresse.size() - 1;
}

bool SansCaractereDeControle(const QString& texte)
{
    for (QChar c : texte)
        if (EstControle(c.unicode()))
            return false;
    return true;
}

bool EstBoucleLocale(const QString& serveur)
{
    QString s = serveur.trimmed();
    if (s.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    if (s.startsWith(u'[') && s.endsWith(u']'))
        s = s.mid(1, s.size() - 2);
    // a written address only (inet_pton takes no short form nor name)
    const QByteArray o = s.toLatin1();
    in_addr v4{};
    if (inet_pton(AF_INET, o.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    if (inet_pton(AF_INET6, o.constData(), &v6) == 1)
        return IN6_IS_ADDR_LOOPBACK(&v6);
    return false;
}

void DefinirBoucleLocaleAdmiseEssai(bool admise) { BoucleLocaleAdmise() = admise; }

bool StarttlsExige(const TxEnvoiSmtp& e)
{
    if (e.Tls || e.Identifiant.trimmed().isEmpty())
        return false;
    return !(BoucleLocaleAdmise() && EstBoucleLocale(e.Serveur));
}

QByteArray EncoderEnTete(const QString& texte)
{
    if (AsciiSimple(texte) && texte.size() <= 900)
        return texte.toLatin1();
    return MotsEncodes(texte);
}

void EnvoyerCourriel(const TxEnvoiSmtp& e)
{
    const QString serveur = e.Serveur.trimmed();
    if (!ServeurValide(serveur))
        throw ExReseau(QStringLiteral("Le nom du serveur de messagerie « %1 » n'est pas valide.").arg(serveur));
    if (e.Port < 0 || e.Port > 65535)
        throw ExReseau(QStringLiteral("Le port %1 n'est pas valide.").arg(e.Port));
    const QStringList tous = e.Destinataires + e.Copie + e.CopieCachee;
    for (const QString& a : tous + QStringList{e.Expediteur})
        if (!AdresseTransmissible(a))
            throw ExReseau(QStringLiteral("L'adresse « %1 » ne peut pas être transmise.").arg(a));
    if (e.Destinataires.isEmpty())
        throw ExReseau(QStringLiteral("Aucun destinataire."));
    if (!SansCaractereDeControle(e.Objet) || !SansCaractereDeControle(e.NomExpediteur))
        throw ExReseau(QStringLiteral("L'objet ou le nom de l'expéditeur porte un caractère de contrôle."));
    for (const QString& p : e.PiecesJointes)
        if (!QFileInfo(p).isFile() || !QFileInfo(p).isReadable())
            throw ExReseau(QStringLiteral("La pièce jointe ne se lit pas : %1").arg(p));

    InitialiserCurl();
    std::unique_ptr<CURL, TxLibererCurl> c(curl_easy_init());
    if (!c)
        throw ExReseau(QStringLiteral("Le client de messagerie ne s'initialise pas."));
    CURL* h = c.get();

    const int port = e.Port > 0 ? e.Port : (e.Tls ? 465 : 25);
    const QByteArray url = QStringLiteral("%1://%2:%3").arg(e.Tls ? u"smtps" : u"smtp", serveur).arg(port).toUtf8();
    const long delai = e.DelaiS > 0 ? e.DelaiS : 30;
    Exiger(curl_easy_setopt(h, CURLOPT_URL, url.constData()));
    // "localhost" counts as this machine: it never goes to the resolver,
    // which a hosts file could point elsewhere.
    std::unique_ptr<curl_slist, TxLibererListe> resolution;
    if (serveur.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0) {
        const QByteArray r = QByteArray(serveur.toLatin1()) + ':' + QByteArray::number(port) + ":127.0.0.1,[::1]";
        resolution.reset(curl_slist_append(nullptr, r.constData()));
        Exiger(curl_easy_setopt(h, CURLOPT_RESOLVE, resolution.get()));
    }
    Exiger(curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, "smtp,smtps"));
    // STARTTLS whenever offered; required (no AUTH before it) when a
    // password would otherwise cross the network in clear.
    Exiger(curl_easy_setopt(h, CURLOPT_USE_SSL, long(e.Tls || StarttlsExige(e) ? CURLUSESSL_ALL : CURLUSESSL_TRY)));
    Exiger(curl_easy_setopt(h, CURLOPT_SSL_VERIFYPEER, 1L));
    Exiger(curl_easy_setopt(h, CURLOPT_SSL_VERIFYHOST, 2L));
    const QByteArray autorite = AutoriteEssai();
    if (!autorite.isEmpty())
        Exiger(curl_easy_setopt(h, CURLOPT_CAINFO, autorite.constData()));
    Exiger(curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L));
    // The bounds are the watch's (TxVeilleSmtp): each step its delay, the whole
    // message its own. libcurl's are set a little later, in case the
    // watch never got to cut: its connection time-out covers the whole SMTP
    // dialogue up to AUTH, and it may never cut a slow server's steps.
    const long duree = long(e.DureeMaxS > 0 ? e.DureeMaxS : DureeMaxParDefautS);
    TxVeilleSmtp veille(std::chrono::seconds(delai), std::chrono::seconds(duree), e.Arreter);
    Exiger(curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT, duree + MargeLibcurlS));
    Exiger(curl_easy_setopt(h, CURLOPT_SERVER_RESPONSE_TIMEOUT, delai + MargeLibcurlS));
    Exiger(curl_easy_setopt(h, CURLOPT_TIMEOUT, duree + MargeLibcurlS));
    // The socket the watch shuts down. A message accepted leaves its
    // connection to the cleanup below, whose QUIT has a short bound.
    Exiger(curl_easy_setopt(h, CURLOPT_OPENSOCKETFUNCTION,
                            +[](void* v, curlsocktype genre, curl_sockaddr* adresse) -> curl_socket_t {
                                (void)genre;
                                return static_cast<TxVeilleSmtp*>(v)->Ouvrir(adresse->family, adresse->socktype,
                                                                             adresse->protocol);
                            }));
    Exiger(curl_easy_setopt(h, CURLOPT_OPENSOCKETDATA, &veille));
    Exiger(curl_easy_setopt(h, CURLOPT_CLOSESOCKETFUNCTION, +[](void* v, curl_socket_t s) -> int {
        return static_cast<TxVeilleSmtp*>(v)->Fermer(s);
    }));
    Exiger(curl_easy_setopt(h, CURLOPT_CLOSESOCKETDATA, &veille));

    const QByteArray identifiant = e.Identifiant.trimmed().toUtf8();
    const QByteArray motDePasse = e.MotDePasse.toUtf8();
    if (!identifiant.isEmpty()) {
        Exiger(curl_easy_setopt(h, CURLOPT_USERNAME, identifiant.constData()));
        Exiger(curl_easy_setopt(h, CURLOPT_PASSWORD, motDePasse.constData()));
    }

    // Envelope: the sender, then every recipient once.
    const QByteArray de = '<' + e.Expediteur.toUtf8() + '>';
    Exiger(curl_easy_setopt(h, CURLOPT_MAIL_FROM, de.constData()));
    std::unique_ptr<curl_slist, TxLibererListe> rcpt;
    QStringList vus;
    for (const QString& a : tous) {
        if (vus.contains(a, Qt::CaseInsensitive))
            continue;
        vus << a;
        rcpt.reset(curl_slist_append(rcpt.release(), ('<' + a.toUtf8() + '>').constData()));
    }
    Exiger(curl_easy_setopt(h, CURLOPT_MAIL_RCPT, rcpt.get()));

    // Header of the message.
    QList<QByteArray> lignes;
    lignes << "Date: " + DateCourriel(QDateTime::currentDateTime());
    lignes << "Message-ID: " + IdentifiantMessage(e.Expediteur);
    const QString nom = e.NomExpediteur.trimmed();
    lignes << "From: " + (nom.isEmpty() ? e.Expediteur.toUtf8() : NomAffiche(nom) + " <" + e.Expediteur.toUtf8() + '>');
    lignes << "To: " + ListeAdresses(e.Destinataires);
    if (!e.Copie.isEmpty())
        lignes << "Cc: " + ListeAdresses(e.Copie);
    lignes << "Subject: " + EncoderEnTete(e.Objet);
    std::unique_ptr<curl_slist, TxLibererListe> entetes;
    for (const QByteArray& l : lignes)
        entetes.reset(curl_slist_append(entetes.release(), l.constData()));
    Exiger(curl_easy_setopt(h, CURLOPT_HTTPHEADER, entetes.get()));

    // The text, then one part per file.
    std::unique_ptr<curl_mime, TxLibererMime> mime(curl_mime_init(h));
    QString texte = e.Texte;
    texte.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(u'\r', u'\n').replace(QLatin1String("\n"), QLatin1String("\r\n"));
    const QByteArray corps = texte.toUtf8();
    curl_mimepart* partie = curl_mime_addpart(mime.get());
    Exiger(curl_mime_data(partie, corps.constData(), size_t(corps.size())));
    Exiger(curl_mime_type(partie, "text/plain; charset=utf-8"));
    Exiger(curl_mime_encoder(partie, "quoted-printable"));
    Exiger(curl_mime_headers(partie, curl_slist_append(nullptr, "Content-Disposition: inline"), 1));
    for (const QString& p : e.PiecesJointes) {
        curl_mimepart* piece = curl_mime_addpart(mime.get());
        Exiger(curl_mime_filedata(piece, QFile::encodeName(p).constData()));
        Exiger(curl_mime_encoder(piece, "base64"));
        const QByteArray disposition = DispositionPiece(QFileInfo(p).fileName());
        Exiger(curl_mime_headers(piece, curl_slist_append(nullptr, disposition.constData()), 1));
    }
    Exiger(curl_easy_setopt(h, CURLOPT_MIMEPOST, mime.get()));

    char erreur[CURL_ERROR_SIZE] = {};
    TxTrace trace;
    trace.Veille = &veille;
    Exiger(curl_easy_setopt(h, CURLOPT_ERRORBUFFER, erreur));
    Exiger(curl_easy_setopt(h, CURLOPT_DEBUGFUNCTION, &Tracer));
    Exiger(curl_easy_setopt(h, CURLOPT_DEBUGDATA, &trace));
    Exiger(curl_easy_setopt(h, CURLOPT_VERBOSE, 1L));

    veille.Demarrer();
    const CURLcode code = curl_easy_perform(h);
    // An accepted message is not held by a slow QUIT: the closing in the
    // cleanup has a short bound of its own.
    veille.Fermeture(std::chrono::milliseconds(std::min<long>(delai * 1000, BorneQuitMs)));
    c.reset();
    veille.Arreter();
    const TxVeilleSmtp::TxCause coupe = veille.Coupe();
    if (code == CURLE_OK)
        return;
    if (code == CURLE_ABORTED_BY_CALLBACK || coupe == TxVeilleSmtp::cArret)
        throw EAbandon();
    if (coupe == TxVeilleSmtp::cEtape || coupe == TxVeilleSmtp::cMessage) {
        JournaliserErreur(QStringLiteral("SMTP"), QString::fromUtf8(erreur[0] ? erreur : curl_easy_strerror(code)).trimmed());
        throw ExSmtp(veille.TexteCoupe());
    }
    if (code == CURLE_READ_ERROR) // an attached file, not the exchange
        throw ExReseau(TexteEchec(code, erreur, TxTrace(), e.MotDePasse, e.Tls));
    throw ExSmtp(TexteEchec(code, erreur, trace, e.MotDePasse, e.Tls));
}

} // namespace zov::net
