// What running a script costs, against the same work written in C++ in the
// same run. A script walks 10,000 rows of an in-memory table (Pour Chaque,
// Si, Selon on the VAT code, three totals and a count) against a hand loop
// over the same list computing the same totals: goal 10 or less; 100,000
// rows take about ten times longer. Then 1,000 parsed formulas of 12
// operators evaluated by the interpreter against the same arithmetic in C++:
// goal 50 or less. Results agree before they are timed.
#include "report/language/Analyse.h"
#include "report/language/Execution.h"
#include "report/sources/SourceMemoire.h"

#include "bench/Mesure.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <random>

using namespace zov::report;

namespace {

// The four Global names are the ones Interpreter reads back after the run. With Quantite 3, Prix
// 10 and CodeTva 2, Montant is 30 and Taux 10, so HT grows by 30, TVA by 3, TTC by 33 and N by 1.
// Codes 0 and 4 fall to Sinon. ALaMain repeats this arithmetic, so the two change together.
const char* const Script = R"(Global HT, TVA, TTC, N
L = Liste "LIGNES"
Pour Chaque L
  Si L.Quantite > 0 alors
    Montant = L.Quantite * L.Prix
    Selon L.CodeTva
      si : 1
        Taux = 20
      si : 2
        Taux = 10
      si : 3
        Taux = 5.5
      Sinon :
        Taux = 0
    Fin Selon
    HT = HT + Montant
    TVA = TVA + Montant * Taux / 100
    TTC = TTC + Montant * (1 + Taux / 100)
    N = N + 1
  FinSi
Boucler
)";

// N is a double because it comes back from the script as a number. Counts of this size are exact
// in a double.
struct TxTotaux {
    double HT = 0, TVA = 0, TTC = 0, N = 0;
};

// Rows of quantities (some zero or negative, skipped), prices and VAT codes.
std::unique_ptr<TxSourceMemoire> Source(int lignes)
{
    auto s = std::make_unique<TxSourceMemoire>();
    // The fixed seed gives the same rows on each run, so figures can be compared from one run to
    // the next.
    std::mt19937 alea(17);
    auto& t = s->CreerTable(QStringLiteral("LIGNES"),
                            {QStringLiteral("Quantite"), QStringLiteral("Prix"), QStringLiteral("CodeTva"),
                             QStringLiteral("Libelle")});
    // The draw is cast to int before the subtraction because it is unsigned: a draw of 0 must give
    // -2, not a huge number. Quantities run from -2 to 9, so about a quarter of the rows are
    // skipped. Neither side reads Libelle.
    for (int i = 0; i < lignes; ++i)
        t.Ajouter({TxValeur::DeNombre(double(int(alea() % 12) - 2)), TxValeur::DeNombre(double(alea() % 100000) / 100),
                   TxValeur::DeNombre(double(alea() % 5)), TxValeur::DeTexte(QStringLiteral("Article %1").arg(i))});
    return s;
}

// Owns both the table and the parsed script; Interpreter hands out pointers into it, so it must
// outlive the benchmarks.
struct TxCas {
    std::unique_ptr<TxSourceMemoire> Source;
    TxModele Modele;
};

std::unique_ptr<TxCas> Cas(int lignes)
{
    auto c = std::make_unique<TxCas>();
    c->Source = Source(lignes);
    c->Modele.Script = QString::fromUtf8(Script);
    // Parsed while the case is built, so parsing stays out of the timed loops.
    c->Modele.ScriptAnalyse = AnalyserScript(c->Modele.Script);
    return c;
}

TxTotaux Interpreter(TxCas& c)
{
    // A new execution per call, so its construction is part of the measured time.
    TxExecution x(&c.Modele, c.Source->Source(), nullptr);
    x.Executer();
    return {x.Variable(QStringLiteral("HT")).EnNombre(), x.Variable(QStringLiteral("TVA")).EnNombre(),
            x.Variable(QStringLiteral("TTC")).EnNombre(), x.Variable(QStringLiteral("N")).EnNombre()};
}

