// Cost of taking numbers: numbers taken one per transaction through
// TxCompteurs::NumeroSuivant, against the same work written by hand: the
// counter's prefix read, the series row raised and its value read back, one
// number per committed transaction as well, on the same database. The two
// sides run in turns, several times, and the figure is the median of the
// ratios of each turn, so that a load on the machine weighs on both alike.
#include "core/Connexion.h"
#include "data/reference/Compteurs.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr int NbNumeros = 1000;
constexpr int NbTours = 7;

void Numerotation(benchmark::State& s)
{
    qsizetype taille = 0;
    for (auto _ : s)
        for (int k = 0; k < NbNumeros; ++k)
            zov::Connexion().DansTransaction([&] { taille += zov::TxCompteurs::NumeroSuivant(QStringLiteral("FACCLI")).size(); });
    benchmark::DoNotOptimize(taille);
}

void ALaMain(benchmark::State& s)
{
    qint64 total = 0;
    for (auto _ : s)
        for (int k = 0; k < NbNumeros; ++k)
            zov::Connexion().DansTransaction([&] {
                const QString prefixe = zov::Connexion().ScalaireChaine(
                    QStringLiteral("SELECT PREFIXE FROM COMPTEURS WHERE CODE = ?"), {QStringLiteral("AVOCLI")}, QString());
                total += zov::Connexion().ScalaireEntier(
                    QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR + 1, "
                                   "PREMIER_LE = COALESCE(PREMIER_LE, CURRENT_TIMESTAMP), DERNIER_LE = CURRENT_TIMESTAMP "
                                   "WHERE CODE = ? AND PREFIXE = ? RETURNING VALEUR"),
                    {QStringLiteral("AVOCLI"), prefixe}, 0);
            });
    benchmark::DoNotOptimize(total);
}

std::string Nom(const char* cote, int tour) { return std::string("numeros/") + cote + "/tour" + std::to_string(tour); }

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Both series exist before measuring: the hand-written side needs its row.
    for (const char* code : {"FACCLI", "AVOCLI"})
        zov::Connexion().DansTransaction([&] { zov::TxCompteurs::NumeroSuivant(QString::fromLatin1(code)); });

    // Benchmarks run in the order they are registered: the sides alternate,
    // and each starts a turn in its turn.
    for (int t = 0; t < NbTours; ++t) {
        const bool numeroDAbord = t % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            if ((i == 0) == numeroDAbord)
                benchmark::RegisterBenchmark(Nom("NumeroSuivant", t).c_str(), Numerotation)->Unit(benchmark::kMillisecond)->Iterations(1);
            else
                benchmark::RegisterBenchmark(Nom("main", t).c_str(), ALaMain)->Unit(benchmark::kMillisecond)->Iterations(1);
        }
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    std::vector<double> rapports;
    for (int t = 0; t < NbTours; ++t) {
        const double numeros = releve.Temps[Nom("NumeroSuivant", t) + "/iterations:1"];
        const double aLaMain = releve.Temps[Nom("main", t) + "/iterations:1"];
        if (numeros > 0 && aLaMain > 0)
            rapports.push_back(numeros / aLaMain);
    }
    int code = 0;
    if (rapports.size() == size_t(NbTours)) {
        std::sort(rapports.begin(), rapports.end());
        std::printf("Surcoût de NumeroSuivant sur la même numérotation écrite à la main (médiane de %d tours) : %.2f "
                    "(objectif : 1 au plus)\n",
                    NbTours, rapports[rapports.size() / 2]);
    } else {
        std::fprintf(stderr, "Mesure de la numérotation incomplète.\n");
        code = 1;
    }
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return code;
}
