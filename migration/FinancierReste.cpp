/*
 * Works out what each migrated piece still owes and prepares the payments that account for the
 * rest. SolderLaPiece takes the balance from the old records, notes it as the expected result, and
 * queues up to two operations: one for what was already settled, one to purge an old balance. It
 * may replace the piece's schedule in the database, but the payments themselves are only queued in
 * the shared state, to be written later. SignalerLesRestes then journals the old balances that
 * found no piece. Amounts are signed throughout: positive for an invoice, negative for a credit
 * note.
 */
#include "migration/FinancierReste.h"

#include "core/Connexion.h"

#include <algorithm>

namespace zov {

namespace {

Monnaie Abs(Monnaie m) { return m < Monnaie() ? -m : m; }
int Signe(Monnaie m) { return m < Monnaie() ? -1 : (m > Monnaie() ? 1 : 0); }
QString J(Monnaie m) { return xMontantJournal(m); }

// Reads the instalments oldest first, the order in which VentilerLaReprise settles them.
QVector<TxEchX> LireEcheancesPiece(int64_t idPiece)
{
    QVector<TxEchX> l;
    std::unique_ptr<TxRequete> q = Connexion().Requete(QStringLiteral(
        "SELECT ID_ECHEANCE, ID_TIERS, MONTANT, MODE_REGLEMENT FROM PIECES_VENTE_ECHEANCES  WHERE ID_PIECE = :P ORDER BY DATE_ECHEANCE, NUMERO"));
    q->Lier(QStringLiteral("P"), QVariant::fromValue(qlonglong(idPiece)));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        l << TxEchX{q->Champ(0).Entier64(), q->Champ(1).Entier(), q->Champ(2).Devise(), q->Champ(3).Texte().trimmed()};
    return l;
}

} // namespace

QVector<TxEchX> RefaireEcheances(const TxPieceF& piece, const QVector<TxEchX>& actuelles, QVector<TxEchA>& groupe)
{
    std::stable_sort(groupe.begin(), groupe.end(), [](const TxEchA& a, const TxEchA& b) {
        if (a.DateE != b.DateE)
            return a.DateE < b.DateE;
        return a.NumEch < b.NumEch;
    });
    const QVariant id = QVariant::fromValue(qlonglong(piece.Id));
    // The customer and the payment mode are carried over from the first current instalment to all
    // the new ones; the old dates and amounts are the only things taken from the group.
    const int32_t tiers = actuelles.isEmpty() ? 0 : actuelles.first().IdTiers;
    const QString mode = actuelles.isEmpty() ? QString() : actuelles.first().Mode;
    Connexion().Executer(QStringLiteral("DELETE FROM PIECES_VENTE_ECHEANCES WHERE ID_PIECE = ?"), {id});
    QVector<TxEchX> nouvelles;
    std::unique_ptr<TxRequete> q = Connexion().Requete(
        QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, MODE_REGLEMENT) VALUES (:P, :N, "
                       ":T, :D, :M, :MODE) RETURNING ID_ECHEANCE"));
    for (qsizetype i = 0; i < groupe.size(); ++i) {
        const TxEchA& e = groupe[i];
        q->Lier(QStringLiteral("P"), id);
        q->Lier(QStringLiteral("N"), int(i + 1));
        q->Lier(QStringLiteral("T"), tiers);
        // An old instalment without a date falls due on the date of the piece.
        q->Lier(QStringLiteral("D"), (e.DateE.EstVide() ? piece.DatePiece : e.DateE).VersDate());
        q->Lier(QStringLiteral("M"), QVariant::fromValue(e.Montant));
        q->Lier(QStringLiteral("MODE"), mode.isEmpty() ? QVariant() : QVariant(mode));
        if (q->Ouvrir())
            nouvelles << TxEchX{q->Champ(0).Entier64(), tiers, e.Montant, mode};
    }
    q.reset();
    // The piece's own due date is brought back in line with the earliest of the new instalments.
    Connexion().Executer(QStringLiteral("UPDATE PIECES_VENTE SET DATE_ECHEANCE = (SELECT MIN(E.DATE_ECHEANCE) FROM PIECES_VENTE_ECHEANCES E "
                                        "WHERE E.ID_PIECE = ?) WHERE ID_PIECE = ?"),
                         {id, id});
    ++xFinancier().NbEcheancesSource;
    return nouvelles;
}

// Spreads an amount over the instalments in order, filling each before moving to the next. For 160
// over three instalments of 100, it lays 100, then 60, and stops. The same steps serve a credit
// note: -80 over two of -50 gives -50, then -30.
QVector<TxPose> VentilerLaReprise(const QVector<TxEchX>& echeances, Monnaie montant)
{
    QVector<TxPose> poses;
    Monnaie reste = montant;
    for (const TxEchX& e : echeances) {
        if (reste.EstNul())
            break;
        // An instalment of zero or of the opposite sign cannot absorb any of the amount.
        if (e.Montant.EstNul() || Signe(e.Montant) != Signe(montant))
            continue;
        // Sizes are compared without their sign so that negative amounts work too; the part keeps
        // the sign of the instalment.
        const Monnaie part = Abs(reste) >= Abs(e.Montant) ? e.Montant : reste;
        poses << TxPose::De(e.Id, part);
        reste -= part;
    }
    // An amount that does not fit is refused rather than recorded with allocations that fall short
    // of it, which the end checks would reject.
    if (!reste.EstNul())
        throw EBloquant(xFormat(QStringLiteral("reprise de %s : les échéances ne portent pas le montant à solder"), {J(montant)}));
    return poses;
}

