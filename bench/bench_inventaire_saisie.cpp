// One count typed in a 5,000-line stock-taking through its form (write,
// re-read, redraw) against the same count recorded by the data unit and the
// stock-taking read again, plainly (ratio at most 1.5). The runs alternate.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Inventaires.h"
#include "data/lists/LectureFond.h"
#include "screens/21-stock/FicheInventaire.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dialogues.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// The form and the data unit are driven over one stock-taking that main builds in a temporary copy
// of the model. Main publishes its id and the open form through the variables below, so both must
// be set before the benchmarks run. Each side steps the shared counter to pick a line, writes a
// count there and pays for its own refresh. Main then divides the best form time by the best unit
// time.
constexpr int NbLignes = 5000;

// Set by main once the stock-taking is saved; ParUnite reads it on each iteration.
int64_t IdInventaire = 0;
// Borrowed from a local of main, which owns the form and clears this pointer after the runs.
zov::TxVueFicheInventaire* Fiche = nullptr;
int Tour = 0;

void ParFiche(benchmark::State& s)
{
    for (auto _ : s) {
        QString m;
        const int r = ++Tour % NbLignes;
        Fiche->EcrireCellule(r, Fiche->ColonneDe(QStringLiteral("CONSTATE")), QString::number(Tour % 7), m);
        Fiche->TabLignes()->repaint();
    }
}

void ParUnite(benchmark::State& s)
{
    // Read ahead of the timed loop, only to turn a line number into its Id.
    const zov::TxInventaire inv = zov::TxInventaires::Lire(IdInventaire);
    for (auto _ : s) {
        const int r = ++Tour % NbLignes;
        zov::TxInventaires::Compter(inv.Lignes[r].Id, Tour % 7);
        benchmark::DoNotOptimize(zov::TxInventaires::Lire(IdInventaire).Lignes.size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which loads its platform plugin on construction.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Keeps the list reads on this thread, so that their cost falls inside the timings.
    zov::LectureFondActive = false;
    zov::SurMontrerModal = [](QDialog*) { return zov::mrYes; };
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("MESURE");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    int32_t depot = 0;
    zov::Connexion().DansTransaction([&] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt')"));
        depot = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'D1'"), {}, 0);
        zov::Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {depot});
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                           "INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK) VALUES ('I' || LPAD(:I, 5, '0'), "
                           "'Article compté', TRUE); I = I + 1; END END"),
            {NbLignes});
    });
    zov::TxInventaire inv = zov::TxInventaires::Nouveau();
    inv.IdDepot = depot;
    IdInventaire = zov::TxInventaires::Enregistrer(inv);
    zov::TxInventaires::AjouterTout(IdInventaire);
    zov::TxInventaires::PasserEnComptage(IdInventaire);
    zov::TxVueFicheInventaire f;
    f.SetCle(QStringLiteral("STOCKS.INVENTAIRES.FICHE"));
    f.resize(980, 680);
    f.Ouvrir(QString::number(IdInventaire));
    Fiche = &f;
    // Both benchmarks index lines up to 4,999 unchecked, so any other size stops here.
    if (f.Inventaire().Lignes.size() != NbLignes) {
        std::fprintf(stderr, "Inventaire de %d lignes au lieu de %d\n", int(f.Inventaire().Lignes.size()), NbLignes);
        return 1;
    }

    for (int tour = 1; tour <= 3; ++tour) {
        const std::string t = std::to_string(tour);
        benchmark::RegisterBenchmark(("inventaire/fiche/" + t).c_str(), ParFiche)->Unit(benchmark::kMillisecond)->Iterations(10);
        benchmark::RegisterBenchmark(("inventaire/unite/" + t).c_str(), ParUnite)->Unit(benchmark::kMillisecond)->Iterations(10);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The 3 and the 10 repeat the rounds and iterations registered above and must change with
    // them.
    const double fiche = releve.Meilleur("inventaire/fiche", 3, 10), unite = releve.Meilleur("inventaire/unite", 3, 10);
    if (unite > 0)
        std::printf("Un comptage dans un inventaire de %d lignes : fiche %.1f ms, unité seule %.1f ms ; rapport %.2f "
                    "(objectif : 1,5 au plus)\n",
                    NbLignes, fiche, unite, fiche / unite);
    Fiche = nullptr;
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
