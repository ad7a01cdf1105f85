/*
 * Bills standing customer quotes, one period per quote and per run. The run wraps each quote in
 * its own unit: the row is locked, the quote loaded and checked, a new document derived from it,
 * stamped with the period and saved, and last the quote's due dates move on. That order matters,
 * since the checks must see the dates held under the lock, and the move must fall in the same unit
 * as the document. A failure is written into that quote's result and the loop carries on. Three
 * read-only lists feed the screens and share the column list and row reader with each other where
 * they show quotes.
 */
#include "data/documents/FacturationPeriodique.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/SuiviPiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/Ventes.h"
#include "data/reference/Periodicites.h"

namespace zov::TxPiecesVente {

namespace {

// Goes into the FIRST clause of PiecesPeriodiquesDuClient; with its descending sort, the oldest
// documents are the ones left out.
constexpr int MaxPiecesDuClient = 500;

// Values are put in after translation, so a translated text must keep the same %s marks in the
// same order. Without values the text skips Format altogether.
[[noreturn]] void Refuser(const char* texte, const QVariantList& valeurs = {})
{
    const QString t = Traduire(QString::fromUtf8(texte));
    throw EZov(valeurs.isEmpty() ? t : Format(t, valeurs));
}

// An index of 3 turns number N into "N.03" and an index of 12 into "N.12"; 1 or less leaves the
// number bare.
QString NumeroAvecIndice(const TxChamp& numero, const TxChamp& indice)
{
    const QString n = Rogner(numero.Texte());
    const int i = indice.Entier(1);
    return i > 1 ? n + QLatin1Char('.') + QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0')) : n;
}

QString Jour(DateHeure d) { return d.VersDate().toString(QStringLiteral("dd/MM/yyyy")); }

QString Texte(const TxRequete& q, const char* colonne) { return Rogner(q.Champ(QString::fromLatin1(colonne)).Texte()); }
DateHeure Date(const TxRequete& q, const char* colonne) { return LireDate(q.Champ(QString::fromLatin1(colonne))); }

// Relies on the aliases P for the document and PER for the periodicity, which both quote queries
// must define. LireDevis reads these columns by name, so a column dropped here breaks both lists.
const char* const kColonnesDevis =
    "P.ID_PIECE, P.NUMERO, P.INDICE, P.PERIODICITE, PER.LIBELLE AS LIB_PER, P.PERIODE_CIBLE, P.PERIODE_PROCHAINE, "
    "P.PERIODE_FIN, P.PERIODE_DERNIERE, P.TOTAL_TTC";

// Pass avecClient as true only if the query also selects CODE and FACT_NOM, which are not in the
// shared column list.
TxDevisPeriodique LireDevis(const TxRequete& q, bool avecClient)
{
    TxDevisPeriodique d;
    d.IdDevis = q.Champ(QStringLiteral("ID_PIECE")).Entier64();
    d.Numero = NumeroAvecIndice(q.Champ(QStringLiteral("NUMERO")), q.Champ(QStringLiteral("INDICE")));
    if (avecClient) {
        d.CodeClient = Texte(q, "CODE");
        d.NomClient = Texte(q, "FACT_NOM");
    }
    d.Periodicite = Texte(q, "PERIODICITE");
    d.LibellePeriodicite = Texte(q, "LIB_PER");
    d.Cible = Texte(q, "PERIODE_CIBLE");
    d.Echeance = Date(q, "PERIODE_PROCHAINE");
    d.Fin = Date(q, "PERIODE_FIN");
    d.Derniere = Date(q, "PERIODE_DERNIERE");
    d.TotalTtc = q.Champ(QStringLiteral("TOTAL_TTC")).Devise();
    return d;
}

// Takes the quote's row for the rest of the unit: another workstation's run
// (or editor) holding it makes this quote fail at once instead of billing
// a period that the other one is billing too.
void TenirDevis(qint64 idDevis)
{
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM ") + TableDeId(idDevis)
                                 + QStringLiteral(" WHERE ID_PIECE = ? WITH LOCK"));
    q->Lier(0, idDevis);
    // Fetching the row is what takes the lock. Closing the cursor afterwards does not give it
    // back; the lock lasts as long as the transaction.
    q->Ouvrir();
    q->Fermer();
}

// One quote: every refusal is an EZov, raised before anything is written.
void FacturerUn(qint64 idDevis, DateHeure date, bool brouillon, DateHeure datePiece, TxResultatPeriodique& r,
                TxPieceVente& piece)
{
    // The lock comes before the load, so the due date read next cannot be moved by another
    // workstation before this unit ends.
    TenirDevis(idDevis);
    const TxPieceVente d = Charger(idDevis);
    if (!d.Existant)
        Refuser("Ce devis n'existe plus.");
    // Filled as soon as the quote is known, so a later refusal still shows which quote it
    // concerns.
    r.NumeroDevis = d.NumeroAffiche();
    // The quote's row and its generations live on the sales side only.
    if (!d.EstDevis() || d.EstAchat())
        Refuser("Seul un devis se facture périodiquement.");
    if (Rogner(d.Periodicite).isEmpty() || d.PeriodeProchaine.EstVide())
        Refuser("Ce devis n'a pas de périodicité, ou pas de prochaine échéance.");
    if (d.EstBrouillon())
        Refuser("Un brouillon ne se facture pas : enregistrez-le d'abord.");
    if (d.EstRemplacee() || SuiviBloqueTransfert(d.Suivi))
        Refuser("Le suivi de ce devis bloque son transfert.");
    // Hours are dropped on both sides: a quote due at any time on the requested day counts as due.
    const DateHeure echeance = d.PeriodeProchaine.SansHeure();
    if (echeance > date.SansHeure())
        Refuser("Prochaine échéance le %s : après la date demandée.", {Jour(echeance)});
    // The end date is inclusive: a due date falling on the end day is still billed, one falling
    // the day after is refused.
    if (!d.PeriodeFin.EstVide() && echeance > d.PeriodeFin.SansHeure())
        Refuser("Ce devis périodique est terminé : sa fin est passée.");
    // The next date must be strictly later. An equal or empty one would leave the quote due on the
    // same day, and the next run would bill that period again.
    const DateHeure suivante = TxPeriodicites::ProchaineDate(Rogner(d.Periodicite), echeance).SansHeure();
    if (!(suivante > echeance))
        Refuser("La périodicité de ce devis n'existe plus, ou ne donne pas d'échéance suivante.");

    // The target kind is worked out from the stored text, trimmed and in capitals; a blank one
    // means an invoice.
    QString cible = Rogner(d.PeriodeCible).toUpper();
    if (cible.isEmpty())
        cible = QStringLiteral("FACCLI");
    // A quote gives all its lines at full quantity and its whole footer.
    piece = Transformer(idDevis, cible);
    // A date given by the caller applies to the document only; the period below still follows the
    // due date.
    piece.DatePiece = datePiece.Jours() > 0 ? datePiece.SansHeure() : echeance;
    piece.PeriodeDu = echeance;
    // One day is taken off because the next due date opens the following period. Due on 1 March
    // with the next date on 1 April, the document covers 1 to 31 March, and the next one starts on
    // 1 April without gap or overlap.
    piece.PeriodeAu = suivante - 1.0;
    if (brouillon) {
        EnregistrerBrouillon(piece);
    } else {
        // Must be set before saving, as it lets the save date the document today when its own date
        // would break the order of its series.
        piece.DateDuJourSiHorsOrdre = true;
        EnregistrerValide(piece);
    }
    // Runs for drafts too, so a draft uses up its period just as a numbered document does. A quote
    // several periods late moves on by one only and stays due for the next run.
    NoterGenerationPeriodique(idDevis, echeance, suivante);
}

// The quote's number for a result whose unit failed before loading it.
QString NumeroDuDevis(qint64 idDevis)
{
    try {
        auto q = Connexion().Requete(QStringLiteral("SELECT NUMERO, INDICE FROM ") + TableDeId(idDevis)
                                     + QStringLiteral(" WHERE ID_PIECE = ?"));
        q->Lier(0, idDevis);
        if (q->Ouvrir())
            return NumeroAvecIndice(q->Champ(0), q->Champ(1));
    } catch (const std::exception&) {
    }
    return {};
}

} // namespace