// Example: an invoice of 300 with 140 still due yields a settlement of 160 and an expected balance
// of 140. If it is also to be purged, a second operation of 140 is added and the expected balance
// becomes 0.
void SolderLaPiece(const TxPieceF& p)
{
    TxDonneesFinancier& d = xFinancier();
    TxContexte& c = *d.Contexte;
    QVector<TxEchX> echeances = LireEcheancesPiece(p.Id);
    // Without an instalment there is nothing to allocate a payment to, so the piece is only warned
    // about and gets no expected balance.
    if (echeances.isEmpty()) {
        c.Rapport.Avertir(QStringLiteral("financier : ") + xFormat(QStringLiteral("%s %s sans échéance dans Zov : rien à reprendre"), {p.TypeP, p.Numero}));
        return;
    }
    Monnaie reste;
    DateHeure dernier;
    bool ancienUtilisable = false;
    QVector<TxEchA>* groupe = nullptr;
    if (p.Net >= Monnaie()) {
        ++d.NbFactures;
        auto it = d.Groupes.find(p.Numero);
        if (it != d.Groupes.end()) {
            groupe = &*it;
            Monnaie ancienTotal;
            bool sains = true;
            for (const TxEchA& e : *groupe) {
                reste += e.Solde;
                ancienTotal += e.Montant;
                const DateHeure point = d.PointEcheance.value(e.NumEch);
                if (point > dernier)
                    dernier = point;
                // Each old instalment must be positive, with a balance between 0 and its amount.
                // Otherwise the part already paid could be negative or exceed the instalment.
                if (!(e.Montant > Monnaie() && e.Solde >= Monnaie() && e.Solde <= e.Montant))
                    sains = false;
            }
            // A balance outside 0 to the net would give a settlement that is negative or larger
            // than the invoice. For a net of 300, a balance of 320 becomes 300 and one of -5
            // becomes 0.
            if (reste < Monnaie() || reste > p.Net) {
                ++d.NbPlafonnes;
                xNoterFinancier(xFormat(QStringLiteral("AVERT    %s %s : reste dû Tralmo %s hors de [0 ; %s], plafonné"),
                                        {p.TypeP, p.Numero, J(reste), J(p.Net)}));
                reste = std::clamp(reste, Monnaie(), p.Net);
            }
            // The old schedule is used only if something is still due, if it adds up to the net,
            // and if each line is coherent. A fully settled invoice keeps the dossier's schedule.
            ancienUtilisable = reste > Monnaie() && ancienTotal == p.Net && sains;
        } else {
            // No trace in the old financial records means nothing was paid: the whole net stays
            // due and no settlement is prepared.
            reste = p.Net;
            ++d.NbAbsents;
            if (p.Compta)
                ++d.NbAbsentsCompta;
            xNoterFinancier(xFormat(QStringLiteral("INFO     %s %s absente du financier%s : due (aucun règlement)"),
                                    {p.TypeP, p.Numero, p.Compta ? QStringLiteral(", passée en compta") : QString()}));
        }
    } else {
        ++d.NbAvoirs;
        auto it = d.Avoirs.find(p.Numero);
        if (it != d.Avoirs.end()) {
            // The old remainder is negated to match the negative net of a credit note: 30 left to
            // allocate becomes -30.
            reste = -it->Reste;
            dernier = it->DatePoint;
            // Removed once used, so that SignalerLesRestes finds only the credit notes that no
            // piece claimed.
            d.Avoirs.erase(it);
            // Both values are negative, so a greater net means too large a remainder: for a net of
            // -50, a remainder of -80 is brought back to -50.
            if (p.Net > reste) {
                ++d.NbPlafonnes;
                xNoterFinancier(xFormat(QStringLiteral("AVERT    %s %s : reste à lettrer Tralmo %s au-delà du net %s, plafonné"),
                                        {p.TypeP, p.Numero, J(reste), J(p.Net)}));
                reste = p.Net;
            }
        } else {
            reste = p.Net;
            ++d.NbAbsents;
            if (p.Compta)
                ++d.NbAbsentsCompta;
            xNoterFinancier(xFormat(QStringLiteral("INFO     %s %s absent du financier%s : dû au client (aucun règlement)"),
                                    {p.TypeP, p.Numero, p.Compta ? QStringLiteral(", passé en compta") : QString()}));
        }
    }

    // The balance before any purge is kept apart, because the settlement must still cover only
    // what was really paid.
    const Monnaie ouvert = reste;
    // Applies when a limit date is set, up to and including that day, and only to a piece that
    // still owes something.
    const bool epure = !ouvert.EstNul() && c.EpurerJusquau.Jours() > 0 && p.DatePiece <= c.EpurerJusquau;
    if (epure)
        reste = Monnaie();
    d.Attendu.insert(p.Id, reste);
    d.TotalDu += reste;
    if (!reste.EstNul())
        xNoterFinancier(xFormat(QStringLiteral("DU       %s %s : %s restent dus sur %s"), {p.TypeP, p.Numero, J(reste), J(p.Net)}));

    const Monnaie regle = p.Net - ouvert;
    QHash<int64_t, Monnaie> poseParEcheance;
    if (!regle.EstNul()) {
        TxOp op;
        op.Sorte = TxSorteOp::oReprise;
        // Dated from the latest entry found for the piece, or from the piece itself when there is
        // none.
        op.Date = dernier.EstVide() ? p.DatePiece : dernier;
        op.Cle = QStringLiteral("P") + p.Numero;
        op.IdTiers = echeances.first().IdTiers;
        op.Montant = regle;
        op.Transfere = p.Compta;
        op.Note = xFormat(QStringLiteral("Reprise %s : %s %s, regle avant la reprise (%s)"), {TxDonneesFinancier::Ancien, p.TypeP, p.Numero, J(regle)})
                      .left(250);
        // With a usable old schedule each instalment receives what was paid on it: 100, 100 and
        // 100 with balances of 0, 40 and 100 receive 100, 60 and nothing. Otherwise the amount is
        // spread from the oldest instalment on.
        if (ancienUtilisable && groupe) {
            echeances = RefaireEcheances(p, echeances, *groupe);
            for (qsizetype i = 0; i < echeances.size() && i < groupe->size(); ++i) {
                const Monnaie part = (*groupe)[i].Montant - (*groupe)[i].Solde;
                if (!part.EstNul())
                    op.Poses << TxPose::De(echeances[i].Id, part);
            }
        } else
            op.Poses = VentilerLaReprise(echeances, regle);
        // Kept in memory for the purge below: the payments are not written yet, so the database
        // cannot say what each instalment has received.
        for (const TxPose& x : std::as_const(op.Poses))
            poseParEcheance[x.IdEcheance] += x.Montant;
        d.Ops << op;
    }
    if (epure) {
        TxOp op;
        op.Sorte = TxSorteOp::oReprise;
        op.Date = p.DatePiece;
        op.Cle = QStringLiteral("Q") + p.Numero;
        op.IdTiers = echeances.first().IdTiers;
        op.Montant = ouvert;
        op.Transfere = p.Compta;
        op.Note = xFormat(QStringLiteral("Epuration de la reprise %s : %s %s, reste du solde (%s)"),
                          {TxDonneesFinancier::Ancien, p.TypeP, p.Numero, J(ouvert)})
                      .left(250);
        // The purge takes what the settlement leaves on each instalment, using the new identifiers
        // if the schedule was replaced. In the example above it lays 40 and 100.
        for (const TxEchX& e : std::as_const(echeances)) {
            const Monnaie part = e.Montant - poseParEcheance.value(e.Id);
            if (!part.EstNul())
                op.Poses << TxPose::De(e.Id, part);
        }
        d.Ops << op;
        ++d.NbEpures;
        d.TotalEpures += ouvert;
        xNoterFinancier(xFormat(QStringLiteral("EPURE    %s %s : %s restant dus soldés par un règlement d'épuration"), {p.TypeP, p.Numero, J(ouvert)}));
    }
}

