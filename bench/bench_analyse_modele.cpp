// Reading a generated 5,000-line template and parsing its script and every
// formula, against reading the same file's bytes into a QString; the ratio
// is the figure, goal 25 or less. A second figure folds 1,000 parsed
// 12-operator arithmetic trees with EvaluerConstante against the same
// arithmetic written in C++, goal 50 or less: an early view of what a tree
// walk costs before the interpreter exists.
#include "report/language/Analyse.h"
#include "report/templates/Modele.h"

#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


#include <cstdio>
#include <random>

namespace {

using namespace zov::report;

// Blocks of zones with their formulas, then a script, up to the line count.
QString Modele(int lignes)
{
    // The seven kinds of zone are taken in turn; the 12 zones of a block use the first five twice
    // and the last two once.
    static const char* const Zones[] = {
        "  texte         10     10     80      8 \"Facture\" taille 16 gras",
        "  champ         10     20     60      5 Lignes.PrixUnitaire format \"0.00\" aligne droite stat somme",
        "  champ         70     20     60      5 [Client].[Nom complet] police Verdana",
        "  cadre          5      5    200     25 epaisseur 0.5 arrondi 2 ouvert bas",
        "  ligne          5      2    205      2 encre 808080",
        "  codebarre    150      3     50      8 Lignes.[Code article] type \"EAN-13\" texteinclus",
        "  image          5      5     40     20 DefSte.Logo",
    };
    static const char* const Formules[] = {
        "Si Lignes.Quantite > 0 alors Lignes.Quantite * Lignes.PrixUnitaire * (1 - Remise / 100) Sinon \"\"",
        "Arrondi(TotalHT * (1 + Taux(Lignes.CodeTva) / 100), 2) & \" €\"",
        "Client.Nom & \" \" & Client.Prenom & Si Client.Ville <> \"\" alors \" - \" & Client.Ville sinon \"\"",
    };
    // These 18 lines open and close their own loop, condition and selection, so the text can be
    // repeated end to end. For 5,000 lines the script's share is 1000 / 18 = 55 repeats, or 990
    // lines.
    static const char* const Script[] = {
        "Global TotalHT, TotalTTC",
        "Var Taux : Nombre(1..12)",
        "Lignes = Liste \"LIGNES_PIECE\" classée par \"ORDRE\"",
        "Clients = Liste \"select * from TIERS where CODE = ?\", Pièce.CodeClient",
        "Pour Chaque Lignes",
        "  Si Lignes.Quantite > 0 et non Lignes.[Sans remise] alors",
        "    TotalHT = TotalHT + Lignes.Quantite × Lignes.PrixUnitaire * (1 - Remise / 100)",
        "    Imprimer \"Corps\"",
        "  Sinon",
        "    Imprimer \"(Commentaire), Corps\"",
        "  FinSi",
        "Boucler",
        "Selon Pièce.Genre",
        "  si : \"FA\", \"AV\"",
        "    Titre = \"Facture n° \" & Pièce.Numero",
        "  Sinon :",
        "    Titre = Si Pièce.Total >= 1000.50 alors \"Grosse pièce\" Sinon \"Pièce\"",
        "FinSelon",
    };
    QStringList r{QStringLiteral("; Modèle Zov Report"), QStringLiteral("modele"), QStringLiteral("  type      FACTURE"),
                  QStringLiteral("  page      A4 portrait"), QStringLiteral("fin")};
    // Whole repeats of the script, so that every structure closes.
    const int lignesScript = int(lignes / 5 / std::size(Script) * std::size(Script));
    // The 3 lines held back are the blank line, "script" and the last "fin". A block adds 25
    // lines: 3 to open, 12 zones, 3 formulas of 3 lines and "fin". For 5,000 lines the loop stops
    // at the first size from 4007 up, 5 + 161 * 25 = 4030, and the file ends at 5023 lines: the
    // count asked for is a minimum, passed by less than one block.
    for (int b = 0; r.size() < lignes - lignesScript - 3; ++b) {
        r << QString() << QStringLiteral("bloc B%1").arg(b) << QStringLiteral("  hauteur   30");
        for (int z = 0; z < 12; ++z) {
            r << QString::fromUtf8(Zones[z % std::size(Zones)]);
            if (z % 4 == 3)
                r << QStringLiteral("  formule        5      5     40     20 aligne centre")
                  << QString::fromUtf8(Formules[(b + z) % std::size(Formules)]) << QStringLiteral("  fin");
        }
        r << QStringLiteral("fin");
    }
    r << QString() << QStringLiteral("script");
    for (int i = 0; i < lignesScript; ++i)
        r << QString::fromUtf8(Script[i % std::size(Script)]);
    r << QStringLiteral("fin");
    return r.join(u'\n') + u'\n';
}

// The line count is part of the file name, so the two sizes can share a folder. The file is closed
// when `f` goes out of scope, which puts the whole text on disk before a benchmark reads it.
QString Ecrire(const QTemporaryDir& dossier, int lignes)
{
    const QString chemin = dossier.path() + QStringLiteral("/bench%1.modele").arg(lignes);
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(Modele(lignes).toUtf8());
    return chemin;
}

// One parser for the script and every formula, as the run does.
void AnalyserTout(const TxModele& m)
{
    TxAnalyseur analyseur;
    // The flag tells the two uses apart: false for a whole script, true for a single formula.
    auto script = analyseur.Analyser(m.Script, false);
    benchmark::DoNotOptimize(script);
    for (const auto& b : m.Blocs)
        for (const auto& z : b->Zones)
            if (z->Sorte == szFormule) {
                auto f = analyseur.Analyser(z->Formule, true);
                benchmark::DoNotOptimize(f);
            }
}

void LireEtAnalyser(benchmark::State& s, const QString& chemin)
{
    // One untimed pass, on both sides: with few iterations, the first one
    // would otherwise carry the heap's growth and the cold file cache.
    LireModele(chemin);
    // The model and the parsed trees are freed inside the loop, so their release is part of the
    // measured time.
    for (auto _ : s) {
        auto m = LireModele(chemin);
        AnalyserTout(*m);
    }
}

// The template reader alone, the model freed at each turn as above.
void Lire(benchmark::State& s, const QString& chemin)
{
    LireModele(chemin);
    for (auto _ : s) {
        auto m = LireModele(chemin);
        benchmark::DoNotOptimize(m);
    }
}

// The parse alone, of a template read once: the parser's share of the figure.
void Analyser(benchmark::State& s, const QString& chemin)
{
    const auto m = LireModele(chemin);
    for (auto _ : s)
        AnalyserTout(*m);
}

// The denominator of the file ratios: opening, reading, decoding from UTF-8 and closing are all
// timed, with no look at the content.
void LireOctets(benchmark::State& s, const QString& chemin)
{
    {
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        benchmark::DoNotOptimize(QString::fromUtf8(f.readAll()));
    }
    for (auto _ : s) {
        QFile f(chemin);
        f.open(QIODevice::ReadOnly);
        QString t = QString::fromUtf8(f.readAll());
        benchmark::DoNotOptimize(t);
    }
}

// 1,000 sums and products of 13 constants each, with 12 operators.
std::vector<double> Constantes()
{
    // The fixed seed gives the same constants at each run of the program, and the range from 1 to
    // 100 keeps the divisors away from zero.
    std::mt19937 alea(7);
    std::uniform_real_distribution<double> v(1, 100);
    std::vector<double> c(13 * 1000);
    for (double& x : c)
        x = v(alea);
    return c;
}

// Filled before main starts. Formula i owns the 13 values from index 13 * i, so formula 2 starts
// at 26; the trees and the C++ loop both follow this layout.
const std::vector<double> Nombres = Constantes();

// 17 significant digits bring back the exact double when the text is parsed, so both sides compute
// on the same values. Each arg() fills the lowest placeholder left, which ties c[0] to %1 and
// c[12] to %13.
QString Formule(size_t i)
{
    const double* c = &Nombres[13 * i];
    return QStringLiteral("%1 + %2 - %3 * %4 / %5 + %6 - %7 * %8 / %9 + %10 - %11 * %12 / %13")
        .arg(c[0], 0, 'g', 17).arg(c[1], 0, 'g', 17).arg(c[2], 0, 'g', 17).arg(c[3], 0, 'g', 17).arg(c[4], 0, 'g', 17)
        .arg(c[5], 0, 'g', 17).arg(c[6], 0, 'g', 17).arg(c[7], 0, 'g', 17).arg(c[8], 0, 'g', 17).arg(c[9], 0, 'g', 17)
        .arg(c[10], 0, 'g', 17).arg(c[11], 0, 'g', 17).arg(c[12], 0, 'g', 17);
}

std::vector<std::unique_ptr<TxScript>> Arbres()
{
    std::vector<std::unique_ptr<TxScript>> a;
    for (size_t i = 0; i < 1000; ++i)
        a.push_back(AnalyserFormule(Formule(i)));
    return a;
}

// Expects a parsed formula whose first instruction is an expression: neither the index nor the
// cast is checked. The pointer belongs to the script, which must outlive it.
const TxExpr* Racine(const TxScript& s) { return static_cast<const TxInstrExpression*>(s.Instructions[0].get())->Expr.get(); }

// Parsing stays outside the timed loop. Each iteration evaluates 1,000 trees 1,000 times, the same
// million results as Calculer, so the two times can be divided directly.
void Plier(benchmark::State& s)
{
    const auto arbres = Arbres();
    for (auto _ : s) {
        double total = 0;
        for (int passe = 0; passe < 1000; ++passe)
            for (const auto& a : arbres) {
                double v = 0;
                EvaluerConstante(Racine(*a), v);
                total += v;
            }
        benchmark::DoNotOptimize(total);
    }
}

void Calculer(benchmark::State& s)
{
    for (auto _ : s) {
        double total = 0;
        for (int passe = 0; passe < 1000; ++passe) {
            const double* c = Nombres.data();
            // Hides the pointer's value from the optimiser, which could otherwise work out the
            // terms once and reuse them for all 1,000 passes.
            benchmark::DoNotOptimize(c);
            for (size_t i = 0; i < 1000; ++i, c += 13)
                total += c[0] + c[1] - c[2] * c[3] / c[4] + c[5] - c[6] * c[7] / c[8] + c[9] - c[10] * c[11] / c[12];
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    // Both files have to exist before the benchmarks run, and `dossier` must live until they end,
    // since its destructor deletes the folder.
    const QString petit = Ecrire(dossier, 5000), grand = Ecrire(dossier, 50000);
    {
        // The results must agree before they are timed.
        double v = 0;
        const auto a = AnalyserFormule(Formule(0));
        const double* c = Nombres.data();
        EvaluerConstante(Racine(*a), v);
        const double attendu = c[0] + c[1] - c[2] * c[3] / c[4] + c[5] - c[6] * c[7] / c[8] + c[9] - c[10] * c[11] / c[12];
        // The tolerance is relative: for an expected 250, a gap of up to 2.5e-7 passes. A wrong
        // operator priority in the parser or the folding would show here and end the program
        // before any timing.
        if (std::abs(v - attendu) > 1e-9 * std::abs(attendu)) {
            std::fprintf(stderr, "Pliage faux : %.17g au lieu de %.17g\n", v, attendu);
            return 1;
        }
    }
    // The library adds "/iterations:20" to the name, so a count changed here must also change in
    // the key read after the run. One shared time unit keeps the ratios free of conversion.
    benchmark::RegisterBenchmark("modele/analyse_5000", LireEtAnalyser, petit)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("modele/lecture_5000", Lire, petit)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("modele/script_formules_5000", Analyser, petit)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("modele/octets_5000", LireOctets, petit)->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("modele/analyse_50000", LireEtAnalyser, grand)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("constantes/arbres", Plier)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("constantes/cpp", Calculer)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Reading a missing name from the map gives 0, as when a command-line filter leaves a
    // benchmark out; the tests below then drop the ratios that would divide by it.
    const double analyse = releve.TempsCpu["modele/analyse_5000/iterations:20"];
    const double octets = releve.TempsCpu["modele/octets_5000/iterations:200"];
    const double lecture = releve.TempsCpu["modele/lecture_5000/iterations:50"];
    const double seule = releve.TempsCpu["modele/script_formules_5000/iterations:20"];
    const double grande = releve.TempsCpu["modele/analyse_50000/iterations:3"];
    const double arbres = releve.TempsCpu["constantes/arbres/iterations:3"];
    const double cpp = releve.TempsCpu["constantes/cpp/iterations:10"];
    if (octets > 0)
        std::printf("Lecture et analyse / lecture du fichier, 5 000 lignes (temps processeur) : %.1f (objectif : 25 au plus)\n",
                    analyse / octets);
    if (octets > 0 && lecture > 0)
        std::printf("dont la lecture du modèle seule / lecture du fichier, 5 000 lignes (temps processeur) : %.1f\n", lecture / octets);
    if (octets > 0)
        std::printf("Analyse seule du script et des formules / lecture du fichier, 5 000 lignes (temps processeur) : %.1f\n",
                    seule / octets);
    // With a cost proportional to length, the real sizes of 50,023 and 5,023 lines give 9.96; a
    // figure well above that points to work growing faster than the file.
    if (analyse > 0)
        std::printf("50 000 lignes / 5 000 lignes (temps processeur) : %.1f (environ 10 attendu)\n", grande / analyse);
    // Times are per iteration, so the 3 iterations of one side and the 10 of the other do not skew
    // the ratio.
    if (cpp > 0)
        std::printf("EvaluerConstante / même calcul en C++ (temps processeur) : %.1f (objectif : 50 au plus)\n", arbres / cpp);
    return 0;
}