// The filters on draft state, follow-up and end date come close to the checks in FacturerUn, which
// makes them again at billing time. Change both together, or the screen will offer quotes that the
// run refuses.
QVector<TxDevisPeriodique> DevisPeriodiquesDus(DateHeure date, const QString& periodicite)
{
    QVector<TxDevisPeriodique> r;
    // The left join keeps a quote whose periodicity was deleted, with an empty label. COALESCE is
    // needed because a null follow-up compared with NOT IN gives null, which would drop the row.
    QString sql = QStringLiteral("SELECT %1, T.CODE, P.FACT_NOM FROM PIECES_VENTE P "
                                 "JOIN TIERS T ON T.ID_TIERS = P.ID_TIERS "
                                 "LEFT JOIN PERIODICITES PER ON PER.CODE = P.PERIODICITE "
                                 "WHERE P.TYPE_PIECE = 'DEVCLI' AND P.PERIODICITE IS NOT NULL AND TRIM(P.PERIODICITE) <> '' "
                                 "AND P.PERIODE_PROCHAINE IS NOT NULL AND P.PERIODE_PROCHAINE <= :JOUR "
                                 "AND (P.PERIODE_FIN IS NULL OR P.PERIODE_FIN >= P.PERIODE_PROCHAINE) "
                                 "AND P.ETAT <> 'BROUILLON' "
                                 "AND COALESCE(P.SUIVI, '') NOT IN ('ANNULE', 'REFUSE', 'REMPLACE')")
                      .arg(QString::fromLatin1(kColonnesDevis));
    const QString per = Rogner(periodicite);
    // The parameter exists in the text only under this test, so the binding further down repeats
    // the same condition.
    if (!per.isEmpty())
        sql += QStringLiteral(" AND P.PERIODICITE = :PER");
    sql += QStringLiteral(" ORDER BY P.PERIODE_PROCHAINE, P.ID_PIECE");
    auto q = Connexion().Requete(sql);
    q->Lier(QStringLiteral("JOUR"), date.SansHeure().VersDate());
    if (!per.isEmpty())
        q->Lier(QStringLiteral("PER"), per);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        r << LireDevis(*q, true);
    return r;
}

