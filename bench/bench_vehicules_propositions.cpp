// Proposals while a registration is typed, among 100,000 vehicles: the
// stored key and its index (TxVehicules::Proposer) against a plain scan of
// the registrations with CONTAINING, both fetching the same first rows.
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

// The loop in Generer repeats this size as a literal, so both change together.
constexpr int NbVehicules = 100000;
// Typed in lower case with its hyphen, as a user might. ParContaining holds the same text by hand
// as 'KF4', so a new input must be put there too.
const QString Saisie = QStringLiteral("kf-4");

// Registrations "XX-999-XX" drawn by a fixed sequence, one owner in ten
// without name; the database sets IMMAT_CLE as the rows go in.
void Generer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE X BIGINT = 98765; "
            "  DECLARE L VARCHAR(26) = 'ABCDEFGHJKLMNPQRSTUVWXYZAB'; "
            "  DECLARE CLIENT INTEGER; "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('CLI0000001', 'CLIENT') RETURNING ID_TIERS INTO CLIENT; "
            "  INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, FACTURATION_PRINCIPALE) VALUES (:CLIENT, 'Martin', TRUE); "
            "  WHILE (I < 100000) DO "
            "  BEGIN "
            "    X = MOD(X * 1103515245 + 12345, 2147483648); "
            "    INSERT INTO VEHICULES (IMMATRICULATION, VIN, ID_CLIENT, KILOMETRAGE) VALUES ("
            "      SUBSTRING(:L FROM 1 + MOD(:X / 7, 24) FOR 1) || SUBSTRING(:L FROM 1 + MOD(:X / 173, 24) FOR 1) || '-' "
            "      || LPAD(MOD(:X / 3, 1000), 3, '0') || '-' "
            "      || SUBSTRING(:L FROM 1 + MOD(:X / 4999, 24) FOR 1) || SUBSTRING(:L FROM 1 + MOD(:X / 70001, 24) FOR 1), "
            "      'VF1' || LPAD(:I, 14, '0'), IIF(MOD(:I, 10) = 0, NULL, :CLIENT), MOD(:X, 200000)); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

int NbIndex = 0;
int NbScan = 0;

// The limit of 20 matches FIRST 20 in the scan; raising one alone would let the two sides return
// different numbers of rows.
void ParCle(benchmark::State& s)
{
    for (auto _ : s)
        NbIndex = int(zov::TxVehicules::Proposer(Saisie, 0, 20).size());
    benchmark::DoNotOptimize(NbIndex);
}

void ParContaining(benchmark::State& s)
{
    // REPLACE drops the hyphens so that KF-412-AB is compared as KF412AB, and CONTAINING looks
    // anywhere in the text, whatever the case, so an ordinary index cannot narrow the search. The
    // left joins keep vehicles without make, model or owner, which the generated rows include.
    const QString sql = QStringLiteral(
        "SELECT FIRST 20 V.ID_VEHICULE, V.IMMATRICULATION, V.VIN, M.NOM, D.NOM, V.ID_CLIENT, COALESCE(A.NOM, T.CODE) "
        "FROM VEHICULES V LEFT JOIN MARQUES_VEHICULE M ON M.ID_MARQUE = V.ID_MARQUE "
        "LEFT JOIN MODELES_VEHICULE D ON D.ID_MODELE = V.ID_MODELE LEFT JOIN TIERS T ON T.ID_TIERS = V.ID_CLIENT "
        "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE "
        "WHERE V.ACTIF AND (REPLACE(V.IMMATRICULATION, '-', '') CONTAINING 'KF4' OR V.VIN CONTAINING 'KF4') "
        "ORDER BY V.IMMATRICULATION");
    for (auto _ : s) {
        int n = 0;
        auto q = zov::Connexion().Requete(sql);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ++n;
        NbScan = n;
    }
    benchmark::DoNotOptimize(NbScan);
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

    // The scan gets 5 iterations against 50 because each costs far more. The library reports time
    // per iteration, so the two stay comparable, but each count is also part of the key looked up
    // in releve.Temps.
    benchmark::RegisterBenchmark("vehicules/cle", ParCle)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("vehicules/containing", ParContaining)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double cle = releve.Temps["vehicules/cle/iterations:50"];
    const double scan = releve.Temps["vehicules/containing/iterations:5"];
    // Printed so that the reader can check that both searches found as many vehicles before
    // comparing their times.
    std::printf("Propositions : %d par la clé, %d par CONTAINING\n", NbIndex, NbScan);
    // Here the baseline is divided by the measured side, so a higher ratio is better: 2 ms by key
    // and 30 ms by scan give 15.0. The key's time is the divisor, hence the test.
    if (cle > 0)
        std::printf("Clé indexée : %.3f ms ; CONTAINING : %.3f ms ; rapport %.1f (objectif : 10 au moins)\n", cle, scan,
                    scan / cle);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