// The same totals over the same kind of list, by hand.
TxTotaux ALaMain(TxCas& c)
{
    // Static, so the field names are set up once and the loop pays for the lookups alone.
    static const QString Quantite = QStringLiteral("Quantite"), Prix = QStringLiteral("Prix"),
                         CodeTva = QStringLiteral("CodeTva");
    TxTotaux t;
    // Opened on each call, as the script opens its own list, so both sides bear that cost.
    const PxListe l = c.Source->OuvrirTable(QStringLiteral("LIGNES"), QString());
    for (l->Premier(); !l->Fin(); l->Suivant()) {
        const double q = l->Valeur(Quantite).EnNombre();
        // Same test as the script's Si, negated.
        if (!(q > 0))
            continue;
        const double montant = q * l->Valeur(Prix).EnNombre();
        const double code = l->Valeur(CodeTva).EnNombre();
        const double taux = code == 1 ? 20 : code == 2 ? 10 : code == 3 ? 5.5 : 0;
        t.HT += montant;
        // Same order of operations as in the script, which keeps the roundings alike.
        t.TVA += montant * taux / 100;
        t.TTC += montant * (1 + taux / 100);
        t.N += 1;
    }
    return t;
}

// Relative tolerance with a floor: for b = 1,000,000 a gap of 0.001 passes, for b = 0.2 the limit
// is 0.000000001.
bool Proches(double a, double b) { return std::fabs(a - b) <= 1e-9 * std::max(1.0, std::fabs(b)); }

bool Egaux(const TxTotaux& a, const TxTotaux& b)
{
    // Money totals are sums of rounded products and get a tolerance; the row count must match
    // exactly.
    return Proches(a.HT, b.HT) && Proches(a.TVA, b.TVA) && Proches(a.TTC, b.TTC) && a.N == b.N;
}

// The case comes as a parameter, so this function also serves the 100,000-row run.
void Script10000(benchmark::State& s, TxCas* c)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(Interpreter(*c));
}

void Main10000(benchmark::State& s, TxCas* c)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(ALaMain(*c));
}

// ---------------------------------------------------------------- formulas

std::vector<double> Constantes()
{
    std::mt19937 alea(7);
    // Operands start at 1, so no division comes near zero.
    std::uniform_real_distribution<double> v(1, 100);
    // Twelve operators need 13 operands per formula.
    std::vector<double> c(13 * 1000);
    for (double& x : c)
        x = v(alea);
    return c;
}

// Shared by the formula texts and the C++ side: formula i uses the 13 values from 13 * i, so
// formula 2 takes indices 26 to 38.
const std::vector<double> Nombres = Constantes();

QString Formule(size_t i)
{
    const double* c = &Nombres[13 * i];
    // 17 significant digits bring a double back unchanged from its text, so both sides compute on
    // identical operands.
    QString f = QString::number(c[0], 'g', 17);
    static const char* const Signes[] = {" + ", " - ", " * ", " / "};
    // The signs cycle: k = 1 gives +, 2 gives -, 3 gives *, 4 gives /, and 5 starts again at +.
    for (int k = 1; k < 13; ++k)
        f += QLatin1String(Signes[(k - 1) % 4]) + QString::number(c[k], 'g', 17);
    return f;
}

// The expression Formule spells out, relying on C++ precedence. A change to Signes or to the
// operand count must be made here too.
double EnCpp(const double* c)
{
    return c[0] + c[1] - c[2] * c[3] / c[4] + c[5] - c[6] * c[7] / c[8] + c[9] - c[10] * c[11] / c[12];
}

// Racines points into the trees owned by Arbres, and X holds the address of Modele. X is declared
// last so that it is destroyed first.
struct TxFormules {
    std::vector<std::unique_ptr<TxScript>> Arbres;
    std::vector<const TxExpr*> Racines;
    TxModele Modele;
    std::unique_ptr<TxExecution> X;
};

