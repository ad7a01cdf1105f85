/*
 * Limits how many requests this workstation sends in a day, using a small key=value text file.
 * EnvoyerDemande asks DemandesRestantes first, then posts, then hands the outcome to
 * NoterEnvoiDemande, which rereads the counts and rewrites them under one hold of the incidents
 * lock. Counts dated another day read as none, so a new day needs no reset.
 */
#include "maintenance/DemandesSupport.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"
#include "platform/rtl/FichiersPartages.h"

#include <QFile>

#include <algorithm>
#include <mutex>

namespace zov {

namespace {

QString Aujourdhui() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")); }

QString CheminDemandes() { return DossierIncidents() + QStringLiteral("demandes.txt"); }

int32_t Entier(const QString& texte, int32_t defaut)
{
    bool ok = false;
    const int v = texte.trimmed().toInt(&ok);
    return ok ? v : defaut;
}

} // namespace

TxDemandesDuJour LireDemandesDuJour()
{
    // NoterEnvoiDemande calls this with the lock already held, which works because the mutex is
    // recursive.
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    TxDemandesDuJour r;
    QFile f(CheminDemandes());
    if (!f.exists())
        return r;
    if (!f.open(QIODevice::ReadOnly))
        throw Exception(Format(Traduire("Impossible de lire %s : %s"), {f.fileName(), f.errorString()}));
    QByteArray octets = f.readAll();
    if (octets.startsWith("\xEF\xBB\xBF"))
        octets.remove(0, 3);
    QString jour, faites, restant;
    bool avecRestant = false;
    for (const QString& ligne : QString::fromUtf8(octets).split(u'\n')) {
        const qsizetype egal = ligne.indexOf(u'=');
        if (egal < 0)
            continue;
        const QString nom = ligne.left(egal).trimmed();
        // The file is written with CRLF and split on LF, so trimming also drops the carriage
        // return left at the end of each value.
        const QString valeur = ligne.mid(egal + 1).trimmed();
        if (nom == u"jour")
            jour = valeur;
        else if (nom == u"faites")
            faites = valeur;
        else if (nom == u"restant_ip") {
            restant = valeur;
            avecRestant = true;
        }
    }
    // Counts of another day, or a file without a day, give the defaults: nothing sent and no limit
    // from the site.
    if (jour != Aujourdhui())
        return r;
    r.DuJour = true;
    r.Faites = Entier(faites, 0);
    // A missing or unreadable number becomes -1, no known limit, while a written 0 really means
    // none left.
    r.RestantIp = avecRestant ? Entier(restant, -1) : -1;
    return r;
}

int32_t DemandesRestantes()
{
    const TxDemandesDuJour d = LireDemandesDuJour();
    // With 2 sent, 3 remain; if the site says 1, the answer is 1. The floor at 0 covers a file
    // that holds more than the daily limit.
    int32_t n = std::max<int32_t>(0, DemandesParJour - d.Faites);
    if (d.RestantIp >= 0)
        n = std::min(n, d.RestantIp);
    return n;
}

QString TexteDemandesRestantes(int32_t restantes)
{
    if (restantes <= 0)
        return Traduire("Limite du jour atteinte pour les questions et les idées : revenez demain.");
    return Format(TraduirePluriel(QStringLiteral("Il vous reste %d question ou idée aujourd'hui."),
                                  QStringLiteral("Il vous reste %d questions ou idées aujourd'hui."), restantes),
                  {restantes});
}

void NoterEnvoiDemande(const TxResultatEnvoi& resultat)
{
    std::lock_guard<std::recursive_mutex> v(VerrouIncidents());
    TxDemandesDuJour d = LireDemandesDuJour();
    // A refused or queued request does not use up the day's count.
    if (resultat.Issue == TxIssueEnvoiSupport::ieEnvoye)
        ++d.Faites;
    // When the answer carries neither a count nor this refusal, the value read from the file is
    // kept.
    if (resultat.RestantIpConnu)
        d.RestantIp = resultat.RestantIp;
    else if (resultat.Raison == u"limite_ip")
        d.RestantIp = 0;
    QString raison;
    CreerDossierPartage(DossierIncidents(), raison);
    QString texte = QStringLiteral("jour=") + Aujourdhui() + QStringLiteral("\r\nfaites=") + QString::number(d.Faites) +
                    QStringLiteral("\r\n");
    // -1 is left out of the file, and the absent line reads back as -1.
    if (d.RestantIp >= 0)
        texte += QStringLiteral("restant_ip=") + QString::number(d.RestantIp) + QStringLiteral("\r\n");
    // A torn file would be refused at every opening of the window.
    if (!EcrireFichierPartage(CheminDemandes(), texte.toUtf8(), raison))
        throw Exception(Format(Traduire("Impossible d'écrire %s : %s"), {CheminDemandes(), raison}));
}

TxResultatEnvoi EnvoyerDemande(TxIncident& incident)
{
    // At the limit nothing is posted, noted or queued: the caller gets a result made here, with a
    // reason distinct from the site's "limite_ip".
    if (DemandesRestantes() == 0) {
        TxResultatEnvoi r;
        r.Issue = TxIssueEnvoiSupport::ieLimite;
        r.Raison = QStringLiteral("limite_poste");
        return r;
    }
    TxResultatEnvoi r = PosterAuSupport(JsonAEnvoyer(incident));
    NoterEnvoiDemande(r);
    if (r.Issue == TxIssueEnvoiSupport::ieEnvoye) {
        incident.Numero = r.Numero;
        NoterAction(QStringLiteral("demande ") + r.Numero + QStringLiteral(" envoyée"));
    } else if (r.Issue == TxIssueEnvoiSupport::ieEnAttente) {
        MettreEnAttente(incident);
    }
    return r;
}

} // namespace zov
