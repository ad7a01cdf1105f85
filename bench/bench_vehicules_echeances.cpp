// The roadworthiness due dates of a file of 10,000 vehicles recomputed
// (TxVehicules::RecalculerEcheances on a consistent file: everything read,
// computed, nothing written) against reading the same rows raw.
#include "core/Connexion.h"
#include "data/vehicles/Vehicules.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Used for the printed count only; the loop in Generer has its own literal 10000, to be changed
// with it.
constexpr int NbVehicules = 10000;

// Vehicles first registered over ten years, two inspections for two in
// three, then one recomputation so that the file is consistent.
void Generer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE ID INTEGER; "
            "  DECLARE MEC DATE; "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  WHILE (I < 10000) DO "
            "  BEGIN "
            "    MEC = DATEADD(-MOD(:I * 37, 3650) DAY TO DATE '2025-06-30'); "
            "    INSERT INTO VEHICULES (IMMATRICULATION, DATE_MEC, GENRE, ENERGIE) VALUES ("
            "      'AA-' || LPAD(MOD(:I, 1000), 3, '0') || '-' || IIF(:I < 5000, 'AB', 'CD'), :MEC, "
            "      IIF(MOD(:I, 5) = 0, 'CTTE', 'VP'), IIF(MOD(:I, 7) = 0, 'EL', 'GO')) RETURNING ID_VEHICULE INTO ID; "
            "    IF (MOD(:I, 3) <> 0) THEN "
            "    BEGIN "
            "      INSERT INTO CONTROLES_TECHNIQUES (ID_VEHICULE, DATE_CONTROLE, NATURE, RESULTAT) "
            "        VALUES (:ID, DATEADD(4 YEAR TO :MEC), 'PER', IIF(MOD(:I, 11) = 0, 'S', 'A')); "
            "      INSERT INTO CONTROLES_TECHNIQUES (ID_VEHICULE, DATE_CONTROLE, NATURE, RESULTAT) "
            "        VALUES (:ID, DATEADD(50 MONTH TO :MEC), IIF(MOD(:I, 11) = 0, 'CV', 'POL'), 'A'); "
            "    END "
            "    I = I + 1; "
            "  END "
            "END"));
    });
    // Runs once the inserts are committed and outside any timed loop. Without it the first timed
    // iteration would have due dates to write and the later ones would not.
    zov::TxVehicules::RecalculerEcheances();
}

// Starts at -1 so that a recomputation that never ran, for instance one left out by a benchmark
// filter, does not print as 0 rows written.
int Ecrits = -1;
int Lues = 0;

void Recalcul(benchmark::State& s)
{
    for (auto _ : s)
        Ecrits = zov::TxVehicules::RecalculerEcheances();
    benchmark::DoNotOptimize(Ecrits);
}

// The two reads of the recomputation, each field fetched and dropped.
void LectureBrute(benchmark::State& s)
{
    // Both reads ask for their rows in vehicle order, so the cost of that order is part of the
    // baseline.
    const QString sqlVehicules = QStringLiteral(
        "SELECT ID_VEHICULE, REGIME_CT, GENRE, DATE_MEC, CREE_LE, CT_ECHEANCE, CT_ATTENDU, ENERGIE FROM VEHICULES "
        "ORDER BY ID_VEHICULE");
    const QString sqlControles = QStringLiteral(
        "SELECT ID_VEHICULE, DATE_CONTROLE, NATURE, RESULTAT, DATE_LIMITE FROM CONTROLES_TECHNIQUES "
        "ORDER BY ID_VEHICULE, DATE_CONTROLE, ID_CONTROLE");
    for (auto _ : s) {
        int n = 0;
        // For the generated rows one pass fetches 10,000 x 8 + 13,332 x 5 = 146,660 fields. The
        // counter adds up valid values, not rows.
        for (const QString& sql : {sqlVehicules, sqlControles}) {
            auto q = zov::Connexion().Requete(sql);
            for (q->Ouvrir(); !q->Eof(); q->Suivant())
                for (int i = 0; i < q->NbChamps(); ++i)
                    n += q->Champ(i).Valeur().isValid() ? 1 : 0;
        }
        Lues = n;
    }
    benchmark::DoNotOptimize(Lues);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("%d véhicules écrits en %.1f s\n", NbVehicules, double(montre.elapsed()) / 1000);

    // Fixing the iterations makes the library append "/iterations:10" to the name. The keys read
    // from releve.Temps below carry that suffix and must change with the count.
    benchmark::RegisterBenchmark("echeances/recalcul", Recalcul)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("echeances/lecture", LectureBrute)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double recalcul = releve.Temps["echeances/recalcul/iterations:10"];
    const double lecture = releve.Temps["echeances/lecture/iterations:10"];
    // Expected to be 0, since Generer left the file consistent; another figure means that the
    // timed side also wrote.
    std::printf("Véhicules réécrits par le recalcul d'un fichier cohérent : %d\n", Ecrits);
    if (lecture > 0)
        std::printf("Recalcul : %.3f ms ; lecture brute : %.3f ms ; rapport %.2f (objectif : 3 au plus)\n", recalcul,
                    lecture, recalcul / lecture);
    benchmark::Shutdown();
    // Closed before main returns, while the temporary folder handed to OuvrirCopieModele still
    // exists: dossier removes it when destroyed.
    zov::mesure::FermerConnexion();
    return 0;
}
