// Cost of a direct-debit batch: TxPrelevements::Creer of 500 debits (one
// instalment each, every check, the mandate memory, the file) against the
// same 500 payments saved by TxReglements::Enregistrer and validated by one
// TxReglements::Valider in one transaction; the sides run in turns and the
// figure is the median of the ratios, goal 1.5 or less. A second figure
// writes the pain.008 file of 1,000 and of 10,000 debits: the time per debit
// at 10,000 over the time per debit at 1,000 (best of several runs), goal
// 1.5 or less, the writer being linear.
#include "core/Connexion.h"
#include "data/payments/Reglements.h"
#include "screens/24-banking/data/Prelevements.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Creates customers with an account and a mandate, then collects a fresh set of instalments per
// run by one of two routes, the batch or separate payments. Both routes get their set from
// Echeances and use the same date, bank and amount. main pairs the two times of each round, and
// checks the batches and the payment chain in the base before it prints a ratio. The file-writing
// figure at the end works on made-up debits with its own timer and does not touch the base.
constexpr int NbDebits = 500;
constexpr int NbTours = 3;

// Filled by Preparer from the inserted row; both routes read it afterwards.
int32_t Banque = 0;
// Number of the current set of instalments. It goes into the document numbers and payment
// references, which keeps them distinct from one run to the next.
int Lot = 0;
const zov::DateHeure DatePrelevement = zov::DateHeure::Depuis(2026, 3, 12);

void Preparer()
{
    // The clock is fixed two days before DatePrelevement and after the due date of 1 March, so the
    // result of date checks does not depend on the day the bench is run.
    zov::DefinirHorlogeSepa([] { return zov::DateHeure::Depuis(2026, 3, 10, 9, 30, 0); });
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('G', 'Garage Mesure')"));
        // Works whether or not the model already has the PRLV mode.
        zov::Connexion().Executer(
            QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE, NB_JOURS, MOYEN_NORME) VALUES ('PRLV', 'Prélèvement', 0, '59') MATCHING (CODE)"));
        auto q = zov::Connexion().Requete(QStringLiteral(
            "INSERT INTO BANQUES (CODE, LIBELLE, IBAN, BIC, ICS) VALUES ('BQ', 'Banque', 'FR7630001007941234567890185', "
            "'BNPAFRPP', 'FR72ZZZ123456') RETURNING ID_BANQUE"));
        q->Executer();
        Banque = q->Champ(0).Entier();
        // Releases the statement before the block below runs in the same transaction.
        q.reset();
        // Customers C0 to C499, each with the client row, main invoicing address, account and
        // mandate that go with a debit. The mandates are numbered alike, RUM-0 to RUM-499.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE T INTEGER; BEGIN "
                           "WHILE (I < N) DO BEGIN "
                           "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || :I) RETURNING ID_TIERS INTO :T; "
                           "INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (:T); "
                           "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (:T, 'Client ' || :I, TRUE); "
                           "INSERT INTO TIERS_BANQUE (ID_TIERS, IBAN, BIC, MANDAT_SEPA, DATE_MANDAT) VALUES (:T, "
                           "'FR7630006000011234567890189', 'SOGEFRPP', 'RUM-' || :I, DATE '2025-01-10'); "
                           "I = I + 1; END END"),
            {NbDebits});
    });
}

// One fresh open instalment of 10.00 per customer; their ids, customers in order.
QVector<qint64> Echeances(QVector<int32_t>* tiers = nullptr)
{
    ++Lot;
    QVector<qint64> ids;
    zov::Connexion().DansTransaction([&] {
        // Writes one document and one instalment for each row of TIERS_BANQUE, so the size of the
        // set follows the accounts created by Preparer.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (L INTEGER = ?) AS DECLARE T INTEGER; DECLARE P BIGINT; BEGIN "
                           "FOR SELECT ID_TIERS FROM TIERS_BANQUE ORDER BY ID_TIERS INTO :T DO BEGIN "
                           "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, ID_TIERS, MODE_REGLEMENT) VALUES ('FACCLI', "
                           "'VALIDE', 'FA-' || :L || '-' || :T, :T, 'PRLV') RETURNING ID_PIECE INTO :P; "
                           "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, MODE_REGLEMENT) "
                           "VALUES (:P, 1, :T, DATE '2026-03-01', 10, 'PRLV'); END END"),
            {Lot});
        // Takes whatever is still open, not just what was inserted above. It is the new set alone
        // as long as the run before settled its own; leftovers would swell the batch, and the
        // count of batches with NB = 500 in main would come out short.
        auto q = zov::Connexion().Requete(QStringLiteral(
            "SELECT ID_ECHEANCE, ID_TIERS FROM PIECES_VENTE_ECHEANCES WHERE MONTANT <> REGLE ORDER BY ID_TIERS"));
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            ids << q->Champ(0).Entier64();
            // Filled in step with ids: the customer at index i owns the instalment at index i, and
            // ParLesReglements relies on that.
            if (tiers)
                *tiers << q->Champ(1).Entier();
        }
    });
    return ids;
}

