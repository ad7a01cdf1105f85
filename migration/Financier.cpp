/*
 * Runs the financial takeover step by step, then compares the dossier's tables with what the steps
 * believe they wrote. ReprendreFinancier fills one shared state, reached through xFinancier, by
 * reading the old records, settling the pieces, and writing the payments. The end checks, the
 * journal's balance and the report then read their figures from that state, so the order of the
 * calls matters. A check that fails throws EBloquant, which nothing here catches, so the balance
 * and the report are reached only when every check has held.
 */
#include "migration/Financier.h"

#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/payments/ArchivesReglements.h"
#include "data/payments/Clotures.h"
#include "data/payments/Reglements.h"
#include "migration/Cible.h"
#include "migration/FinancierReglements.h"
#include "migration/FinancierReste.h"
#include "migration/FinancierSource.h"

#include <cmath>

namespace zov {

namespace {

QString N(int64_t n) { return QString::number(n); }
QString J(Monnaie m) { return xMontantJournal(m); }
QString Secondes() { return QString::number(xSecondesFinancier(), 'f', 0); }

// Journals the outcome of one check. The first failure is counted, journaled and thrown, so the
// checks placed after it do not run.
void Verifier(bool tient, const QString& libelle)
{
    if (tient) {
        xNoterFinancier(QStringLiteral("OK       ") + libelle);
        return;
    }
    ++xFinancier().NbBloquants;
    xNoterFinancier(QStringLiteral("ECHEC    ") + libelle);
    throw EBloquant(QStringLiteral("contrôle du financier en échec : ") + libelle);
}

int64_t Compte(const QString& sql, const QVariantList& params = {}) { return xScalaireEntier(sql, params); }

// Reads the tables back after the closures and compares them with the counters kept while writing.
// It also sets NbProvisoiresApres, which Resumer needs later.
void ControlerLeFinancier()
{
    TxDonneesFinancier& d = xFinancier();
    const QString marque = TxDonneesFinancier::Marque;
    xNoterFinancier(QString());
    xNoterFinancier(QStringLiteral("===== CONTROLES DE FIN"));
    // The count covers the whole table, with no filter on the migration: a payment from anywhere
    // else would make this check fail.
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")) == d.NbReprises + d.NbCredits,
             xFormat(QStringLiteral("règlements (%d reprises + %d crédits)"), {N(d.NbReprises), N(d.NbCredits)}));
    // A payment without VALIDE_LE is still provisional. None may be allocated to a piece already
    // noted as a transferred sale, because SolderLaPiece marks the payments of such a piece as
    // transferred and EnregistrerOps validates those at once.
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS R WHERE R.VALIDE_LE IS NULL AND EXISTS (SELECT 1 FROM "
                                   "REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN PIECES_VENTE_ECHEANCES E ON E.ID_ECHEANCE = A.ID_ECHEANCE JOIN "
                                   "TRANSFERTS_COMPTA_ELEMENTS X ON X.NATURE = 'VENTE' AND X.ID_ELEMENT = E.ID_PIECE WHERE A.ID_REGLEMENT = "
                                   "R.ID_REGLEMENT)")) == 0,
             QStringLiteral("aucun règlement provisoire sur une pièce passée en comptabilité"));
    // Counted again here because payments may have been validated since they were written. With 10
    // left provisional by EnregistrerOps and 4 found now, 6 were validated in between. The line is
    // information only and cannot fail the run.
    d.NbProvisoiresApres = Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS WHERE VALIDE_LE IS NULL"));
    xNoterFinancier(xFormat(QStringLiteral("INFO     règlements laissés provisoires à l'écriture : %d ; provisoires après la clôture silencieuse : %d"),
                            {N(d.NbProvisoires), N(d.NbProvisoiresApres)}));
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS")) == d.NbAffectations,
             xFormat(QStringLiteral("affectations (%d)"), {N(d.NbAffectations)}));
    // Compares each REPRISE payment with the sum of its own allocations: a payment of 160.00 laid
    // as 100.00 and 60.00 passes, while 100.00 and 50.00 fails.
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS R WHERE R.NATURE = 'REPRISE' AND R.MONTANT <> (SELECT SUM(A.MONTANT) "
                                   "FROM REGLEMENTS_CLIENTS_AFFECTATIONS A WHERE A.ID_REGLEMENT = R.ID_REGLEMENT)")) == 0,
             QStringLiteral("chaque reprise solde exactement ce qu'elle pose"));
    // Any allocation held by a payment that is not a REPRISE breaks the rule that credits are
    // written with an empty allocation list.
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN REGLEMENTS_CLIENTS R ON R.ID_REGLEMENT = "
                                   "A.ID_REGLEMENT WHERE R.NATURE <> 'REPRISE'")) == 0,
             QStringLiteral("les crédits restent non lettrés"));
    // Both sides are compared as whole cents, so 12.34 becomes 1234 and no decimal conversion can
    // blur the equality. COALESCE gives 0 when there is no credit at all.
    Verifier(Compte(QStringLiteral("SELECT CAST(COALESCE(SUM(MONTANT), 0) * 100 AS BIGINT) FROM REGLEMENTS_CLIENTS WHERE NATURE = 'ENCAISSEMENT'")) ==
                 xCentimesPairs(d.TotalCredits),
             xFormat(QStringLiteral("total des crédits (%s)"), {J(d.TotalCredits)}));

    // Discrepancies are counted over all the pieces and judged once after the loop, so the journal
    // can name several of them before Verifier throws.
    int64_t ecarts = 0;
    {
        // What a piece still owes is the sum of MONTANT - REGLE over its instalments. The LEFT
        // JOIN keeps a piece that has no instalment, with 0 owed.
        std::unique_ptr<TxRequete> q = Connexion().Requete(
            QStringLiteral("SELECT P.ID_PIECE, COALESCE(SUM(E.MONTANT - E.REGLE), 0) FROM PIECES_VENTE P  LEFT JOIN PIECES_VENTE_ECHEANCES E ON "
                           "E.ID_PIECE = P.ID_PIECE  WHERE P.REPRISE = :R AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') GROUP BY P.ID_PIECE"));
        q->Lier(QStringLiteral("R"), marque);
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            const int64_t id = q->Champ(0).Entier64();
            const auto attendu = d.Attendu.constFind(id);
            // SolderLaPiece returns before recording an expected balance when a piece has no
            // instalment, so there is nothing to compare for it.
            if (attendu == d.Attendu.constEnd())
                continue;
            const Monnaie stocke = q->Champ(1).Devise();
            if (stocke == *attendu)
                continue;
            // Every discrepancy is counted but only the first 50 are journaled, so a general
            // failure does not flood the journal.
            if (++ecarts <= 50)
                xNoterFinancier(xFormat(QStringLiteral("ECART    pièce %d : reste dû %s, attendu %s"), {N(id), J(stocke), J(*attendu)}));
        }
    }
    Verifier(ecarts == 0, QStringLiteral("reste dû de chaque facture et avoir = celui de Tralmo"));
    // Checks the same balance as one total against TotalDu. Unlike the loop above, it also takes
    // in the pieces that have no expected balance recorded.
    Verifier(Compte(QStringLiteral("SELECT CAST(COALESCE(SUM(E.MONTANT - E.REGLE), 0) * 100 AS BIGINT) FROM PIECES_VENTE_ECHEANCES E JOIN "
                                   "PIECES_VENTE P ON P.ID_PIECE = E.ID_PIECE WHERE P.REPRISE = ? AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI')"),
                    {marque}) == xCentimesPairs(d.TotalDu),
             xFormat(QStringLiteral("reste dû total (%s)"), {J(d.TotalDu)}));
    // Instalments of a credit note are negative while the query negates its NET_A_PAYER: a credit
    // note with 50.00 there must have instalments adding up to -50.00. This guards the schedules
    // that RefaireEcheances deletes and writes again.
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.REPRISE = ? AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') AND "
                                   "IIF(P.TYPE_PIECE = 'AVOCLI', -P.NET_A_PAYER, P.NET_A_PAYER) <> COALESCE((SELECT SUM(E.MONTANT) FROM "
                                   "PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE), 0)"),
                    {marque}) == 0,
             QStringLiteral("échéances des ventes = net à payer (db/093)"));
    // Covers the REPRISE payments as well as the credits, since both kinds are noted under
    // REG_CLIENT when the old product had passed them to accounting.
    Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA_ELEMENTS WHERE NATURE = 'REG_CLIENT'")) == d.NbTransferes,
             xFormat(QStringLiteral("règlements notés transférés (%d)"), {N(d.NbTransferes)}));
    // DateAu is set by EnregistrerOps only when at least one payment was transferred. Without one
    // there is no transfer line to check either.
    if (d.NbTransferes > 0) {
        const QVariant au = d.DateAu.VersDate();
        // The next accounting transfer starts after DateAu, so a credit dated on or before that
        // day and not noted as transferred would be left behind. The check that follows applies
        // the same rule to invoices and credit notes.
        Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS R WHERE R.NATURE = 'ENCAISSEMENT' AND R.DATE_REGLEMENT <= ? AND NOT "
                                       "EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS X WHERE X.NATURE = 'REG_CLIENT' AND X.ID_ELEMENT = "
                                       "R.ID_REGLEMENT)"),
                        {au}) == 0,
                 QStringLiteral("aucun encaissement à transférer avant le Du proposé"));
        Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.REPRISE = ? AND P.TYPE_PIECE IN ('FACCLI', 'AVOCLI') AND "
                                       "P.DATE_PIECE <= ? AND NOT EXISTS (SELECT 1 FROM TRANSFERTS_COMPTA_ELEMENTS X WHERE X.NATURE = 'VENTE' AND "
                                       "X.ID_ELEMENT = P.ID_PIECE)"),
                        {marque, au}) == 0,
                 QStringLiteral("aucune facture ou aucun avoir à transférer avant le Du proposé"));
        // The migration's line must be the newest of those not flagged REPRISE and must end on
        // DateAu. The count is therefore 1, or 0 when another line came later or the date differs.
        Verifier(Compte(QStringLiteral("SELECT COUNT(*) FROM TRANSFERTS_COMPTA T WHERE NOT T.REPRISE AND T.ID_TRANSFERT = (SELECT MAX(ID_TRANSFERT) "
                                       "FROM TRANSFERTS_COMPTA WHERE NOT REPRISE) AND T.DATE_AU = ?"),
                        {au}) == 1,
                 QStringLiteral("la ligne de reprise est la dernière, à sa date"));
    }
    // Left for last, these three checks cover the payment chain, the closures and the archives as
    // they stand once the whole step has written its rows.
    const TxVerificationReglements chaine = TxReglements::VerifierChaine();
    Verifier(chaine.Intacte(), xFormat(QStringLiteral("chaîne des règlements intacte (%d)"), {N(chaine.Nb)}));
    Verifier(TxClotures::Verifier().Intacte(), QStringLiteral("clôtures intactes"));
    Verifier(TxArchivesReglements::Verifier().Intactes(), QStringLiteral("archives des règlements intactes"));
}

