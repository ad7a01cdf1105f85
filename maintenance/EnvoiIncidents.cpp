/*
 * Posts incident reports to the support site and keeps those that could not leave as JSON files in
 * one folder. EnvoyerIncident looks at the day's count, posts, then counts the send or queues the
 * report according to the outcome; RenvoyerEnAttente later runs the same post over the queued
 * files. LireResultatEnvoi decides the outcome from the HTTP status and the JSON answer, and
 * MessageDuResultat words it for the user. The day's count is kept in envois.txt beside the
 * reports, read and rewritten under VerrouIncidents.
 */
#include "maintenance/EnvoiIncidents.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/net/ClientHttp.h"
#include "platform/rtl/FichiersPartages.h"
#include "platform/rtl/JournalErreurs.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <atomic>
#include <cmath>
#include <thread>

namespace zov {

namespace {

QString Aujourdhui() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

QString CheminEnvois() { return DossierIncidents() + QStringLiteral("envois.txt"); }

// A failure of the queue, in the error log once until a write succeeds again.
std::atomic<bool>& EchecDit()
{
    static std::atomic<bool> dit{false};
    return dit;
}

bool Issue(bool reussi, const QString& chemin, const QString& raison)
{
    // exchange sets the flag and returns its earlier value in one step, so when two threads fail
    // together a single one writes the log line. The result passes through unchanged for the
    // caller to test.
    if (reussi) {
        EchecDit() = false;
    } else if (!EchecDit().exchange(true)) {
        JournaliserErreur(QStringLiteral("Incidents"),
                          QStringLiteral("%1 ne s'écrit pas : %2 ; les rapports restent sans copie sur ce poste.")
                              .arg(chemin, raison));
    }
    return reussi;
}

// The incidents' folder is the machine's, which every account writes.
bool EcrireFichier(const QString& chemin, const QByteArray& octets)
{
    QString raison;
    return Issue(EcrireFichierPartage(chemin, octets, raison), chemin, raison);
}

bool CreerDossierIncidents()
{
    QString raison;
    return Issue(CreerDossierPartage(DossierIncidents(), raison), DossierIncidents(), raison);
}

} // namespace

QString DossierIncidents()
{
    const TxConfigIncidents c = ConfigIncidents();
    if (!c.DossierAttente.isEmpty()) {
        QString d = c.DossierAttente;
        // Callers append a file name directly to the result, so the separator must be there:
        // "/srv/attente" becomes "/srv/attente/".
        if (!d.endsWith(u'/'))
            d += u'/';
        return d;
    }
    // The common folder the package makes for its group.
    return TxConnexion::DossierConfigCommune() + QStringLiteral("/incidents/");
}

// The file holds one line, today's date, a space and a number. A date other than today's reads as
// 0, which is how the count starts again each day without anything resetting it; an absent,
// unreadable or malformed file also reads as 0.
int EnvoisDuJour()
{
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    QFile f(CheminEnvois());
    if (!f.exists() || !f.open(QIODevice::ReadOnly))
        return 0;
    QByteArray octets = f.readAll();
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    const QStringList parties = QString::fromUtf8(octets).trimmed().split(u' ');
    if (parties.size() != 2 || parties[0] != Aujourdhui())
        return 0;
    bool ok = false;
    const int n = parties[1].toInt(&ok);
    return ok ? n : 0;
}

void CompterEnvoi()
{
    // Held over the read and the write, so that two sends in this process cannot both start from
    // the same number. EnvoisDuJour takes the lock again, which needs a recursive mutex. With 3
    // stored for today, 4 is written; with yesterday's line, 1.
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    const int n = EnvoisDuJour();
    CreerDossierIncidents();
    EcrireFichier(CheminEnvois(), (Aujourdhui() + QLatin1Char(' ') + QString::number(n + 1)).toUtf8());
}

// The file is named after the incident's Id, so queueing the same incident twice gives the same
// path and not a second entry. An empty Id is refused, as it would name the file ".json".
// Exceptions become the empty path, so callers need no handler of their own.
QString MettreEnAttente(const TxIncident& incident)
{
    try {
        if (!CreerDossierIncidents() || incident.Id.isEmpty())
            return QString();
        const QString chemin = DossierIncidents() + incident.Id + QStringLiteral(".json");
        return EcrireFichier(chemin, JsonAEnvoyer(incident)) ? chemin : QString();
    } catch (...) {
        return QString();
    }
}

// Lists the folder itself without descending, so the reports set aside in "refuses/" are not
// picked up again. The order is that of the file names, which come from the incidents' Ids.
QStringList RapportsEnAttente()
{
    const QDir d(DossierIncidents());
    if (!d.exists())
        return {};
    QStringList r;
    for (const QString& nom : d.entryList({QStringLiteral("*.json")}, QDir::Files, QDir::Name))
        r << d.filePath(nom);
    std::sort(r.begin(), r.end());
    return r;
}

QByteArray AgentIncidents()
{
    const TxConfigIncidents c = ConfigIncidents();
    return QStringLiteral("Zov-Incidents/1 (%1 %2)").arg(c.Produit, c.Version).toUtf8();
}

QString AdresseDuSupport(const QString& configuree, const QString& chemin)
{
    // A configured address is taken as the complete URL: chemin is not appended to it.
    if (!configuree.trimmed().isEmpty())
        return configuree.trimmed();
    return QStringLiteral("https://") + TxConnexion::LireReglage(QStringLiteral("Support"), QStringLiteral("Hote"),
                                                                 QStringLiteral("support.zovrivura.fr")).trimmed()
           + chemin;
}

QString AdresseSupport() { return AdresseDuSupport(ConfigIncidents().Adresse, QStringLiteral("/support/incident/")); }

QPair<int32_t, QString> PosterJson(const QString& url, const QByteArray& json)
{
    net::TxRequeteHttp q;
    q.Methode = "POST";
    q.Url = url;
    q.DelaiConnexionMs = 5000;
    q.DelaiMs = 15000; // 5 s to connect, 10 s for the answer
    q.EnTetes = {{"User-Agent", AgentIncidents()}, {"Content-Type", "application/json; charset=utf-8"}};
    q.Corps = json;
    const net::TxReponseHttp r = net::Envoyer(q);
    return {r.Statut, QString::fromUtf8(r.Corps)};
}

QJsonObject ObjetDeReponse(const QString& reponse)
{
    const QJsonDocument d = QJsonDocument::fromJson(reponse.toUtf8());
    return d.isObject() ? d.object() : QJsonObject();
}

QString TexteDuMembre(const QJsonObject& objet, const QString& nom)
{
    const QJsonValue v = objet.value(nom);
    if (v.isString())
        return v.toString();
    if (v.isDouble()) {
        // Whole numbers below 9.0e15 stay under 2^53, where a double holds every integer exactly,
        // so they print as plain digits: 1234.0 gives "1234" and not an exponent form. Other
        // numbers take 17 significant digits, enough to read the same double back.
        const double d = v.toDouble();
        if (std::floor(d) == d && std::fabs(d) < 9.0e15)
            return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    return QString();
}

// Issue starts as ieEnAttente and changes only on a clear answer. A 201 with {"numero": 1234} is
// sent under "1234"; a 200 without a number stays waiting, so the report is kept.
TxResultatEnvoi LireResultatEnvoi(int32_t statut, const QString& reponse)
{
    TxResultatEnvoi r;
    r.Statut = statut;
    const QJsonObject o = ObjetDeReponse(reponse);
    r.Numero = TexteDuMembre(o, QStringLiteral("numero"));
    r.Raison = TexteDuMembre(o, QStringLiteral("raison"));
    r.Mot = TexteDuMembre(o, QStringLiteral("mot"));
    if (o.value(QStringLiteral("restant_ip")).isDouble()) {
        r.RestantIpConnu = true;
        r.RestantIp = int32_t(o.value(QStringLiteral("restant_ip")).toDouble());
    }
    if (statut == 200 || statut == 201) {
        if (!r.Numero.isEmpty())
            r.Issue = TxIssueEnvoiSupport::ieEnvoye;
        else
            r.Detail = QStringLiteral("réponse sans numéro");
        return r;
    }
    // These statuses mean that the same document would be refused again, so it must not wait in
    // the queue. A 403 counts as a refusal only for an unverified address; with another reason it
    // stays waiting, as do a 429 or a 500.
    if (statut == 400 || statut == 413 || statut == 415 || statut == 422
        || (statut == 403 && r.Raison == u"adresse_non_verifiee"))
        r.Issue = TxIssueEnvoiSupport::ieRefuse;
    r.Detail = Format(QStringLiteral("HTTP %d"), {statut});
    if (!r.Raison.isEmpty())
        r.Detail += QStringLiteral(", ") + r.Raison;
    return r;
}

TxResultatEnvoi PosterAuSupport(const QByteArray& json)
{
    TxResultatEnvoi r;
    try {
        const auto [statut, reponse] = PosterJson(AdresseSupport(), json);
        return LireResultatEnvoi(statut, reponse);
    } catch (const std::exception& e) {
        // r still has its default outcome, so a network failure reads as waiting, with Statut 0
        // and the translated error as its detail.
        r.Detail = TxConnexion::TraduireErreurOuMessage(e);
    } catch (...) {
    }
    return r;
}

TxResultatEnvoi EnvoyerIncident(TxIncident& incident)
{
    // At ten sends nothing is posted: the report goes to the queue directly, where
    // RenvoyerEnAttente applies the same limit.
    if (EnvoisDuJour() >= 10) {
        TxResultatEnvoi r;
        r.Issue = TxIssueEnvoiSupport::ieLimite;
        r.Detail = Format(QStringLiteral("%d envois aujourd'hui"), {10});
        MettreEnAttente(incident);
        return r;
    }
    const TxResultatEnvoi r = PosterAuSupport(JsonAEnvoyer(incident));
    switch (r.Issue) {
    case TxIssueEnvoiSupport::ieEnvoye:
        incident.Numero = r.Numero;
        CompterEnvoi();
        NoterAction(QStringLiteral("incident ") + r.Numero + QStringLiteral(" signalé"));
        break;
    case TxIssueEnvoiSupport::ieEnAttente:
        MettreEnAttente(incident);
        break;
    // A refused report lands here: it is neither counted nor queued.
    default:
        break;
    }
    return r;
}

QString MessageDuResultat(const TxResultatEnvoi& r)
{
    // The reasons named by the site come before the outcome, since they tell the user more than
    // the general sentence of the same outcome.
    if (r.Raison == u"limite_ip")
        return Traduire(QStringLiteral(
            "La limite du jour est atteinte pour votre connexion internet. Votre message est gardé et partira demain."));
    if (r.Raison == u"limite_site")
        return Traduire(QStringLiteral("Le support reçoit beaucoup de messages aujourd'hui : le vôtre est gardé et partira demain."));
    if (r.Raison == u"limite_poste")
        return Traduire(QStringLiteral("Limite du jour atteinte pour les questions et les idées : revenez demain."));
    if (r.Raison == u"mot_indesirable")
        return Traduire(QStringLiteral("Mot indésirable détecté : merci de reformuler votre message."));
    if (r.Raison == u"adresse_non_verifiee")
        return Traduire(QStringLiteral("Votre adresse doit être vérifiée de nouveau : cliquez sur Envoyer pour recevoir un code."));
    switch (r.Issue) {
    case TxIssueEnvoiSupport::ieEnvoye:
        return Format(Traduire(QStringLiteral("Incident %s signalé au support. Merci.")), {r.Numero});
    case TxIssueEnvoiSupport::ieRefuse:
        return Format(Traduire(QStringLiteral("Le site a refusé ce rapport (%s).")), {r.Detail});
    case TxIssueEnvoiSupport::ieLimite:
        return Traduire(QStringLiteral("Dix rapports sont déjà partis aujourd'hui : celui-ci est gardé sur ce poste et partira au "
                                       "prochain lancement."));
    case TxIssueEnvoiSupport::ieEnAttente:
        break;
    }
    return Traduire(QStringLiteral("Pas de réponse du site : le rapport est gardé sur ce poste et partira au prochain lancement."));
}

int RenvoyerEnAttente()
{
    int envoyes = 0;
    for (const QString& chemin : RapportsEnAttente()) {
        // Read again before each file, because each success in this loop raises the count.
        if (EnvoisDuJour() > 9)
            break;
        QFile f(chemin);
        if (!f.open(QIODevice::ReadOnly))
            break;
        QString texte = QString::fromUtf8(f.readAll());
        f.close();
        if (texte.startsWith(QChar(0xFEFF)))
            texte.remove(0, 1);
        const TxResultatEnvoi r = PosterAuSupport(texte.toUtf8());
        if (r.Issue == TxIssueEnvoiSupport::ieEnvoye) {
            CompterEnvoi();
            QFile::remove(chemin);
            ++envoyes;
        } else if (r.Issue == TxIssueEnvoiSupport::ieRefuse) {
            const QString refuses = DossierIncidents() + QStringLiteral("refuses/");
            QString raison;
            CreerDossierPartage(refuses, raison);
            const QString cible = refuses + QFileInfo(chemin).fileName();
            // QFile::rename does not overwrite, so an earlier refused report of the same name has
            // to go first; otherwise this one would stay in the queue.
            QFile::remove(cible);
            QFile::rename(chemin, cible);
        } else {
            // No usable answer: the remaining files would probably meet the same failure, each
            // after its own wait, so they stay for the next run.
            break;
        }
    }
    return envoyes;
}

void RenvoyerEnAttenteEnFond()
{
    if (RapportsEnAttente().isEmpty())
        return;
    std::thread([] {
        // An exception leaving a thread's function ends the whole process, so nothing may escape
        // here.
        try {
            RenvoyerEnAttente();
        } catch (...) {
        }
    }).detach();
}

} // namespace zov