void ParLeLot(benchmark::State& s)
{
    for (auto _ : s) {
        // Writing the instalments is preparation common to both routes, so the clock is stopped
        // for it.
        s.PauseTiming();
        const QVector<qint64> e = Echeances();
        s.ResumeTiming();
        zov::TxPrelevements::Creer(DatePrelevement, Banque, QStringLiteral("CORE"), e, {});
    }
}

void ParLesReglements(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        QVector<int32_t> tiers;
        const QVector<qint64> e = Echeances(&tiers);
        s.ResumeTiming();
        // The outer transaction covers all the saves and the validation, so the payments are
        // committed together, as a batch would be.
        zov::Connexion().DansTransaction([&] {
            QVector<qint64> ids;
            for (int i = 0; i < e.size(); ++i) {
                zov::TxReglement r = zov::TxReglements::Nouveau(tiers[i]);
                r.DateReglement = DatePrelevement;
                r.Montant = zov::Monnaie(10);
                r.ModeReglement = QStringLiteral("PRLV");
                // The width of 3 pads with zeros: in set 2 the first payment is REF-2-001 and the
                // last REF-2-500.
                r.Reference = QStringLiteral("REF-%1-%2").arg(Lot).arg(i + 1, 3, 10, QChar(u'0'));
                r.IdBanque = Banque;
                r.Note = QStringLiteral("Prélèvement");
                // The payment of 10 is posted whole on its own instalment. The ids are kept
                // because Valider takes the full list in one call.
                ids << zov::TxReglements::Enregistrer(r, {zov::TxPose::De(e[i], zov::Monnaie(10))});
            }
            zov::TxReglements::Valider(ids, QStringLiteral("PRELEVEMENT"));
        });
    }
}

// Builds the name for both registration and lookup, so the two cannot drift apart: Nom("lot", 0)
// is sepa/lot/tour0.
std::string Nom(const char* cote, int tour) { return std::string("sepa/") + cote + "/tour" + std::to_string(tour); }

// The remainders of i mix the cases the writer meets. Debit 0 has no BIC, is FRST and had another
// mandate before; debit 1 has a BIC, is RCUR and keeps its mandate. The name holds accents and an
// ampersand, which XML text must escape.
QVector<zov::TxDebit> Debits(int n)
{
    QVector<zov::TxDebit> r;
    r.reserve(n);
    for (int i = 0; i < n; ++i) {
        zov::TxDebit d;
        d.IdTiers = i + 1;
        d.Nom = QStringLiteral("Société Électrique & Fils n° %1").arg(i);
        d.Rum = QStringLiteral("RUM-%1").arg(i);
        d.DateMandat = zov::DateHeure::Depuis(2025, 1, 10);
        d.Iban = QStringLiteral("FR7630006000011234567890189");
        d.Bic = i % 3 ? QStringLiteral("SOGEFRPP") : QString();
        d.Sequence = i % 4 ? QStringLiteral("RCUR") : QStringLiteral("FRST");
        d.RumAvant = i % 5 ? d.Rum : QStringLiteral("RUM-ANCIEN");
        d.IbanAvant = d.Iban;
        d.Montant = zov::Monnaie::DepuisUnites(123456 + i);
        for (int k = 0; k < 2; ++k) {
            zov::TxEcheanceAPrelever e;
            e.NumeroPiece = QStringLiteral("FA-%1-%2").arg(i).arg(k);
            d.Echeances << e;
        }
        // 3 is a minimum width, not a limit: debit 10,000 ends in -10000.
        d.Reference = QStringLiteral("PR-000001-%1").arg(i + 1, 3, 10, QChar(u'0'));
        r << d;
    }
    return r;
}