// Writes the detailed counts to the journal, zeros included, so that two runs can be compared line
// by line. It changes no data.
void Bilan()
{
    const TxDonneesFinancier& d = xFinancier();
    xNoterFinancier(QString());
    xProgresFinancier(QStringLiteral("===== BILAN"));
    xProgresFinancier(xFormat(QStringLiteral("  factures %d, avoirs %d ; %d absents du financier passés en compta, %d absents du financier en tout, tous "
                                             "dus (D466)"),
                              {N(d.NbFactures), N(d.NbAvoirs), N(d.NbAbsentsCompta), N(d.NbAbsents)}));
    xProgresFinancier(xFormat(QStringLiteral("  reprises : %d règlements REPRISE, %s ; %d affectations ; %d pièces aux échéances de la source ; %d restes "
                                             "plafonnés"),
                              {N(d.NbReprises), J(d.TotalReprises), N(d.NbAffectations), N(d.NbEcheancesSource), N(d.NbPlafonnes)}));
    xProgresFinancier(xFormat(QStringLiteral("  reste dû des pièces reprises : %s"), {J(d.TotalDu)}));
    xProgresFinancier(xFormat(QStringLiteral("  crédits non lettrés : %d encaissements, %s ; %d sans client dans Zov, %d sans date, %d impayés écartés, %d "
                                             "règlements sur-lettrés"),
                              {N(d.NbCredits), J(d.TotalCredits), N(d.NbClientAbsent), N(d.NbSansDate), N(d.NbImpayes), N(d.NbSurLettres)}));
    xProgresFinancier(xFormat(QStringLiteral("  banques créées : %d ; règlements notés transférés : %d ; années closes en silence : %d"),
                              {N(d.NbBanques), N(d.NbTransferes), N(d.NbAnnees)}));
    xProgresFinancier(
        QStringLiteral("  NON REPRIS : ")
        + xAccorder(d.NbGroupesSansPiece, QStringLiteral("%d échéance client sans facture dans la gestion (%s dus), "),
                    QStringLiteral("%d échéances client sans facture dans la gestion (%s dus), "),
                    {N(d.NbGroupesSansPiece), J(d.TotalGroupesSansPiece)})
        + xAccorder(d.NbAvoirsSansPiece, QStringLiteral("%d avoir sans pièce (%s à lettrer), "),
                    QStringLiteral("%d avoirs sans pièce (%s à lettrer), "), {N(d.NbAvoirsSansPiece), J(d.TotalAvoirsSansPiece)})
        + xAccorder(d.NbEchFournisseur, QStringLiteral("%d échéance fournisseur due (%s)"),
                    QStringLiteral("%d échéances fournisseur dues (%s)"), {N(d.NbEchFournisseur), J(d.TotalEchFournisseur)}));
}

