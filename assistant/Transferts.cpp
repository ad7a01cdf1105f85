/*
 * Checks a proposed transfer by a dry run, then carries it out. xAnalyserTransfert cleans the ids,
 * loads the documents, applies the rules on type, target and customer, and has the document
 * service prepare the transfer to count and describe the result. xExecuterTransfert takes the same
 * proposal afterwards and repeats none of these checks itself, so it must be given one that the
 * analysis accepted. Both derive the grouping from the proposal in the same way, which keeps the
 * result in line with the summary the user read.
 */
#include "assistant/Transferts.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/Ventes.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace zov {

namespace {

const QString Crlf = QStringLiteral("\r\n");

// Starts with the line break, so bullets can be added one after another straight behind a heading.
QString Puce(const QString& libelle, const QString& texte) { return Crlf + QStringLiteral("• ") + libelle + QStringLiteral(" : ") + texte; }

} // namespace

QVector<TxDemandeTransfert> xDemandesTransfert(const QVector<qint64>& ids)
{
    QVector<TxDemandeTransfert> r;
    r.reserve(ids.size());
    for (const qint64 id : ids) {
        TxDemandeTransfert d;
        d.IdOrigine = id;
        r << d;
    }
    return r;
}

// The cheap checks come first, then the loading of the documents, then the dry run. On a refusal
// Resume is empty and NbPieces is 0, so no earlier plan can be shown, while Ids stays as it was
// received.
bool xAnalyserTransfert(TxTransfertProposition& t, QString& message)
{
    t.Resume.clear();
    t.NbPieces = 0;
    message.clear();
    if (t.Cible != u"FACCLI" && t.Cible != u"BLCLI") {
        message = QStringLiteral("cible : FACTURE ou BON_DE_LIVRAISON.");
        return false;
    }
    if (t.Groupement != u"UNE_SEULE" && t.Groupement != u"UNE_PAR_CLIENT" && t.Groupement != u"UNE_PAR_PIECE") {
        message = QStringLiteral("groupement : UNE_SEULE, UNE_PAR_CLIENT ou UNE_PAR_PIECE.");
        return false;
    }
    // Drops ids below 1 and repeats, keeping the order of first appearance: 7, 0, 7, 3 becomes 7,
    // 3. The limit below counts what is left, so 60 ids with 15 repeats pass as 45.
    QVector<qint64> ids;
    QSet<qint64> vus;
    for (const qint64 id : t.Ids)
        if (id > 0 && !vus.contains(id)) {
            vus.insert(id);
            ids << id;
        }
    if (ids.isEmpty()) {
        message = QStringLiteral("ids_pieces est vide : cherche d'abord les documents dans IA_PIECES_VENTE (colonne ID_PIECE).");
        return false;
    }
    // Refused before anything is read.
    if (ids.size() > MaxPiecesTransfert) {
        message = QStringLiteral("Trop de documents à la fois (50 au plus) : pour un transfert en nombre, dis à l'utilisateur "
                                 "que l'écran « Transférer des documents » du logiciel est fait pour cela.");
        return false;
    }
    // Filled in the order of ids, one for one: the results of the dry run are matched to it by
    // index further down.
    QVector<TxPieceVente> pieces;
    for (const qint64 id : ids) {
        TxPieceVente p;
        // A load that throws is turned into an empty document, so that the model gets the same
        // answer as for an unknown id instead of an exception leaving the function.
        try {
            p = TxPiecesVente::Charger(id);
        } catch (const std::exception&) {
            p = {};
        }
        if (!p.Existant || p.Id != id || p.EstAchat()) {
            message = QStringLiteral("Aucun document de vente d'identifiant %1 : relis ID_PIECE dans IA_PIECES_VENTE.").arg(id);
            return false;
        }
        if (p.EstBrouillon()) {
            message = QStringLiteral("Le document d'identifiant %1 est un brouillon sans numéro : il ne se transfère pas, il "
                                     "faut d'abord l'enregistrer dans le logiciel.")
                          .arg(id);
            return false;
        }
        pieces << p;
    }
    // Once all the types are equal, the first document can stand for the whole set in the rules on
    // the target.
    for (const TxPieceVente& p : pieces)
        if (p.TypePiece != pieces[0].TypePiece) {
            message = QStringLiteral("Les documents sont de types différents : un transfert part de documents du même type "
                                     "(des devis, ou des commandes, ou des bons de livraison). Fais un transfert par type.");
            return false;
        }
    const TxPieceVente& premier = pieces[0];
    // The target is already known to be FACCLI or BLCLI, so for a quote and a delivery note these
    // tests refuse BLCLI. An order accepts both.
    if (premier.EstDevis()) {
        if (t.Cible != u"FACCLI") {
            message = QStringLiteral("Un devis se transfère ici en facture seulement ; ses autres transferts se font dans le "
                                     "logiciel, par le bouton « Transférer » du devis.");
            return false;
        }
    } else if (premier.EstLivraison()) {
        if (t.Cible != u"FACCLI") {
            message = QStringLiteral("Un bon de livraison se transfère en facture.");
            return false;
        }
    } else if (!premier.EstCommande()) {
        message = QStringLiteral("Seuls un devis, une commande ou un bon de livraison se transfèrent ainsi ; le reste se fait "
                                 "dans le logiciel.");
        return false;
    }
    // Both lists grow together, one entry per distinct customer, in the order of the documents.
    QVector<int32_t> clients;
    QStringList noms;
    for (const TxPieceVente& p : pieces)
        if (!clients.contains(p.IdTiers)) {
            clients << p.IdTiers;
            noms << p.NomTiers;
        }
    // Known from the customers alone, so it is refused before the dry run. Two documents of one
    // customer and one of another give 3 documents and 2 customers in the message.
    if (t.Groupement == u"UNE_SEULE" && clients.size() > 1) {
        message = QStringLiteral("Un seul document est impossible : ces %1 documents sont de %2 clients différents (%3), et des "
                                 "documents ne se regroupent que pour un même client. Possible à la place : un document par "
                                 "client (groupement UNE_PAR_CLIENT) ou un document par origine (UNE_PAR_PIECE). Si tu "
                                 "proposes l'une d'elles, dis à l'utilisateur pourquoi ce n'est pas exactement sa demande.")
                      .arg(pieces.size())
                      .arg(clients.size())
                      .arg(noms.join(QStringLiteral(", ")));
        return false;
    }
    // The service is only told whether to group, so UNE_SEULE and UNE_PAR_CLIENT look the same to
    // it; what sets them apart is checked here. Keep this condition identical to the one in
    // xExecuterTransfert, or the user would confirm one plan and get another.
    const bool regrouper = t.Groupement != u"UNE_PAR_PIECE" && ids.size() > 1;
    QVector<TxResultatTransfert> resultats;
    try {
        resultats = TxPiecesVente::PreparerTransferts(xDemandesTransfert(ids), t.Cible, regrouper, false);
    } catch (const std::exception& e) {
        message = QStringLiteral("Le logiciel ne peut pas analyser ce transfert : ") + QString::fromUtf8(e.what());
        return false;
    }
    // The loop below reads pieces and resultats with the same index; a different size would put
    // the wrong customer or number on a result.
    if (resultats.size() != pieces.size()) {
        message = QStringLiteral("Le logiciel ne peut pas analyser ce transfert.");
        return false;
    }
    QString nonTransferes, seules;
    QVector<int> groupes;           // in order of first appearance
    QHash<int, QStringList> sources; // the ready labels of each group
    QHash<int, QString> clientDuGroupe;
    for (int i = 0; i < resultats.size(); ++i) {
        const TxResultatTransfert& r = resultats[i];
        const QString libelle = r.NumeroOrigine.trimmed().isEmpty() ? pieces[i].NumeroAffiche() : r.NumeroOrigine.trimmed();
        if (!r.Erreur.isEmpty()) {
            nonTransferes += Puce(libelle, r.Erreur);
        } else if (r.Prete) {
            if (!r.MotifSeule.isEmpty())
                seules += Puce(libelle, r.MotifSeule);
            // A negative group is replaced by the document's own index: the third document with -1
            // gets key 2.
            const int g = r.Groupe < 0 ? i : r.Groupe;
            if (!groupes.contains(g)) {
                groupes << g;
                clientDuGroupe.insert(g, pieces[i].NomTiers);
            }
            sources[g] << libelle;
        } else {
            nonTransferes += Puce(libelle, Traduire(QStringLiteral("rien à transférer")));
        }
    }
    // Counts the documents to create, not the sources: five sources in groups 0, 0, 1, 1, 1 make
    // 2.
    const int n = int(groupes.size());
    if (n == 0) {
        message = QStringLiteral("Rien ne peut être transféré :") + nonTransferes + Crlf
                  + QStringLiteral("Dis-le à l'utilisateur, avec le motif de chaque document.");
        return false;
    }
    // One customer is not enough for a single document, since the service may still keep some
    // apart. Sources that cannot be transferred are not counted: if one of three fails and the
    // other two share a group, n is 1 and the plan is accepted, with the failure named in the
    // summary.
    if (t.Groupement == u"UNE_SEULE" && n >= 2) {
        // The reasons are inserted last, so a percent sign followed by a digit inside them is not
        // taken for a placeholder.
        message = QStringLiteral("Un seul document est impossible : le logiciel en ferait %1, parce que ces documents ne se "
                                 "regroupent pas :%2")
                      .arg(n)
                      .arg(seules)
                  + Crlf
                  + QStringLiteral("Possible à la place : UNE_PAR_CLIENT (%1 documents) ou UNE_PAR_PIECE. Si tu proposes "
                                   "l'une d'elles, dis à l'utilisateur pourquoi ce n'est pas exactement sa demande.")
                        .arg(n);
        return false;
    }
    const QString type = TxPiecesVente::LibelleType(t.Cible);
    // The summary is translated because the user reads it; the refusals above are instructions to
    // the model and stay in French.
    QString resume = Format(TraduirePluriel(QStringLiteral("%d document sera créé :"),
                                            QStringLiteral("%d documents seront créés :"), n),
                            {n});
    // Follows groupes rather than the hashes, whose order is not defined, so the lines come in the
    // order of the documents.
    for (const int g : groupes)
        resume += Crlf + QStringLiteral("• ")
                  + Format(Traduire(QStringLiteral("%s pour %s, depuis %s")),
                           {type, clientDuGroupe.value(g), sources.value(g).join(QStringLiteral(", "))});
    if (!nonTransferes.isEmpty())
        resume += Crlf + Crlf + Traduire(QStringLiteral("Ne sera pas transféré :")) + nonTransferes;
    // Said for UNE_PAR_CLIENT only: with UNE_PAR_PIECE every document stands alone anyway.
    if (!seules.isEmpty() && t.Groupement == u"UNE_PAR_CLIENT")
        resume += Crlf + Crlf + Traduire(QStringLiteral("Restera seule, sans se regrouper :")) + seules;
    // Written only on success. The cleaned ids replace the received ones because
    // xExecuterTransfert works from them.
    t.Resume = resume;
    t.Ids = ids;
    t.NbPieces = n;
    return true;
}

