// The VAT rates' list over 50,000 articles with the per-row article counts
// on, activated offscreen, against its SELECT fetched alone; a carrier rate
// grid of 500 slices opened in its form against TxGrillesTransport::Lire.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/Transport.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/GrillesTransport.h"
#include "screens/29-settings/TauxTva.h"
#include "ui/forms/Tableau.h"

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// The insert block in main carries its own literal 50000 and the printed ratio says 50 000, so a
// new size has to be set in all three places.
constexpr int NbArticles = 50000;
// Sets the slices written by main; the text of the printed ratio repeats 500.
constexpr int NbTranches = 500;

// Reaches the list's own statement.
class TxVueTvaMesure : public TxVueTva {
public:
    using TxVueTva::SqlListe;
};

// The view is built, activated and destroyed inside the loop, so each iteration pays for a fresh
// screen and none finds rows read by the one before.
void ListeTva(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueTva vue;
        vue.SetCle(QStringLiteral("PARAM.TVA"));
        vue.resize(1200, 800);
        vue.Activer();
        benchmark::DoNotOptimize(vue.Source()->NbLignes());
    }
}

// The statement comes from the list itself, so the baseline follows any change to it. The view is
// built once outside the loop and never activated, which leaves only the query and the walk over
// its rows in the time.
void SelectSeul(benchmark::State& etat)
{
    TxVueTvaMesure vue;
    const QString sql = vue.SqlListe();
    for (auto _ : etat) {
        int n = 0;
        auto q = Connexion().Requete(sql);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

// Opens the grid saved by main under the code MESURE, with a new form each time. The code has to
// match the one given to g.Code, here and in LireSeul.
void FicheGrille(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueFicheGrilleTransport f;
        f.SetCle(QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"));
        f.resize(800, 660);
        f.Ouvrir(QStringLiteral("MESURE"));
        benchmark::DoNotOptimize(f.Tableau()->NbLignes());
    }
}

void LireSeul(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(TxGrillesTransport::Lire(QStringLiteral("MESURE")).Lignes.size());
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::ConnecterAdministrateur();
    mesure::EcrireEtDire(NbArticles, "articles", [] {
        Connexion().DansTransaction([] {
            // The rates rotate with MOD(I, 3): I = 0 gives ART0000001 with N20, I = 1 gives I10, I
            // = 2 gives R55. Over 50,000 rows that makes 16,667, 16,667 and 16,666 articles, so
            // each of the three rates has a large count to work out.
            Connexion().Executer(QStringLiteral(
                "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
                "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
                "  WHILE (I < 50000) DO BEGIN "
                "    INSERT INTO ARTICLES (CODE, LIBELLE, CODE_TVA) VALUES ('ART' || LPAD(:I + 1, 7, '0'), 'Article', "
                "      CASE MOD(:I, 3) WHEN 0 THEN 'N20' WHEN 1 THEN 'I10' ELSE 'R55' END); "
                "    I = I + 1; "
                "  END "
                "END"));
        });
    });
    mesure::EcrireEtDire(NbTranches, "tranches", [] {
        TxGrilleTransport g = TxGrillesTransport::Nouvelle();
        g.Code = QStringLiteral("MESURE");
        g.Libelle = QStringLiteral("Grille de mesure");
        g.CalculSur = cpPoids;
        // Starting at 1 keeps the bounds above zero and strictly rising: slice 1 has bound 2.5 and
        // amount 5.1, slice 500 has bound 1250 and amount 55.
        for (int i = 1; i <= NbTranches; ++i) {
            TxLignePort l;
            l.Borne = i * 2.5;
            l.Montant = Monnaie::DepuisDouble(5 + i * 0.1);
            g.Lignes.append(l);
        }
        TxGrillesTransport::Enregistrer(g);
    });
    // The counts on, whatever the size of the catalogue.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.COMPTES_ARTICLES"), QStringLiteral("OUI"));
    InstallerEcransParametres();
    LectureFondActive = false;

    mesure::TxTours tours(5, 1);
    // Each call pairs a screen with its baseline. The names are the keys given to Meilleur below,
    // so a renamed entry must be renamed there too.
    tours.Inscrire({{"tva/liste", ListeTva}, {"tva/select_seul", SelectSeul}});
    tours.Inscrire({{"grille/fiche", FicheGrille}, {"grille/lire_seul", LireSeul}});
    tours.Lancer(argc, argv);
    const double liste = tours.Meilleur("tva/liste"), select = tours.Meilleur("tva/select_seul");
    const double fiche = tours.Meilleur("grille/fiche"), lire = tours.Meilleur("grille/lire_seul");
    // A baseline without a positive time cannot be a divisor: its ratio is then left out, and the
    // exit code stays 0.
    if (select > 0)
        std::printf("Liste des taux de TVA sur 50 000 articles, comptes par ligne / son SELECT lu seul : "
                    "rapport %.2f (objectif : 1,5 au plus)\n",
                    liste / select);
    if (lire > 0)
        std::printf("Grille de 500 tranches ouverte dans sa fiche / Lire seul : rapport %.2f (objectif : 2 au plus)\n",
                    fiche / lire);
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