// Tells the source which financial tables were taken over (true) and which were knowingly left out
// (false), each with its reason.
void Classer(TxContexte& c)
{
    TxSource& s = c.Source;
    const QString f = TxSource::Financier;
    // Classer passes over a table the base lacks: these are not looked for.
    for (const char* t : {"Echeance", "Reglement", "Lien", "Journaux"})
        s.Classer(f, QLatin1String(t), QStringLiteral("financier client : le reste dû, les crédits, les banques (décisions 442 et 466)"), true);
    for (const char* t : {"Remise", "SuiviRelance", "LienTransfert", "LienT", "LienTB", "PieceBillet"})
        s.Classer(f, QLatin1String(t), QStringLiteral("non reprise : remises en banque, relances et liens de transfert de l'ancien financier"),
                  false);
}

// Builds the short account for the user's report. The first line is always given; the others
// appear only when their count is above zero.
void Resumer(TxContexte& c)
{
    const TxDonneesFinancier& d = xFinancier();
    TxRapport& r = c.Rapport;
    r.Dire(QStringLiteral("  Financier : ")
           + xAccorder(d.NbReprises, QStringLiteral("%s reprise de ce qui était réglé (%s), "),
                       QStringLiteral("%s reprises de ce qui était réglé (%s), "),
                       {xFormaterEntier(d.NbReprises), xFormaterMontant(d.TotalReprises)})
           + xAccorder(d.NbCredits, QStringLiteral("%s encaissement non lettré (%s), "), QStringLiteral("%s encaissements non lettrés (%s), "),
                       {xFormaterEntier(d.NbCredits), xFormaterMontant(d.TotalCredits)})
           + xFormat(QStringLiteral("reste dû %s ; "), {xFormaterMontant(d.TotalDu)})
           + xAccorder(d.NbBanques, QStringLiteral("%s banque"), QStringLiteral("%s banques"), {xFormaterEntier(d.NbBanques)}));
    // NbEpures counts pieces and TotalEpures adds up what they still owed before being purged.
    // These amounts are not in the balance due given above, where a purged piece counts for 0.
    if (d.NbEpures > 0)
        r.Dire(xAccorder(d.NbEpures,
                         QStringLiteral("  Financier : %s facture ou avoir jusqu'au %s encore dû est soldé par son règlement d'épuration (%s "
                                        "en tout ; le journal le nomme)"),
                         QStringLiteral("  Financier : %s factures ou avoirs jusqu'au %s encore dus sont soldés chacun par son règlement "
                                        "d'épuration (%s en tout ; le journal les nomme)"),
                         {xFormaterEntier(d.NbEpures), c.EpurerJusquau.VersDate().toString(QStringLiteral("dd/MM/yyyy")),
                          xFormaterMontant(d.TotalEpures)}));
    // Relies on the count taken by ControlerLeFinancier after the closures, not on the one kept at
    // writing time, which may be higher.
    if (d.NbProvisoiresApres > 0)
        r.Dire(xAccorder(d.NbProvisoiresApres,
                         QStringLiteral("  Financier : %s règlement de pièces non passées en comptabilité reste provisoire, avec son numéro : "
                                        "supprimé, sa facture redevient modifiable"),
                         QStringLiteral("  Financier : %s règlements de pièces non passées en comptabilité restent provisoires, avec leur "
                                        "numéro : supprimés, leur facture redevient modifiable"),
                         {xFormaterEntier(d.NbProvisoiresApres)}));
    if (d.NbAbsents > 0)
        r.Dire(xAccorder(d.NbAbsents,
                         QStringLiteral("  Financier : %s facture ou avoir absent du financier reste dû (aucun règlement dans l'ancien logiciel)"),
                         QStringLiteral("  Financier : %s factures ou avoirs absents du financier restent dus (aucun règlement dans l'ancien "
                                        "logiciel)"),
                         {xFormaterEntier(d.NbAbsents)}));
    if (d.NbGroupesSansPiece > 0 || d.NbAvoirsSansPiece > 0 || d.NbEchFournisseur > 0)
        r.Dire(QStringLiteral("  Financier non repris : des échéances sans facture dans la gestion, des avoirs sans pièce, des échéances fournisseurs (le "
                              "journal les compte)"));
}

} // namespace

