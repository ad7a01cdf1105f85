/*
 * Fetches the current weather over HTTP on detached threads and hands it to the interface through
 * one locked state. Demarrer reads the settings and, when they allow it, starts a TxTacheMeteo;
 * Rafraichir starts another once the last reading or failure is old enough. The task's Execute
 * settles the coordinates, asks for the forecast through Obtenir, then ends in Publier or Echouer,
 * which both update Etat. Publier also queues the callback on the application's thread. Demarrer
 * must come before Rafraichir, since it sets the path and the active flag.
 */
#include "screens/28-statistics/data/Meteo.h"
#include "core/FichierIni.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/net/ClientHttp.h"
#include "platform/rtl/JournalErreurs.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QMetaObject>
#include <QUrl>

#include <atomic>
#include <cmath>
#include <mutex>
#include <thread>

namespace zov {

namespace {

const QLatin1String Poste("Poste");
const QLatin1String SectionMeteo("Meteo");
const QLatin1String CleLat("MeteoLat");
const QLatin1String CleLon("MeteoLon");
const QLatin1String CleLieu("MeteoLieu");

// The published reading, shared by the weather threads and the main thread.
struct Etat {
    std::mutex Verrou;
    // First the town from the settings, later the name the geocoding gave. Rafraichir passes it on
    // as the town to search.
    QString Lieu;
    double Temperature = 0;
    TxTempsQuIlFait Temps = tqInconnu;
    bool Disponible = false;
    QDateTime Lecture; // null when none
    // The last attempt that published nothing (null after a reading), and
    // whether its run of failures has had its line in the error log.
    QDateTime Echec;
    bool EnEchec = false;
    std::function<QDateTime()> Horloge;
};

// Never freed: a thread still reading at exit must not meet a destroyed lock.
Etat& E()
{
    static Etat* e = new Etat;
    return *e;
}

std::atomic<int> gFils{0};
// Atomic because DefinirDelais may change the delays while a weather thread reads them in Obtenir.
std::atomic<int> gDelaiConnexionMs{4000};
std::atomic<int> gDelaiReponseMs{6000};

// Main thread only.
bool gActive = false;
QString gChemin;
// Only compared as an identity, never dereferenced.
const void* gProprietaire = nullptr;
std::function<void()> gSurMeteo;

// Callers hold e.Verrou, which also guards Horloge. The mutex is not recursive, so a clock
// function must not call a TxMeteo method that locks.
QDateTime Maintenant(Etat& e)
{
    return e.Horloge ? e.Horloge() : QDateTime::currentDateTime();
}

bool EstControle(char16_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Written and read with "." and no grouping, the shortest exact form; text
// that does not read as a number is 0.
QString EcrireNombre(double v) { return QString::number(v, 'f', QLocale::FloatingPointShortest); }

double LireNombre(const QString& t)
{
    bool ok = false;
    const double v = Rogner(t).toDouble(&ok);
    return ok && std::isfinite(v) ? v : 0;
}

// A public service over https; http only to this machine (the tests' peer).
QString AdresseService(const QString& valeur)
{
    QString a = Rogner(valeur);
    // Execute appends paths that start with "/v1", so a trailing slash would be doubled.
    while (a.endsWith(u'/'))
        a.chop(1);
    const QUrl u(a, QUrl::StrictMode);
    // A query or fragment would swallow the path appended later. An empty result makes Execute
    // skip the request to that service.
    if (!u.isValid() || u.host().isEmpty() || !u.userInfo().isEmpty() || u.hasQuery() || u.hasFragment())
        return {};
    const QString schema = u.scheme().toLower();
    if (schema == QLatin1String("https"))
        return a;
    const QString hote = u.host().toLower();
    if (schema == QLatin1String("http") &&
        (hote == QLatin1String("127.0.0.1") || hote == QLatin1String("localhost") || hote == QLatin1String("::1")))
        return a;
    return {};
}

// The JSON object of a successful answer; on any failure an empty one and
// the reason in motif.
QJsonObject Obtenir(const QString& url, QString& motif)
{
    net::TxRequeteHttp q;
    q.Url = url;
    q.DelaiConnexionMs = gDelaiConnexionMs;
    // The overall limit includes the connection time: 4000 + 6000 = 10000 ms by default.
    q.DelaiMs = gDelaiConnexionMs + gDelaiReponseMs;
    q.Journaliser = false; // one line per run of failures, written by Echouer
    const QString service = url.section(u'/', 0, 2);
    try {
        const net::TxReponseHttp r = net::Envoyer(q);
        if (!r.Reussie()) {
            motif = QStringLiteral("%1 répond %2").arg(service).arg(r.Statut);
            return {};
        }
        const QJsonDocument d = QJsonDocument::fromJson(r.Corps);
        // For a body that is not an object, object() below returns an empty one, so the caller
        // sees the same result as for a failed request.
        if (!d.isObject())
            motif = QStringLiteral("réponse illisible de %1").arg(service);
        return d.object();
    } catch (const Exception& e) {
        motif = e.Message();
    } catch (const std::exception&) {
        motif = QStringLiteral("%1 : échec inattendu").arg(service);
    }
    return {};
}

// An attempt that published nothing: the next one waits as long as after a
// reading, and only the first failure of a run reaches the error log (an
// empty reason, nothing asked of any service, none).
void Echouer(const QString& motif)
{
    bool journaliser = false;
    {
        Etat& e = E();
        std::lock_guard<std::mutex> v(e.Verrou);
        // Set even for an empty reason, so that a missing town also waits before the next attempt.
        e.Echec = Maintenant(e);
        journaliser = !motif.isEmpty() && !e.EnEchec;
        // Stays true until Publier clears it. Of two failures in a row only the first is logged;
        // an empty reason leaves the flag as it was, so a later real failure still gets its line.
        e.EnEchec = e.EnEchec || !motif.isEmpty();
    }
    // Written after the lock is released, so that the getters never wait on the log.
    if (journaliser)
        JournaliserErreur(QStringLiteral("Météo"), motif);
}

bool CoordonneesPlausibles(double lat, double lon)
{
    return std::isfinite(lat) && std::isfinite(lon) && std::abs(lat) <= 90 && std::abs(lon) <= 180;
}

} // namespace

TxTempsQuIlFait xTempsDeCode(int code)
{
    if (code == 0)
        return tqSoleil;
    if (code == 1 || code == 2)
        return tqPeuNuageux;
    if (code == 3)
        return tqNuageux;
    if (code == 45 || code == 48)
        return tqBrouillard;
    // Freezing drizzle and freezing rain (56, 57, 66, 67) count as rain.
    if ((code >= 51 && code <= 57) || (code >= 61 && code <= 67))
        return tqPluie;
    if (code >= 80 && code <= 82)
        return tqAverse;
    // Snow showers, 85 and 86, are grouped with snow and not with the showers of 80 to 82.
    if ((code >= 71 && code <= 77) || code == 85 || code == 86)
        return tqNeige;
    if (code >= 95 && code <= 99)
        return tqOrage;
    return tqInconnu;
}

QString LibelleTemps(TxTempsQuIlFait temps)
{
    // Without a default label, a compiler that warns about unhandled enumerators can point out a
    // new kind that has no text here.
    switch (temps) {
    case tqSoleil: return QStringLiteral("Ensoleillé");
    case tqPeuNuageux: return QStringLiteral("Peu nuageux");
    case tqNuageux: return QStringLiteral("Nuageux");
    case tqBrouillard: return QStringLiteral("Brouillard");
    case tqPluie: return QStringLiteral("Pluie");
    case tqAverse: return QStringLiteral("Averses");
    case tqNeige: return QStringLiteral("Neige");
    case tqOrage: return QStringLiteral("Orage");
    case tqInconnu: break;
    }
    return {};
}

void TxMeteo::Demarrer(const QString& cheminIni, const QString& ville, const QString& pays)
{
    // Off until the settings have been read whole: an empty path or an exception leaves the
    // weather off.
    gActive = false;
    try {
        if (!cheminIni.isEmpty()) {
            const TxFichierIni ini(cheminIni);
            const bool actif = ini.LireBooleen(Poste, QStringLiteral("Meteo"), true);
            {
                std::lock_guard<std::mutex> v(E().Verrou);
                // A name already held is kept when Demarrer runs again. Otherwise the stored
                // "MeteoLieu" wins over the company's town.
                if (E().Lieu.isEmpty())
                    E().Lieu = TxTacheMeteo::NettoyerLieu(ini.Lire(Poste, CleLieu, ville));
            }
            gActive = actif;
        }
    } catch (...) {
        gActive = false;
    }
    gChemin = cheminIni;
    if (gActive)
        TxTacheMeteo::Creer(cheminIni, ville, pays);
}

void TxMeteo::Rafraichir()
{
    if (!gActive)
        return;
    QString lieu;
    {
        Etat& e = E();
        std::lock_guard<std::mutex> v(e.Verrou);
        const QDateTime maintenant = Maintenant(e);
        // Whole minutes: 1799 seconds give 29 and return, 1800 give 30 and let a new reading
        // start.
        if (e.Disponible && e.Lecture.isValid() && e.Lecture.secsTo(maintenant) / 60 < 30)
            return;
        if (e.Echec.isValid() && e.Echec.secsTo(maintenant) / 60 < 30)
            return;
        lieu = e.Lieu;
    }
    // Started after the lock is released, with a copy of the place. The task reads the coordinates
    // from the file again, so the town is searched only when none are stored.
    TxTacheMeteo::Creer(gChemin, lieu, QString());
}

bool TxMeteo::Disponible()
{
    std::lock_guard<std::mutex> v(E().Verrou);
    return E().Disponible;
}

// 0 is also the value before any reading, so test Disponible first. Each getter locks on its own:
// values from two calls may belong to two readings.
double TxMeteo::Temperature()
{
    std::lock_guard<std::mutex> v(E().Verrou);
    return E().Temperature;
}

TxTempsQuIlFait TxMeteo::Temps()
{
    std::lock_guard<std::mutex> v(E().Verrou);
    return E().Temps;
}

QString TxMeteo::Lieu()
{
    std::lock_guard<std::mutex> v(E().Verrou);
    return E().Lieu;
}

QString TxMeteo::Libelle()
{
    const QString l = LibelleTemps(Temps());
    return l.isEmpty() ? l : Traduire(l);
}

void TxMeteo::DefinirSurMeteo(const void* proprietaire, std::function<void()> surMeteo)
{
    gProprietaire = proprietaire;
    gSurMeteo = std::move(surMeteo);
}

void TxMeteo::RetirerSurMeteo(const void* proprietaire)
{
    // When a new header bar registers before the old one is destroyed, the old one's call ends
    // here and the new callback survives.
    if (gProprietaire != proprietaire)
        return;
    gProprietaire = nullptr;
    gSurMeteo = nullptr;
}

void TxMeteo::DefinirHorloge(std::function<QDateTime()> horloge)
{
    std::lock_guard<std::mutex> v(E().Verrou);
    E().Horloge = std::move(horloge);
}

void TxMeteo::DefinirDelais(int connexionMs, int reponseMs)
{
    gDelaiConnexionMs = connexionMs;
    gDelaiReponseMs = reponseMs;
}

// Does not stop running tasks, and one of them may still publish afterwards. For a blank state,
// wait until FilsEnCours gives 0 before the call.
void TxMeteo::Reinitialiser()
{
    {
        Etat& e = E();
        std::lock_guard<std::mutex> v(e.Verrou);
        e.Lieu.clear();
        e.Temperature = 0;
        e.Temps = tqInconnu;
        e.Disponible = false;
        e.Lecture = QDateTime();
        e.Echec = QDateTime();
        e.EnEchec = false;
        e.Horloge = nullptr;
    }
    gActive = false;
    gChemin.clear();
    gProprietaire = nullptr;
    gSurMeteo = nullptr;
    // The same figures as the initial values of the two atomics; change them together.
    DefinirDelais(4000, 6000);
}

int TxMeteo::FilsEnCours() { return gFils; }

QString TxTacheMeteo::NettoyerLieu(const QString& lieu)
{
    QString r;
    r.reserve(lieu.size());
    for (QChar c : lieu)
        if (!EstControle(c.unicode()))
            r += c;
    // Trimmed after the control characters are gone, so that spaces they hid at the ends go too.
    // The limit counts UTF-16 units: if the cut splits a surrogate pair, the orphaned high half is
    // dropped below and 99 units remain.
    r = Rogner(r).left(100);
    if (!r.isEmpty() && r.back().isHighSurrogate())
        r.chop(1);
    return r;
}

void TxTacheMeteo::Creer(const QString& cheminIni, const QString& ville, const QString& pays)
{
    auto* t = new TxTacheMeteo;
    t->FIni = cheminIni;
    t->FVille = ville;
    t->FPays = pays;
    // Counted before the thread exists, so that FilsEnCours never misses a task that is starting.
    // The count falls after the delete, once the task has been freed.
    ++gFils;
    try {
        // The thread owns t from here on and nobody joins it. If it cannot be created, the lambda
        // never runs and the handler below frees t instead.
        std::thread([t] {
            t->Execute();
            delete t;
            --gFils;
        }).detach();
    } catch (...) {
        // No thread, no weather: nothing to tell anyone.
        delete t;
        --gFils;
    }
}

void TxTacheMeteo::Publier(double temperature, int code, const QString& lieu)
{
    {
        Etat& e = E();
        std::lock_guard<std::mutex> v(e.Verrou);
        e.Temperature = temperature;
        e.Temps = xTempsDeCode(code);
        if (!lieu.isEmpty())
            e.Lieu = lieu;
        e.Disponible = true;
        e.Lecture = Maintenant(e);
        // A success ends the run of failures: the delay after a failure no longer applies and the
        // next failure is logged again.
        e.Echec = QDateTime();
        e.EnEchec = false;
    }
    // Without an application object the reading is still stored, but nobody is called.
    if (QCoreApplication* app = QCoreApplication::instance())
        QMetaObject::invokeMethod(
            app,
            [] {
                // Read when the queued call runs, so a callback removed in the meantime is not
                // called. The copy keeps the function alive if it calls RetirerSurMeteo on itself.
                const std::function<void()> sur = gSurMeteo;
                if (sur)
                    sur();
            },
            Qt::QueuedConnection);
}

void TxTacheMeteo::Execute()
{
    double lat = 0;
    double lon = 0;
    QString lieu;
    QString geocodage;
    QString previsions;
    // An exception that leaves a thread's function ends the process, so the reading of settings
    // and both requests catch everything.
    try {
        const TxFichierIni ini(FIni);
        lat = LireNombre(ini.Lire(Poste, CleLat));
        lon = LireNombre(ini.Lire(Poste, CleLon));
        lieu = NettoyerLieu(ini.Lire(Poste, CleLieu));
        geocodage = ini.Lire(SectionMeteo, QStringLiteral("AdresseGeocodage"), QStringLiteral("https://geocoding-api.open-meteo.com"));
        previsions = ini.Lire(SectionMeteo, QStringLiteral("AdressePrevisions"), QStringLiteral("https://api.open-meteo.com"));
    } catch (...) {
        // The failure may come after some values were read, so all of them return to their
        // defaults together.
        lat = lon = 0;
        lieu.clear();
        geocodage = QStringLiteral("https://geocoding-api.open-meteo.com");
        previsions = QStringLiteral("https://api.open-meteo.com");
    }
    geocodage = AdresseService(geocodage);
    previsions = AdresseService(previsions);

    const QString ville = Rogner(FVille);
    QString motif;
    // Stored coordinates skip the search altogether.
    if (lat == 0 && lon == 0 && !ville.isEmpty() && !geocodage.isEmpty()) {
        try {
            const QJsonObject o = Obtenir(geocodage + QStringLiteral("/v1/search?name=") + net::EncoderSegment(ville) +
                                              QStringLiteral("&count=1&language=fr&format=json"),
                                          motif);
            const QJsonArray resultats = o.value(QStringLiteral("results")).toArray();
            // Only an answer that arrived and was readable can say the town is unknown; otherwise
            // Obtenir's own reason is kept.
            if (resultats.isEmpty() && motif.isEmpty())
                motif = QStringLiteral("« %1 » est inconnu de %2").arg(ville, geocodage);
            if (!resultats.isEmpty()) {
                const QJsonObject premier = resultats.at(0).toObject();
                const double la = premier.value(QStringLiteral("latitude")).toDouble(0);
                const double lo = premier.value(QStringLiteral("longitude")).toDouble(0);
                const QString nom = NettoyerLieu(premier.value(QStringLiteral("name")).toString(FVille));
                // One zero is valid, as on the equator (0, 10). Both zero also stand for missing
                // fields and are refused.
                if ((la != 0 || lo != 0) && CoordonneesPlausibles(la, lo)) {
                    // Set before the file is written: if Modifier throws, the forecast still goes
                    // ahead with these values, and a later task searches the town again.
                    lat = la;
                    lon = lo;
                    lieu = nom;
                    // Read again just before: the file's other keys stay.
                    TxFichierIni::Modifier(FIni, [&](TxFichierIni& ini) {
                        ini.Ecrire(Poste, CleLat, EcrireNombre(la));
                        ini.Ecrire(Poste, CleLon, EcrireNombre(lo));
                        ini.Ecrire(Poste, CleLieu, nom);
                    });
                } else {
                    motif = QStringLiteral("coordonnées de « %1 » inutilisables").arg(ville);
                }
            }
        } catch (...) {
        }
    }
    // With no town to search, motif is still empty here, and Echouer delays the next attempt
    // without logging.
    if ((lat == 0 && lon == 0) || previsions.isEmpty()) {
        Echouer(motif);
        return;
    }

    try {
        motif.clear();
        const QJsonObject o = Obtenir(previsions + QStringLiteral("/v1/forecast?latitude=%1&longitude=%2"
                                                                 "&current=temperature_2m,weather_code")
                                                       .arg(EcrireNombre(lat), EcrireNombre(lon)),
                                      motif);
        const QJsonValue actuel = o.value(QStringLiteral("current"));
        // Also the way out after a failed request, whose empty object has no "current". Obtenir's
        // reason is then used, and the text here covers an answer without that field.
        if (!actuel.isObject()) {
            Echouer(motif.isEmpty() ? QStringLiteral("prévision sans « current » de %1").arg(previsions) : motif);
            return;
        }
        const QJsonObject c = actuel.toObject();
        // A missing code becomes -1, which xTempsDeCode turns into tqInconnu; a missing
        // temperature becomes 0. An empty lieu leaves the place already held.
        Publier(c.value(QStringLiteral("temperature_2m")).toDouble(0), c.value(QStringLiteral("weather_code")).toInt(-1), lieu);
    } catch (...) {
        Echouer(QStringLiteral("échec inattendu de la prévision"));
    }
}

} // namespace zov
