// The invoice list over 100,000 documents, offscreen: the screen activated
// (stored layout, the key read, the first page) against what it cannot do
// without, run plainly: the key statement over the period, sorted, then one
// page of the full statement for those keys.
#include "bench/DonneesVentes.h"
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "ui/foundation/Theme.h"

#include <QStringList>
#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbPieces = 100000;

// The statements of the list, as the screen builds them.
class TxFacturesMesure : public TxVueFactures {
public:
    using TxVueFactures::SqlCles;
    using TxVueFactures::SqlListe;
};

void EcranActive(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVueFactures vue;
        vue.SetCle(QStringLiteral("VENTES.FACTURES"));
        vue.resize(1400, 800);
        vue.Activer();
        benchmark::DoNotOptimize(vue.Source()->Valeur(0, 1));
    }
}

void Brut(benchmark::State& etat)
{
    TxFacturesMesure vue;
    const QString cles = vue.SqlCles(), liste = vue.SqlListe();
    for (auto _ : etat) {
        QStringList ids;
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_PIECE FROM (") + cles
                                     + QStringLiteral(") X WHERE DATE_PIECE >= DATEADD(-12 MONTH TO CURRENT_DATE) "
                                                      "ORDER BY DATE_PIECE DESC, ID_PIECE DESC"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ids << QString::number(q->Champ(0).Entier64());
        q.reset();
        auto page = Connexion().Requete(QStringLiteral("SELECT * FROM (") + liste + QStringLiteral(") X WHERE ID_PIECE IN (")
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
    mesure::EcrireEtDire(NbPieces, "documents", [] { mesure::PreparerVentes(NbPieces); });
    LectureFondActive = false;

    // Rounds alternate the two sides, so that the shared machine's load
    // weighs on both alike; the best round of each counts.
    mesure::TxTours tours(5, 1);
    tours.Inscrire({{"factures/ecran_active", EcranActive}, {"factures/brut", Brut}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("factures/ecran_active"), brut = tours.Meilleur("factures/brut");
    if (brut > 0)
        std::printf("Factures activées (disposition, clés, première page) / clés et une page en SQL brut : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    ecran / brut);
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
