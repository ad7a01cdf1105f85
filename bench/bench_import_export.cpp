// The exchange screens against their engines: the analysis and pre-import
// of 10,000 customer lines through the import screen (file read, mapping
// guessed, pre-import, synthesis) cost at most 1.3 times the pre-import
// alone; « Tout exporter » of the export screen at most 1.2 times the loop
// over the sets alone, on a dossier of 5,000 customers.
#include "core/Connexion.h"
#include "core/Session.h"
#include "screens/30-exchange/Echanges.h"
#include "tests/core/ConfigDeTest.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int NbLignes = 10000;
// Both paths are set in main, inside the temporary folder, before the benchmarks run.
QString gFichier;
QString gSortie;

void EcrireFichier(const QString& chemin)
{
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return;
    f.write("Code;Nom;Code postal;Ville;Téléphone\n");
    for (int i = 1; i <= NbLignes; ++i)
        f.write(QStringLiteral("C%1;Client %2;%3;Lyon;04 78 %4\n")
                    .arg(i, 5, 10, QLatin1Char('0'))
                    .arg(i)
                    .arg(10000 + i % 90000)
                    .arg(i % 1000000, 6, 10, QLatin1Char('0'))
                    .toUtf8());
}

// Building the screen is part of the timed cost here. Analyser comes before Importer, as a user
// would do it, and the synthesis dialog is cancelled by the hook set in main, so each iteration
// meets the same customers in the database.
void ImportParEcran(benchmark::State& s)
{
    for (auto _ : s) {
        auto v = std::make_unique<zov::TxVueImport>();
        v->resize(1200, 760);
        v->ChFichier()->SetTexte(gFichier);
        v->Analyser();
        v->Importer();
        benchmark::DoNotOptimize(v->Journal()->Texte().size());
        s.PauseTiming();
        // The screen's destruction and its pending events stay outside the clock.
        v.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

// The file is read and the mapping guessed once, before the loop, so this floor holds the
// pre-import alone. The last argument, true, selects that pre-import, the point where the screen's
// run stops too.
void ImportSeul(benchmark::State& s)
{
    const zov::TxTableauFichier t = zov::LireFichierTableau(gFichier);
    const zov::TxCorrespondanceImport c = zov::TxImport::Deviner(zov::qiClients, t);
    for (auto _ : s) {
        const zov::TxBilanImport b = zov::TxImport::Importer(zov::qiClients, t, c, true);
        benchmark::DoNotOptimize(b.NbCreees);
    }
}

// Unlike the import, the view is built, activated and pointed at the output folder with the clock
// paused: only ToutExporter and the reading of its journal are timed.
void ExportParEcran(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        auto v = std::make_unique<zov::TxVueExport>();
        v->resize(1100, 720);
        v->Activer();
        v->ChDossier()->SetTexte(gSortie);
        s.ResumeTiming();
        v->ToutExporter();
        benchmark::DoNotOptimize(v->Journal()->Texte().size());
        s.PauseTiming();
        v.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

// Writes every set as xlsx into the same folder as the screen. The period runs from 1 January of
// the current year to today without its time, so a run on 15 June covers 1 January to 15 June.
void ExportSeul(benchmark::State& s)
{
    const QVector<zov::TxJeuExport> jeux = zov::JeuxExport();
    const zov::DateHeure du = zov::DateHeure::Depuis(zov::DateHeure::Aujourdhui().VersDate().year(), 1, 1);
    const zov::DateHeure au = zov::DateHeure::Aujourdhui().SansHeure();
    for (auto _ : s)
        for (const zov::TxJeuExport& j : jeux) {
            // Receives a count from ExporterJeu, and starts again at zero for each set.
            int n = 0;
            benchmark::DoNotOptimize(zov::ExporterJeu(j, zov::feXlsx, gSortie, du, au, n));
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
    zov::test::ConfigDeTest config;
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // An administrator session is opened before any screen is built, and closed at the end before
    // the connection.
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    // Sets worth exporting: 5,000 customers with their address.
    zov::Connexion().DansTransaction([] {
        // K runs from 1 to 5000 and gives codes X00001 to X05000, which cannot match the file's
        // C00001 to C10000, so the import lines don't hit these customers. RETURNING puts each new
        // id in I, which ties the address to its customer.
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER; DECLARE K INTEGER = 1; BEGIN WHILE (K <= 5000) DO BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'X' || LPAD(:K, 5, '0')) RETURNING ID_TIERS INTO :I; "
            "INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, ADRESSE, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE) VALUES "
            "(:I, 'Client ' || :K, '4 quai Est', '29000', 'Quimper', 'FR', TRUE); K = K + 1; END END"));
    });
    gFichier = dossier.filePath(QStringLiteral("clients.csv"));
    gSortie = dossier.filePath(QStringLiteral("Exports"));
    EcrireFichier(gFichier);
    // The synthesis is answered at once: the import stops after its pre-import.
    zov::SurMontrerModal = [](QDialog*) { return int(zov::mrCancel); };

    benchmark::RegisterBenchmark("import/ecran", ImportParEcran)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("import/seul", ImportSeul)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("export/ecran", ExportParEcran)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("export/seul", ExportSeul)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    // Processor times are compared here, not elapsed ones, and they are looked up under names that
    // carry the iteration count, 3.
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double ie = releve.TempsCpu["import/ecran/iterations:3"], is = releve.TempsCpu["import/seul/iterations:3"];
    const double ee = releve.TempsCpu["export/ecran/iterations:3"], es = releve.TempsCpu["export/seul/iterations:3"];
    if (is > 0)
        std::printf("Analyse et pré-import de %d lignes par l'écran : %.0f ms (processeur) ; pré-import seul %.0f ms ; "
                    "rapport %.2f (objectif : 1.3 au plus)\n",
                    NbLignes, ie, is, ie / is);
    if (es > 0)
        std::printf("« Tout exporter » par l'écran : %.0f ms (processeur) ; les jeux exportés seuls %.0f ms ; rapport %.2f "
                    "(objectif : 1.2 au plus)\n",
                    ee, es, ee / es);
    // The hook is global and outlives the runs unless it is cleared.
    zov::SurMontrerModal = nullptr;
    benchmark::Shutdown();
    zov::Session().Fermer();
    zov::mesure::FermerConnexion();
    return 0;
}
