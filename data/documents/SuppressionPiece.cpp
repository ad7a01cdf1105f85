/*
 * Deletes a stored document inside one transaction. A draft just loses its header, while a
 * numbered document goes through refusals, then its payments and effects are undone, links to it
 * are cut, its lines are deleted and its origins are handled. The series counter then decides the
 * header's fate: removed when the counter can step back or the kind is outside invoicing, else
 * kept at zero and cancelled. Order matters, because later steps still read the header row and the
 * list of origins, and the audit entry needs the final outcome.
 */
#include "data/documents/SuppressionPiece.h"

#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/ControlesPiece.h"
#include "data/documents/CrochetsModules.h"
#include "data/documents/EffetsPiece.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/SuiviPiece.h"

#include <QLocale>

namespace zov::TxPiecesVente {

namespace {

bool Est(const QString& texte, const char* code)
{
    return Rogner(texte).compare(QLatin1String(code), Qt::CaseInsensitive) == 0;
}

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

// "FA-12" gives "FA" and 12; a sequence that is no integer gives -1.
void Decouper(const QString& numero, QString& prefixe, qint64& sequence)
{
    // The split is at the last dash: "FA-2024-12" gives "FA-2024" and 12, "12" gives an empty
    // prefix and 12, and "FA-" gives -1. As the dash is left out of the parsed part, -1 can't be
    // mistaken for a real sequence.
    const QString n = Rogner(numero);
    const qsizetype tiret = n.lastIndexOf(u'-');
    prefixe = tiret < 0 ? QString() : n.left(tiret);
    bool ok = false;
    sequence = (tiret < 0 ? n : n.mid(tiret + 1)).toLongLong(&ok);
    if (!ok)
        sequence = -1;
}

void Ajouter(QString& liste, const QString& numero)
{
    // Whole numbers are compared, not substrings: "RG-1" is still added to a list that holds
    // "RG-12".
    if (liste.split(QStringLiteral(", ")).contains(numero))
        return;
    if (!liste.isEmpty())
        liste += QStringLiteral(", ");
    liste += numero;
}

QString Supprime(const TxPieceVente& piece)
{
    return Format(Traduire(QStringLiteral("%s %s supprimé")), {LibelleType(piece.TypePiece), piece.NumeroAffiche()});
}

// The payments of a deposit invoice: deleted when they serve only it, else
// detached from its instalments.
void RetirerReglements(const TxPieceVente& piece, qint64 idPiece, bool garder, TxResultatSuppression& r)
{
    // All six callbacks are used below, so they are checked together before the first one runs,
    // and a deposit invoice is refused rather than half undone.
    const TxAppuisReglementsPiece& a = AppuisReglements();
    if (!a.EcheancesDuDocument || !a.AffectationsDeLEcheance || !a.AffectationsDuReglement || !a.Lire || !a.Supprimer
        || !a.Desaffecter)
        throw EZov(Traduire(QStringLiteral("Les règlements ne sont pas disponibles : la facture d'acompte ne se supprime pas.")));
    const bool achat = EstIdAchat(idPiece);
    const QVector<TxEcheanceAPayer> echeances = a.EcheancesDuDocument(achat, idPiece);
    // The ids of all the instalments are gathered before any payment is judged, so that a payment
    // split over several instalments of this document still counts as its own.
    QVector<qint64> siennes;
    for (const auto& e : echeances)
        siennes << e.Id;
    for (const auto& e : echeances)
        for (const TxAffectationPiece& af : a.AffectationsDeLEcheance(achat, e.Id)) {
            const TxReglementPiece reg = a.Lire(achat, af.IdReglement);
            if (!reg.Existant)
                continue;
            // One validated payment stops the whole deletion. The exception leaves the transaction
            // body, so payments handled earlier in the loop are not deleted on their own.
            if (reg.Valide)
                throw EZov(Format(Traduire(QStringLiteral("Le règlement %s posé sur %s %s est validé : elle ne se supprime plus. "
                                                          "Un avoir d'acompte l'annule.")),
                                  {reg.Numero, QLocale().toLower(LibelleType(piece.TypePiece)), piece.NumeroAffiche()}));
            // Stays true while each allocation points to an instalment of this document. With
            // instalments 7 and 8, a payment allocated to 7 and 8 may be deleted; one allocated to
            // 7 and 9 also serves another document and is merely detached.
            bool seule = true;
            for (const TxAffectationPiece& x : a.AffectationsDuReglement(achat, reg.Id))
                seule = seule && siennes.contains(x.IdEcheance);
            if (seule && (reg.Nature == QLatin1String("ENCAISSEMENT") || reg.Nature == QLatin1String("DECAISSEMENT")) && !garder) {
                a.Supprimer(achat, reg.Id, Supprime(piece));
                Ajouter(r.ReglementsSupprimes, reg.Numero);
            } else {
                // Detaches one instalment at a time. A payment that covers two of them comes
                // through here for each, and Ajouter lists its number once.
                a.Desaffecter(achat, reg.Id, e.Id);
                Ajouter(r.ReglementsGardes, reg.Numero);
            }
        }
}

void SupprimerEntete(qint64 idPiece)
{
    Connexion().Executer(QStringLiteral("DELETE FROM ") + TableDeId(idPiece) + QStringLiteral(" WHERE ID_PIECE = ?"), {idPiece});
}

// Builds the audit text from the document as loaded at the start, so the total and date are those
// from before the row was emptied or deleted. The flags and payment lists in `r` must be final by
// then.
QString Journal(const TxPieceVente& piece, const TxOptionsSuppression& options, const QString& motif,
                const QVector<TxOrigineDe>& origines, const TxResultatSuppression& r)
{
    QString code = Rogner(piece.CodeTiers);
    if (code.isEmpty() && piece.IdTiers > 0)
        code = Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT CODE FROM TIERS WHERE ID_TIERS = ?"), {piece.IdTiers}, {}));
    QString t = Format(Traduire(QStringLiteral("%s %s du %s, client %s, %s TTC : ")),
                       {LibelleType(piece.TypePiece), piece.NumeroAffiche(), Jour(piece.DatePiece), code,
                        FormaterDecimales(piece.TotalTtc, 2)});
    // Trou is tested first because a deletion that leaves a hole sets Disparue as well.
    if (r.Trou)
        t += Traduire(QStringLiteral("supprimée, son numéro reste libre (pas la dernière de sa série)"));
    else if (r.Disparue)
        t += Traduire(QStringLiteral("supprimée, dernière de sa série, le compteur a reculé"));
    else
        t += Traduire(QStringLiteral("annulée à zéro (pas la dernière de sa série)"));
    if (!origines.isEmpty()) {
        QStringList numeros;
        for (const auto& o : origines)
            numeros << o.Numero;
        t += options.Origines == soLaisser   ? Traduire(QStringLiteral(" ; origines laissées prises : "))
             : options.Origines == soAnnuler ? Traduire(QStringLiteral(" ; origines annulées : "))
                                             : Traduire(QStringLiteral(" ; origines rouvertes : "));
        t += numeros.join(QStringLiteral(", "));
    }
    if (options.RemettreEcheance && !piece.PeriodeDu.EstVide())
        t += Traduire(QStringLiteral(" ; période du ")) + Jour(piece.PeriodeDu) + Traduire(QStringLiteral(" rendue au devis"));
    if (!r.ReglementsSupprimes.isEmpty())
        t += Traduire(QStringLiteral(" ; règlement supprimé avec elle : ")) + r.ReglementsSupprimes;
    if (!r.ReglementsGardes.isEmpty())
        t += Traduire(QStringLiteral(" ; règlement gardé au crédit du tiers : ")) + r.ReglementsGardes;
    if (!motif.isEmpty())
        t += u'\n' + Traduire(QStringLiteral("Motif : ")) + motif;
    return t;
}

} // namespace

TxResultatSuppression SupprimerProvisoire(qint64 idPiece, const TxOptionsSuppression& options)
{
    TxResultatSuppression r;
    Connexion().DansTransaction([&] {
        // Clears the captured result, so that flags and payment numbers can't pile up should the
        // body run more than once.
        r = TxResultatSuppression();
        const TxPieceVente piece = Charger(idPiece);
        if (!piece.Existant)
            throw EZov(Traduire(QStringLiteral("Ce document n'existe plus.")));
        // Comes after the existence test because ExigerProprietaire lets a missing document
        // through.
        ExigerProprietaire(idPiece);
        r.Numero = piece.NumeroAffiche();
        const QString motif = Rogner(options.Motif);
        // The origin is required too: it is the quote that RendrePeriode updates.
        const bool periode = options.RemettreEcheance && !piece.PeriodeDu.EstVide() && piece.IdPieceOrigine > 0;
        const QString table = TableDeId(idPiece);
        const QString tableLignes = TableLignesDeId(idPiece);

        // A draft skips the refusals, the effects, the counter and the journal. The `return`
        // leaves the lambda, not the method, so `r` still reaches the caller.
        if (piece.EstBrouillon()) {
            if (periode)
                RendrePeriode(piece.IdPieceOrigine, piece.PeriodeDu, idPiece);
            SupprimerEntete(idPiece);
            r.Disparue = true;
            return;
        }

        const QString raison = RaisonNonSupprimable(piece);
        if (!raison.isEmpty())
            throw EZov(raison);
        // A numbered document takes its stock and its payments back with it.
        const TxDroitEnVigueur droit(CleDroits(piece.TypePiece), dSupprimer);

        QStringList brouillons;
        {
            // Drafts made from this document would lose their source, so they block the deletion
            // and are named in the message. The block closes the query's scope before the writes
            // begin.
            auto q = Connexion().Requete(QStringLiteral("SELECT DISTINCT P.ID_PIECE, P.TYPE_PIECE, P.DATE_PIECE FROM ") + table
                                         + QStringLiteral(" P WHERE P.ETAT = 'BROUILLON' AND ") + ConditionIssuesDe(idPiece, QStringLiteral("P"))
                                         + QStringLiteral(" ORDER BY P.ID_PIECE + 0"));
            for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
                brouillons << Format(Traduire(QStringLiteral("%s brouillon du %s")),
                                     {LibelleType(Rogner(q->Champ("TYPE_PIECE").Texte())), Jour(q->Champ("DATE_PIECE").Date())});
        }
        if (!brouillons.isEmpty())
            throw EZov(Format(Traduire(QStringLiteral("Un brouillon en est issu (%s) : supprimez-le d'abord.")),
                              {brouillons.join(QStringLiteral(", "))}));

        // Read now because the line deletion further down removes the links that lead to the
        // origins, while the reopening, the cancelling and the journal still need them.
        const QVector<TxOrigineDe> origines = Origines(idPiece);
        // A document already cancelled skips the payment and effect steps, so they are not undone
        // here a second time.
        const bool annulee = Est(piece.Suivi, "ANNULE");
        if (piece.EstAcompte() && !annulee)
            RetirerReglements(piece, idPiece, options.GarderReglements, r);
        // soRouvrir and soAnnuler both pass true here; they part ways later, where the origins are
        // released or cancelled.
        if (!annulee)
            AnnulerEffets(piece, idPiece, Supprime(piece), options.Origines != soLaisser, true);
        if (!piece.EstAchat() && xModuleAnnulation)
            xModuleAnnulation(idPiece, piece);

        // Cancelled documents that cite it let it go.
        const QString annuleesSql =
            QStringLiteral("SELECT A.ID_PIECE FROM ") + table + QStringLiteral(" A WHERE UPPER(TRIM(COALESCE(A.SUIVI, ''))) = 'ANNULE'");
        // Lines are cleared first, then headers, and in both cases just for documents whose
        // follow-up is ANNULE; a null follow-up counts as not cancelled. `ID_PIECE <> ?` leaves
        // out the document's own lines, which are deleted next.
        Connexion().Executer(QStringLiteral("UPDATE ") + tableLignes
                                 + QStringLiteral(" SET ID_LIGNE_ORIGINE = NULL, ID_PIECE_ORIGINE = NULL "
                                                  "WHERE ID_PIECE <> ? AND ID_PIECE_ORIGINE = ? AND ID_PIECE IN (")
                                 + annuleesSql + u')',
                             {idPiece, idPiece});
        Connexion().Executer(QStringLiteral("UPDATE ") + table
                                 + QStringLiteral(" SET ID_PIECE_ORIGINE = NULL WHERE ID_PIECE_ORIGINE = ? AND "
                                                  "UPPER(TRIM(COALESCE(SUIVI, ''))) = 'ANNULE'"),
                             {idPiece});

        // The lines go now but the header stays, because its number is read back below to settle
        // the series.
        Connexion().Executer(QStringLiteral("DELETE FROM ") + tableLignes + QStringLiteral(" WHERE ID_PIECE = ?"), {idPiece});
        // The received invoice itself is kept; it loses its link and the discrepancy recorded
        // against this document.
        if (piece.EstAchat())
            Connexion().Executer(
                QStringLiteral("UPDATE FACTURES_RECUES SET ID_PIECE = NULL, ECART = NULL, MOTIF_ECART = NULL WHERE ID_PIECE = ?"),
                {idPiece});
        // Marked cancelled before the origins are handled, while the row is still in the table.
        Connexion().Executer(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET SUIVI = 'ANNULE' WHERE ID_PIECE = ?"), {idPiece});

        if (options.Origines == soRouvrir)
            for (const auto& o : origines)
                LibererBon(o.IdPiece, idPiece);
        if (options.Origines == soAnnuler)
            for (const auto& o : origines) {
                // An origin that another document also takes keeps its follow-up state.
                if (o.AutresIssues)
                    continue;
                // The result is not used, so a refusal can stop the cancellation only by throwing.
                ControlerSuivi(o.IdPiece, QStringLiteral("ANNULE"));
                Connexion().Executer(QStringLiteral("UPDATE ") + TableDeId(o.IdPiece)
                                         + QStringLiteral(" SET SUIVI = 'ANNULE', SUIVI_LE = CURRENT_TIMESTAMP, SUIVI_NOTE = ?, "
                                                          "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 "
                                                          "WHERE ID_PIECE = ?"),
                                     {Supprime(piece), o.IdPiece});
            }
        if (periode)
            RendrePeriode(piece.IdPieceOrigine, piece.PeriodeDu, idPiece);

        QString prefixe;
        qint64 sequence = -1;
        Decouper(Connexion().ScalaireChaine(QStringLiteral("SELECT NUMERO FROM ") + table + QStringLiteral(" WHERE ID_PIECE = ?"),
                                            {idPiece}, {}),
                 prefixe, sequence);
        // The series steps back only while it still ends at this number.
        const bool recule =
            sequence > 0
            && Connexion().Executer(QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR - 1, DERNIER_LE = CURRENT_TIMESTAMP "
                                                   "WHERE CODE = ? AND PREFIXE = ? AND VALEUR = ?"),
                                    {piece.TypePiece, prefixe, sequence})
                   == 1;
        // The UPDATE tests and decrements in one statement. For "FA-12" with the counter at 12,
        // one row changes and the counter becomes 11; with the counter at 13 no row matches and it
        // stays put. A sequence of 0 or -1 doesn't reach the UPDATE.
        if (recule) {
            SupprimerEntete(idPiece);
            r.Disparue = true;
        } else if (piece.HorsFacturation()) {
            // Outside invoicing a hole is accepted: deleting number 12 while the counter is at 15
            // leaves the counter at 15.
            SupprimerEntete(idPiece);
            r.Disparue = true;
            r.Trou = true;
        } else {
            // The row keeps its number so the series has no gap, with its amounts set to 0 and
            // both the cancellation and the validation stamped. The user id comes from the
            // Firebird session context, and an empty reason is stored as NULL.
            Connexion().Executer(
                QStringLiteral("UPDATE ") + table
                    + QStringLiteral(" SET REMISE_PIED = 0, ESCOMPTE_PIED = 0, PORT_HT = 0, FRAIS_HT = 0, ACOMPTE = 0, "
                                     "REMISE_PIED_MONTANT = 0, ACOMPTE_TAUX = 0, LIBRE1_TAUX = 0, LIBRE1_MONTANT = 0, "
                                     "LIBRE2_TAUX = 0, LIBRE2_MONTANT = 0, TOTAL_BRUT_HT = 0, TOTAL_HT_LIGNES = 0, "
                                     "TOTAL_REMISE_PIED = 0, TOTAL_ESCOMPTE = 0, TOTAL_HT_NET = 0, TOTAL_TVA = 0, TOTAL_TTC = 0, "
                                     "NET_A_PAYER = 0, ACOMPTES_FACTURES = 0, SUIVI = 'ANNULE', SUIVI_LE = CURRENT_TIMESTAMP, "
                                     "SUIVI_NOTE = ?, VALIDEE_LE = CURRENT_TIMESTAMP, "
                                     "ID_VALIDEE_PAR = CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), "
                                     "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ?"),
                {motif.isEmpty() ? QVariant() : QVariant(motif), idPiece});
        }
        // Written last, when the outcome is known, and in the same transaction, so the entry and
        // the deletion stand or fall together. A session without ZOV_POSTE is logged as SCRIPT.
        Connexion().Executer(
            QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, CLE_FONCTION, ACTION, TABLE_CIBLE, ID_CIBLE, DETAIL) "
                           "VALUES (CAST(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') AS INTEGER), "
                           "COALESCE(RDB$GET_CONTEXT('USER_SESSION', 'ZOV_POSTE'), 'SCRIPT'), "
                           "RDB$GET_CONTEXT('USER_SESSION', 'ZOV_FONCTION'), 'SUPPR', ?, ?, ?)"),
            {table, idPiece, Journal(piece, options, motif, origines, r)});
    });
    // Disparue still false means that the document remains, emptied and cancelled.
    return r;
}