std::unique_ptr<TxFormules> Formules()
{
    auto f = std::make_unique<TxFormules>();
    for (size_t i = 0; i < 1000; ++i) {
        f->Arbres.push_back(AnalyserFormule(Formule(i)));
        // The root is the expression of the first instruction. Growth of Arbres moves the owning
        // pointers, not the trees, so this raw pointer stays valid.
        f->Racines.push_back(static_cast<const TxInstrExpression*>(f->Arbres.back()->Instructions[0].get())->Expr.get());
    }
    f->X = std::make_unique<TxExecution>(&f->Modele, nullptr, nullptr);
    return f;
}

void Evaluer(benchmark::State& s, TxFormules* f)
{
    for (auto _ : s) {
        double total = 0;
        // 100 passes over 1,000 formulas, the same count as in Calculer, so the two times divide
        // directly.
        for (int passe = 0; passe < 100; ++passe)
            for (const TxExpr* e : f->Racines)
                total += f->X->Evaluer(e).Nombre;
        benchmark::DoNotOptimize(total);
    }
}

void Calculer(benchmark::State& s)
{
    for (auto _ : s) {
        double total = 0;
        for (int passe = 0; passe < 100; ++passe) {
            const double* c = Nombres.data();
            // Hides the pointer from the optimiser, which could otherwise compute one pass and
            // reuse its sum for the others.
            benchmark::DoNotOptimize(c);
            for (size_t i = 0; i < 1000; ++i, c += 13)
                total += EnCpp(c);
        }
        benchmark::DoNotOptimize(total);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    auto petit = Cas(10000), grand = Cas(100000);
    auto formules = Formules();
    {
        const TxTotaux a = Interpreter(*petit), b = ALaMain(*petit);
        // The N test refuses a run where both sides agree only because no row was counted.
        if (!Egaux(a, b) || b.N == 0) {
            std::fprintf(stderr, "Totaux différents : script %.17g %.17g %.17g %g, à la main %.17g %.17g %.17g %g\n", a.HT,
                         a.TVA, a.TTC, a.N, b.HT, b.TVA, b.TTC, b.N);
            return 1;
        }
        for (size_t i = 0; i < formules->Racines.size(); ++i) {
            const double v = formules->X->Evaluer(formules->Racines[i]).Nombre, attendu = EnCpp(&Nombres[13 * i]);
            if (std::fabs(v - attendu) > 1e-9 * std::max(1.0, std::fabs(attendu))) {
                std::fprintf(stderr, "Formule %zu fausse : %.17g au lieu de %.17g\n", i, v, attendu);
                return 1;
            }
        }
    }
    // Fixing the iterations adds "/iterations:20" to the benchmark's name. The lookups after the
    // run use that full name, so a count changed here must be changed there.
    benchmark::RegisterBenchmark("script/10000", Script10000, petit.get())->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("main/10000", Main10000, petit.get())->Unit(benchmark::kMillisecond)->Iterations(100);
    benchmark::RegisterBenchmark("script/100000", Script10000, grand.get())->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("formules/evaluer", Evaluer, formules.get())->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("formules/cpp", Calculer)->Unit(benchmark::kMillisecond)->Iterations(100);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double script = releve.TempsCpu["script/10000/iterations:20"];
    const double main = releve.TempsCpu["main/10000/iterations:100"];
    const double grandScript = releve.TempsCpu["script/100000/iterations:3"];
    const double evaluer = releve.TempsCpu["formules/evaluer/iterations:10"];
    const double cpp = releve.TempsCpu["formules/cpp/iterations:100"];
    // A benchmark left out by a command-line filter has no time; its ratio is then not printed.
    if (main > 0)
        std::printf("Script sur 10 000 lignes / même boucle en C++ (temps processeur) : %.1f (objectif : 10 au plus)\n",
                    script / main);
    if (script > 0)
        std::printf("Script sur 100 000 lignes / sur 10 000 lignes (temps processeur) : %.1f (environ 10 attendu)\n",
                    grandScript / script);
    if (cpp > 0)
        std::printf("Evaluer de 1 000 formules à 12 opérateurs / même calcul en C++ (temps processeur) : %.1f (objectif : 50 au plus)\n",
                    evaluer / cpp);
    return 0;
}
