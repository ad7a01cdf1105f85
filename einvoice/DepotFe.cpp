/*
 * Works out what each sales document still needs before it counts as deposited on the e-invoicing
 * platform, and carries out that step. LignesAvec reads the documents and CalculerEtat derives an
 * action, a state text and a possible blocking reason from the latest flow. DeposerParApi,
 * EmettrePourPortail and MarquerDeposee each go back through LigneAvec, so they decide on the
 * state read at that moment and not on what a list showed earlier. The two Sql functions return
 * query text for lists with identical columns, and ConditionsEnAttente keeps the pending list in
 * line with PiecesADeposer.
 */
#include "einvoice/DepotFe.h"
#include "core/DroitsEnVigueur.h"

#include "core/Connexion.h"
#include "core/Echecs.h"
#include "core/Langue.h"
#include "einvoice/Eligibilite.h"
#include "einvoice/EvenementsFe.h"
#include "einvoice/Plateformes.h"

namespace zov {

namespace {

// The screen of the deposit: what it asks is what the deposit's writes and
// sendings are checked against.
const QString CleDepot = QStringLiteral("VENTES.FACTURE_ELECTRONIQUE");

// Expects the document table under the alias P. Number F12 with index 2 reads F12.02; index 1 or a
// null index adds nothing.
const QString SqlNumero = QStringLiteral("COALESCE(P.NUMERO, '') || CASE WHEN P.INDICE > 1 THEN '.' || LPAD(P.INDICE, 2, '0') ELSE '' END");

// A translated label as an SQL string literal.
QString Litteral(const QString& texte)
{
    // Translated first and escaped afterwards, since a translation may bring its own apostrophes:
    // Facture d'acompte becomes 'Facture d''acompte'.
    QString t = Traduire(texte);
    t.replace(u'\'', QStringLiteral("''"));
    return u'\'' + t + u'\'';
}

// Fills IdFlux, Action, Etat and Bloque; IdPiece and Deposee must be set beforehand. The order of
// the tests is the rule: deposited, then nothing emitted or rejected, then handed over, then
// waiting to be sent, and what remains is to be marked by hand.
void CalculerEtat(TxPieceDepot& l, const TxReglagesPlateforme& reglages)
{
    const TxFluxFacture f = TxFluxFactures::Dernier(l.IdPiece);
    l.IdFlux = f.Id;
    // The document's own deposit mark wins over whatever the latest flow says, so a deposited
    // document is not offered for emission again.
    if (l.Deposee) {
        l.Action = TxActionDepot::adAucune;
        l.Etat = f.DeposeLe.EstVide() ? Traduire(QStringLiteral("Déposée"))
                                      : Traduire(QStringLiteral("Déposée le %1")).arg(DateDepot(f.DeposeLe));
        return;
    }
    // A rejected flow counts like no flow at all: the document has to be emitted anew. IdFlux
    // still holds the rejected flow in that case, so it must not be used for sending.
    if (f.Id == 0 || f.EstRejete()) {
        l.Action = TxActionDepot::adEmettre;
        if (f.Id == 0)
            l.Etat = Traduire(QStringLiteral("Pas encore émise"));
        else {
            const QString motif = TxFluxFactures::MotifRefus(f);
            l.Etat = motif.isEmpty() ? Traduire(QStringLiteral("Rejetée le %1 : à émettre de nouveau")).arg(DateDepot(f.StatutLe))
                                     : Traduire(QStringLiteral("Rejetée le %1 (%2) : à émettre de nouveau")).arg(DateDepot(f.StatutLe), motif);
        }
        // The preparation is tried here to show its obstacles in the list. An exception becomes
        // the blocking text of this one document, so the other lines are still computed.
        try {
            const TxPreparationFacture p = TxFluxFactures::Preparer(l.IdPiece);
            if (!p.PeutPartir())
                l.Bloque = p.Bloquants.join(u' ');
        } catch (const std::exception& e) {
            l.Bloque = TxConnexion::TraduireErreurOuMessage(e);
        }
        return;
    }
    // Besides having no action, this state sets Bloque, which makes LigneAvec refuse the document
    // with this explanation until the deposit is known.
    if (f.EstEnvoye()) {
        l.Action = TxActionDepot::adAucune;
        l.Etat = Traduire(QStringLiteral("Remise à la plateforme le %1, pas encore déposée")).arg(DateDepot(f.CreeLe));
        l.Bloque = Traduire(QStringLiteral("La plateforme ne l'a pas encore déposée : « Relever les statuts » dira quand."));
        return;
    }
    // The flow keeps the route it was emitted for: one made for MANUEL goes to marking even if the
    // dossier now sends by API. A flow made for a platform also falls through to marking when the
    // settings no longer send by API.
    if (f.Plateforme != QLatin1String("MANUEL") && reglages.EnvoieParApi()) {
        l.Action = TxActionDepot::adEnvoyer;
        l.Etat = Traduire(QStringLiteral("Émise le %1, pas encore remise à la plateforme")).arg(DateDepot(f.CreeLe));
        return;
    }
    l.Action = TxActionDepot::adMarquer;
    l.Etat = Traduire(QStringLiteral("Émise le %1 pour le portail de la plateforme, pas encore marquée déposée")).arg(DateDepot(f.CreeLe));
}

// Both arguments are inserted as SQL, either a bind marker or a quoted literal, so the caller does
// the quoting. The query must provide the aliases P, T and PA. The COALESCE calls matter because T
// and PA come from left joins: without them a document with no matching customer or country would
// compare with NULL and drop out.
QString ConditionsEnAttente(const QString& annule, const QString& debut)
{
    return QStringLiteral("   AND COALESCE(TRIM(P.NUMERO), '') <> '' AND P.DEPOSEE_LE IS NULL"
                          "   AND UPPER(COALESCE(TRIM(P.SUIVI), '')) <> %1"
                          "   AND COALESCE(TRIM(P.REPRISE), '') = ''"
                          "   AND UPPER(COALESCE(TRIM(T.STATUT), '')) <> 'PARTICULIER'"
                          "   AND UPPER(COALESCE(TRIM(PA.CIRCUIT_FE), '')) <> 'EREPORTING'"
                          "   AND P.DATE_PIECE >= %2")
        .arg(annule, debut);
}

} // namespace

QString DateDepot(DateHeure date) { return date.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// Takes the earliest of three dates: the obligation date, the oldest document already emitted and
// the first day of this month. With an obligation on 1 September, a first emission dated 14 June
// and today 20 July, the result is 14 June; with nothing emitted it is 1 July.
DateHeure DebutDepot()
{
    DateHeure debut = TxFluxFactures::DateObligationDossier();
    auto q = Connexion().Requete(QStringLiteral(
        "SELECT MIN(P.DATE_PIECE) FROM FE_FLUX F JOIN PIECES_VENTE P ON P.ID_PIECE = F.ID_PIECE WHERE F.SENS = 'EMIS'"));
    // MIN over no rows still returns one row holding NULL, so opening the query is not proof of a
    // date.
    if (q->Ouvrir() && !q->Champ(0).EstNull())
        debut = std::min(debut, q->Champ(0).Date().SansHeure());
    q->Fermer();
    const QDate aujourdhui = DateHeure::Aujourdhui().VersDate();
    return std::min(debut, DateHeure::Depuis(QDate(aujourdhui.year(), aujourdhui.month(), 1)));
}

QVector<qint64> PiecesADeposer(const QStringList& types)
{
    QStringList gardes;
    for (const QString& t : types)
        if (!TxFactureElectronique::CodeType(t).isEmpty())
            gardes << u'\'' + t + u'\''; // a known kind code: nothing to escape
    QVector<qint64> r;
    // An empty IN () is not valid SQL, so no query is built when no requested kind has an invoice
    // type code.
    if (gardes.isEmpty())
        return r;
    auto q = Connexion().Requete(
        QStringLiteral("SELECT P.ID_PIECE FROM PIECES_VENTE P LEFT JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS LEFT JOIN PAYS PA ON PA.CODE = "
                       "P.FACT_PAYS WHERE P.TYPE_PIECE IN (%1)")
            .arg(gardes.join(QStringLiteral(", ")))
        + ConditionsEnAttente(QStringLiteral(":ANN"), QStringLiteral(":DEB")) + QStringLiteral(" ORDER BY P.DATE_PIECE, P.NUMERO, P.ID_PIECE"));
    q->Lier(QStringLiteral("ANN"), QStringLiteral("ANNULE"));
    q->Lier(QStringLiteral("DEB"), DebutDepot().VersDate());
    for (bool l = q->Ouvrir(); l && !q->Eof(); l = q->Suivant())
        r << q->Champ(0).Entier64();
    return r;
}

namespace {

// The result can be shorter than ids: a document that is not found, or whose kind has no invoice
// type code, is skipped without error. Callers must therefore match lines by IdPiece and not by
// position. The settings are passed in so that one reading serves the whole list.
QVector<TxPieceDepot> LignesAvec(const QVector<qint64>& ids, const TxReglagesPlateforme& reglages)
{
    QVector<TxPieceDepot> r;
    for (qint64 id : ids) {
        auto q = Connexion().RequeteGardee(QStringLiteral("SELECT P.TYPE_PIECE, ") + SqlNumero
                                     + QStringLiteral(", P.DATE_PIECE, COALESCE(T.CODE, ''), COALESCE(P.FACT_NOM, ''), COALESCE(P.TOTAL_TTC, 0), "
                                                      " CASE WHEN P.VALIDEE_LE IS NULL THEN 1 ELSE 0 END, CASE WHEN P.DEPOSEE_LE IS NULL THEN 0 ELSE 1 END "
                                                      "FROM PIECES_VENTE P LEFT JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS WHERE P.ID_PIECE = :ID"));
        q->Lier(QStringLiteral("ID"), id);
        if (!q->Ouvrir())
            continue;
        TxPieceDepot l;
        l.IdPiece = id;
        l.TypePiece = q->Champ(0).Texte().trimmed();
        l.Numero = q->Champ(1).Texte().trimmed();
        l.DatePiece = q->Champ(2).Date().SansHeure();
        l.CodeClient = q->Champ(3).Texte().trimmed();
        l.NomClient = q->Champ(4).Texte().trimmed();
        l.TotalTtc = q->Champ(5).Devise();
        l.Provisoire = q->Champ(6).Entier() == 1;
        l.Deposee = q->Champ(7).Entier() == 1;
        q->Fermer();
        if (TxFactureElectronique::CodeType(l.TypePiece).isEmpty())
            continue;
        r << l;
    }
    for (TxPieceDepot& l : r)
        CalculerEtat(l, reglages);
    return r;
}

// The gate in front of every deposit operation: it returns a line only if the document exists, is
// not yet deposited and has no blocking reason, and throws otherwise. The action may still be the
// wrong one for the caller, which has to test it.
TxPieceDepot LigneAvec(qint64 idPiece, const TxReglagesPlateforme& reglages)
{
    const QVector<TxPieceDepot> l = LignesAvec({idPiece}, reglages);
    if (l.isEmpty())
        throw EZov(Traduire(QStringLiteral("Ce document n'existe plus, ou ne part pas en facture électronique.")));
    if (l[0].Deposee)
        throw EZov(Traduire(QStringLiteral("%1 est déjà déposée.")).arg(l[0].Numero));
    if (!l[0].Bloque.isEmpty())
        throw EZov(Traduire(QStringLiteral("%1 ne part pas : %2")).arg(l[0].Numero, l[0].Bloque));
    return l[0];
}

} // namespace

QVector<TxPieceDepot> LignesDepot(const QVector<qint64>& ids)
{
    if (ids.isEmpty())
        return {};
    return LignesAvec(ids, TxPlateformes::Lire());
}

TxPieceDepot LigneDepot(qint64 idPiece) { return LigneAvec(idPiece, TxPlateformes::Lire()); }

int32_t DeposerParApi(qint64 idPiece, TxFormatFacture format)
{
    // Held in a named local so that it lasts until the function returns and covers both the
    // emission and the sending.
    const TxDroitNomme droit(CleDepot, dVoir);
    const TxReglagesPlateforme reglages = TxPlateformes::Lire();
    if (!reglages.EnvoieParApi())
        throw EZov(Traduire(QStringLiteral("Le dossier dépose ses factures à la main : émettez-les pour le portail de la plateforme.")));
    // Uses the settings read above, so that the action is chosen for the same platform whose code
    // is given to the emission.
    const TxPieceDepot l = LigneAvec(idPiece, reglages);
    int32_t flux = 0;
    // A new emission returns its own flow id; the one in the line is valid only for a flow still
    // waiting to be sent.
    if (l.Action == TxActionDepot::adEmettre)
        flux = TxFluxFactures::Emettre(idPiece, format, reglages.Code);
    else if (l.Action == TxActionDepot::adEnvoyer)
        flux = l.IdFlux;
    else
        throw EZov(Traduire(QStringLiteral("%1 n'est pas à remettre à la plateforme : %2.")).arg(l.Numero, l.Etat));
    try {
        // Nothing leaves on behalf of an account the dossier no longer lets do it.
        ExigerCompteEnVigueur();
        TxFluxFactures::Envoyer(flux);
    } catch (const std::exception& e) {
        // If the flow existed before this call, the error goes up unchanged. If it was emitted
        // just above, the message has to say so: the document is no longer unissued, and the next
        // call finds the flow waiting and sends it instead of emitting a second one. A refusal by
        // the account check takes the same path.
        if (l.Action != TxActionDepot::adEmettre)
            throw;
        throw EZov(TxPhrase(Traduire(QStringLiteral("%1 est émise, mais pas remise à %2 (%3) : elle repartira au prochain dépôt."))
                                .arg(l.Numero, reglages.NomPlateforme(), ClasserEchec(e).Phrase.Texte()),
                            true));
    }
    return flux;
}

// Can be repeated: once a flow awaits marking, its id is returned without a second emission, and
// the requested format then plays no part. A flow waiting to be sent by API is refused.
int32_t EmettrePourPortail(qint64 idPiece, TxFormatFacture format)
{
    const TxDroitNomme droit(CleDepot, dVoir);
    const TxPieceDepot l = LigneDepot(idPiece);
    if (l.Action == TxActionDepot::adEmettre)
        return TxFluxFactures::Emettre(idPiece, format, QStringLiteral("MANUEL"));
    if (l.Action == TxActionDepot::adMarquer)
        return l.IdFlux;
    throw EZov(Traduire(QStringLiteral("%1 n'est pas à déposer sur le portail : %2.")).arg(l.Numero, l.Etat));
}

void MarquerDeposee(qint64 idPiece, DateHeure date)
{
    const TxDroitNomme droit(CleDepot, dVoir);
    const TxPieceDepot l = LigneDepot(idPiece);
    // Only a flow waiting for a manual mark is accepted; one that still has to go through the API,
    // or a document not yet emitted, is refused with its current state.
    if (l.Action != TxActionDepot::adMarquer)
        throw EZov(Traduire(QStringLiteral("%1 n'est pas à marquer déposée : %2.")).arg(l.Numero, l.Etat));
    TxFluxFactures::AjouterStatut(l.IdFlux, 200, date, QString(), Monnaie(), QStringLiteral("UTILISATEUR"));
}

// Returns text without bound parameters, so labels, codes and the start date are all written in as
// literals. Building it in pending mode does run queries, through DebutDepot.
QString SqlFacturesElectroniques(bool deposeesSeules)
{
    // The CASE has no ELSE, so a status outside the list below, or a document without a flow,
    // gives a NULL label.
    QString statut = QStringLiteral("CASE F.STATUT");
    for (int code : {200, 201, 202, 203, 204, 205, 206, 207, 208, 209, 210, 211, 212, 213, 501})
        statut += QStringLiteral(" WHEN %1 THEN %2").arg(code).arg(Litteral(TxFluxFactures::LibelleStatut(code)));
    statut += QStringLiteral(" END");
    QString sql = QStringLiteral(
        "SELECT P.ID_PIECE AS ID, %1 AS NUMERO, "
        "CASE P.TYPE_PIECE WHEN 'FACCLI' THEN %2 WHEN 'AVOCLI' THEN %3 WHEN 'ACOCLI' THEN %4 WHEN 'AVACLI' THEN %5 ELSE P.TYPE_PIECE END AS TYPE_LIB, "
        "P.DATE_PIECE AS DATE_PIECE, T.CODE AS CLIENT, P.FACT_NOM AS NOM, P.TOTAL_TTC AS TOTAL_TTC, "
        "CASE WHEN P.VALIDEE_LE IS NULL THEN %6 ELSE %7 END AS VALIDATION, ")
                      .arg(SqlNumero, Litteral(QStringLiteral("Facture")), Litteral(QStringLiteral("Avoir")),
                           Litteral(QStringLiteral("Facture d'acompte")), Litteral(QStringLiteral("Avoir d'acompte")),
                           Litteral(QStringLiteral("Provisoire")), Litteral(QStringLiteral("Validée")));
    // Follows the same order of tests as CalculerEtat, with the deposit mark first. A change to
    // the states there has to be carried over here, or the list and the actions will disagree.
    sql += QStringLiteral(
               "CASE WHEN P.DEPOSEE_LE IS NOT NULL THEN %1 WHEN F.ID_FLUX IS NULL THEN %2 "
               "WHEN F.STATUT IN (213, 501) OR F.ETAT_PLATEFORME IN ('api:invalid', 'api:rejected', 'afnor:Error') THEN %3 "
               "WHEN COALESCE(TRIM(F.ID_PLATEFORME), '') <> '' THEN %4 WHEN F.PLATEFORME = 'MANUEL' THEN %5 ELSE %6 END AS ETAT_FE, ")
               .arg(Litteral(QStringLiteral("Déposée")), Litteral(QStringLiteral("Pas encore émise")),
                    Litteral(QStringLiteral("Rejetée : à émettre de nouveau")), Litteral(QStringLiteral("Remise à la plateforme")),
                    Litteral(QStringLiteral("Émise pour le portail, à marquer déposée")), Litteral(QStringLiteral("Émise, pas encore remise")));
    // Joining on the highest flow id keeps one row per document: an invoice rejected under flow 7
    // and emitted again as flow 9 appears once, with the state of 9. The arguments are replaced in
    // a single pass, so a percent sign inside a label is left alone.
    sql += QStringLiteral("CASE WHEN F.FORMAT = 'FACTURX' THEN 'Factur-X' ELSE F.FORMAT END AS FORMAT_FE, "
                          "CASE F.PLATEFORME WHEN 'SUPERPDP' THEN 'SUPER PDP' WHEN 'MANUEL' THEN %1 WHEN 'AFNOR' THEN %2 ELSE F.PLATEFORME END AS PLATEFORME_FE, "
                          "F.CREE_LE AS EMISE_LE, %3 AS STATUT_FE, F.STATUT_LE AS STATUT_LE, P.DEPOSEE_LE AS DEPOSEE_LE "
                          "FROM PIECES_VENTE P LEFT JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS LEFT JOIN PAYS PA ON PA.CODE = P.FACT_PAYS"
                          " LEFT JOIN FE_FLUX F ON F.ID_FLUX = (SELECT MAX(F2.ID_FLUX) FROM FE_FLUX F2"
                          "   WHERE F2.ID_PIECE = P.ID_PIECE AND F2.SENS = 'EMIS')"
                          " WHERE P.TYPE_PIECE IN ('FACCLI', 'ACOCLI', 'AVOCLI', 'AVACLI')")
               .arg(Litteral(QStringLiteral("Dépôt à la main")), Litteral(QStringLiteral("API AFNOR")), statut);
    // The deposited list has no start date. In the pending list the date is fixed when the text is
    // built, so a text kept for later does not follow the change of month.
    if (deposeesSeules)
        sql += QStringLiteral(" AND P.DEPOSEE_LE IS NOT NULL");
    else
        sql += ConditionsEnAttente(QStringLiteral("'ANNULE'"), u'\'' + DebutDepot().VersDate().toString(QStringLiteral("yyyy-MM-dd")) + u'\'');
    return sql;
}

// Gives the same fifteen columns, in the same order, as SqlFacturesElectroniques, so both lists
// can be read alike. A column added to one must be added to the other.
QString SqlEncaissementsADeclarer()
{
    // The negated id keeps payments apart from documents: allocation 42 appears as -42, which
    // cannot be mistaken for document 42. The NULL columns are cast to give them a type. The
    // labels around the document number carry their own spaces, giving for example "Encaissement
    // de F12 à déclarer", so translations must keep them.
    return QStringLiteral(
               "SELECT -V.ID_AFFECTATION AS ID, V.NUMERO_REGLEMENT AS NUMERO, %1 AS TYPE_LIB, V.DATE_REGLEMENT AS DATE_PIECE, "
               "V.CODE_CLIENT AS CLIENT, V.NOM_CLIENT AS NOM, V.MONTANT AS TOTAL_TTC, CAST(NULL AS VARCHAR(40)) AS VALIDATION, "
               "%2 || COALESCE(V.NUMERO_PIECE, '') || %3 AS ETAT_FE, CAST(NULL AS VARCHAR(20)) AS FORMAT_FE, "
               "CASE WHEN V.PAR_API = 1 THEN %4 ELSE %5 END AS PLATEFORME_FE, CAST(NULL AS TIMESTAMP) AS EMISE_LE, "
               "CAST(NULL AS VARCHAR(60)) AS STATUT_FE, CAST(NULL AS TIMESTAMP) AS STATUT_LE, CAST(NULL AS TIMESTAMP) AS DEPOSEE_LE "
               "FROM V_FE_ENCAISSEMENTS_A_DECLARER V")
        .arg(Litteral(QStringLiteral("Encaissement")), Litteral(QStringLiteral("Encaissement de ")), Litteral(QStringLiteral(" à déclarer")),
             Litteral(QStringLiteral("Par l'API")), Litteral(QStringLiteral("Dépôt à la main")));
}

} // namespace zov
