// The vehicle list over 100,000 vehicles, offscreen: the screen built,
// activated and its first page painted, against the first page's SELECT
// alone (the list's query over V_VEHICULES on a bare source, active rows
// by plate: its first read and page).
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "ui/foundation/Theme.h"

#include <QPixmap>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbVehicules = 100000;

void Creer()
{
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE CLIENT INTEGER; "
            "  DECLARE MARQUE INTEGER; "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('CLI0000001', 'CLIENT') RETURNING ID_TIERS INTO CLIENT; "
            "  INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, VILLE, FACTURATION_PRINCIPALE) VALUES (:CLIENT, 'Martin', 'TOURS', TRUE); "
            "  INSERT INTO MARQUES_VEHICULE (NOM) VALUES ('Renault') RETURNING ID_MARQUE INTO MARQUE; "
            "  WHILE (I < 100000) DO "
            "  BEGIN "
            "    INSERT INTO VEHICULES (IMMATRICULATION, VIN, ID_CLIENT, ID_MARQUE, KILOMETRAGE, ACTIF) VALUES ("
            "      'V' || LPAD(:I, 7, '0'), 'VF1' || LPAD(:I, 14, '0'), IIF(MOD(:I, 10) = 0, NULL, :CLIENT), :MARQUE, "
            "      MOD(:I * 7919, 200000), MOD(:I, 20) <> 0); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

void EcranPeint(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueVehicules vue;
        vue.SetCle(QStringLiteral("VEHICULES.FICHIER"));
        vue.resize(1200, 800);
        vue.Activer();
        QPixmap page = vue.grab();
        benchmark::DoNotOptimize(page.width());
    }
}

void SelectSeul(benchmark::State& etat)
{
    const QString sql = TxVehicules::SqlListe(QStringLiteral("SELECT * FROM V_VEHICULES"));
    for (auto _ : etat) {
        // The list's own query, filter and sort on a bare source: its first read and page.
        TxSourceListe s(sql, QStringLiteral("ID_VEHICULE"));
        for (const char* c : {"IMMATRICULATION", "MARQUE", "MODELE", "CLIENT", "DATE_MEC", "ENERGIE"})
            s.AjouterColonne(QString::fromLatin1(c), QString::fromLatin1(c), tcTexte, 120);
        s.AjouterColonne(QStringLiteral("KILOMETRAGE"), QStringLiteral("KILOMETRAGE"), tcEntier, 100);
        s.AjouterColonne(QStringLiteral("ACTIF"), QStringLiteral("ACTIF"), tcBooleen, 70)->Filtre = QStringLiteral("Oui");
        s.DefinirTri({{QStringLiteral("IMMATRICULATION"), stCroissant}});
        s.Recharger(1000);
        benchmark::DoNotOptimize(s.Valeur(TaillePageListe - 1, 1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::EcrireEtDire(NbVehicules, "véhicules", [] { Creer(); });
    // The one-off due-date pass is not what is measured.
    TxVehicules::AppliquerRegleCt();
    LectureFondActive = false;

    // Rounds alternate the two sides, so that the shared machine's load
    // weighs on both alike; the best round of each counts.
    mesure::TxTours tours(5, 1);
    tours.Inscrire({{"vehicules/ecran_peint", EcranPeint}, {"vehicules/select_seul", SelectSeul}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("vehicules/ecran_peint"), select = tours.Meilleur("vehicules/select_seul");
    if (select > 0)
        std::printf("Véhicules ouverts jusqu'à la première page peinte / SELECT de la première page seul : "
                    "rapport %.2f (objectif : 1,5 au plus)\n",
                    ecran / select);
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
