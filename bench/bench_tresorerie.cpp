// The cash forecast over 100,000 open instalments of both sides, offscreen:
// the screen activated and painted, grouped by week, against its statement's
// first page fetched by the list source alone (same statement, same sort,
// no view, no grouping, no painting).
#include "bench/DonneesEcheances.h"
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/24-banking/Tresorerie.h"
#include "ui/lists/Grille.h"

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Main writes half of them for each side, 50,000 with false and 50,000 with true.
constexpr int NbEcheances = 100000;

// A new view is built and destroyed in each pass, so its set-up counts in the time. The call to
// grab renders the grid into an image, which forces the painting although no window is shown.
void EcranPeint(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueTresorerie vue;
        vue.SetCle(QStringLiteral("FINANCIER.TRESORERIE"));
        vue.resize(1400, 800);
        vue.Activer();
        vue.Grille()->grab();
        benchmark::DoNotOptimize(vue.Source()->Valeur(0, 1));
    }
}

// The source is also new in each pass, so no rows are carried over from the one before. Sorting by
// CLE after the date gives instalments due on the same day a fixed order, and the first page then
// holds the same rows each time.
void SourceSeule(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxSourceListe source(TxVueTresorerie::Sql(), QStringLiteral("CLE"));
        for (const char* c : {"SEMAINE", "DATE_ECHEANCE", "SENS", "TIERS", "NOM", "PIECE", "ENTREES", "SORTIES", "FLUX", "SITUATION"})
            source.AjouterColonne(QString::fromLatin1(c), QString::fromLatin1(c), tcTexte, 100);
        source.DefinirTri({{QStringLiteral("DATE_ECHEANCE"), stCroissant}, {QStringLiteral("CLE"), stCroissant}});
        source.Recharger(TaillePageListe);
        benchmark::DoNotOptimize(source.Valeur(0, 1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::EcrireEtDire(NbEcheances, "échéances", [] {
        mesure::PreparerEcheances(NbEcheances / 2, false);
        mesure::PreparerEcheances(NbEcheances / 2, true);
    });
    // Set before the rounds are launched, so that both sides are measured under the same setting.
    LectureFondActive = false;

    mesure::TxTours tours(5, 1);
    tours.Inscrire({{"tresorerie/ecran_peint", EcranPeint}, {"tresorerie/source", SourceSeule}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("tresorerie/ecran_peint"), source = tours.Meilleur("tresorerie/source");
    if (source > 0)
        std::printf("Trésorerie prévisionnelle peinte, groupée par semaine / première page de sa requête par la source seule : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    ecran / source);
    benchmark::Shutdown();
    // Comes before the connection is closed, so that reads still under way are waited for while it
    // is open.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