QString RaisonNonSupprimable(const TxPieceVente& piece)
{
    // A missing document also gives an empty reason, so existence must be tested separately.
    if (!piece.Existant || piece.EstBrouillon())
        return {};
    const QString libelle = LibelleType(piece.TypePiece);
    const QString numero = piece.NumeroAffiche();
    if (piece.EstValidee()) {
        // A validated delivery or return note taken by another document gets its own message,
        // since removing that document can make the note editable again. Any other validated
        // document falls through to the general refusal.
        if (piece.EstLivraison() || piece.EstRetour()) {
            const QString issus = DocumentsIssus(piece.Id);
            if (!issus.isEmpty())
                return Format(Traduire(QStringLiteral("%s %s ne se supprime plus : un autre document l'a pris (%s). Supprimez "
                                                      "d'abord ce document tant qu'il est provisoire : le bon redevient modifiable.")),
                              {libelle, numero, issus});
        }
        return Format(Traduire(QStringLiteral("%s %s est validée depuis le %s : elle ne se supprime plus.")),
                      {libelle, numero, Jour(piece.ValideeLe)});
    }
    if (FactureNonDerniere(piece))
        return Format(Traduire(QStringLiteral("%s %s n'est pas la dernière de sa série : elle ne se supprime pas, la numérotation "
                                              "des factures ne doit pas avoir de trou. Encore provisoire, elle se modifie ; sinon, "
                                              "un avoir l'annule.")),
                      {libelle, numero});
    // Kinds under the provisional regime skip the tests on versions and on documents made from
    // this one; for them, an empty reason can still be followed by the refusal over drafts in
    // SupprimerProvisoire.
    if (!piece.RegimeProvisoire()) {
        if (piece.EstRemplacee() || piece.Indice > 1)
            return Format(Traduire(QStringLiteral("%s %s a plusieurs versions : il ne se supprime pas, son suivi passe annulé.")),
                          {libelle, numero});
        const QString issus = DocumentsIssus(piece.Id);
        if (!issus.isEmpty())
            return Format(Traduire(QStringLiteral("%s %s a donné d'autres documents (%s) : supprimez-les d'abord.")),
                          {libelle, numero, issus});
    }
    return {};
}

