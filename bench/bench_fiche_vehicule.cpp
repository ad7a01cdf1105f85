// The vehicle form opened on a stored vehicle with 20 inspections, 10 planned
// works, 3 warranties, 50 documents, 10 internal transfers and 10
// attachments, offscreen, up to the form painted, against the reads alone
// (the vehicle, its documents, its transfers and its last reminder).
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "ui/foundation/Theme.h"

#include <QPixmap>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// Key of the vehicle that Creer stores; both benchmarks open it, so Creer comes before they run.
int32_t FId = 0;

// Builds the whole vehicle in memory and stores it with one call, then adds the sales documents,
// which need the vehicle's key to be linked to it.
void Creer()
{
    TxVehicule v = TxVehicules::Nouveau();
    v.Immatriculation = QStringLiteral("AB-123-CD");
    v.RegimeCt = QStringLiteral("VL");
    for (int i = 0; i < 20; ++i) {
        TxControleVehicule c;
        // One inspection a year, from 1 March 2000 to 1 March 2019.
        c.Jour = DateHeure::Depuis(2000 + i, 3, 1);
        c.Centre = QStringLiteral("Centre %1").arg(i);
        v.Controles << c;
    }
    for (int i = 0; i < 10; ++i) {
        TxTravailVehicule t;
        t.NoteLe = DateHeure::Depuis(2024, 1, 1 + i);
        t.Libelle = QStringLiteral("Travail %1").arg(i);
        // Cycles through 1, 2 and 3: over the ten works, urgency 1 comes four times, 2 and 3 three
        // times each.
        t.Urgence = 1 + i % 3;
        v.Travaux << t;
    }
    for (int i = 0; i < 3; ++i) {
        TxGarantieVehicule g;
        // Takes the first three natures in turn, so Natures() must hold at least three entries.
        g.Nature = TxGarantieVehicule::Natures()[i];
        g.Fin = DateHeure::Depuis(2030, 1, 1);
        v.Garanties << g;
    }
    for (int i = 0; i < 10; ++i) {
        TxPieceJointeVehicule p;
        p.Nature = QStringLiteral("AUTRE");
        p.NomFichier = QStringLiteral("scan-%1.pdf").arg(i);
        // 200,000 bytes for each attachment, 2,000,000 in all, so the stored vehicle carries
        // contents of a real size and not just file names.
        p.Contenu = QByteArray(200000, 'x');
        v.PiecesJointes << p;
    }
    // The key has to be known before the block below, which links each document to it.
    FId = TxVehicules::Enregistrer(v);
    Connexion().DansTransaction([] {
        // Sixty documents in one transaction: numbers 0 to 49 are ORCLI and 50 to 59 are CESINT,
        // which makes the 50 documents and 10 transfers. The numbering N-0 to N-59 runs on across
        // both types, so no number is used twice.
        for (int i = 0; i < 60; ++i) {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, DATE_PIECE, NUMERO, TOTAL_HT_NET) "
                                                        "VALUES (?, '2025-01-01', ?, 100) RETURNING ID_PIECE"));
            q->LierPositions({i < 50 ? QStringLiteral("ORCLI") : QStringLiteral("CESINT"), QStringLiteral("N-%1").arg(i)});
            q->Executer();
            QVector<TxVehiculeDePiece> vs{VehiculeDePiece(FId)};
            // RETURNING makes the new document's key available as field 0 once the insert has run;
            // the link is written with that key, in the same transaction as the document.
            EnregistrerVehiculesDocument(q->Champ(0).Entier64(), vs);
        }
    });
}

// Each pass builds, loads and paints a form of its own, so no pass profits from what an earlier
// form had loaded.
void FichePeinte(benchmark::State& etat)
{
    for (auto _ : etat) {
        // On the heap so that reset can destroy it while the clock is stopped.
        auto vue = std::make_unique<TxVueFicheVehicule>();
        vue->SetCle(QStringLiteral("VEHICULES.FICHIER.FICHE"));
        vue->resize(1100, 860);
        vue->Ouvrir(QString::number(FId));
        // Renders the form without showing it; layout and painting are therefore inside the timed
        // part.
        QPixmap page = vue->grab();
        benchmark::DoNotOptimize(page.width());
        // Its closing follows what the figure names.
        etat.PauseTiming();
        vue.reset();
        etat.ResumeTiming();
    }
}

// The floor for FichePeinte: the data calls alone, with no widget. Each result goes through
// DoNotOptimize so that the compiler keeps every read.
void LecturesSeules(benchmark::State& etat)
{
    for (auto _ : etat) {
        const TxVehicule v = TxVehicules::Lire(FId);
        benchmark::DoNotOptimize(v.Controles.size());
        benchmark::DoNotOptimize(DocumentsDuVehicule(FId).size());
        benchmark::DoNotOptimize(CessionsDuVehicule(FId).size());
        benchmark::DoNotOptimize(TxVehicules::DerniereRelance(FId).Jour);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A platform set by the caller is respected. The variable has to be in place before
    // TxApplication is built, because Qt chooses its platform plugin there.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    Creer();
    // Changed before the benchmarks run, so each form they open meets the same setting.
    LectureFondActive = false;

    // Alternate rounds, the best of each side counting.
    constexpr int Tours = 5, Iterations = 3;
    // Benchmarks run in the order they are registered: peinte/1, lectures/1, peinte/2 and so on. A
    // slow spell of the machine thus tends to touch both sides instead of one.
    for (int tour = 1; tour <= Tours; ++tour) {
        // The round number makes each name unique, so the times of one round don't overwrite those
        // of another.
        const std::string n = "/" + std::to_string(tour);
        benchmark::RegisterBenchmark(("fiche_vehicule/peinte" + n).c_str(), FichePeinte)
            ->Unit(benchmark::kMillisecond)->Iterations(Iterations);
        benchmark::RegisterBenchmark(("fiche_vehicule/lectures" + n).c_str(), LecturesSeules)
            ->Unit(benchmark::kMillisecond)->Iterations(Iterations);
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The runs are named with their count of iterations.
    const double fiche = releve.Meilleur("fiche_vehicule/peinte", Tours, Iterations);
    // Tours and Iterations are the constants used at registration; passing them here keeps the
    // names looked up equal to the names recorded.
    const double lectures = releve.Meilleur("fiche_vehicule/lectures", Tours, Iterations);
    // This variable bears the name of the namespace. The later mesure::FermerConnexion() still
    // compiles because a name before :: is looked up among namespaces and types, not variables.
    const bool mesure = fiche > 0 && lectures > 0;
    if (mesure)
        std::printf("Fiche véhicule ouverte et peinte / ses lectures seules : rapport %.2f (objectif : 2 au plus)\n",
                    fiche / lectures);
    else
        std::fprintf(stderr, "Aucun tour relevé : pas de rapport\n");
    benchmark::Shutdown();
    // Comes before the connection is closed, since a background read still under way would need
    // it.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    // Returns 1 when either side has no time, for instance when a filter on the command line left
    // it out. A ratio above the objective still returns 0.
    return mesure ? 0 : 1;
}