// Leaves out the filters on state, follow-up and dates, so drafts, finished and cancelled quotes
// appear as well.
QVector<TxDevisPeriodique> DevisPeriodiquesDuClient(int32_t idTiers)
{
    QVector<TxDevisPeriodique> r;
    auto q = Connexion().Requete(QStringLiteral("SELECT %1 FROM PIECES_VENTE P "
                                                "LEFT JOIN PERIODICITES PER ON PER.CODE = P.PERIODICITE "
                                                "WHERE P.ID_TIERS = ? AND P.TYPE_PIECE = 'DEVCLI' AND P.PERIODICITE IS NOT NULL "
                                                "ORDER BY P.PERIODE_PROCHAINE, P.ID_PIECE")
                                     .arg(QString::fromLatin1(kColonnesDevis)));
    q->Lier(0, idTiers);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant())
        r << LireDevis(*q, false);
    return r;
}

// A document counts as periodic when its period start is filled, which FacturerUn does on each
// document it makes.
QVector<TxPiecePeriodique> PiecesPeriodiquesDuClient(int32_t idTiers)
{
    QVector<TxPiecePeriodique> r;
    // The document table is joined to itself to find the quote each document came from; a left
    // join, because that quote may have been purged. The id settles the order between documents of
    // the same day.
    auto q = Connexion().Requete(
        QStringLiteral("SELECT FIRST %1 P.ID_PIECE, P.TYPE_PIECE, P.NUMERO, P.INDICE, P.DATE_PIECE, P.PERIODE_DU, "
                       "P.PERIODE_AU, P.TOTAL_TTC, P.ETAT, P.SUIVI, P.ORIGINE_PURGEE, "
                       "O.NUMERO AS NUM_ORIGINE, O.INDICE AS IND_ORIGINE "
                       "FROM PIECES_VENTE P LEFT JOIN PIECES_VENTE O ON O.ID_PIECE = P.ID_PIECE_ORIGINE "
                       "WHERE P.ID_TIERS = ? AND P.PERIODE_DU IS NOT NULL "
                       "ORDER BY P.DATE_PIECE DESC, P.ID_PIECE DESC")
            .arg(MaxPiecesDuClient));
    q->Lier(0, idTiers);
    for (bool ok = q->Ouvrir(); ok && !q->Eof(); q->Suivant()) {
        TxPiecePeriodique p;
        p.IdPiece = q->Champ(QStringLiteral("ID_PIECE")).Entier64();
        p.TypePiece = Texte(*q, "TYPE_PIECE");
        p.Numero = NumeroAvecIndice(q->Champ(QStringLiteral("NUMERO")), q->Champ(QStringLiteral("INDICE")));
        p.DatePiece = Date(*q, "DATE_PIECE");
        p.PeriodeDu = Date(*q, "PERIODE_DU");
        p.PeriodeAu = Date(*q, "PERIODE_AU");
        p.TotalTtc = q->Champ(QStringLiteral("TOTAL_TTC")).Devise();
        p.Etat = Texte(*q, "ETAT");
        p.Suivi = Texte(*q, "SUIVI");
        // A null number means that no source row was joined, so the number kept on the document
        // itself is shown.
        if (!q->Champ(QStringLiteral("NUM_ORIGINE")).EstNull())
            p.NumeroOrigine = NumeroAvecIndice(q->Champ(QStringLiteral("NUM_ORIGINE")), q->Champ(QStringLiteral("IND_ORIGINE")));
        else
            p.NumeroOrigine = Texte(*q, "ORIGINE_PURGEE");
        r << p;
    }
    return r;
}

