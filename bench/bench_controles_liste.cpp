// The due inspections over 100,000 vehicles, offscreen: the screen built,
// activated and its first page painted, against the first page's SELECT
// alone (the list's query over V_CONTROLES_TECHNIQUES on a bare source, by
// due date: its first read and page).
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/ControlesTechniques.h"
#include "ui/foundation/Theme.h"

#include <QElapsedTimer>
#include <QPixmap>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Fills a copy of the model database with vehicles, then times the whole screen against a bare
// list source running the same query. The query text is taken once from the screen's class into
// FSql, which the source reads, so the two sides cannot drift apart. The order in main matters:
// vehicles, the due-date pass, the spread dates, then the measures. This constant only feeds the
// printed message; the loop bound inside Creer is written separately and must change with it.
constexpr int NbVehicules = 100000;

// The list's own query, as the screen builds it.
class TxRequeteControles : public TxVueControlesTechniques {
public:
    using TxVueControlesTechniques::SqlListe;
};

QString FSql;

// One block executed by the engine inserts all the rows, which spares a round trip for each
// vehicle. Every tenth vehicle has no client and every twentieth is inactive: number 20 gets the
// plate V0000020, no client and ACTIF false, while number 10 has no client but is active.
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
            "    INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT, ID_MARQUE, ACTIF) VALUES ("
            "      'V' || LPAD(:I, 7, '0'), IIF(MOD(:I, 10) = 0, NULL, :CLIENT), :MARQUE, MOD(:I, 20) <> 0); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

// Due dates spread over two years around today, after the one-off pass.
void PlacerEcheances()
{
    // The remainder runs from 0 to 729, so the dates go from 365 days ago to 364 days ahead.
    // Vehicle 1 gives 619, hence 254 days ahead. As 7919 and 730 share no factor, 730 consecutive
    // identifiers take each day once. Identifiers divisible by 7 expect 'CV', the others 'PER'.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "UPDATE VEHICULES SET CT_ECHEANCE = DATEADD(DAY, MOD(ID_VEHICULE * 7919, 730) - 365, CURRENT_DATE), "
            "CT_ATTENDU = IIF(MOD(ID_VEHICULE, 7) = 0, 'CV', 'PER')"));
    });
}

// A new screen for each iteration, so nothing is reused from an earlier opening. grab paints it at
// once, and its destruction at the end of the body is timed too.
void EcranPeint(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueControlesTechniques vue;
        vue.SetCle(QStringLiteral("VEHICULES.CONTROLES"));
        vue.resize(1400, 800);
        vue.Activer();
        QPixmap page = vue.grab();
        benchmark::DoNotOptimize(page.width());
    }
}

// Builds the source in the loop as well, so that declaring its columns and sorting by due date
// count on this side too.
void SelectSeul(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxSourceListe s(FSql, QStringLiteral("ID_VEHICULE"));
        for (const char* c : {"IMMATRICULATION", "MARQUE", "MODELE", "CLIENT", "TELEPHONE", "PORTABLE", "VISITE"})
            s.AjouterColonne(QString::fromLatin1(c), QString::fromLatin1(c), tcTexte, 120);
        s.AjouterColonne(QStringLiteral("CT_ECHEANCE"), QStringLiteral("CT_ECHEANCE"), tcDate, 100);
        s.AjouterColonne(QStringLiteral("JOURS"), QStringLiteral("JOURS"), tcEntier, 100);
        s.AjouterColonne(QStringLiteral("DERNIER_CONTROLE"), QStringLiteral("DERNIER_CONTROLE"), tcDate, 100);
        s.AjouterColonne(QStringLiteral("RELANCE_LE"), QStringLiteral("RELANCE_LE"), tcDate, 100);
        s.DefinirTri({{QStringLiteral("CT_ECHEANCE"), stCroissant}});
        s.Recharger(1000);
        // Asks for the last row of the first page, so the time covers a full page and not just its
        // first rows.
        benchmark::DoNotOptimize(s.Valeur(TaillePageListe - 1, 1));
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
    // Fixes the pixel density, so the painted area does not depend on the machine.
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Creer();
    // The one-off due-date pass is not what is measured.
    TxVehicules::AppliquerRegleCt();
    // Comes after the pass above, since it overwrites the due date and the expected inspection of
    // each vehicle.
    PlacerEcheances();
    std::printf("%d véhicules écrits en %.1f s\n", NbVehicules, double(montre.elapsed()) / 1000);
    // Switched off before the first screen is built, so that reading is not put off to the
    // background while the clock runs.
    LectureFondActive = false;
    {
        // This instance serves only to hand over the query, and is gone before the measures begin.
        TxRequeteControles r;
        FSql = r.SqlListe();
    }

    // Rounds alternate the two sides, so that the shared machine's load
    // weighs on both alike; the best round of each counts.
    constexpr int Tours = 5;
    // The round number makes each name unique, as in "controles/ecran_peint/1", and each round is
    // a single opening.
    for (int tour = 1; tour <= Tours; ++tour) {
        const std::string n = "/" + std::to_string(tour);
        benchmark::RegisterBenchmark(("controles/ecran_peint" + n).c_str(), EcranPeint)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("controles/select_seul" + n).c_str(), SelectSeul)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double ecran = releve.Meilleur("controles/ecran_peint", Tours), select = releve.Meilleur("controles/select_seul", Tours);
    if (select > 0)
        std::printf("Contrôles techniques ouverts jusqu'à la première page peinte / SELECT de la première page seul : "
                    "rapport %.2f (objectif : 1,5 au plus)\n",
                    ecran / select);
    benchmark::Shutdown();
    // Reads still under way must end before the connection they use is closed.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
