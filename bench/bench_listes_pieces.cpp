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

#include <QElapsedTimer>
#include <QStringList>
#include <QTemporaryDir>

#include "bench/Mesure.h"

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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    mesure::PreparerVentes(NbPieces);
    std::printf("%d documents écrits en %.1f s\n", NbPieces, double(montre.elapsed()) / 1000);
    LectureFondActive = false;

    // Rounds alternate the two sides, so that the shared machine's load
    // weighs on both alike; the best round of each counts.
    constexpr int Tours = 5;
    for (int tour = 1; tour <= Tours; ++tour) {
        const std::string n = "/" + std::to_string(tour);
        benchmark::RegisterBenchmark(("factures/ecran_active" + n).c_str(), EcranActive)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("factures/brut" + n).c_str(), Brut)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double ecran = releve.Meilleur("factures/ecran_active", Tours), brut = releve.Meilleur("factures/brut", Tours);
    if (brut > 0)
        std::printf("Factures activées (disposition, clés, première page) / clés et une page en SQL brut : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    ecran / brut);
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
