/*
 * Reads the version announcement from a web address or a file, parses it into a TxInfoVersion and
 * keeps the outcome in one process-wide state. VerifierEnLigne starts a thread that runs Lire
 * (LireTexte, then Analyser) on its own copies; the result is queued to the main thread, where
 * Recevoir stores it and calls the waiting callback. The thread never touches the state, which is
 * why it needs no lock. A generation number drops the answer of a check that a reset has
 * overtaken.
 */
#include "maintenance/MiseAJour.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Json.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/net/ClientHttp.h"
#include "platform/rtl/Fichiers.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>

#include <cmath>
#include <thread>

namespace zov {

namespace {

// The maker's announcement when the configuration names none.
const char AdresseParDefaut[] = "https://maj.zov-rorade.fr/rivura/version.json";

// Main thread only.
struct Etat {
    // Empty means the built-in address, which TxMiseAJour::Adresse() puts in its place.
    QString Adresse;
    // Not empty, it stops every reading: a check then ends with this text as its error.
    QString RefusAdresse;
    // Set by a failed check as well, so an error is kept and handed out until a check is forced.
    bool Verifiee = false;
    bool EnCours = false;
    TxInfoVersion Derniere;
    QString DerniereErreur;
    // A single slot: it holds the latest callback given while a check runs.
    TxSurVersion EnAttente;
    std::function<TxSourceAnnonce()> LireAdresse;
    int Generation = 0; // a reset drops the answer of a check started before it
};

Etat& E()
{
    static Etat e;
    return e;
}

QString TexteMembre(const QJsonObject& o, const char* nom)
{
    return Rogner(LireTexteJson(o.value(QLatin1String(nom)), QString(), QString()));
}

qint64 Octets(const QJsonObject& o)
{
    const QJsonValue v = o.value(QLatin1String("octets"));
    if (v.isDouble()) {
        const double d = v.toDouble();
        // Only whole numbers count, so 1.5 gives 0. Below 9.0e15 a double still holds each integer
        // exactly, and the cast cannot overflow.
        if (std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.0e15)
            return qint64(d);
        return 0;
    }
    if (v.isString()) {
        bool ok = false;
        // The size may also be written as text: "2048" gives 2048, "2 Mo" gives 0.
        const qint64 n = Rogner(v.toString()).toLongLong(&ok);
        return ok ? n : 0;
    }
    return 0;
}

void Recevoir(int generation, const TxInfoVersion& info, const QString& erreur)
{
    Etat& e = E();
    // A reset or PoserReponse came after this check started: its answer must not overwrite the
    // newer state.
    if (generation != e.Generation)
        return;
    e.EnCours = false;
    e.Verifiee = true;
    e.Derniere = info;
    e.DerniereErreur = erreur;
    // The slot is emptied and EnCours lowered before the call, so the callback may itself ask for
    // another check without its request being erased afterwards.
    const TxSurVersion sur = std::move(e.EnAttente);
    e.EnAttente = nullptr;
    if (sur)
        sur(info, erreur);
}

// The check's own thread: it reads its address, then queues the answer.
void LancerTache(const QString& adresse)
{
    // Taken here, on the main thread, so that the new thread carries a copy and reads nothing of
    // the state.
    const int generation = E().Generation;
    std::thread([adresse, generation] {
        TxInfoVersion info;
        QString erreur;
        TxMiseAJour::Lire(adresse, info, erreur);
        if (QCoreApplication* app = QCoreApplication::instance())
            QMetaObject::invokeMethod(
                app, [generation, info, erreur] { Recevoir(generation, info, erreur); }, Qt::QueuedConnection);
    }).detach();
}

} // namespace

bool TxInfoVersion::PlusRecente() const
{
    return !Version.isEmpty() && ComparerVersions(Version, QString::fromLatin1(VersionProgramme)) > 0;
}

QString TailleLisible(qint64 octets)
{
    // 1048576 bytes give "1,0 Mo". QString::number writes a point whatever the locale, hence the
    // replacement by a comma.
    if (octets >= 1048576)
        return QString::number(double(octets) / 1048576.0, 'f', 1).replace(u'.', u',') + QStringLiteral(" Mo");
    if (octets < 1024)
        return QString::number(octets) + QStringLiteral(" o");
    // Rounded to the nearest: 1536 bytes give "2 Ko", and 1048575 still gives "1024 Ko".
    return QString::number(qRound64(double(octets) / 1024.0)) + QStringLiteral(" Ko");
}

bool EstNomDeFichierNu(const QString& nom)
{
    if (nom.isEmpty() || nom == QLatin1String(".") || nom == QLatin1String(".."))
        return false;
    // "%" is refused because "%2F" stands for a slash in a web address, and ":" because it can
    // introduce a drive on Windows.
    for (const QChar c : nom)
        if (c == u'/' || c == u'\\' || c == u':' || c == u'%' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString TexteRefusFichierAnnonce(const TxInfoVersion& info)
{
    if (info.Fichier.isEmpty() || EstNomDeFichierNu(info.Fichier))
        return {};
    return Format(Traduire(QStringLiteral("L'annonce nomme le fichier « %s » avec un chemin : seul un nom de fichier, sans "
                                          "dossier, est suivi. Rien n'est téléchargé.")),
                  {info.Fichier});
}

void TxMiseAJour::Demarrer(const TxSourceAnnonce& source)
{
    E().Adresse = Rogner(source.Adresse);
    E().RefusAdresse = source.Refus;
    // Forced, with no callback: the answer is only stored. When DefinirLectureAdresse was called
    // before, the address it reads replaces the one just kept.
    VerifierEnLigne(nullptr, true);
}

void TxMiseAJour::DefinirLectureAdresse(const std::function<TxSourceAnnonce()>& lire) { E().LireAdresse = lire; }

QString TxMiseAJour::Adresse()
{
    // The refusal is tested first; otherwise an empty configured address would fall back to the
    // built-in one.
    if (!E().RefusAdresse.isEmpty())
        return {};
    return E().Adresse.isEmpty() ? QString::fromLatin1(AdresseParDefaut) : E().Adresse;
}

QString TxMiseAJour::RefusAdresse() { return E().RefusAdresse; }

void TxMiseAJour::VerifierEnLigne(const TxSurVersion& sur, bool forcer)
{
    Etat& e = E();
    // While a check runs, even an unforced call with a stored answer waits for the new one.
    if (!e.Verifiee || forcer || e.EnCours) {
        // A call without a callback leaves the pending one in place.
        if (sur)
            e.EnAttente = sur;
        if (!e.EnCours) {
            e.EnCours = true;
            if (e.LireAdresse) {
                const TxSourceAnnonce s = e.LireAdresse();
                e.Adresse = Rogner(s.Adresse);
                e.RefusAdresse = s.Refus;
            }
            // Both outcomes reach Recevoir through the event loop, so a callback is not run inside
            // this call, unlike the stored answer below.
            if (e.RefusAdresse.isEmpty())
                LancerTache(Adresse());
            else if (QCoreApplication* app = QCoreApplication::instance())
                // Answered as a finished check, the refusal its error.
                QMetaObject::invokeMethod(
                    app, [g = e.Generation, refus = e.RefusAdresse] { Recevoir(g, TxInfoVersion(), refus); },
                    Qt::QueuedConnection);
        }
        return;
    }
    if (sur)
        sur(e.Derniere, e.DerniereErreur);
}

TxInfoVersion TxMiseAJour::Derniere() { return E().Derniere; }

QString TxMiseAJour::DerniereErreur() { return E().DerniereErreur; }

bool TxMiseAJour::Verifiee() { return E().Verifiee; }

bool TxMiseAJour::Disponible() { return E().Verifiee && E().Derniere.PlusRecente(); }

bool TxMiseAJour::EnCours() { return E().EnCours; }

void TxMiseAJour::Reinitialiser()
{
    // The number survives the wipe, one higher, so a running check no longer matches. The pending
    // callback goes without being called, and the address reader is cleared too.
    const int g = E().Generation + 1;
    E() = Etat();
    E().Generation = g;
}

void TxMiseAJour::PoserReponse(const TxInfoVersion& info, const QString& erreur)
{
    Reinitialiser();
    E().Derniere = info;
    E().DerniereErreur = erreur;
    E().Verifiee = true;
}

QString TxMiseAJour::LireTexte(const QString& adresse, QString& erreur)
{
    erreur.clear();
    // Exceptions become error text here because Lire runs on a bare std::thread, where one that
    // escaped would end the process.
    try {
        if (EstAdresseWeb(adresse)) {
            net::TxRequeteHttp q;
            q.Url = adresse;
            // 4 s to connect, then 8 s for the answer.
            q.DelaiConnexionMs = 4000;
            q.DelaiMs = 12000;
            const net::TxReponseHttp r = net::Envoyer(q);
            if (r.Statut != 200) {
                erreur = Format(Traduire(QStringLiteral("Le site répond %d.")), {r.Statut});
                return {};
            }
            return QString::fromUtf8(r.Corps);
        }
        if (QFileInfo(adresse).isFile()) {
            // An announcement on a share: bounded as an answer of the site.
            const TxLectureBornee lu = LireFichierBorne(adresse, net::TailleMaxJson);
            if (!lu.Lu()) {
                erreur = MessageLectureBornee(lu, adresse, net::TailleMaxJson);
                return {};
            }
            QByteArray d = lu.Octets;
            if (d.startsWith("\xEF\xBB\xBF"))
                d.remove(0, 3);
            return QString::fromUtf8(d);
        }
        erreur = Format(Traduire(QStringLiteral("Fichier introuvable : %s")), {adresse});
    } catch (const std::exception& x) {
        erreur = TxConnexion::TraduireErreurOuMessage(x);
    } catch (...) {
        erreur = Traduire(QStringLiteral("Erreur inattendue."));
    }
    return {};
}

bool TxMiseAJour::Analyser(const QString& json, const QString& source, TxInfoVersion& info, QString& erreur)
{
    // Cleared first and again when the version is missing, so a failure leaves nothing half
    // filled.
    info.Vider();
    erreur.clear();
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (!d.isObject()) {
        erreur = Traduire(QStringLiteral("Le fichier de version n'est pas lisible."));
        return false;
    }
    const QJsonObject o = d.object();
    info.Version = TexteMembre(o, "version");
    info.Page = TexteMembre(o, "page");
    info.Fichier = TexteMembre(o, "fichier");
    info.Taille = TexteMembre(o, "taille");
    info.Octets = Octets(o);
    info.Sha256 = TexteMembre(o, "sha256").toLower();
    info.Date = TexteMembre(o, "date");
    info.Source = source;
    if (info.Version.isEmpty()) {
        info.Vider();
        erreur = Traduire(QStringLiteral("Le fichier de version ne donne pas de version."));
        return false;
    }
    // Only a bare name is followed: never a folder of the site or of the disk.
    if (!info.Fichier.isEmpty() && EstNomDeFichierNu(info.Fichier)) {
        if (EstAdresseWeb(source)) {
            // The page serves as folder when it is a web address; otherwise the source is cut
            // after its last slash: "maj/version.json" gives "maj/".
            QString base = EstAdresseWeb(info.Page) ? info.Page : source.left(source.lastIndexOf(u'/') + 1);
            if (!base.endsWith(u'/'))
                base += u'/';
            info.Adresse = base + info.Fichier;
        } else if (!source.isEmpty()) {
            // For an announcement read from disk, the installer is looked for in the same folder.
            info.Adresse = QFileInfo(source).absolutePath() + u'/' + info.Fichier;
        }
    }
    return true;
}

bool TxMiseAJour::Lire(const QString& adresse, TxInfoVersion& info, QString& erreur)
{
    info.Vider();
    const QString texte = LireTexte(adresse, erreur);
    // The error text decides, not the text read: an empty file passes here and is refused by
    // Analyser.
    if (!erreur.isEmpty())
        return false;
    return Analyser(texte, adresse, info, erreur);
}

} // namespace zov
