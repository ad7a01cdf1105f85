// The database report source over a work table of 200,000 rows: the whole
// table opened as a list and walked reading three fields per row, against
// the same SELECT fetched raw through the layer (every field of every row);
// and the share of the row count that the opening makes first.
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"
#include "report/sources/SourceEditions.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Fills one table through the connection layer, then has three benchmark functions read it: a raw
// cursor, a COUNT(*) around the same SELECT, and the report source's list. Generer must run before
// them, since they expect X_MESURE to exist and be filled. The row count equals the source's own
// limit, so the list is measured at its largest size. Lues carries the last row count out to main,
// which turns the CPU times collected by the reporter into ratios.
constexpr int NbLignes = zov::report::TxSourceEditions::LignesMax;
const QString Select = QStringLiteral("SELECT * FROM \"X_MESURE\"");

// The table is created in a transaction of its own because Firebird lets rows be inserted into a
// new table only once its creation is committed.
void Generer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("CREATE TABLE X_MESURE (ID INTEGER NOT NULL PRIMARY KEY, "
                                                 "LIB VARCHAR(40), MONTANT NUMERIC(18,4), LE DATE, QUANTITE DOUBLE PRECISION)"));
    });
    zov::Connexion().DansTransaction([] {
        // The rows are generated inside the server in one statement, with no round trip per row.
        // Row 8, for example, gets 'Ligne 8', the date 2024-01-09 and quantity 4.0; the dates
        // start again every 900 rows.
        zov::Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                                 "WHILE (I <= %1) DO BEGIN "
                                                 "INSERT INTO X_MESURE (ID, LIB, MONTANT, LE, QUANTITE) "
                                                 "VALUES (:I, 'Ligne ' || :I, :I / 7.0, DATEADD(MOD(:I, 900) DAY TO DATE '2024-01-01'), :I * 0.5); "
                                                 "I = I + 1; END END")
                                      .arg(NbLignes));
    });
}

int Lues = 0;

void Brut(benchmark::State& s)
{
    zov::TxConnexion& c = zov::Connexion();
    for (auto _ : s) {
        auto t = c.TransactionLecture();
        int n = 0;
        {
            // The inner block destroys the request before the transaction it reads in is
            // committed.
            zov::TxRequete q(c, *t, Select + QStringLiteral(" ORDER BY \"ID\""), true);
            for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant()) {
                for (int k = 0; k < q.NbChamps(); ++k)
                    benchmark::DoNotOptimize(q.Champ(k).Valeur());
                ++n;
            }
        }
        t->Valider();
        Lues = n;
    }
}

void Comptage(benchmark::State& s)
{
    zov::TxConnexion& c = zov::Connexion();
    for (auto _ : s) {
        auto t = c.TransactionLecture();
        {
            // The line break before the closing parenthesis would keep it out of a comment ending
            // the wrapped SELECT. COUNT(*) gives exactly one row, so the field is read without
            // testing Ouvrir.
            zov::TxRequete q(c, *t, QStringLiteral("SELECT COUNT(*) FROM (") + Select + QStringLiteral("\n) X"), true);
            q.Ouvrir();
            benchmark::DoNotOptimize(q.Champ(0).Entier64());
        }
        t->Valider();
    }
}

void Source(benchmark::State& s)
{
    // The source is created once, outside the timed loop; opening, walking and releasing the list
    // are timed on each turn.
    const auto source = zov::report::TxSourceEditions::Creer();
    for (auto _ : s) {
        const zov::report::PxListe l = source->OuvrirTable(QStringLiteral("x_mesure"), QString());
        int n = 0;
        for (l->Premier(); !l->Fin(); l->Suivant()) {
            benchmark::DoNotOptimize(l->Valeur(QStringLiteral("LIB")));
            benchmark::DoNotOptimize(l->Valeur(QStringLiteral("MONTANT")));
            benchmark::DoNotOptimize(l->Valeur(QStringLiteral("LE")));
            ++n;
        }
        Lues = n;
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("%d lignes écrites en %.1f s\n", NbLignes, double(montre.elapsed()) / 1000);

    benchmark::RegisterBenchmark("source/brut", Brut)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("source/comptage", Comptage)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("source/table", Source)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Google Benchmark adds "/iterations:5" to the name when the count is fixed, so these keys
    // must change together with the Iterations calls.
    const double brut = releve.TempsCpu["source/brut/iterations:5"];
    const double comptage = releve.TempsCpu["source/comptage/iterations:5"];
    const double table = releve.TempsCpu["source/table/iterations:5"];
    std::printf("Lignes lues : %d\n", Lues);
    // Times of the measuring thread: steady when other programs share the
    // machine; the elapsed ratio is shown beside them.
    const double brutEcoule = releve.Temps["source/brut/iterations:5"];
    const double tableEcoulee = releve.Temps["source/table/iterations:5"];
    if (brutEcoule > 0)
        std::printf("Temps écoulés, OuvrirTable / lecture brute : %.2f\n", tableEcoulee / brutEcoule);
    // With 30 for the count, 600 for the list and 500 for the raw read, this prints 5 % and a
    // ratio of 1.20. The test keeps both divisors above zero.
    if (brut > 0 && table > 0) {
        std::printf("Part du comptage dans l'ouverture : %.0f %%\n", 100.0 * comptage / table);
        std::printf("OuvrirTable parcourue, trois champs par ligne / lecture brute : rapport %.2f (objectif : 1.5 au plus)\n",
                    table / brut);
    }
    benchmark::Shutdown();
    // The connection is closed before dossier leaves scope, because QTemporaryDir then deletes its
    // directory.
    zov::mesure::FermerConnexion();
    return 0;
}
