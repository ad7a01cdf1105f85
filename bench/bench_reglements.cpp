// Cost of recording customer payments: 1,000 payments of 3 allocations each,
// saved through TxReglements::Enregistrer and validated through
// TxReglements::Valider (one transaction each, with every check), against
// the same rows written by hand: the number taken, the payment inserted,
// its 3 allocations inserted and its validation, the database's triggers
// (allocated sums, chain, audit) running on both sides. The sides run in
// turns; the figure is the median of the ratios of the turns.
#include "core/Connexion.h"
#include "data/payments/Reglements.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// One pass uses NbReglements * NbPoses = 3,000 instalments, and both sides index the list on that
// basis.
constexpr int NbReglements = 1000;
constexpr int NbPoses = 3;
// Odd, so that the median is the ratio of a real turn: index 1 of three once sorted.
constexpr int NbTours = 3;

// Set by main before the benchmarks run; the seeding and both sides read it.
int32_t Client = 0;

// 3,000 fresh open instalments of 10.00; their ids.
QVector<qint64> Echeances()
{
    QVector<qint64> ids;
    zov::Connexion().DansTransaction([&] {
        // New invoices are laid for each pass, because a pass settles its instalments in full and
        // leaves none for the next.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (T INTEGER = ?, N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE P BIGINT; BEGIN "
                           "WHILE (I < N) DO BEGIN "
                           "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, ID_TIERS) VALUES ('FACCLI', 'VALIDE', "
                           "'FA-' || :I, :T) RETURNING ID_PIECE INTO :P; "
                           "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, MONTANT) VALUES (:P, 1, :T, 10); "
                           "I = I + 1; END END"),
            {Client, NbReglements * NbPoses});
        // Instalments paid by earlier passes have MONTANT equal to REGLE and drop out, which
        // leaves those just inserted. The order by id makes positions in the list stable.
        auto q = zov::Connexion().Requete(QStringLiteral(
            "SELECT ID_ECHEANCE FROM PIECES_VENTE_ECHEANCES WHERE MONTANT <> REGLE ORDER BY ID_ECHEANCE"));
        // Here Ouvrir and Suivant themselves tell whether there is a row to read, so Eof is not
        // needed.
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            ids << q->Champ(0).Entier64();
    });
    return ids;
}

void ParLesOperations(benchmark::State& s)
{
    for (auto _ : s) {
        // Seeding is kept off the clock: it is the same on both sides and would pull the ratio
        // towards 1.
        s.PauseTiming();
        const QVector<qint64> e = Echeances();
        s.ResumeTiming();
        for (int i = 0; i < NbReglements; ++i) {
            zov::TxReglement r = zov::TxReglements::Nouveau(Client);
            // 30, the sum of the three allocations of 10, so nothing of the payment stays
            // unallocated. Payment i takes instalments 3i to 3i + 2: payment 2 takes 6, 7 and 8,
            // and the last one ends at 2,999.
            r.Montant = zov::Monnaie::DepuisEntier(10 * NbPoses);
            QVector<zov::TxPose> poses;
            for (int k = 0; k < NbPoses; ++k)
                poses << zov::TxPose::De(e[i * NbPoses + k], zov::Monnaie::DepuisEntier(10));
            // The id returned here is what Valider needs, so saving and validating are two
            // successive calls, where the hand-written side does both in one transaction.
            const qint64 id = zov::TxReglements::Enregistrer(r, poses);
            zov::TxReglements::Valider({id}, QStringLiteral("VALIDATION"));
        }
    }
}

