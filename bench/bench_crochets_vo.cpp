// What the vehicle-trade hooks cost a document outside the trade: saving a
// 20-line draft order, or validating a 20-line invoice (where the stock
// effects look for what the invoice holds), and loading it back, with the
// hooks installed and without them, in the same run.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/vehicles/VOPieces.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

constexpr int NbLignes = 20;
// Every combination runs this many times: 2 kinds, 3 rounds and 2 hook states register 12
// benchmarks of 100 iterations each.
constexpr int NbTours = 3;
// Key of the single customer, set by Preparer and put on every document that Piece builds.
int32_t Client = 0;

void Preparer()
{
    zov::Connexion().DansTransaction([] {
        auto t = zov::Connexion().Requete(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        t->Executer();
        Client = t->Champ(0).Entier();
    });
}

// Builds the document in memory only. Its lines have a reference, a label, a quantity and a price
// but no article key, so they are tied to no stored article; 20 lines at 12.5 come to 250.
zov::TxPieceVente Piece(const QString& type)
{
    zov::TxPieceVente p = zov::TxPiecesVente::Nouvelle(type);
    p.IdTiers = Client;
    for (int i = 0; i < NbLignes; ++i) {
        zov::TxLigneVente l;
        l.Reference = QStringLiteral("REF%1").arg(i);
        l.Libelle = QStringLiteral("Ligne %1").arg(i);
        l.Quantite = 1;
        l.PrixUnitaireHt = zov::Monnaie::DepuisDouble(12.5);
        p.Lignes << l;
    }
    return p;
}

void EnregistrerEtCharger(benchmark::State& s, bool crochets, bool facture)
{
    // The hooks are global state, so each run sets them explicitly one way or the other and does
    // not inherit what the previous run left.
    if (crochets)
        zov::InstallerCrochetsVO();
    else
        zov::RetirerCrochetsVO();
    for (auto _ : s) {
        // The document is built afresh with the clock stopped, so each pass saves a new document
        // and its construction is not timed.
        s.PauseTiming();
        zov::TxPieceVente p = Piece(facture ? QStringLiteral("FACCLI") : QStringLiteral("CDECLI"));
        s.ResumeTiming();
        // Both calls return the key of the saved document, which the load below needs.
        const qint64 id =
            facture ? zov::TxPiecesVente::EnregistrerValide(p) : zov::TxPiecesVente::EnregistrerBrouillon(p);
        benchmark::DoNotOptimize(zov::TxPiecesVente::Charger(id));
    }
    // Removed even after a run without them, so no benchmark leaves hooks behind.
    zov::RetirerCrochetsVO();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Set up before any document is saved, and shared by the runs with and without hooks.
    zov::TxPiecesVente::InstallerAppuisTotaux();
    Preparer();
    // Alternated runs so that a drift of the machine weighs on both sides.
    const char* genres[] = {"brouillon", "facture"};
    // Rounds are the outer loop and the hook state the inner one, giving sans/1, avec/1, sans/2
    // and so on for each kind.
    for (const char* genre : genres)
        for (int tour = 1; tour <= NbTours; ++tour) {
            // This compares pointers and not text, which works because genre is copied from the
            // same array.
            const bool facture = genre == genres[1];
            for (const bool crochets : {false, true})
                benchmark::RegisterBenchmark(("crochets/" + std::string(genre) + (crochets ? "/avec/" : "/sans/")
                                              + std::to_string(tour))
                                                 .c_str(),
                                             EnregistrerEtCharger, crochets, facture)
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(100);
        }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    for (const char* genre : genres) {
        double sans = 0;
        double avec = 0;
        for (int tour = 1; tour <= NbTours; ++tour) {
            // Rebuilds the end of the registered name, for example
            // crochets/facture/avec/2/iterations:100. It must follow the count of 100 given at
            // registration.
            const std::string suffixe = "/" + std::to_string(tour) + "/iterations:100";
            sans += releve.Temps["crochets/" + std::string(genre) + "/sans" + suffixe];
            avec += releve.Temps["crochets/" + std::string(genre) + "/avec" + suffixe];
        }
        // The ratio uses the sums of the three rounds, which equals the ratio of their averages;
        // only the printed times are divided by NbTours.
        if (sans > 0)
            std::printf("%s de %d lignes hors commerce de véhicules, enregistré puis relu : sans crochets %.3f ms, "
                        "avec crochets %.3f ms ; rapport %.3f (objectif : 1.05 au plus)\n",
                        genre == genres[0] ? "Brouillon de commande" : "Facture validée", NbLignes, sans / NbTours,
                        avec / NbTours, avec / sans);
    }
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
