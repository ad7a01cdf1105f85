// Declaring a validated invoice of 200 article lines for printing (its root,
// its seven tables and the deposit root) against loading it alone.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/TvaPiece.h"
#include "report/sources/SourceEditions.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/FactureMesure.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Passed to PreparerFacture and checked by both benchmarks, so the stored invoice and the checks
// cannot drift apart.
constexpr int NbLignes = 200;
qint64 Piece = 0;

void Chargement(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxPieceVente p = zov::TxPiecesVente::Charger(Piece);
        // An incomplete load would make the divisor of the ratio too small, so it is reported as
        // an error.
        if (p.Lignes.size() != NbLignes || !p.Existant)
            s.SkipWithError("document incomplet");
        benchmark::DoNotOptimize(p.Lignes.data());
    }
}

void Declaration(benchmark::State& s)
{
    // One source serves all iterations: its creation is not timed, and each pass declares the same
    // document on it again.
    const zov::report::PxSourceEditions source = zov::report::TxSourceEditions::Creer();
    for (auto _ : s) {
        source->DeclarerDocument(Piece);
        // Opening the table and counting its rows is inside the timed loop. It proves that the
        // declaration gives access to all 200 lines.
        if (source->OuvrirTable(QStringLiteral("FactureLignes"), {})->Nombre() != NbLignes)
            s.SkipWithError("lignes incomplètes");
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Needs the open database, and must run before the benchmarks, which read the key it returns.
    Piece = zov::mesure::PreparerFacture(NbLignes);
    benchmark::RegisterBenchmark("editions/chargement", Chargement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("editions/declaration", Declaration)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double declaration = releve.Temps["editions/declaration"];
    const double charge = releve.Temps["editions/chargement"];
    // The load time is the divisor, so the report is left out when there is none.
    if (charge > 0)
        std::printf("Déclaration d'une facture de %d lignes pour l'impression : %.2f ms ; son chargement seul : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    NbLignes, declaration, charge, declaration / charge);
    // Cleared while the connection is still open, ahead of FermerConnexion.
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
