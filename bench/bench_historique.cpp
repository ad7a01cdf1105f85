// A record's history window against its floor: the window opened on 5,000
// journal rows up to its first paint, measured beside the journal read alone.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "screens/29-settings/Historique.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

// Id of the customer whose history is read. main fills it when it creates the row, before either
// benchmark runs.
int Tiers = 0;

void Lire(benchmark::State& s)
{
    for (auto _ : s) {
        auto e = zov::HistoriqueFiche(QStringLiteral("TIERS"), Tiers);
        benchmark::DoNotOptimize(e.size());
    }
}

// The clock covers building the view, sizing it, Activer and the first paint. grab renders the
// widget straight into a pixmap, so the paint is finished when it returns, without waiting for an
// event loop.
void Fenetre(benchmark::State& s)
{
    for (auto _ : s) {
        std::unique_ptr<zov::TxVueHistorique> v(
            zov::TxVueHistorique::CreerPour(nullptr, QStringLiteral("tiers"), Tiers, QStringLiteral("Garage Martin")));
        v->resize(1040, 680);
        v->Activer();
        // The first paint, as the window shows it.
        QPixmap p = v->grab();
        benchmark::DoNotOptimize(p.width());
        s.PauseTiming();
        // Destroying the view and handling the events left pending are kept out of the timing, so
        // one window's clean-up is not charged to the next.
        v.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    auto& c = zov::Connexion();
    // The customer and its journal rows are written in one transaction, and the lambda captures by
    // reference because it also sets Tiers.
    c.DansTransaction([&] {
        Tiers = c.ScalaireEntier(
            QStringLiteral("INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'MARTIN') RETURNING ID_TIERS"), {}, 0);
        c.Executer(QStringLiteral("EXECUTE BLOCK (T INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
                                  "WHILE (I < 5000) DO BEGIN "
                                  "INSERT INTO JOURNAL_AUDIT (HORODATAGE, POSTE, ACTION, TABLE_CIBLE, ID_CIBLE, DETAIL) "
                                  "VALUES (DATEADD(:I SECOND TO TIMESTAMP '2025-01-01 08:00:00'), 'POSTE-1', 'MODIF', "
                                  "'TIERS', :T, 'NOM : Martin -> Martin SA' || ASCII_CHAR(10) || 'VILLE : Quimper -> ' || :I); "
                                  "I = I + 1; END END"),
                   {Tiers});
    });
    // Counted through the same call that Lire measures. Fewer than 5,000 entries stops the
    // program, since the ratio would then describe a smaller history than intended.
    const int n = int(zov::HistoriqueFiche(QStringLiteral("TIERS"), Tiers).size());
    if (n < 5000) {
        std::fprintf(stderr, "Historique de %d lignes seulement\n", n);
        return 1;
    }
    benchmark::RegisterBenchmark("historique/lire", Lire)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("historique/fenetre", Fenetre)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The key includes the iteration count given at registration, so the two must change together.
    const double lire = releve.Temps["historique/lire/iterations:10"];
    const double fenetre = releve.Temps["historique/fenetre/iterations:10"];
    if (lire > 0)
        std::printf("Fenêtre d'historique de %d lignes jusqu'au premier affichage : %.2f ms ; lecture du journal seule : "
                    "%.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    n, fenetre, lire, fenetre / lire);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
