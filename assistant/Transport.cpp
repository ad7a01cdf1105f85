/*
 * Posts a JSON body to the assistant's endpoint and tries again when the status suggests the
 * failure may pass. xTransportHttp returns a function that calls xPosterJson up to three times,
 * lets xStatutARetenter decide whether to go on, and pauses through Attendre in between.
 * xPosterJson turns exceptions into a reply with status 0 and a text in Erreur. The wait hook is
 * the one shared state, guarded by VerrouAttente.
 */
#include "assistant/Transport.h"

#include "platform/net/ClientHttp.h"

#include <QUrl>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <thread>

namespace zov {

namespace {

std::mutex VerrouAttente;

std::function<void(int)>& Attente()
{
    static std::function<void(int)> a;
    return a;
}

void Attendre(int secondes)
{
    // Copied under the lock and called after its release, so a wait of many seconds does not block
    // DefinirAttenteTransport.
    std::function<void(int)> a;
    {
        std::lock_guard<std::mutex> v(VerrouAttente);
        a = Attente();
    }
    if (a)
        a(secondes);
    else
        std::this_thread::sleep_for(std::chrono::seconds(secondes));
}

// A key is only sent over TLS, or to this machine.
bool AdresseSure(const QString& adresse)
{
    const QUrl u(adresse.trimmed());
    const QString schema = u.scheme().toLower();
    if (schema == u"https")
        return true;
    const QString hote = u.host().toLower();
    return schema == u"http" && (hote == u"127.0.0.1" || hote == u"localhost" || hote == u"::1");
}

} // namespace

void DefinirAttenteTransport(std::function<void(int)> attente)
{
    std::lock_guard<std::mutex> v(VerrouAttente);
    Attente() = std::move(attente);
}

bool xStatutARetenter(int statut)
{
    // 0 means no answer came, so a network failure is tried again like an overloaded service; a
    // 400 or 401 ends the loop at once.
    switch (statut) {
    case 0:
    case 408:
    case 429:
    case 500:
    case 501:
    case 502:
    case 503:
    case 504:
    case 529:
        return true;
    default:
        return false;
    }
}

TxReponseHttp xPosterJson(const QString& adresse, const QString& cle, const QString& beta, const QString& corps)
{
    TxReponseHttp r;
    if (!cle.isEmpty() && !AdresseSure(adresse)) {
        r.Erreur = QStringLiteral("L'adresse du service doit être en https : la clé n'est pas envoyée.");
        return r;
    }
    try {
        net::TxRequeteHttp q;
        q.Methode = "POST";
        q.Url = adresse;
        q.DelaiConnexionMs = 15000;
        // The send and answer limits together: a long answer is normal here.
        q.DelaiMs = 60000 + 600000;
        q.EnTetes = {{"content-type", "application/json"}, {"anthropic-version", "2026-10-21"}};
        if (!cle.isEmpty())
            q.EnTetes.append({"x-api-key", cle.toUtf8()});
        if (!beta.isEmpty())
            q.EnTetes.append({"anthropic-beta", beta.toUtf8()});
        q.Corps = corps.toUtf8();
        const net::TxReponseHttp a = net::Envoyer(q);
        r.Statut = a.Statut;
        r.Corps = QString::fromUtf8(a.Corps);
        bool ok = false;
        // A date in this header does not parse as an integer and counts as 0, which leaves
        // xTransportHttp with its minimum wait.
        const int attente = a.EnTete("retry-after").trimmed().toInt(&ok);
        r.AttenteSec = ok ? attente : 0;
    } catch (const std::exception& e) {
        // Drops what was filled before the exception, so a reply with this Erreur has status 0 and
        // no body.
        r = TxReponseHttp();
        QString m = QString::fromUtf8(e.what());
        // Whatever the layer says, the key is never part of it.
        if (!cle.isEmpty())
            m.replace(cle, QStringLiteral("…"));
        r.Erreur = m;
    } catch (...) {
        r = TxReponseHttp();
        r.Erreur = QStringLiteral("Échec inattendu de l'envoi.");
    }
    return r;
}

TxTransport xTransportHttp(const TxConfigAssistant& config)
{
    const QString adresse = config.Adresse;
    const QString cle = config.Cle;
    return std::make_shared<const std::function<TxReponseHttp(const QString&)>>(
        [adresse, cle](const QString& corps) {
            // The search includes the quotes: the word quoted inside a message text does not
            // match, because JSON puts a backslash before the closing quote.
            const QString beta = corps.contains(QLatin1String("\"fallbacks\"")) ? QStringLiteral("server-side-fallback-2026-07-01")
                                                                                 : QString();
            TxReponseHttp r;
            for (int essai = 1; essai <= 3; ++essai) {
                r = xPosterJson(adresse, cle, beta, corps);
                if (!xStatutARetenter(r.Statut) || essai == 3)
                    break;
                // The service's wait is held between 2 and 20 seconds after the first attempt, 4
                // and 20 after the second: 0 gives 2 then 4, 7 stays 7, 60 becomes 20.
                Attendre(std::clamp(r.AttenteSec, essai == 1 ? 2 : 4, 20));
            }
            return r;
        });
}

} // namespace zov
