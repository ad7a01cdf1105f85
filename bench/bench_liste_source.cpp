// A list source over 100,000 rows: its key read (complete, and partial then
// LireSuite) against the raw fetch of the same key query; the keys plus every
// page against the raw fetch of the base query; and the filter language per
// call (a date word against a plain text filter).
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"
#include "data/lists/Filtre.h"
#include "data/lists/Source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int NbLignes = 100000;
// No WHERE: the poorly selective index on ACTION would be ANDed into every
// page lookup and measure that index, not the list.
const QString Base = QStringLiteral("SELECT ID_JOURNAL, LIBELLE_CIBLE, ID_CIBLE, HORODATAGE FROM JOURNAL_AUDIT");

// One statement fills the table on the server, so no row travels from the client. 7919 and 100003
// are distinct primes and the row number stays below 100003, so each ID_CIBLE comes out different:
// row 1 gives 7919, row 13 gives 102947 - 100003 = 2944. The sort on ID_CIBLE therefore runs
// against the insertion order and has no ties.
void Generer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                                 "WHILE (I <= %1) DO BEGIN "
                                                 "INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, ID_CIBLE, LIBELLE_CIBLE) "
                                                 "VALUES (:I, 'MESURE', MOD(:I * 7919, 100003), 'Ligne ' || :I); "
                                                 "I = I + 1; END END")
                                      .arg(NbLignes));
    });
}

// Each caller gets its own source over the same base query, key and sort, so one benchmark leaves
// no loaded rows to the next.
std::unique_ptr<zov::TxSourceListe> Source()
{
    auto s = std::make_unique<zov::TxSourceListe>(Base, QStringLiteral("ID_JOURNAL"));
    s->AjouterColonne(QStringLiteral("LIBELLE_CIBLE"), QStringLiteral("Libellé"), zov::tcTexte, 100);
    s->AjouterColonne(QStringLiteral("ID_CIBLE"), QStringLiteral("Cible"), zov::tcEntier, 60);
    s->AjouterColonne(QStringLiteral("HORODATAGE"), QStringLiteral("Quand"), zov::tcDateHeure, 130);
    // BaseBrute spells out this same order by hand; a change here has to be made there too, or the
    // two sides no longer sort alike.
    s->DefinirTri({{QStringLiteral("ID_CIBLE"), zov::stCroissant}});
    return s;
}

// The raw fetch of a query in a read-only transaction, every field of every row.
int Brut(const QString& sql, bool tousLesChamps)
{
    zov::TxConnexion& c = zov::Connexion();
    auto t = c.TransactionLecture();
    int n = 0;
    {
        // The inner block destroys the query before Valider ends the transaction it reads in.
        zov::TxRequete q(c, *t, sql);
        std::vector<qint64> cles;
        cles.reserve(1024);
        for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant()) {
            // Field 0 must be the integer key in every statement passed here. Keeping the keys
            // makes the raw side pay for storing them as well.
            cles.push_back(q.Champ(0).Entier64());
            if (tousLesChamps)
                for (int k = 1; k < q.NbChamps(); ++k)
                    benchmark::DoNotOptimize(q.Champ(k).Texte());
            ++n;
        }
    }
    t->Valider();
    return n;
}

// Each list benchmark overwrites this count and the filter ones leave it alone, so main prints the
// value left by the last list benchmark that ran.
int Lues = 0;

void ClesBrutes(benchmark::State& s)
{
    // The parameter list is dropped because Brut binds nothing; this only works while the source
    // carries no filter that needs a value.
    QVariantList v;
    const QString sql = Source()->RequeteCles(v);
    for (auto _ : s)
        Lues = Brut(sql, false);
}

void ClesCompletes(benchmark::State& s)
{
    // The source is built outside the timed loop, so the figure covers the reload and not the
    // setup of the columns.
    auto source = Source();
    for (auto _ : s) {
        source->Recharger();
        Lues = source->NbLignesLues();
    }
}

void ClesPartielles(benchmark::State& s)
{
    auto source = Source();
    for (auto _ : s) {
        source->Recharger(1000);
        // The work happens in the condition: LireSuite is called again until it returns false, and
        // only then is the count taken.
        while (source->LireSuite(30)) {
        }
        Lues = source->NbLignesLues();
    }
}

void BaseBrute(benchmark::State& s)
{
    for (auto _ : s)
        Lues = Brut(Base + QStringLiteral(" ORDER BY ID_CIBLE, ID_JOURNAL"), true);
}

void ClesEtPages(benchmark::State& s)
{
    auto source = Source();
    for (auto _ : s) {
        source->Recharger();
        // One cell from the first row of each page is enough to ask for that page. The bound is
        // the row count, so a last page that is not full is visited too.
        for (int i = 0; i < source->NbLignesLues(); i += zov::TaillePageListe)
            benchmark::DoNotOptimize(source->Valeur(i, 0));
        Lues = source->NbLignesLues();
    }
}

void FiltreTexte(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(zov::TraduireFiltre(QStringLiteral("NOM"), QStringLiteral("dur"), zov::tcTexte));
}

void FiltreMotDate(benchmark::State& s)
{
    // The last word of the table, the longest way through it.
    for (auto _ : s)
        benchmark::DoNotOptimize(zov::TraduireFiltre(QStringLiteral("D"), QStringLiteral("année dernière"), zov::tcDate));
}

} // namespace

int main(int argc, char** argv)
{
    // The temporary folder is removed when main returns, which is why the connection is closed
    // explicitly before that.
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("%d lignes écrites en %.1f s\n", NbLignes, double(montre.elapsed()) / 1000);

    // A fixed iteration count becomes part of the reported name, here "/iterations:10". The
    // lookups after the run spell that suffix out, so both places change together.
    benchmark::RegisterBenchmark("liste/cles_brutes", ClesBrutes)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("liste/cles_completes", ClesCompletes)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("liste/cles_partielles", ClesPartielles)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("liste/base_brute", BaseBrute)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("liste/cles_et_pages", ClesEtPages)->Unit(benchmark::kMillisecond)->Iterations(5);
    // With no fixed count the library chooses the number of iterations and adds no suffix, hence
    // the bare names used to look up the filter times.
    benchmark::RegisterBenchmark("filtre/texte", FiltreTexte)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("filtre/mot_date", FiltreMotDate)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double brutes = releve.Temps["liste/cles_brutes/iterations:10"];
    const double completes = releve.Temps["liste/cles_completes/iterations:10"];
    const double partielles = releve.Temps["liste/cles_partielles/iterations:10"];
    const double base = releve.Temps["liste/base_brute/iterations:5"];
    const double pages = releve.Temps["liste/cles_et_pages/iterations:5"];
    const double texte = releve.Temps["filtre/texte"];
    const double date = releve.Temps["filtre/mot_date"];
    std::printf("Clés lues : %d\n", Lues);
    // A benchmark left out by a command-line filter has no time; the test avoids dividing by zero
    // and skips the line.
    if (brutes > 0) {
        std::printf("Clés par la source, complètes : rapport %.2f ; partielles puis LireSuite : rapport %.2f (objectif : 1,3 au plus)\n",
                    completes / brutes, partielles / brutes);
    }
    if (base > 0)
        std::printf("Clés et toutes les pages : %.1f ms ; requête de base brute : %.1f ms ; rapport %.2f\n", pages, base,
                    pages / base);
    if (texte > 0)
        std::printf("Filtre mot de date / filtre texte : rapport %.1f (objectif : 20 au plus)\n", date / texte);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