bool FactureNonDerniere(const TxPieceVente& piece)
{
    // Limited to FACCLI: other kinds give false whatever their place in the series. The series
    // test comes last because it queries the database.
    return piece.Existant && !piece.EstBrouillon() && piece.TypePiece == QLatin1String("FACCLI") && !piece.EstValidee()
        && !DerniereDeSerie(piece.Id);
}

bool DerniereDeSerie(qint64 idPiece)
{
    if (idPiece <= 0)
        return false;
    auto q = Connexion().Requete(QStringLiteral("SELECT TYPE_PIECE, NUMERO FROM ") + TableDeId(idPiece)
                                 + QStringLiteral(" WHERE ID_PIECE = ?"));
    q->Lier(0, idPiece);
    if (!q->Ouvrir())
        return false;
    const QString type = Rogner(q->Champ(0).Texte());
    const QString numero = Rogner(q->Champ(1).Texte());
    // The texts are already copied out, so the cursor can be closed before the counter is queried.
    q->Fermer();
    if (type.isEmpty() || numero.isEmpty())
        return false;
    QString prefixe;
    qint64 sequence = -1;
    Decouper(numero, prefixe, sequence);
    if (sequence < 0)
        return false;
    // A missing counter yields -1, which can't match since negative sequences have already
    // returned. For "FA-12" the row with prefix "FA" must hold exactly 12; at 13, a later number
    // has been issued.
    return Connexion().ScalaireInt64(QStringLiteral("SELECT VALEUR FROM COMPTEURS_SERIES WHERE CODE = ? AND PREFIXE = ?"),
                                     {type, prefixe}, -1)
        == sequence;
}

void RendrePeriode(qint64 idDevis, DateHeure debut, qint64 idExclu)
{
    if (idDevis <= 0 || debut.EstVide())
        return;
    // The next period becomes `debut` without its time, and the last one is recomputed from the
    // quote's other documents that are not cancelled, or NULL if none is left. With January,
    // February and March billed, giving back March sets next to March and last to February.
    // `idExclu` is needed because the document's row still exists when this runs.
    Connexion().Executer(
        QStringLiteral("UPDATE PIECES_VENTE SET PERIODE_PROCHAINE = ?, PERIODE_DERNIERE = (SELECT MAX(G.PERIODE_DU) FROM "
                       "PIECES_VENTE G WHERE G.ID_PIECE_ORIGINE = ? AND G.ID_PIECE <> ? AND G.PERIODE_DU IS NOT NULL AND "
                       "UPPER(TRIM(COALESCE(G.SUIVI, ''))) <> 'ANNULE'), MODIFIE_LE = CURRENT_TIMESTAMP, "
                       "VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ?"),
        {QVariant::fromValue(debut.SansHeure()), idDevis, idExclu, idDevis});
}

} // namespace zov::TxPiecesVente