// An id given twice is handled twice: the second pass reads the date already moved on, and either
// bills the following period or is refused as not yet due.
QVector<TxResultatPeriodique> FacturerPeriodiques(const QVector<qint64>& idsDevis, DateHeure date, bool brouillon,
                                                  const TxProgressionPeriodique& progression, DateHeure datePiece)
{
    QVector<TxResultatPeriodique> resultats;
    resultats.reserve(idsDevis.size());
    const int total = int(idsDevis.size());
    for (int i = 0; i < total; ++i) {
        TxResultatPeriodique r;
        r.IdDevis = idsDevis[i];
        try {
            // A fresh document for each quote, so nothing from the previous one can leak into this
            // result.
            TxPieceVente piece;
            // The document and the quote's next due date form one unit: a
            // period is never billed without the quote moving on, nor the
            // quote moved without its document.
            Connexion().DansPointDeReprise([&] { FacturerUn(r.IdDevis, date, brouillon, datePiece, r, piece); });
            // Copied only once the unit has ended without error, so an id given by a save that was
            // then undone does not reach the result.
            r.IdPiece = piece.Id;
            r.NumeroPiece = piece.NumeroAffiche();
            r.Avis = piece.AvisNumerotation;
        } catch (const std::exception& e) {
            r.IdPiece = 0;
            r.NumeroPiece.clear();
            r.Erreur = TxConnexion::TraduireErreurOuMessage(e);
            // Still empty when the failure came from the lock or the load, before FacturerUn could
            // fill it in.
            if (r.NumeroDevis.isEmpty())
                r.NumeroDevis = NumeroDuDevis(r.IdDevis);
        }
        resultats << r;
        // Reported after failures as well, so the count reaches the total. The call sits outside
        // the try: an exception thrown by the callback ends the run.
        if (progression)
            progression(i + 1, total);
    }
    return resultats;
}

// Sets both dates as given, without comparing them with the stored ones; the caller vouches for
// their order. During a run, the refusal below also undoes the document just saved, as both belong
// to one unit.
void NoterGenerationPeriodique(qint64 idDevis, DateHeure derniere, DateHeure prochaine)
{
    Connexion().DansTransaction([&] {
        const int n = Connexion().Executer(
            QStringLiteral("UPDATE PIECES_VENTE SET PERIODE_DERNIERE = ?, PERIODE_PROCHAINE = ?, "
                           "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_PIECE = ?"),
            {DateOuNull(derniere.SansHeure()), DateOuNull(prochaine.SansHeure()), idDevis});
        // A generation that moved nothing would let the period be billed again.
        if (n == 0)
            Refuser("Ce devis n'existe plus.");
    });
}

} // namespace zov::TxPiecesVente
