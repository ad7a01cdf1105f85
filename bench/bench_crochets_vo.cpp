// What the vehicle-trade hooks cost a document outside the trade: saving a
// 20-line draft and loading it back, with the hooks installed and without
// them, in the same run.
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

zov::TxPieceVente Commande()
{
    zov::TxPieceVente p = zov::TxPiecesVente::Nouvelle(QStringLiteral("CDECLI"));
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

void EnregistrerEtCharger(benchmark::State& s, bool crochets)
{
    if (crochets)
        zov::InstallerCrochetsVO();
    else
        zov::RetirerCrochetsVO();
    for (auto _ : s) {
        s.PauseTiming();
        zov::TxPieceVente p = Commande();
        s.ResumeTiming();
        const qint64 id = zov::TxPiecesVente::EnregistrerBrouillon(p);
        benchmark::DoNotOptimize(zov::TxPiecesVente::Charger(id));
    }
    zov::RetirerCrochetsVO();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::TxPiecesVente::InstallerAppuisTotaux();
    Preparer();
    // Alternated runs so that a drift of the machine weighs on both sides.
    for (int tour = 1; tour <= 2; ++tour) {
        benchmark::RegisterBenchmark(("crochets/sans/" + std::to_string(tour)).c_str(), EnregistrerEtCharger, false)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
        benchmark::RegisterBenchmark(("crochets/avec/" + std::to_string(tour)).c_str(), EnregistrerEtCharger, true)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(100);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    double sans = 0;
    double avec = 0;
    for (int tour = 1; tour <= 2; ++tour) {
        sans += releve.Temps["crochets/sans/" + std::to_string(tour) + "/iterations:100"];
        avec += releve.Temps["crochets/avec/" + std::to_string(tour) + "/iterations:100"];
    }
    if (sans > 0)
        std::printf("Brouillon de %d lignes hors commerce de véhicules, enregistré puis relu : sans crochets %.3f ms, "
                    "avec crochets %.3f ms ; rapport %.3f (objectif : 1.05 au plus)\n",
                    NbLignes, sans / 2, avec / 2, avec / sans);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
