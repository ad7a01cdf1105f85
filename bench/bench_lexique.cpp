// Tokenizing a 5,000-line report script against one plain pass over the same
// text that only classifies each character (letter, digit, space); the ratio
// of the two is the figure, goal 10 or less.
#include "report/language/Lexique.h"

#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Statements of every kind, with strings, bracketed names and comments.
QString Script()
{
    // The accents and the × sign take several bytes in UTF-8, hence the fromUtf8 below when the
    // lines are joined into the script.
    static const char* const Lignes[] = {
        "' Facture : en-tête, lignes et totaux",
        "Global TotalHT, TotalTTC",
        "Var Remise : Nombre, Titre : Texte",
        "Var Taux(1..12) : Nombre",
        "Lignes = Liste \"LIGNES_PIECE\" classée par \"ORDRE\"",
        "Clients = Liste \"select * from TIERS where CODE = ?\", Pièce.CodeClient",
        "Lignes.Filtre = \"QUANTITE <> 0\"",
        "PageDef \"EnTete...BasDePage\"",
        "Form \"Paramètres d'édition\"",
        "FinForm",
        "Pour Chaque Lignes",
        "  Si Lignes.Quantite > 0 et non Lignes.[Sans remise] alors",
        "    TotalHT = TotalHT + Lignes.Quantite × Lignes.PrixUnitaire * (1 - Remise / 100)",
        "    Imprimer \"Corps\"",
        "  Sinon",
        "    Imprimer \"(Commentaire), Corps\" : rem une ligne sans quantité",
        "  FinSi",
        "Boucler",
        "Pour Chaque i Entre 1 et 12",
        "  Taux(i) = Arrondi(i ^ 2 % 7, 2) & \" %\"",
        "Boucler",
        "Selon Pièce.Genre",
        "  si : \"FA\", \"AV\"",
        "    Titre = \"Facture n° \" & Pièce.Numero",
        "  Sinon :",
        "    Titre = Si Pièce.Total >= 1000.50 alors \"Grosse pièce\" Sinon \"Pièce\"",
        "FinSelon",
        "Faire",
        "  LitSuivant Lignes",
        "  Si Lignes.Fin ou TotalHT <= 0 alors Arrêter",
        "Boucler",
        "Lit Clients, \"C0001\"",
        "ModifBloc \"Pied\", \"+SAV -B\"",
        "Voir \"Total : \" & TotalHT",
        "Execute \"update PIECES set IMPRIME = 1 where ID = \" & Pièce.Id",
        "EjectePage",
        "Imprimer \"Entete, Corps...Pied\"",
        "",
    };
    QStringList r;
    // The modulo starts the list again when it runs out, and the loop stops at 5,000 lines even in
    // the middle of a cycle.
    for (int i = 0; r.size() < 5000; ++i)
        r << QString::fromUtf8(Lignes[i % std::size(Lignes)]);
    return r.join(QStringLiteral("\r\n"));
}

// Built once, before main starts, so the script's construction is in no timing and both benchmarks
// read the same characters.
const QString Texte = Script();

void Decoupage(benchmark::State& s)
{
    for (auto _ : s) {
        // The result lives for one iteration, so building the tokens and freeing them are both
        // counted.
        auto jetons = zov::report::DecouperEnJetons(Texte);
        benchmark::DoNotOptimize(jetons);
    }
}

// The floor of any tokenizer: one look at each character.
void Classement(benchmark::State& s)
{
    for (auto _ : s) {
        int lettres = 0, chiffres = 0, blancs = 0;
        for (QChar c : Texte) {
            // The tests are added up without a branch, and their sum is handed to DoNotOptimize,
            // without which the compiler could drop the loop.
            lettres += c.isLetter();
            chiffres += c.isDigit();
            blancs += c.isSpace();
        }
        benchmark::DoNotOptimize(lettres + chiffres + blancs);
    }
}

// Both runs are single-threaded: their CPU time is what they cost, and it
// stays steady when other programs share the machine.
class ReleveCpu : public zov::mesure::Releve {
public:
    // Keyed by the full name the library reports, including its iterations suffix.
    std::map<std::string, double> TempsCpu;
    // Called by the library as results come in. It notes the processor time, then hands the same
    // runs to the base class, which keeps its own record and output.
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                TempsCpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        Releve::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // This tokenizing is outside the timings and serves the printed count.
    std::printf("Script de %lld caractères, %lld jetons\n", (long long)Texte.size(),
                (long long)zov::report::DecouperEnJetons(Texte).size());
    benchmark::RegisterBenchmark("lexique/decoupage", Decoupage)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("lexique/classement", Classement)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::Initialize(&argc, argv);
    ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The suffix comes from Iterations(200) above and must follow it: operator[] answers 0 for a
    // name that was never recorded.
    const double decoupage = releve.TempsCpu["lexique/decoupage/iterations:200"];
    const double classement = releve.TempsCpu["lexique/classement/iterations:200"];
    // Skips the ratio when the divisor was not measured, for example after a command-line filter.
    if (classement > 0)
        std::printf("Découpage / classement (temps processeur) : %.1f (objectif : 10 au plus)\n", decoupage / classement);
    return 0;
}
