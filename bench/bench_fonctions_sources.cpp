// Three costs of the report engine, each against its plain baseline in the
// same run: formatting amounts ("#,##0.00" against QString::number), a
// built-in called by name (arrondi against the same rounding in C++), and a
// parametrised query of the in-memory source (against a hand loop and
// std::stable_sort). The ratios are the figures.
#include "report/language/Fonctions.h"
#include "report/sources/SourceMemoire.h"

#include "bench/Mesure.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>

using namespace zov::report;

namespace {

// The fixed seed gives the same 100,000 amounts on each run, so two runs can be compared. They lie
// between -50,000 and 50,000, which covers negative amounts and thousands groups.
QVector<double> Montants()
{
    std::mt19937 alea(7);
    std::uniform_real_distribution<double> d(-50000, 50000);
    QVector<double> r;
    // Rounds to the cent: 1234.5678 becomes 123456.78, then 123457, then 1234.57.
    for (int i = 0; i < 100000; ++i)
        r << std::round(d(alea) * 100) / 100;
    return r;
}

// Built during static initialisation, before main, so its cost falls in no benchmark. Both
// formatting loops read this one list.
const QVector<double> LesMontants = Montants();

// Each iteration formats the whole list, so a figure stands for 100,000 calls. The format string
// is made once outside the loop and its construction is not counted.
void Formatage(benchmark::State& s)
{
    const QString format = QStringLiteral("#,##0.00");
    for (auto _ : s)
        for (double x : LesMontants) {
            QString t = FormaterValeur(TxValeur::DeNombre(x), format);
            benchmark::DoNotOptimize(t);
        }
}

// The floor: the same values with two decimals, but no thousands separator and no format to
// interpret.
void FormatageSimple(benchmark::State& s)
{
    for (auto _ : s)
        for (double x : LesMontants) {
            QString t = QString::number(x, 'f', 2);
            benchmark::DoNotOptimize(t);
        }
}

void ArrondiIntegre(benchmark::State& s)
{
    const QString nom = QStringLiteral("arrondi");
    // The value to round and the number of decimals. The list is made once and its first item is
    // overwritten on each call, so the loop measures the call by name and not the building of
    // arguments.
    TxValeurs a{TxValeur::DeNombre(0), TxValeur::DeNombre(2)};
    for (auto _ : s)
        for (int i = 0; i < 1000000; ++i) {
            // Runs from 0 to 999.999 in steps of a thousandth, so the third decimal takes every
            // digit, including the 5 that decides the direction.
            a[0].Nombre = i * 0.001;
            TxValeur r = AppelerFonctionIntegree(nom, a, 1);
            benchmark::DoNotOptimize(r);
        }
}

// Rounds halves away from zero: it works on the absolute value and puts the sign back at the end.
// The 1e-9 makes up for decimals stored slightly too low. For 1.005, a is about
// 100.49999999999999; adding 0.5 alone would floor to 100 and give 1.00, while with the margin it
// reaches 101 and gives 1.01. Likewise -1.005 gives -1.01.
double Arrondi2(double x)
{
    const double a = std::fabs(x) * 100;
    const double r = std::floor(a + 0.5 + 1e-9) / 100;
    return x < 0 ? -r : r;
}

void ArrondiDirect(benchmark::State& s)
{
    for (auto _ : s)
        for (int i = 0; i < 1000000; ++i) {
            double r = Arrondi2(i * 0.001);
            benchmark::DoNotOptimize(r);
        }
}

// Fills the table on the first call and returns the same object afterwards. Both query benchmarks
// call it before their loop, so the filling is untimed and they search identical rows.
TxSourceMemoire& Source()
{
    static TxSourceMemoire source;
    static bool rempli = false;
    if (!rempli) {
        std::mt19937 alea(11);
        auto& t = source.CreerTable(QStringLiteral("LIGNES"),
                                    {QStringLiteral("NUMERO"), QStringLiteral("ORDRE"), QStringLiteral("NOM")});
        // NUMERO cycles through 11, 12, 13 and 14, so a search for 12 keeps 2,500 of the 10,000
        // rows. ORDRE has at most 1,000 distinct values, which makes ties certain among them.
        for (int i = 0; i < 10000; ++i)
            t.Ajouter({TxValeur::DeNombre(11 + i % 4), TxValeur::DeNombre(double(alea() % 1000)),
                       TxValeur::DeTexte(QStringLiteral("Ligne %1").arg(i))});
        rempli = true;
    }
    return source;
}

// Hands the same text and parameter to the source on each pass, so whatever
// OuvrirRequeteParametree does with the text is counted along with the filter and the sort.
void Requete(benchmark::State& s)
{
    TxSourceMemoire& source = Source();
    const QString sql = QStringLiteral("select * from LIGNES where NUMERO = ? order by ORDRE desc");
    const TxValeurs valeurs{TxValeur::DeNombre(12)};
    for (auto _ : s) {
        PxListe l = source.OuvrirRequeteParametree(sql, valeurs);
        benchmark::DoNotOptimize(l);
    }
}

// The same selection by hand. Columns are reached by position, 0 for NUMERO and 1 for ORDRE, in
// the order given to CreerTable; reordering the columns there would break this loop without an
// error.
void BoucleMain(benchmark::State& s)
{
    const TxTableMemoire& t = Source().Table(QStringLiteral("LIGNES"));
    for (auto _ : s) {
        QVector<int32_t> r;
        const auto& lignes = t.Lignes();
        for (int32_t i = 0; i < lignes.size(); ++i)
            if (lignes[i][0].Nombre == 12)
                r << i;
        // The strict > sorts from highest to lowest, and rows of equal ORDRE keep their order of
        // insertion. Row indices are moved, not the rows.
        std::stable_sort(r.begin(), r.end(), [&](int32_t a, int32_t b) { return lignes[a][1].Nombre > lignes[b][1].Nombre; });
        benchmark::DoNotOptimize(r);
    }
}

// Single-threaded runs: their CPU time is what they cost, steady when other
// programs share the machine.
class ReleveCpu : public zov::mesure::Releve {
public:
    // CPU time per iteration, keyed by the full benchmark name, iteration suffix included.
    std::map<std::string, double> TempsCpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        // Runs that are aggregates, such as a mean over repetitions, are skipped so that they
        // can't replace a measured time.
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                TempsCpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        // The base class still receives every run, so what it does with them is unchanged.
        Releve::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The two benchmarks of a pair share their unit and count. The adjusted time is expressed in
    // the unit of its run, so a pair with mixed units would give a false ratio.
    benchmark::RegisterBenchmark("format/valeur", Formatage)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("format/simple", FormatageSimple)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("arrondi/integre", ArrondiIntegre)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("arrondi/direct", ArrondiDirect)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("requete/source", Requete)->Unit(benchmark::kMicrosecond)->Iterations(50);
    benchmark::RegisterBenchmark("requete/boucle", BoucleMain)->Unit(benchmark::kMicrosecond)->Iterations(50);
    benchmark::Initialize(&argc, argv);
    ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Looking up an unknown name in the map yields 0, so a baseline that did not run prints no
    // line instead of dividing by zero. With 90 ms against 30 ms it prints 3.0.
    const auto rapport = [&](const char* libelle, const char* a, const char* b, int objectif) {
        const double ta = releve.TempsCpu[a], tb = releve.TempsCpu[b];
        if (tb > 0)
            std::printf("%s : %.1f (objectif : %d au plus)\n", libelle, ta / tb, objectif);
    };
    // The names repeat the iteration counts set at registration: 10, 5 and 50. A changed count has
    // to be carried over here, or the ratio disappears from the output.
    rapport("FormaterValeur / QString::number (temps processeur)", "format/valeur/iterations:10",
            "format/simple/iterations:10", 4);
    rapport("arrondi par AppelerFonctionIntegree / en C++ (temps processeur)", "arrondi/integre/iterations:5",
            "arrondi/direct/iterations:5", 50);
    rapport("Requête paramétrée en mémoire / boucle et std::stable_sort (temps processeur)",
            "requete/source/iterations:50", "requete/boucle/iterations:50", 5);
    return 0;
}
