// The counter form against its floor: opened on a counter of 200 series and
// 2,000 journal lines up to its first paint, beside the three reads alone.
#include "core/Connexion.h"
#include "data/reference/Compteurs.h"
#include "screens/29-settings/FicheCompteur.h"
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

// Counter shared by both benchmarks and by the checks in main. The SQL block that fills it spells
// the same code out in its text, so the two have to change together.
const QString Code = QStringLiteral("DEVCLI");

// The floor: the counter, its series and its journal, each read in full. The sum uses all three
// results so that none is optimised away.
void Lire(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxCompteur c = zov::TxCompteurs::Lire(Code);
        const auto series = zov::TxCompteurs::Series(Code);
        const auto journal = zov::TxCompteurs::Journal(Code);
        benchmark::DoNotOptimize(c.Valeur + series.size() + journal.size());
    }
}

// Times a new form on each pass, from construction to a rendered image.
void Fiche(benchmark::State& s)
{
    for (auto _ : s) {
        auto f = std::make_unique<zov::TxVueFicheCompteur>();
        f->resize(820, 554);
        f->Ouvrir(Code);
        // grab lays the widget out and paints it into a pixmap without a window being shown, which
        // is what brings the first paint into the figure.
        QPixmap p = f->grab();
        benchmark::DoNotOptimize(p.width());
        s.PauseTiming();
        // Destruction is untimed, and the events it leaves queued are handled before the clock
        // restarts; otherwise the next pass could pay for them.
        f.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Applies when the caller has chosen no platform, and must come before the application object,
    // since Qt loads its platform plugin while building it.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    // Outlives the database work: the directory is removed when main returns, after
    // FermerConnexion has released the copy inside it.
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    auto& c = zov::Connexion();
    // 200 series, then calibrations of the last one up to 2,000 journal lines.
    c.DansTransaction([&] {
        c.Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE V BIGINT; BEGIN "
                                  "WHILE (I <= 200) DO BEGIN "
                                  "EXECUTE PROCEDURE SP_NUM_SERIE('DEVCLI', 'S' || :I, NULL, 'série ' || :I) RETURNING_VALUES :V; "
                                  "I = I + 1; END "
                                  "I = 1; WHILE (I <= 1800) DO BEGIN "
                                  "EXECUTE PROCEDURE SP_NUM_CALER('DEVCLI', 'S200', :I, NULL, 'calage ' || :I); "
                                  "I = I + 1; END END"));
    });
    // Counted through the same calls the benchmarks time. One journal line per series plus 1,800
    // calibrations gives the 2,000 expected; with fewer, the figures would describe a smaller
    // case, so the run stops with 1.
    const int series = int(zov::TxCompteurs::Series(Code).size());
    const int journal = int(zov::TxCompteurs::Journal(Code).size());
    if (series < 200 || journal < 2000) {
        std::fprintf(stderr, "Compteur de %d séries et %d lignes de journal seulement\n", series, journal);
        return 1;
    }
    // The library appends the iteration count to the name, so this one is reported as
    // "fiche_compteur/lire/iterations:10". The lookups below use that full form and must follow
    // any change of the count.
    benchmark::RegisterBenchmark("fiche_compteur/lire", Lire)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("fiche_compteur/fiche", Fiche)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double lire = releve.Temps["fiche_compteur/lire/iterations:10"];
    const double fiche = releve.Temps["fiche_compteur/fiche/iterations:10"];
    // The ratio needs a baseline above zero. A form at 12 ms over reads at 10 ms prints 1.20,
    // under the objective of 1.5.
    if (lire > 0)
        std::printf("Fiche d'un compteur de %d séries et %d lignes de journal jusqu'au premier affichage : %.2f ms ; "
                    "lectures seules : %.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    series, journal, fiche, lire, fiche / lire);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
