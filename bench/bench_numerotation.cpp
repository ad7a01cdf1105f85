// Cost of taking numbers: 10,000 numbers taken one per transaction through
// TxCompteurs::NumeroSuivant, against 10,000 single-row updates of a series
// row written directly, one per transaction as well.
#include "core/Connexion.h"
#include "data/reference/Compteurs.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>

namespace {

constexpr int NbNumeros = 10000;

void Numerotation(benchmark::State& s)
{
    qsizetype taille = 0;
    for (auto _ : s)
        for (int k = 0; k < NbNumeros; ++k)
            zov::Connexion().DansTransaction([&] { taille += zov::TxCompteurs::NumeroSuivant(QStringLiteral("FACCLI")).size(); });
    benchmark::DoNotOptimize(taille);
}

void MiseAJourDirecte(benchmark::State& s)
{
    qint64 lignes = 0;
    for (auto _ : s)
        for (int k = 0; k < NbNumeros; ++k)
            zov::Connexion().DansTransaction([&] {
                lignes += zov::Connexion().Executer(
                    QStringLiteral("UPDATE COMPTEURS_SERIES SET VALEUR = VALEUR + 1, DERNIER_LE = CURRENT_TIMESTAMP "
                                   "WHERE CODE = ? AND PREFIXE = ?"),
                    {QStringLiteral("AVOCLI"), QStringLiteral("AV")});
            });
    benchmark::DoNotOptimize(lignes);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Both series exist before measuring: the direct update needs its row.
    for (const char* code : {"FACCLI", "AVOCLI"})
        zov::Connexion().DansTransaction([&] { zov::TxCompteurs::NumeroSuivant(QString::fromLatin1(code)); });

    benchmark::RegisterBenchmark("numeros/NumeroSuivant", Numerotation)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("numeros/direct", MiseAJourDirecte)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double numeros = releve.Temps["numeros/NumeroSuivant/iterations:2"];
    const double direct = releve.Temps["numeros/direct/iterations:2"];
    if (direct > 0)
        std::printf("Surcoût de NumeroSuivant sur une mise à jour directe : %.2f (objectif : 2 au plus)\n", numeros / direct);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
