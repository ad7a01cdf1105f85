// The stock vehicle form opened on a stored stock vehicle with 10 internal
// transfers, 20 documents and 3 earlier stays in the stock, offscreen, up to
// the form painted, against the reads alone (the stock record, the vehicle,
// its earlier stays, its transfers and its documents); then a save against
// the store's save alone.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/19-vehicles/FicheVO.h"
#include "ui/foundation/Theme.h"

#include <QPixmap>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// Key of the vehicle, used by Creer to reload it and to attach the documents.
int32_t FIdVehicule = 0;
// Key of the stay left open, the one the form and the reads work on. Both keys are set by Creer
// and are 0 before it.
int32_t FIdParc = 0;

// Puts the vehicle into the stock once and returns the key of that stay. The vehicle must already
// be stored, since the stay takes its Id. statut is compared with SORTI and nothing else: that
// value ends the stay at once, while the VENTE passed by Creer leaves it open.
int32_t Sejour(TxVehicule& v, const QString& statut)
{
    TxVehiculeParc p = TxParcVO::Nouveau(QStringLiteral("VO"));
    p.IdVehicule = v.Id;
    p.PrixAchatTTC = Monnaie(5000);
    p.PrixVenteTTC = Monnaie(8000);
    p.TauxTvaMarge = 20;
    const int32_t id = TxParcVO::Enregistrer(v, p);
    if (statut == QLatin1String("SORTI"))
        TxParcVO::Sortir(id);
    return id;
}

// Stores the vehicle, gives it three finished stays and then an open one, and last the documents.
// The finished stays come first, each ended before the next begins, so the vehicle is in the stock
// once when the benchmarks start.
void Creer()
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("AB-123-CD");
    FIdVehicule = TxVehicules::Enregistrer(v);
    // Read back so that the stays start from the vehicle as stored. The same is done after the
    // loop, because each stay saves the vehicle along with the stock record.
    v = TxVehicules::Lire(FIdVehicule);
    for (int i = 0; i < 3; ++i)
        Sejour(v, QStringLiteral("SORTI"));
    v = TxVehicules::Lire(FIdVehicule);
    // The fourth stay is the current one; the three before it form the history the form shows.
    FIdParc = Sejour(v, QStringLiteral("VENTE"));
    Connexion().DansTransaction([] {
        // Numbers 0 to 19 are ORCLI and 20 to 29 are CESINT, giving 20 documents and 10 transfers.
        // They are linked to the vehicle and not to the stay, which is why the reads below find
        // them through IdVehicule.
        for (int i = 0; i < 30; ++i) {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, TOTAL_HT_NET) "
                                                        "VALUES (?, '2025-01-01', ?, 100) RETURNING ID_PIECE"));
            q->LierPositions({i < 20 ? QStringLiteral("ORCLI") : QStringLiteral("CESINT"), QStringLiteral("N-%1").arg(i)});
            q->Executer();
            QVector<TxVehiculeDePiece> vs{VehiculeDePiece(FIdVehicule)};
            EnregistrerVehiculesDocument(q->Champ(0).Entier64(), vs);
        }
    });
}

// Covers construction, loading and painting of a new form on each pass; grab forces the painting
// although no window is shown.
void FichePeinte(benchmark::State& etat)
{
    for (auto _ : etat) {
        auto vue = std::make_unique<TxVueFicheVO>();
        vue->SetCle(QStringLiteral("VOVN.PARC.FICHE"));
        vue->resize(1100, 860);
        vue->Ouvrir(QString::number(FIdParc));
        QPixmap page = vue->grab();
        benchmark::DoNotOptimize(page.width());
        // Its closing follows what the figure names.
        etat.PauseTiming();
        // Explicit destruction while the clock is stopped; left to the end of the loop body, it
        // would be timed.
        vue.reset();
        etat.ResumeTiming();
    }
}

