// Cost of recomputing a document's totals: one call on a document of 100,
// 1,000 and 10,000 lines (three rates, a discount line every 10 lines, a
// sub-total every 25, a title every 50, footer and cash discounts, carriage,
// a free line), and how it grows with the number of lines (goal: linearly).
#include "data/documents/Ventes.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

zov::TxPieceVente Document(int nbLignes)
{
    static const double Taux[] = {20, 10, 5.5};
    zov::TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("FACCLI");
    p.Lignes.reserve(nbLignes);
    for (int i = 1; i <= nbLignes; ++i) {
        zov::TxLigneVente l;
        l.Ordre = i;
        if (i % 50 == 1) {
            l.TypeLigne = QStringLiteral("TITRE");
            l.Libelle = QStringLiteral("Section");
        } else if (i % 25 == 0) {
            l.TypeLigne = QStringLiteral("SOUS_TOTAL");
        } else if (i % 10 == 0) {
            l.TypeLigne = QStringLiteral("REMISE");
            l.Remise = 5;
        } else {
            l.Reference = QStringLiteral("ART%1").arg(i);
            l.Quantite = 1 + i % 7;
            l.PrixUnitaireHt = zov::Monnaie::DepuisUnites(10000 + 3331 * (i % 97));
            l.Remise = i % 3 == 0 ? 10 : 0;
            l.TauxTva = Taux[i % 3];
        }
        p.Lignes << l;
    }
    p.RemisePied = 3;
    p.EscomptePied = 1.5;
    p.PortHt = zov::Monnaie(25);
    p.Libres[0].Taux = -2;
    p.AcompteTaux = 30;
    return p;
}

void Totaux(benchmark::State& s)
{
    zov::TxPieceVente p = Document(int(s.range(0)));
    for (auto _ : s) {
        p.CalculerTotaux(); // the same document each time: the computation is idempotent
        benchmark::DoNotOptimize(p.NetAPayer);
    }
    s.SetComplexityN(s.range(0));
}

class Releve : public benchmark::ConsoleReporter {
public:
    std::map<int64_t, double> Temps; // microseconds per call, by number of lines
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                Temps[r.complexity_n] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::RegisterBenchmark("CalculerTotaux", Totaux)
        ->Arg(100)
        ->Arg(1000)
        ->Arg(10000)
        ->Unit(benchmark::kMicrosecond)
        ->Complexity(benchmark::oN);
    benchmark::Initialize(&argc, argv);
    Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double t100 = releve.Temps[100], t1000 = releve.Temps[1000], t10000 = releve.Temps[10000];
    if (t1000 > 0)
        std::printf("Document de 1 000 lignes : %.1f µs par calcul des totaux\n", t1000);
    // Linear: ten times the lines, ten times the time, with half again for noise.
    const bool mesure = t100 > 0 && t1000 > 0 && t10000 > 0;
    if (mesure) {
        std::printf("Croissance de 100 à 1 000 lignes : x%.1f (objectif : 15 au plus)\n", t1000 / t100);
        std::printf("Croissance de 1 000 à 10 000 lignes : x%.1f (objectif : 15 au plus)\n", t10000 / t1000);
    } else {
        std::fprintf(stderr, "Aucun tour relevé : pas de croissance\n");
    }
    benchmark::Shutdown();
    return mesure ? 0 : 1;
}
