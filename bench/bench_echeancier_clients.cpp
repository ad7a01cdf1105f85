// The customer schedule over 100,000 open instalments, offscreen: the screen
// activated (layout, keys through the lighter statement, the first page)
// against what it cannot do without, run plainly: the key statement sorted,
// then one page of the full statement for those keys.
#include "bench/DonneesEcheances.h"
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/23-payments/Echeancier.h"

#include <QStringList>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbEcheances = 100000;

// Builds a new screen at each iteration, so nothing kept by a previous one helps. Its destruction
// is timed too, since vue lives inside the loop.
void EcranActive(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueEcheancierClients vue;
        vue.SetCle(QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"));
        vue.resize(1400, 800);
        vue.Activer();
        benchmark::DoNotOptimize(vue.Source()->Valeur(0, 1));
    }
}

void Brut(benchmark::State& etat)
{
    // Both statements are taken from the screen's own class, so a change to them reaches this side
    // as well and the ratio stays a fair one.
    const QString cles = TxVueEcheancierClients::SqlDesCles(), liste = TxVueEcheancierClients::Sql();
    for (auto _ : etat) {
        QStringList ids;
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_ECHEANCE FROM (") + cles
                                     + QStringLiteral(") X ORDER BY DATE_ECHEANCE, ID_ECHEANCE"));
        // Reads every key, all 100,000 of them, though only the first page is used afterwards: the
        // full sorted list is part of the cost to compare.
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ids << QString::number(q->Champ(0).Entier64());
        q.reset();
        // Only the first TaillePageListe keys go into the IN list. The page is not sorted again,
        // as its rows are merely counted.
        auto page = Connexion().Requete(QStringLiteral("SELECT * FROM (") + liste + QStringLiteral(") X WHERE ID_ECHEANCE IN (")
                                        + ids.mid(0, TaillePageListe).join(u',') + u')');
        int n = 0;
        for (page->Ouvrir(); !page->Eof(); page->Suivant())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::EcrireEtDire(NbEcheances, "échéances", [] { mesure::PreparerEcheances(NbEcheances, false); });
    // Replaces whatever reminder levels the database holds with two known ones, in one
    // transaction, so the screen works from the same levels at each run.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("DELETE FROM NIVEAUX_RELANCE"));
        Connexion().Executer(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (1, 'Premier rappel', 10)"));
        Connexion().Executer(QStringLiteral("INSERT INTO NIVEAUX_RELANCE (NIVEAU, LIBELLE, DELAI) VALUES (2, 'Mise en demeure', 15)"));
    });
    // Set before the rounds start, as both sides are meant to be measured without background
    // reading.
    LectureFondActive = false;

    // Rounds alternate the two sides; the best round of each counts.
    mesure::TxTours tours(5, 1);
    // These names are also the keys given to Meilleur below, so the two places must change
    // together.
    tours.Inscrire({{"echeancier/ecran_active", EcranActive}, {"echeancier/brut", Brut}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("echeancier/ecran_active"), brut = tours.Meilleur("echeancier/brut");
    if (brut > 0)
        std::printf("Échéancier clients activé (disposition, clés, première page) / clés et une page en SQL brut : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    ecran / brut);
    benchmark::Shutdown();
    // Pending reads are waited for, up to 20 seconds, before the connection they may use is
    // closed.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