std::function<void()> xAvantControlesFinancier;

// The order is fixed by the data: everything is read before the pieces are settled, all pieces are
// settled before a payment is written, and the closures and checks come after the last payment.
void ReprendreFinancier(TxContexte& c)
{
    // Comes before anything else, even the early return, because counters such as NbReprises are
    // only ever added to and must start afresh for each run.
    xRecommencerFinancier(c);
    TxDonneesFinancier& d = xFinancier();
    // Without a financial folder the step stops here: no payment is written, no year is closed and
    // no end check is run.
    if (!c.Source.AFinancier()) {
        c.Rapport.Dire(QStringLiteral("  Financier : aucun dossier financier désigné ; toutes les factures et tous les avoirs restent dus (ce n'est pas "
                                      "la reprise qui solde une échéance sans règlement)"));
        return;
    }
    c.Rapport.Etape(QStringLiteral("Financier : règlements et reste dû"));
    d.Chrono.start();

    LireDocumentsEtClients();
    d.ClientsRenommes = c.ClientsRenommes;
    // Stops on blocking problems counted during the reading, before SolderLaPiece can replace a
    // schedule and before any payment is recorded.
    if (d.NbBloquants > 0)
        throw EBloquant(QStringLiteral("le financier ne peut pas être repris : voir le journal"));
    MarquerLotAudit();
    xNoterFinancier(QStringLiteral("les banques (journaux de ") + TxDonneesFinancier::Ancien + u')');
    LireBanques();
    LireLiens();
    LireEcheances();
    LireReglements();
    xNoterFinancier(xFormat(QStringLiteral("les factures et avoirs repris : %d"), {N(d.OrdrePieces.size())}));
    // Follows the kept list of numbers, which gives the journal and the prepared payments a
    // definite order. SolderLaPiece looks up the old instalments and credit notes by number, so
    // their reading must be complete.
    for (const QString& numero : std::as_const(d.OrdrePieces))
        SolderLaPiece(d.Pieces.value(numero));
    // Must follow the loop: SolderLaPiece removes each credit note it uses, and what remains is
    // reported as having no piece.
    SignalerLesRestes();

    xNoterFinancier(xFormat(QStringLiteral("%d règlements à enregistrer, dans l'ordre des dates (%s s)"), {N(d.Ops.size()), Secondes()}));
    // Payments are written in one go because credits and settlements have to be sorted together by
    // date, which is impossible until every piece has been handled.
    EnregistrerOps();

    xNoterFinancier(xFormat(QStringLiteral("la clôture silencieuse (%s s)"), {Secondes()}));
    // The run's own day: joined to the run's transaction, a trial rolls the
    // closures and their archives back with everything else.
    const DateHeure aujourdhui = c.Maintenant.EstVide() ? DateHeure::Aujourdhui() : DateHeure(std::floor(c.Maintenant.Jours()));
    // Runs once all payments are in place, so that the closed years include them. The day passed
    // has no time part: a run at 45000.75 days gives 45000.
    d.NbAnnees = TxClotures::Rattraper(aujourdhui);

    if (xAvantControlesFinancier)
        xAvantControlesFinancier();
    // Goes before Classer and Resumer: a failed check must leave no success in the report, and
    // Resumer reads a count made here.
    ControlerLeFinancier();
    Bilan();
    Classer(c);
    Resumer(c);
}

} // namespace zov
