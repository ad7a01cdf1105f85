/*
 * Turns the prepared operations of the shared state into payments, then notes the ones already
 * passed to accounting under a single transfer line. The operations are sorted first, and each is
 * recorded, validated if it was transferred, and counted. The dates gathered in that loop then
 * serve to compute the period of the transfer line. The counters and DateAu left in the shared
 * state are what the end checks compare with the tables.
 */
#include "migration/FinancierReglements.h"

#include "core/Connexion.h"
#include "data/payments/Reglements.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

DateHeure JourSeul(DateHeure d) { return DateHeure(std::floor(d.Jours())); }

// Gives the day of the first row's first column, or an empty date when there is no row or the
// value is NULL, as MIN and MAX return over nothing.
DateHeure DateScalaire(const QString& sql, const QVariantList& params = {})
{
    std::unique_ptr<TxRequete> q = Connexion().Requete(sql);
    q->LierPositions(params);
    if (!q->Ouvrir() || q->Champ(0).EstNull())
        return {};
    return JourSeul(q->Champ(0).Date());
}

QString Secondes(double s) { return QString::number(s, 'f', 0); }

} // namespace

void EnregistrerOps()
{
    TxDonneesFinancier& d = xFinancier();
    QVector<TxOp> ops = d.Ops;
    // Payments are recorded in this order. On one day the key decides: "P" for a settlement comes
    // before "Q" for a purge. The sort works on a copy, so d.Ops keeps its own order.
    std::stable_sort(ops.begin(), ops.end(), [](const TxOp& a, const TxOp& b) {
        if (a.Date != b.Date)
            return a.Date < b.Date;
        return a.Cle.compare(b.Cle, Qt::CaseSensitive) < 0;
    });

    QVector<qint64> transferes;
    DateHeure premierCredit, dernierCredit, premierEcrit;
    int64_t ecrits = 0;
    for (const TxOp& op : std::as_const(ops)) {
        const bool reprise = op.Sorte == TxSorteOp::oReprise;
        TxReglement r;
        r.Nature = reprise ? QStringLiteral("REPRISE") : QStringLiteral("ENCAISSEMENT");
        r.IdTiers = op.IdTiers;
        r.DateReglement = op.Date;
        r.Montant = op.Montant;
        r.Reference = op.Reference;
        r.Note = op.Note;
        if (!reprise)
            r.IdBanque = op.IdBanque;
        // A credit is given no allocation even if its operation carried some, since the end checks
        // refuse any allocation outside REPRISE.
        const qint64 id = TxReglements::Enregistrer(r, reprise ? op.Poses : QVector<TxPose>());
        // The operations are sorted by date, so the first date met is the earliest. It serves as a
        // last resort for the transfer line.
        if (premierEcrit.EstVide())
            premierEcrit = op.Date;
        if (op.Transfere) {
            // Validated at once, as accounting already holds it. An operation not transferred
            // stays provisional and is counted as such.
            TxReglements::Valider({id}, reprise ? QStringLiteral("REPRISE") : QStringLiteral("COMPTABILITE"));
            transferes << id;
            // Only credits shape the period of the transfer line; a REPRISE payment is noted as
            // transferred but does not move the dates.
            if (!reprise) {
                if (premierCredit.EstVide() || op.Date < premierCredit)
                    premierCredit = op.Date;
                if (dernierCredit.EstVide() || op.Date > dernierCredit)
                    dernierCredit = op.Date;
            }
        } else
            ++d.NbProvisoires;
        if (reprise) {
            ++d.NbReprises;
            d.TotalReprises += op.Montant;
            d.NbAffectations += op.Poses.size();
        } else {
            ++d.NbCredits;
            d.TotalCredits += op.Montant;
        }
        if (++ecrits % 5000 == 0)
            xProgresFinancier(QStringLiteral("    %1 règlements enregistrés (%2 s)").arg(ecrits).arg(Secondes(xSecondesFinancier())));
    }
    if (transferes.isEmpty())
        return;

    // The end date starts from the last transferred credit and is pushed later if an earlier
    // accounting transfer already went further.
    DateHeure au = dernierCredit;
    const DateHeure dejaTransfere = DateScalaire(QStringLiteral("SELECT MAX(DATE_AU) FROM TRANSFERTS_COMPTA WHERE NOT REPRISE"));
    if (dejaTransfere > au)
        au = dejaTransfere;
    // Finds the earliest item that accounting has yet to receive: a credit still provisional or
    // validated by VALIDATION, or a migrated piece not noted as transferred.
    const DateHeure ouvert = DateScalaire(
        QStringLiteral("SELECT MIN(D) FROM ( SELECT R.DATE_REGLEMENT AS D FROM REGLEMENTS_CLIENTS R WHERE R.NATURE = 'ENCAISSEMENT' AND "
                       "(R.GESTE_VALIDATION = 'VALIDATION' OR R.VALIDE_LE IS NULL) UNION ALL SELECT P.DATE_PIECE FROM PIECES_VENTE P WHERE "
                       "P.REPRISE = ? AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI')   AND NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS X "
                       "WHERE X.NATURE = 'VENTE' AND X.ID_ELEMENT = P.ID_PIECE))"),
        {TxDonneesFinancier::Marque});
    // The line must end the day before that item, or the next transfer would skip it. With a last
    // credit on 31 March and an open invoice on 15 March, it ends on 14 March.
    if (ouvert.Jours() > 0 && (au.EstVide() || au >= ouvert))
        au = ouvert - 1;
    if (au.EstVide())
        au = premierEcrit - 1;
    DateHeure du = premierCredit;
    // Keeps the start from falling after the end: a first credit on 20 March with an end on 14
    // March gives 14 March for both.
    if (du.EstVide() || du > au)
        du = au;

    // The id comes back with the row: MAX could name another attachment's line.
    int64_t idTransfert = 0;
    {
        std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
            "INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, NB_ECRITURES, TOTAL_DEBIT, POSTE) VALUES (?, ?, ?, 0, 0, ?) "
            "RETURNING ID_TRANSFERT"));
        q->LierPositions({du.VersDate(), au.VersDate(),
                          QStringLiteral("Reprise %1 : reglements passes en comptabilite dans %1").arg(TxDonneesFinancier::Ancien),
                          QStringLiteral("REPRISE")});
        if (q->Ouvrir())
            idTransfert = q->Champ(0).Entier64();
    }
    std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
        "INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) VALUES ('REG_CLIENT', ?, ?, 'REPRISE')"));
    for (qint64 id : std::as_const(transferes)) {
        q->LierPositions({QVariant::fromValue(qlonglong(id)), QVariant::fromValue(qlonglong(idTransfert))});
        q->Executer();
    }
    d.NbTransferes = transferes.size();
    d.DateAu = au;
    d.DateDu = du;
}

} // namespace zov
