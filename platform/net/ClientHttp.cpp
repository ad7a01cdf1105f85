/*
 * Sends one blocking HTTP request through a curl handle made for that call, and gives back the
 * answer or an exception. Envoyer sets the options, then curl calls the header and body functions
 * from inside curl_easy_perform. These share one TxFlux on Envoyer's stack, which points at the
 * answer being filled and counts the body against the cap. A callback can only stop curl by
 * returning a short count, so it leaves a flag in TxFlux, and Envoyer reads the flags first to
 * choose the exception. The test authority is the one setting kept between calls, under its own
 * mutex.
 */
#include "platform/net/ClientHttp.h"

#include "platform/rtl/Fichiers.h"
#include "platform/rtl/JournalErreurs.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace zov::net {

namespace {

// The first caller runs curl's global set-up while concurrent callers wait for it, so it must come
// before curl_easy_init.
void InitialiserCurl()
{
    static std::once_flag fait;
    std::call_once(fait, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The body as it comes, counted against the cap.
struct TxFlux {
    CURL* Curl = nullptr;
    const std::function<bool(const char*, qsizetype, qint64)>* Sur = nullptr;
    QByteArray* Corps = nullptr;
    QList<QPair<QByteArray, QByteArray>>* EnTetes = nullptr;
    qint64 Max = TailleMaxJson;
    qint64 Recus = 0;
    bool Arrete = false;
    bool TropGrand = false;
};

// False, the transfer marked too large, when n more bytes pass the cap.
bool Compter(TxFlux& f, size_t n)
{
    // Compares with the room left rather than adding first, so Recus never passes Max. With Max
    // 4194304 and 4194000 received, a chunk of 304 bytes still fits and one of 305 is refused.
    if (qint64(n) > f.Max - f.Recus) {
        f.TropGrand = true;
        return false;
    }
    f.Recus += qint64(n);
    return true;
}

size_t Recevoir(char* donnees, size_t taille, size_t nb, void* cible)
{
    auto* f = static_cast<TxFlux*>(cible);
    if (!Compter(*f, taille * nb))
        return 0; // curl ends the transfer with a write error
    f->Corps->append(donnees, qsizetype(taille * nb));
    return taille * nb;
}

// One header line of the answer; the status lines of interim answers
// (a "100 Continue", a redirection) start the list afresh. A length
// announced above the cap stops the transfer before its body.
size_t RecevoirEnTete(char* donnees, size_t taille, size_t nb, void* cible)
{
    auto* f = static_cast<TxFlux*>(cible);
    auto* l = f->EnTetes;
    // curl passes the line with its line ending and without a closing zero, hence the explicit
    // length and the trim.
    const QByteArray ligne = QByteArray(donnees, qsizetype(taille * nb)).trimmed();
    if (ligne.startsWith("HTTP/"))
        l->clear();
    // The blank line that ends the headers has no colon and is not stored.
    const qsizetype deux = ligne.indexOf(':');
    if (deux > 0) {
        // TxReponseHttp::EnTete lowers only the name it looks for, so names must be stored in
        // lower case.
        const QByteArray nom = ligne.left(deux).trimmed().toLower();
        const QByteArray valeur = ligne.mid(deux + 1).trimmed();
        if (nom == "content-length") {
            bool ok = false;
            // A length that does not parse stops nothing here; Compter still bounds the body as it
            // arrives.
            const qint64 annonce = valeur.toLongLong(&ok);
            if (ok && annonce > f->Max) {
                f->TropGrand = true;
                return 0;
            }
        }
        l->append({nom, valeur});
    }
    return taille * nb;
}

// Used instead of Recevoir when the caller streams: r.Corps then stays empty. A chunk is counted
// before it is handed over, so the caller never sees bytes past the cap.
size_t RecevoirFlux(char* donnees, size_t taille, size_t nb, void* cible)
{
    auto* f = static_cast<TxFlux*>(cible);
    if (!Compter(*f, taille * nb))
        return 0;
    curl_off_t annonce = -1;
    if (curl_easy_getinfo(f->Curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &annonce) != CURLE_OK)
        annonce = -1;
    if (!(*f->Sur)(donnees, qsizetype(taille * nb), qint64(annonce))) {
        // Tells the caller's own stop apart from a real write error, since curl reports both with
        // the same code.
        f->Arrete = true;
        return 0; // curl ends the transfer with a write error
    }
    return taille * nb;
}

// "45 s", "2 min", "1 h 05".
QString DureeLisible(qint64 secondes)
{
    if (secondes < 120)
        return QStringLiteral("%1 s").arg(secondes);
    // Rounds to the nearest minute: 120 gives "2 min", 170 gives "3 min".
    if (secondes < 3600)
        return QStringLiteral("%1 min").arg((secondes + 30) / 60);
    // Rounds before splitting into hours, so the minutes never show 60: 7190 s becomes 120
    // minutes, "2 h 00".
    const qint64 minutes = (secondes + 30) / 60;
    return QStringLiteral("%1 h %2").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

// Frees the handle on every way out of Envoyer, exceptions included.
struct TxLibererCurl {
    void operator()(CURL* c) const { curl_easy_cleanup(c); }
};
struct TxLibererListe {
    void operator()(curl_slist* l) const { curl_slist_free_all(l); }
};

std::mutex& VerrouAutorite()
{
    static std::mutex m;
    return m;
}

// Callers must hold VerrouAutorite while they use this reference.
QByteArray& Autorite()
{
    static QByteArray chemin;
    return chemin;
}

} // namespace

void DefinirAutoriteEssai(const QString& cheminPem)
{
    std::lock_guard<std::mutex> v(VerrouAutorite());
    Autorite() = cheminPem.toLocal8Bit();
}

// Returns a copy taken under the lock, so a later DefinirAutoriteEssai does not disturb a request
// being prepared.
QByteArray AutoriteEssai()
{
    std::lock_guard<std::mutex> v(VerrouAutorite());
    return Autorite();
}

TxReponseHttp Envoyer(const TxRequeteHttp& requete)
{
    const QString url = requete.Url.trimmed();
    if (!url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive)
        && !url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive))
        throw ExReseau(QStringLiteral("Adresse refusée : seules les adresses http et https sont permises (%1).").arg(url));
    InitialiserCurl();
    std::unique_ptr<CURL, TxLibererCurl> c(curl_easy_init());
    if (!c)
        throw ExReseau(QStringLiteral("Le client HTTP ne s'initialise pas."));
    const QByteArray adresse = url.toUtf8();
    TxReponseHttp r;
    // Starts empty so that a first byte of zero later means curl wrote no detail.
    char erreur[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(c.get(), CURLOPT_URL, adresse.constData());
    curl_easy_setopt(c.get(), CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirection comes back to the caller as its 3xx status.
    curl_easy_setopt(c.get(), CURLOPT_FOLLOWLOCATION, 0L);
    // Keeps curl from using signals for its time-outs, which would be unsound in a program with
    // several threads.
    curl_easy_setopt(c.get(), CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c.get(), CURLOPT_TIMEOUT_MS, long(requete.DelaiMs));
    curl_easy_setopt(c.get(), CURLOPT_CONNECTTIMEOUT_MS, long(requete.DelaiConnexionMs));
    curl_easy_setopt(c.get(), CURLOPT_ERRORBUFFER, erreur);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c.get(), CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray autorite = AutoriteEssai();
    if (!autorite.isEmpty())
        curl_easy_setopt(c.get(), CURLOPT_CAINFO, autorite.constData());
    TxFlux flux;
    flux.Curl = c.get();
    flux.Sur = &requete.SurRecevoir;
    flux.Corps = &r.Corps;
    flux.EnTetes = &r.EnTetes;
    // Zero or a negative cap falls back to the default, so no request runs without one.
    flux.Max = requete.TailleMax > 0 ? requete.TailleMax : TailleMaxJson;
    curl_easy_setopt(c.get(), CURLOPT_WRITEFUNCTION, requete.SurRecevoir ? &RecevoirFlux : &Recevoir);
    curl_easy_setopt(c.get(), CURLOPT_WRITEDATA, &flux);
    // The cap curl checks itself too, on the announced length.
    curl_easy_setopt(c.get(), CURLOPT_MAXFILESIZE_LARGE, curl_off_t(flux.Max));
    curl_easy_setopt(c.get(), CURLOPT_HEADERFUNCTION, &RecevoirEnTete);
    curl_easy_setopt(c.get(), CURLOPT_HEADERDATA, &flux);
    // The floor needs both values. curl has a single speed limit and window, so a floor takes the
    // place of DelaiInactiviteMs.
    const bool plancher = requete.VitesseMin > 0 && requete.FenetreVitesseS > 0;
    if (plancher) {
        // A peer that drips bytes never stalls: below the floor over the window, it stops.
        curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, long(requete.VitesseMin));
        curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, long(requete.FenetreVitesseS));
    } else if (requete.DelaiInactiviteMs > 0) {
        // Below one byte a second for that long: the peer stalled.
        curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_LIMIT, 1L);
        // curl counts whole seconds, and zero would switch the limit off, so this rounds up: 1500
        // ms gives 2 s, 1 ms gives 1 s.
        curl_easy_setopt(c.get(), CURLOPT_LOW_SPEED_TIME, long((requete.DelaiInactiviteMs + 999) / 1000));
    }
    const QByteArray methode = requete.Methode.toUpper();
    if (methode == "POST" || methode == "PUT" || methode == "PATCH" || !requete.Corps.isEmpty()) {
        // Set even for an empty POST, as curl would otherwise read the body from its read
        // callback. curl keeps this pointer without copying, so requete must stay unchanged until
        // the transfer ends.
        curl_easy_setopt(c.get(), CURLOPT_POSTFIELDS, requete.Corps.constData());
        curl_easy_setopt(c.get(), CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(requete.Corps.size()));
    }
    // POSTFIELDS makes curl send a POST; this puts the real verb, such as PUT, in its place.
    if (methode != "GET" && methode != "POST")
        curl_easy_setopt(c.get(), CURLOPT_CUSTOMREQUEST, methode.constData());
    std::unique_ptr<curl_slist, TxLibererListe> entetes;
    // Without it, curl waits for "100 Continue" before larger bodies.
    curl_slist* l = curl_slist_append(nullptr, "Expect:");
    for (const auto& [nom, valeur] : requete.EnTetes) {
        // A line break would let a value begin a header line of its own.
        if (nom.contains('\r') || nom.contains('\n') || valeur.contains('\r') || valeur.contains('\n'))
            throw ExReseau(QStringLiteral("En-tête HTTP refusé : il porte un saut de ligne."));
        const QByteArray ligne = nom + ": " + valeur;
        l = curl_slist_append(l, ligne.constData());
    }
    entetes.reset(l);
    curl_easy_setopt(c.get(), CURLOPT_HTTPHEADER, entetes.get());

