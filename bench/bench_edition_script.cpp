// The script editor's model against what it stands on, on a 5,000-line
// script (the parser's complete fixture repeated):
// - xJetonsColores against DecouperEnJetons of the same text: goal 3 or less;
// - xStructures against xJetonsParLigne: goal 1.5 or less;
// - ConstruireDictionnaire of 50 lists over a 50-table memory source against
//   AnalyserScript of its script and the 50 Champs calls: goal 2 or less.
#include "report/designer/ColorationScript.h"
#include "report/designer/Dictionnaire.h"
#include "report/designer/StructuresScript.h"
#include "report/language/Analyse.h"
#include "report/language/Lexique.h"
#include "report/sources/SourceMemoire.h"
#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov::report;

// Repeats the fixture until it reaches 5,000 lines, then cuts to exactly that number: a 300-line
// fixture is added 17 times, giving 5,100 lines, and loses the last 100. The last copy may thus
// stop in the middle of a structure. An unreadable fixture gives an empty text, which shows as 0
// characters in the first line main prints.
QString Script()
{
    QFile f((zov::mesure::RacineSources() + QStringLiteral("/tests/report/fixtures/complet.script")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QStringList fixture = QString::fromUtf8(f.readAll()).split(u'\n');
    QStringList r;
    // Ends even for an empty fixture, since split then still returns one empty line.
    while (r.size() < 5000)
        r << fixture;
    r.resize(5000);
    return r.join(QStringLiteral("\r\n"));
}

// Built during static initialisation, before main and the application object exist. Script must
// stay declared above it, and the file is read once, outside all timings.
const QString Texte = Script();

// Base of the colouring ratio: the bare cut into tokens.
void Decoupage(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(DecouperEnJetons(Texte));
}

void Coloration(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(xJetonsColores(Texte));
}

// Base of the structures ratio, measured on the same text.
void ParLigne(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(xJetonsParLigne(Texte));
}

void Structures(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(xStructures(Texte));
}

// 50 tables of 20 fields, one row each, and a script declaring a list on each.
struct TxJeu {
    TxSourceMemoire Source;
    TxModele Modele;
    QStringList Tables;

    // Line t of the script names table t, as in L1 = Liste "TABLE_1", so each of the 50 lists
    // finds its table in the source.
    TxJeu()
    {
        QStringList lignes;
        for (int t = 1; t <= 50; ++t) {
            const QString table = QStringLiteral("TABLE_%1").arg(t);
            QStringList champs;
            TxValeurs valeurs;
            // Names and values grow together, so the row added below has one value for each of the
            // 20 fields.
            for (int c = 1; c <= 20; ++c) {
                champs << QStringLiteral("CHAMP %1").arg(c);
                valeurs << TxValeur::DeTexte(QStringLiteral("v"));
            }
            Source.CreerTable(table, champs).Ajouter(valeurs);
            Tables << table;
            lignes << QStringLiteral("L%1 = Liste \"%2\"").arg(t).arg(table);
        }
        Modele.Script = lignes.join(QStringLiteral("\r\n"));
    }
};

void Dictionnaire(benchmark::State& s)
{
    // Built before the loop: creating the tables is not counted, and the model and source passed
    // by address live through all the passes.
    TxJeu jeu;
    for (auto _ : s)
        benchmark::DoNotOptimize(ConstruireDictionnaire(&jeu.Modele, &jeu.Source, {}));
}

// The least a dictionary has to do: parse the script once, then ask the source for the fields of
// the 50 tables. The same data set as in Dictionnaire is used.
void AnalyseEtChamps(benchmark::State& s)
{
    TxJeu jeu;
    for (auto _ : s) {
        auto script = AnalyserScript(jeu.Modele.Script);
        benchmark::DoNotOptimize(script);
        for (const QString& t : jeu.Tables)
            benchmark::DoNotOptimize(jeu.Source.Champs(t));
    }
}

// Prints measure over base, so the argument order matters: 6 against 2.5 with a goal of 3 prints
// 2.40. A base of zero, as when its benchmark did not run, prints nothing.
void Rapport(const char* libelle, double mesure, double base, double objectif)
{
    if (base > 0)
        std::printf("%s : %.2f (objectif : %g au plus)\n", libelle, mesure / base, objectif);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    std::printf("Script de %lld caractères\n", (long long)Texte.size());
    // A set iteration count becomes part of the name the library reports, here
    // "script/decoupage/iterations:50". The keys read after the run carry the same suffix and must
    // follow any change of count.
    benchmark::RegisterBenchmark("script/decoupage", Decoupage)->Unit(benchmark::kMicrosecond)->Iterations(50);
    benchmark::RegisterBenchmark("script/coloration", Coloration)->Unit(benchmark::kMicrosecond)->Iterations(50);
    benchmark::RegisterBenchmark("script/parligne", ParLigne)->Unit(benchmark::kMicrosecond)->Iterations(50);
    benchmark::RegisterBenchmark("script/structures", Structures)->Unit(benchmark::kMicrosecond)->Iterations(50);
    benchmark::RegisterBenchmark("script/dictionnaire", Dictionnaire)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("script/analyse_champs", AnalyseEtChamps)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::Initialize(&argc, argv);
    // Processor time is collected rather than elapsed time, so waits caused by other programs
    // weigh less on the ratios.
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    auto& t = releve.TempsCpu;
    Rapport("Coloration / découpage (temps processeur)", t["script/coloration/iterations:50"],
            t["script/decoupage/iterations:50"], 3);
    Rapport("Structures / jetons par ligne (temps processeur)", t["script/structures/iterations:50"],
            t["script/parligne/iterations:50"], 1.5);
    Rapport("Dictionnaire / analyse et champs (temps processeur)", t["script/dictionnaire/iterations:200"],
            t["script/analyse_champs/iterations:200"], 2);
    return 0;
}