void ALaMain(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        const QVector<qint64> e = Echeances();
        s.ResumeTiming();
        for (int i = 0; i < NbReglements; ++i)
            zov::Connexion().DansTransaction([&] {
                // The number is drawn inside the payment's own transaction, one call for each
                // payment, so its cost counts on this side too.
                const QString numero =
                    zov::Connexion().ScalaireChaine(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SUIVANT('REGCLI')"), {}, {});
                auto q = zov::Connexion().Requete(QStringLiteral(
                    "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                    "VALUES (?, 'ENCAISSEMENT', ?, CURRENT_DATE, ?) RETURNING ID_REGLEMENT"));
                q->LierPositions({numero, Client, NbPoses * 10});
                q->Executer();
                // The id is copied out before the statement is released on the next line, and the
                // allocations and the validation both need it.
                const qint64 id = q->Champ(0).Entier64();
                q.reset();
                for (int k = 0; k < NbPoses; ++k)
                    zov::Connexion().Executer(
                        QStringLiteral("INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (?, ?, 10)"),
                        {QVariant::fromValue<qlonglong>(id), QVariant::fromValue<qlonglong>(e[i * NbPoses + k])});
                // Validation comes after the allocations, in the same order as on the other side,
                // and with the same GESTE_VALIDATION value as is given to Valider.
                zov::Connexion().Executer(QStringLiteral("UPDATE REGLEMENTS_CLIENTS SET VALIDE_LE = CURRENT_TIMESTAMP, "
                                                         "GESTE_VALIDATION = 'VALIDATION' WHERE ID_REGLEMENT = ?"),
                                          {QVariant::fromValue<qlonglong>(id)});
                // The seeded invoices carry no validation date, so each payment stamps its three.
                // The IS NULL test leaves an invoice that already has a date untouched.
                for (int k = 0; k < NbPoses; ++k)
                    zov::Connexion().Executer(
                        QStringLiteral("UPDATE PIECES_VENTE SET VALIDEE_LE = CURRENT_TIMESTAMP WHERE VALIDEE_LE IS NULL AND ID_PIECE = "
                                       "(SELECT ID_PIECE FROM PIECES_VENTE_ECHEANCES WHERE ID_ECHEANCE = ?)"),
                        {QVariant::fromValue<qlonglong>(e[i * NbPoses + k])});
            });
    }
}

// Used both to register a benchmark and to find its time again, so the two cannot drift apart.
std::string Nom(const char* cote, int tour) { return std::string("reglements/") + cote + "/tour" + std::to_string(tour); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::Connexion().DansTransaction([] {
        auto q = zov::Connexion().Requete(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'BENCH') RETURNING ID_TIERS"));
        q->Executer();
        Client = q->Champ(0).Entier();
    });
    for (int t = 0; t < NbTours; ++t) {
        // Turns 0 and 2 start with the operations, turn 1 with the hand-written side, so that
        // neither always runs on the smaller database. In turn 1, i = 0 fails the test below and
        // registers ALaMain first.
        const bool operationsDAbord = t % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == operationsDAbord)
                benchmark::RegisterBenchmark(Nom("operations", t).c_str(), ParLesOperations)->Unit(benchmark::kMillisecond)->Iterations(1);
            else
                benchmark::RegisterBenchmark(Nom("main", t).c_str(), ALaMain)->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    std::vector<double> rapports;
    for (int t = 0; t < NbTours; ++t) {
        // The library appends /iterations:1 to the name when the count is fixed, so the key is for
        // example reglements/operations/tour0/iterations:1. A turn without both times adds no
        // ratio.
        const double operations = releve.Temps[Nom("operations", t) + "/iterations:1"];
        const double aLaMain = releve.Temps[Nom("main", t) + "/iterations:1"];
        if (operations > 0 && aLaMain > 0)
            rapports.push_back(operations / aLaMain);
    }
    int code = 0;
    // Checks the chain over the payments of both sides, off the clock and while the connection is
    // still open.
    const bool chaine = zov::TxReglements::VerifierChaine().Intacte();
    // A missing turn or a broken chain voids the figure and exits with 1. A ratio above the target
    // does not.
    if (rapports.size() == size_t(NbTours) && chaine) {
        std::sort(rapports.begin(), rapports.end());
        std::printf("1 000 règlements de 3 affectations enregistrés et validés, sur les mêmes lignes écrites à la main "
                    "(médiane de %d tours) : %.2f (objectif : 4 au plus)\n",
                    NbTours, rapports[rapports.size() / 2]);
    } else {
        std::fprintf(stderr, "Mesure des règlements incomplète.\n");
        code = 1;
    }
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return code;
}