// The best time per debit of a few writings, in microseconds.
double ParDebit(int n)
{
    const QVector<zov::TxDebit> debits = Debits(n);
    zov::TxLotPrelevement lot;
    lot.IdMessage = QStringLiteral("ZOV-PR-000001-20260310093000");
    lot.Schema = QStringLiteral("CORE");
    lot.DatePrelevement = DatePrelevement;
    // A negative value means no run yet, so the first time is taken as it is.
    double meilleur = -1;
    qsizetype taille = 0;
    for (int t = 0; t < 5; ++t) {
        QElapsedTimer chrono;
        chrono.start();
        const QString x = zov::EcrirePain008(lot, QStringLiteral("Garage"), QStringLiteral("FR7630001007941234567890185"),
                                             QStringLiteral("BNPAFRPP"), QStringLiteral("FR72ZZZ123456"), debits);
        // Nanoseconds to microseconds, then per debit: 20 ms for 1,000 debits gives 20 µs.
        const double us = double(chrono.nsecsElapsed()) / 1e3 / n;
        taille += x.size();
        meilleur = meilleur < 0 ? us : std::min(meilleur, us);
    }
    std::printf("  fichier de %d prélèvements : %.2f µs par prélèvement (%lld caractères)\n", n, meilleur,
                static_cast<long long>(taille / 5));
    return meilleur;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();
    for (int t = 0; t < NbTours; ++t) {
        // Even rounds start with the batch and odd ones with the payments, giving lot, reglements,
        // reglements, lot, lot, reglements. Slow drift, such as the base growing, then does not
        // always weigh on the same side.
        const bool lotDAbord = t % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == lotDAbord)
                benchmark::RegisterBenchmark(Nom("lot", t).c_str(), ParLeLot)->Unit(benchmark::kMillisecond)->Iterations(1);
            else
                benchmark::RegisterBenchmark(Nom("reglements", t).c_str(), ParLesReglements)->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    std::vector<double> rapports;
    for (int t = 0; t < NbTours; ++t) {
        // The suffix is the one the library adds for Iterations(1); it has to follow the
        // registration above.
        const double lot = releve.Temps[Nom("lot", t) + "/iterations:1"];
        const double reglements = releve.Temps[Nom("reglements", t) + "/iterations:1"];
        if (lot > 0 && reglements > 0)
            rapports.push_back(lot / reglements);
    }
    // Each round should leave one batch holding all 500 debits, so the count expected is NbTours.
    const qint64 lots = zov::Connexion().ScalaireInt64(QStringLiteral("SELECT COUNT(*) FROM LOTS_PRELEVEMENT WHERE NB = ?"), {NbDebits}, 0);
    // Becomes 1 when the measure is incomplete. A ratio over the goal is printed but does not
    // change it.
    int code = 0;
    // A round without both times is missing from rapports, so one failed run is enough to withhold
    // the figure.
    if (rapports.size() == size_t(NbTours) && lots == NbTours && zov::TxReglements::VerifierChaine().Intacte()) {
        // With three rounds the index 3 / 2 = 1 is the middle value: 1.1, 1.3 and 1.2 give 1.2. An
        // odd NbTours keeps the median a measured ratio.
        std::sort(rapports.begin(), rapports.end());
        std::printf("Lot de 500 prélèvements sur les mêmes règlements enregistrés et validés en une transaction "
                    "(médiane de %d tours) : %.2f (objectif : 1.5 au plus)\n",
                    NbTours, rapports[rapports.size() / 2]);
    } else {
        std::fprintf(stderr, "Mesure des lots de prélèvement incomplète.\n");
        code = 1;
    }
    const double mille = ParDebit(1000);
    const double dixMille = ParDebit(10000);
    std::printf("Fichier pain.008 : temps par prélèvement à 10 000 prélèvements sur celui à 1 000 : %.2f "
                "(objectif : 1.5 au plus)\n",
                dixMille / mille);
    benchmark::Shutdown();
    // Replaces the fixed clock set by Preparer, once the last file has been written.
    zov::DefinirHorlogeSepa({});
    zov::mesure::FermerConnexion();
    return code;
}
