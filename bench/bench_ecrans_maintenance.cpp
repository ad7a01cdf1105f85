// The backup screen against its floor: activated and painted over 20
// dossiers and 2,000 backup files, measured beside one listing of the
// backup folder alone. Its « Dernière sauvegarde » cells must not list the
// folder once per cell.
#include "core/Connexion.h"
#include "maintenance/Sauvegardes.h"
#include "screens/31-maintenance/Sauvegarde.h"
#include "tests/core/ConfigDeTest.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

// The floor of the ratio: one listing per pass, its size handed to DoNotOptimize so that the
// compiler cannot drop the result.
void Lister(benchmark::State& s)
{
    for (auto _ : s) {
        auto l = zov::TxSauvegardes::Lister();
        benchmark::DoNotOptimize(l.size());
    }
}

void Ecran(benchmark::State& s)
{
    // Each pass builds a new view, so nothing held by the previous one helps it. grab() renders
    // the widget into a pixmap at once, without show(), which keeps the painting inside the timed
    // part.
    for (auto _ : s) {
        auto v = std::make_unique<zov::TxVueSauvegarde>();
        v->resize(1000, 700);
        v->Activer();
        QPixmap p = v->grab();
        benchmark::DoNotOptimize(p.width());
        // Destroying the view and draining the event queue stay off the clock; events left queued
        // could otherwise run during the next timed pass.
        s.PauseTiming();
        v.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin when the application object is built, so this must come first.
    // A value already set in the environment is kept, which lets the bench run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    zov::test::ConfigDeTest config;
    QTemporaryDir racine;
    // The trailing slash matters: the paths below are made by plain concatenation, r + code.
    const QString r = racine.path() + u'/';
    zov::test::ConfigDeTest::EcrireTexte(config.ConfigCommune(),
                                         QStringLiteral("[Base]\nServeur=\nUtilisateur=\nChemin=\n[Donnees]\nLocal=%1\n").arg(r));
    // 20 dossiers (their markers: the screen lists, it does not open them)
    // and 100 backups of each.
    QDir().mkpath(r + QStringLiteral("_Sauvegardes"));
    for (int d = 0; d < 20; ++d) {
        const QString code = QStringLiteral("DOSSIER%1").arg(d, 2, 10, QChar(u'0'));
        QDir().mkpath(r + code);
        zov::TxConnexion::EcrireMarqueur(r + code, QStringLiteral("Garage %1").arg(d), code + QStringLiteral(".FDB"), -1);
        for (int i = 0; i < 100; ++i) {
            // Backups of one dossier are a day apart, and dossiers are a minute apart: d = 3, i =
            // 2 gives 3 January 2025 at 08:03.
            const QDateTime quand = QDateTime(QDate(2025, 1, 1), QTime(8, 0)).addSecs(qint64(i) * 86400 + d * 60);
            QFile f(r + QStringLiteral("_Sauvegardes/") + zov::TxSauvegardes::NomFichier(code, quand));
            if (!f.open(QIODevice::WriteOnly))
                return 1;
            f.write("x");
        }
    }
    const int n = int(zov::TxSauvegardes::Lister().size());
    // Checks that the listing really sees the files and dossiers just written; with an empty root
    // both sides would time next to nothing and the ratio would mean nothing.
    if (n < 2000 || zov::TxConnexion::Dossiers().size() < 20) {
        std::fprintf(stderr, "Racine incomplète : %d sauvegardes\n", n);
        return 1;
    }
    benchmark::RegisterBenchmark("sauvegarde/lister", Lister)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("sauvegarde/ecran", Ecran)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Google Benchmark appends the fixed iteration count to the name, so this key must change
    // together with Iterations(10) above.
    const double lister = releve.Temps["sauvegarde/lister/iterations:10"];
    const double ecran = releve.Temps["sauvegarde/ecran/iterations:10"];
    if (lister > 0)
        std::printf("Écran des sauvegardes (20 dossiers, %d sauvegardes) activé et peint : %.2f ms ; liste des sauvegardes "
                    "seule : %.2f ms ; rapport %.2f (objectif : 3 au plus)\n",
                    n, ecran, lister, ecran / lister);
    benchmark::Shutdown();
    return 0;
}
