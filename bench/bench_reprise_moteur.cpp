// What a savepoint per record costs a migration: 10,000 customers saved
// through the customers' store inside one transaction, each under the run
// context's Tenter, against the same saves without savepoints. Each round
// is rolled back (outside the timing), so that every round starts from the
// same empty tables. Each is timed by its processor time.
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "migration/Contexte.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int NbClients = 10000;
constexpr int NbTours = 1;

struct Annuler {};

void Enregistrer(int i)
{
    zov::TxFicheClient f = zov::TxClients::Nouveau();
    f.Code = QStringLiteral("R%1").arg(i, 6, 10, QLatin1Char('0'));
    f.Adresses[0].Nom = QStringLiteral("Client repris ") + f.Code;
    zov::TxClients::Enregistrer(f);
}

void Clients(benchmark::State& s, bool tenter)
{
    zov::TxRapport rapport;
    zov::TxSource source(rapport);
    zov::TxContexte contexte(rapport, source);
    for (auto _ : s) {
        try {
            zov::Connexion().DansTransaction([&] {
                for (int i = 0; i < NbClients; ++i) {
                    if (tenter)
                        contexte.Tenter(QStringLiteral("Client %1").arg(i), [i] { Enregistrer(i); });
                    else
                        Enregistrer(i);
                }
                s.PauseTiming();
                throw Annuler();
            });
        } catch (const Annuler&) {
        }
        s.ResumeTiming();
    }
    if (contexte.Refus() > 0)
        s.SkipWithError("des clients ont été refusés");
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    for (int tour = 1; tour <= NbTours; ++tour)
        for (const bool tenter : {true, false})
            benchmark::RegisterBenchmark(((tenter ? "clients/tenter/" : "clients/direct/") + std::to_string(tour)).c_str(), Clients, tenter)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    benchmark::Initialize(&argc, argv);
    // Processor time: both runs are one thread's, which a machine others
    // share slows on the clock and not in their work.
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    double tenter = 0, direct = 0;
    for (int tour = 1; tour <= NbTours; ++tour) {
        const std::string suffixe = "/" + std::to_string(tour) + "/iterations:1";
        tenter += releve.TempsCpu["clients/tenter" + suffixe];
        direct += releve.TempsCpu["clients/direct" + suffixe];
    }
    if (direct > 0)
        std::printf("%d clients enregistrés chacun sous un point de reprise (Tenter) / sans point de reprise, en une transaction : "
                    "%.0f ms / %.0f ms de processeur ; rapport %.3f (objectif : 1.3 au plus)\n",
                    NbClients, tenter / NbTours, direct / NbTours, tenter / direct);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return direct > 0 ? 0 : 1;
}
