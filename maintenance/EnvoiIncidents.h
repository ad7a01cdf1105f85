#pragma once
// Incident reports and support requests on their way to the maker's
// support: one HTTPS post, the reading of the answer, ten sends a day per
// workstation, a queue of the documents that did not leave and its re-send
// in the background at start. Network failures never raise: they are
// results.
#include "maintenance/Incidents.h"

#include <QJsonObject>
#include <QPair>
#include <QString>
#include <QStringList>

#include <cstdint>

namespace zov {

enum class TxIssueEnvoiSupport : uint8_t { ieEnvoye, ieRefuse, ieEnAttente, ieLimite };

struct TxResultatEnvoi {
    TxIssueEnvoiSupport Issue = TxIssueEnvoiSupport::ieEnAttente;
    QString Numero;
    QString Detail;
    int32_t Statut = 0;
    QString Raison;
    QString Mot;
    int32_t RestantIp = 0;
    bool RestantIpConnu = false;
};

// The queue's folder, ending with "/": the configured DossierAttente, else
// "${PUBLIC:-/var/lib}/Zov/ZovRivura/incidents/", in the common folder the
// package makes for its group. Creates nothing. A write of the queue that
// fails says why in the user's error log, once until one succeeds.
QString DossierIncidents();
int EnvoisDuJour();
void CompterEnvoi();
// The path of the written file, empty on failure.
QString MettreEnAttente(const TxIncident& incident);
QStringList RapportsEnAttente();

// "https://" + [Support] Hote + the path; the configured address wins.
QString AdresseSupport();
TxResultatEnvoi PosterAuSupport(const QByteArray& json);
TxResultatEnvoi LireResultatEnvoi(int32_t statut, const QString& reponse);
// Blocking: call it on a worker.
TxResultatEnvoi EnvoyerIncident(TxIncident& incident);
QString MessageDuResultat(const TxResultatEnvoi& resultat);

// The re-send of the queue, oldest first; the number of documents sent.
int RenvoyerEnAttente();
// Starts RenvoyerEnAttente on a thread of its own when the queue is not empty.
void RenvoyerEnAttenteEnFond();

// "https://" + [Support] Hote + chemin, or the configured address when set.
QString AdresseDuSupport(const QString& configuree, const QString& chemin);
// One post of a JSON document to the support's sites: 5 s to connect, 10 s
// for the answer, the user agent and content type of every post. Raises
// net::ExReseau for a network failure.
QPair<int32_t, QString> PosterJson(const QString& url, const QByteArray& json);

// The user agent of every post: "Zov-Incidents/1 (<Produit> <Version>)".
QByteArray AgentIncidents();
// Text form of a member of a JSON answer: a string, a number's decimal text,
// "" for anything else.
QString TexteDuMembre(const QJsonObject& objet, const QString& nom);
// The answer as an object; anything else reads as an empty object.
QJsonObject ObjetDeReponse(const QString& reponse);

} // namespace zov
