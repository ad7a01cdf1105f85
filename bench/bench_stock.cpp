// The stock procedure against a plain insert of the same movement rows, and
// the physical stock of an article after many movements against a one-row
// read of its stock row: the procedure's checks, batch-free bookkeeping and
// valuation cost at most 4 plain inserts, and reading the stock never walks
// the movements (ratio at most 1.5).
#include "core/Connexion.h"
#include "data/catalogue/Stocks.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Measures writes first, then reads, on one article and one depot created by main. Appel builds
// the same movements for the procedure, for the plain insert and for the history, so the two write
// costs concern the same rows. The write benchmarks undo their work; the history is then committed
// once, and the two read benchmarks run on it. One reporter gathers the times of both runs, from
// which main prints the ratios.
constexpr int NbParTour = 10000;
constexpr int NbHistorique = 100000;

// Both identifiers are filled by main before any benchmark runs, because Appel and the two reads
// take them from here.
int32_t IdArticle = 0;
int32_t IdDepot = 0;

// The statement must return an integer as its first column, through RETURNING; it is read while
// the transaction is still open.
int32_t Inserer(const QString& sql)
{
    int32_t id = 0;
    zov::Connexion().DansTransaction([&] {
        auto q = zov::Connexion().Requete(sql);
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

// Even numbers bring one unit in, odd ones take one out. Played in order from 0, the calls move
// the quantity 0, 1, 0, 1, so an exit finds the unit that the entry before it brought. An even
// number of calls leaves the quantity as it was. Only entries carry a value, built from 4.
zov::TxAppelMouvement Appel(int i)
{
    zov::TxAppelMouvement a;
    a.IdArticle = IdArticle;
    a.IdDepot = IdDepot;
    a.Sens = i % 2 == 0 ? 1 : -1;
    a.TypeMvt = a.Motif = a.Sens > 0 ? QStringLiteral("ENTREE") : QStringLiteral("SORTIE");
    a.DateMvt = zov::DateHeure::Depuis(2026, 3, 2, 10);
    a.Quantite = 1;
    a.Valorisation = a.Sens > 0 ? zov::Monnaie::DepuisEntier(4) : zov::Monnaie();
    return a;
}

// Ten thousand movements in one transaction, rolled back so each run starts alike.
void ParProcedure(benchmark::State& s)
{
    for (auto _ : s) {
        // The exception is the way out of DansTransaction without a commit, and it is caught here
        // so that the next iteration can start. The undoing falls within the timed span, as it
        // does in ParInsertion.
        try {
            zov::Connexion().DansTransaction([] {
                for (int i = 0; i < NbParTour; ++i)
                    zov::TxStocks::Mouvementer(Appel(i));
                throw std::runtime_error("annuler");
            });
        } catch (const std::runtime_error&) {
        }
    }
}

void ParInsertion(benchmark::State& s)
{
    for (auto _ : s) {
        try {
            zov::Connexion().DansTransaction([] {
                // The request is created once per transaction and only its values are bound again
                // for each row. The eleven values must follow the order of the columns; the two
                // empty QVariant stand for NULL.
                auto q = zov::Connexion().Requete(QStringLiteral(
                    "INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, ID_LIGNE_GAMME_2, TYPE_MVT, SENS, "
                    "MOTIF, DATE_MVT, QUANTITE, VALORISATION, STOCK_APRES) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
                for (int i = 0; i < NbParTour; ++i) {
                    const zov::TxAppelMouvement a = Appel(i);
                    q->LierPositions({a.IdArticle, a.IdDepot, QVariant(), QVariant(), a.TypeMvt, a.Sens, a.Motif,
                                      QVariant::fromValue(a.DateMvt), a.Quantite, QVariant::fromValue(a.Valorisation),
                                      double(i % 2)});
                    q->Executer();
                }
                throw std::runtime_error("annuler");
            });
        } catch (const std::runtime_error&) {
        }
    }
}

double Physique = 0;

// The result goes to a global and is handed to DoNotOptimize after the loop, so the reads cannot
// be dropped as unused.
void ParPhysiqueDepot(benchmark::State& s)
{
    for (auto _ : s)
        Physique = zov::TxStocks::PhysiqueDepot(IdArticle, IdDepot);
    benchmark::DoNotOptimize(Physique);
}

void ParLigneDeStock(benchmark::State& s)
{
    for (auto _ : s) {
        // The request is built anew on each turn, so its preparation counts in the floor. When the
        // pair has no stock row, the quantity is taken as 0.
        auto q = zov::Connexion().Requete(
            QStringLiteral("SELECT STOCK_PHYSIQUE FROM STOCK WHERE ID_ARTICLE = ? AND ID_DEPOT = ?"));
        q->LierPositions({IdArticle, IdDepot});
        Physique = q->Ouvrir() ? q->Champ(0).Double() : 0;
    }
    benchmark::DoNotOptimize(Physique);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    IdArticle = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES ('MESURE', 'Article mesuré') RETURNING ID_ARTICLE"));
    IdDepot = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt') RETURNING ID_DEPOT"));

    // These two run before the history is written, so the movements table does not yet hold its
    // 100,000 rows.
    benchmark::RegisterBenchmark("stock/procedure", ParProcedure)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("stock/insertion", ParInsertion)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    // The history the stock read must not walk.
    QElapsedTimer montre;
    montre.start();
    // This time the transaction ends normally and the movements stay: 50,000 entries and 50,000
    // exits, which cancel out in quantity.
    zov::Connexion().DansTransaction([] {
        for (int i = 0; i < NbHistorique; ++i)
            zov::TxStocks::Mouvementer(Appel(i));
    });
    std::printf("%d mouvements écrits en %.1f s\n", NbHistorique, double(montre.elapsed()) / 1000);
    // Both reads start warm: the first reader after the commit tidies the row.
    for (int i = 0; i < 500; ++i) {
        Physique = zov::TxStocks::PhysiqueDepot(IdArticle, IdDepot);
    }
    // Without this, the second run would repeat the two write benchmarks as well, on top of the
    // history.
    benchmark::ClearRegisteredBenchmarks();
    benchmark::RegisterBenchmark("stock/physique_depot", ParPhysiqueDepot)->Unit(benchmark::kMicrosecond)->Iterations(5000);
    benchmark::RegisterBenchmark("stock/ligne_stock", ParLigneDeStock)->Unit(benchmark::kMicrosecond)->Iterations(5000);
    benchmark::RunSpecifiedBenchmarks(&releve);

    // The suffix of each key repeats the fixed iteration count, 3 for the writes and 5000 for the
    // reads; changing a count above means changing its key here.
    const double procedure = releve.Temps["stock/procedure/iterations:3"];
    const double insertion = releve.Temps["stock/insertion/iterations:3"];
    const double physique = releve.Temps["stock/physique_depot/iterations:5000"];
    const double ligne = releve.Temps["stock/ligne_stock/iterations:5000"];
    // For instance 900 ms against 300 ms gives 3.00. A zero time for the floor skips the line
    // instead of dividing by it.
    if (insertion > 0)
        std::printf("%d mouvements : procédure %.1f ms, insertions simples %.1f ms ; rapport %.2f (objectif : 4 au plus)\n",
                    NbParTour, procedure, insertion, procedure / insertion);
    if (ligne > 0)
        std::printf("Stock physique du dépôt : %.1f us, ligne de stock seule %.1f us ; rapport %.2f (objectif : 1,5 au plus)\n",
                    physique, ligne, physique / ligne);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