// The stock record is read first because it gives the vehicle key that the four other reads need.
void LecturesSeules(benchmark::State& etat)
{
    for (auto _ : etat) {
        const TxVehiculeParc p = TxParcVO::Lire(FIdParc);
        const TxVehicule v = TxVehicules::Lire(p.IdVehicule);
        benchmark::DoNotOptimize(v.Id);
        benchmark::DoNotOptimize(TxParcVO::HistoriqueVehicule(p.IdVehicule).size());
        benchmark::DoNotOptimize(CessionsDuVehicule(p.IdVehicule).size());
        benchmark::DoNotOptimize(DocumentsDuVehicule(p.IdVehicule).size());
    }
}

// Opening happens once, before the loop, and stays out of the figure. What is timed is a change of
// one field, the marking and the save.
void FicheEnregistree(benchmark::State& etat)
{
    TxVueFicheVO vue;
    vue.SetCle(QStringLiteral("VOVN.PARC.FICHE"));
    vue.resize(1100, 860);
    vue.Ouvrir(QString::number(FIdParc));
    int n = 0;
    for (auto _ : etat) {
        // The counter gives a different text on each pass (Essai 1, Essai 2, Essai 3), so each
        // save has a changed field to write.
        vue.ChVersion()->SetTexte(QStringLiteral("Essai %1").arg(++n));
        vue.MarquerModifiee();
        benchmark::DoNotOptimize(vue.Enregistrer());
    }
}

// The floor for FicheEnregistree. The stock record and the vehicle are read afresh within the
// timed loop, so its figure is two reads plus the save, which matters when reading the ratio.
void EnregistrementSeul(benchmark::State& etat)
{
    int n = 0;
    for (auto _ : etat) {
        TxVehiculeParc p = TxParcVO::Lire(FIdParc);
        TxVehicule v = TxVehicules::Lire(p.IdVehicule);
        v.VersionModele = QStringLiteral("Seul %1").arg(++n);
        benchmark::DoNotOptimize(TxParcVO::Enregistrer(v, p));
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    // The copy lives in the temporary directory declared just above, which is removed when main
    // returns, once the connection is closed.
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    Creer();
    LectureFondActive = false;

    // Alternate rounds, the best of each side counting.
    constexpr int Tours = 5;
    // Each round registers all four benchmarks. The painted form and the reads change nothing,
    // while the two saves write to the same stay, so every round after the first opens a record
    // already saved several times.
    for (int tour = 1; tour <= Tours; ++tour) {
        const std::string n = "/" + std::to_string(tour);
        benchmark::RegisterBenchmark(("fiche_vo/peinte" + n).c_str(), FichePeinte)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("fiche_vo/lectures" + n).c_str(), LecturesSeules)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("fiche_vo/enregistree" + n).c_str(), FicheEnregistree)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("fiche_vo/enregistrement" + n).c_str(), EnregistrementSeul)->Unit(benchmark::kMillisecond)->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The last argument repeats the Iterations(3) of the registrations, because the count is part
    // of the recorded name; the two must change together.
    const double fiche = releve.Meilleur("fiche_vo/peinte", Tours, 3);
    const double lectures = releve.Meilleur("fiche_vo/lectures", Tours, 3);
    const double enregistree = releve.Meilleur("fiche_vo/enregistree", Tours, 3);
    const double seul = releve.Meilleur("fiche_vo/enregistrement", Tours, 3);
    // Each ratio is printed when its own baseline has a time, so a run filtered down to one pair
    // still reports that pair. For example, 45 ms over 18 ms prints 2.50, within 3.
    if (lectures > 0)
        std::printf("Fiche du parc ouverte et peinte / ses lectures seules : rapport %.2f (objectif : 3 au plus)\n", fiche / lectures);
    if (seul > 0)
        std::printf("Fiche du parc enregistrée / l'enregistrement seul : rapport %.2f (objectif : 1,5 au plus)\n", enregistree / seul);
    benchmark::Shutdown();
    // Background reads are waited for while their connection still exists.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