// Journals and totals the old balances that are not taken over. Numbers are sorted so that the
// journal reads in a steady order.
void SignalerLesRestes()
{
    TxDonneesFinancier& d = xFinancier();
    QStringList groupes = d.Groupes.keys();
    groupes.sort();
    for (const QString& numero : std::as_const(groupes)) {
        // Groups are not removed when used, unlike credit notes, so they are tested against the
        // migrated pieces.
        if (d.Pieces.contains(numero))
            continue;
        Monnaie total;
        const auto& echeances = d.Groupes.value(numero);
        for (const TxEchA& e : echeances)
            total += e.Solde;
        // Balances that cancel out or are already settled leave nothing to report.
        if (total.EstNul())
            continue;
        ++d.NbGroupesSansPiece;
        d.TotalGroupesSansPiece += total;
        xNoterFinancier(xAccorder(echeances.size(), QStringLiteral("NONREPR  échéance client %s sans facture dans la gestion, %s dus (question 4)"),
                                  QStringLiteral("NONREPR  échéances client %s sans facture dans la gestion, %s dus (question 4)"),
                                  {numero, J(total)}));
    }
    QStringList avoirs = d.Avoirs.keys();
    avoirs.sort();
    for (const QString& numero : std::as_const(avoirs)) {
        const TxAvoirA a = d.Avoirs.value(numero);
        if (a.Reste.EstNul())
            continue;
        ++d.NbAvoirsSansPiece;
        d.TotalAvoirsSansPiece += a.Reste;
        xNoterFinancier(xFormat(QStringLiteral("NONREPR  avoir %s sans pièce dans la gestion, %s à lettrer (question 4)"), {numero, J(a.Reste)}));
    }
}

} // namespace zov