// Returns the number of created documents it could link, so 0 with a filled erreurs means that
// nothing came out of the transfer. Both outputs are emptied first.
int xExecuterTransfert(const TxTransfertProposition& t, bool brouillons, QVector<TxLienAssistant>& liens, QString& erreurs)
{
    liens.clear();
    erreurs.clear();
    const bool regrouper = t.Groupement != u"UNE_PAR_PIECE" && t.Ids.size() > 1;
    const QVector<TxResultatTransfert> resultats = TxPiecesVente::Transferer(
        xDemandesTransfert(t.Ids), t.Cible, DateHeure::Aujourdhui(), brouillons, regrouper, {}, false, false);
    for (const TxResultatTransfert& r : resultats) {
        // One failed source does not stop the loop: the links of the others are still returned.
        if (!r.Erreur.isEmpty()) {
            erreurs += Puce(r.NumeroOrigine, r.Erreur);
            continue;
        }
        // Grouped sources report the same created document, and only the first makes a link: 90,
        // 90, 91 give two links. A result with neither an error nor a document is passed over.
        if (r.IdPiece <= 0 || std::any_of(liens.cbegin(), liens.cend(), [&r](const TxLienAssistant& l) { return l.Id == r.IdPiece; }))
            continue;
        TxLienAssistant l;
        l.Genre = QStringLiteral("PIECE");
        l.Id = r.IdPiece;
        l.Libelle = r.NumeroPiece.isEmpty() ? Traduire(QStringLiteral("(brouillon)")) : r.NumeroPiece;
        // Loaded again only for the customer's name. The document already exists at this point, so
        // a failure here must not cost the user its link.
        try {
            const TxPieceVente p = TxPiecesVente::Charger(r.IdPiece);
            if (!p.NomTiers.isEmpty())
                l.Libelle += u' ' + p.NomTiers;
        } catch (const std::exception&) {
            // The link keeps its number alone.
        }
        // Dated today to keep its series in date order: the link says so.
        if (!r.Avis.isEmpty())
            l.Libelle += QStringLiteral(" : ") + r.Avis;
        liens << l;
    }
    return int(liens.size());
}

} // namespace zov