    const CURLcode code = curl_easy_perform(c.get());
    // Tested before the general failure, because a stop by our callbacks reaches here as a plain
    // write error. Messages name only the part of the address before the third slash, leaving out
    // path and query.
    if (code != CURLE_OK && (flux.TropGrand || code == CURLE_FILESIZE_EXCEEDED)) {
        if (requete.Journaliser)
            JournaliserErreur(QStringLiteral("HTTP ") + url.section(u'/', 0, 2),
                              QStringLiteral("réponse au-delà de %1 octets").arg(flux.Max));
        throw ExReponseTropGrande(QStringLiteral("La réponse de %1 dépasse %2 : le transfert a été arrêté.")
                                      .arg(url.section(u'/', 0, 2), TexteTaille(flux.Max)));
    }
    if (code != CURLE_OK && flux.Arrete)
        throw ExReseau(QStringLiteral("Le transfert a été interrompu."));
    // curl gives the same code for the total time and for the speed floor, so the measured times
    // decide which message is true.
    if (code == CURLE_OPERATION_TIMEDOUT && plancher) {
        curl_off_t connexion = 0, total = 0;
        curl_easy_getinfo(c.get(), CURLINFO_CONNECT_TIME_T, &connexion);
        curl_easy_getinfo(c.get(), CURLINFO_TOTAL_TIME_T, &total);
        const QString site = url.section(u'/', 0, 2);
        JournaliserErreur(QStringLiteral("HTTP ") + site, QString::fromUtf8(erreur).trimmed());
        // Times are in microseconds, with 100 ms of slack. For DelaiMs 60000, a stop at 59950000
        // counts as the time cap, and one at 20000000 as too slow.
        if (connexion > 0 && requete.DelaiMs > 0 && total / 1000 + 100 >= requete.DelaiMs)
            throw ExReseau(QStringLiteral("Le transfert depuis %1 a dépassé le temps permis (%2) : il a été arrêté.")
                               .arg(site, DureeLisible(requete.DelaiMs / 1000)));
        if (connexion > 0)
            throw ExReseau(QStringLiteral("%1 envoie moins de %2 par seconde depuis %3 : le transfert a été arrêté.")
                               .arg(site, TexteTaille(requete.VitesseMin), DureeLisible(requete.FenetreVitesseS)));
    }
    if (code != CURLE_OK) {
        const QString detail = erreur[0] ? QString::fromUtf8(erreur) : QString::fromUtf8(curl_easy_strerror(code));
        if (requete.Journaliser)
            JournaliserErreur(QStringLiteral("HTTP ") + url.section(u'/', 0, 2), detail.trimmed());
        throw ExReseau(QStringLiteral("%1 ne répond pas : %2").arg(url.section(u'/', 0, 2), TexteCurl(int(code))));
    }
    long statut = 0;
    curl_easy_getinfo(c.get(), CURLINFO_RESPONSE_CODE, &statut);
    r.Statut = int(statut);
    char* type = nullptr;
    // The text belongs to the handle, so it is copied before the handle is freed.
    if (curl_easy_getinfo(c.get(), CURLINFO_CONTENT_TYPE, &type) == CURLE_OK && type)
        r.TypeContenu = QByteArray(type);
    return r;
}

// A slash becomes "%2F", so the text cannot split into two segments. The encoded form is pure
// ASCII, which makes the Latin-1 conversion lossless.
QString EncoderSegment(const QString& texte)
{
    return QString::fromLatin1(texte.toUtf8().toPercentEncoding());
}

} // namespace zov::net
