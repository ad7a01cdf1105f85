// A stock entry of 200 lines validated against the 200 calls of the stock
// procedure it makes, through the stock engine's one call and in one
// transaction: the document's checks, number, header and line bookkeeping
// cost at most half as much again (ratio at most 1.5). The same calls from
// one statement prepared once are shown beside, for what the engine's call
// costs itself.
#include "core/Connexion.h"
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Times one stock entry of 200 lines in three ways and prints how they compare. main opens a
// copied model database, inserts a depot and 200 articles, and builds Modele from them; the three
// benchmark functions then read these globals without changing them. ParDocument validates the
// whole piece, ParMouvementer makes one engine call per line, and ParProcedure binds the same
// parameters to a single prepared statement. All three run through SansTrace, which leaves its
// transaction by an exception, so no iteration sees the stock moved by an earlier one.
constexpr int NbLignes = 200;

QVector<int32_t> Articles;
int32_t IdDepot = 0;
zov::TxPieceStock Modele;

// Runs one INSERT in its own transaction and returns the new key. The statement must end in
// RETURNING with an integer as its first column, since field 0 is read straight after execution;
// the value is copied to id while the query still exists.
int32_t Inserer(const QString& sql, const QVariantList& valeurs = {})
{
    int32_t id = 0;
    zov::Connexion().DansTransaction([&] {
        auto q = zov::Connexion().Requete(sql);
        if (!valeurs.isEmpty())
            q->LierPositions(valeurs);
        q->Executer();
        id = q->Champ(0).Entier();
    });
    return id;
}

// Rolled back so that each run starts alike.
void SansTrace(const std::function<void()>& f)
{
    try {
        zov::Connexion().DansTransaction([&] {
            f();
            // Leaving the lambda by an exception is what cancels the work: a normal return would
            // end the transaction as a success and the stock would grow from run to run. The catch
            // below then swallows it.
            throw std::runtime_error("annuler");
        });
    } catch (const std::runtime_error&) {
    }
}

void ParDocument(benchmark::State& s)
{
    for (auto _ : s) {
        SansTrace([] {
            // Validation works on a fresh copy, so whatever it writes into the piece is lost and
            // the next iteration starts again from the draft built in main. The copy is part of
            // the measured time.
            zov::TxPieceStock p = Modele;
            zov::TxPiecesStock::Valider(p, false);
        });
    }
}

void ParMouvementer(benchmark::State& s)
{
    for (auto _ : s) {
        SansTrace([] {
            // Lines are numbered 1 to 200 within document 1. The same numbers can serve in each
            // iteration because the movements are rolled back.
            int64_t ligne = 0;
            for (const zov::TxLignePiece& l : Modele.Lignes) {
                zov::TxAppelMouvement a;
                a.IdArticle = l.IdArticle;
                a.IdDepot = IdDepot;
                a.TypeMvt = a.Motif = QStringLiteral("ENTREE");
                a.Sens = 1;
                a.DateMvt = Modele.DatePiece;
                a.Quantite = l.Quantite;
                a.Valorisation = l.PrixUnitaire;
                a.TypeDoc = QStringLiteral("ENTSTK");
                a.IdDoc = 1;
                a.IdLigne = ++ligne;
                zov::TxStocks::Mouvementer(a);
            }
        });
    }
}

void ParProcedure(benchmark::State& s)
{
    for (auto _ : s) {
        SansTrace([] {
            // Requested once per transaction, outside the loop, so that 200 lines cost 200
            // bindings and executions but one preparation. The order of the placeholders is the
            // one TxStocks::Parametres gives its list.
            auto q = zov::Connexion().Requete(QStringLiteral(
                "EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"));
            int64_t ligne = 0;
            for (const zov::TxLignePiece& l : Modele.Lignes) {
                zov::TxAppelMouvement a;
                a.IdArticle = l.IdArticle;
                a.IdDepot = IdDepot;
                a.TypeMvt = a.Motif = QStringLiteral("ENTREE");
                a.Sens = 1;
                a.DateMvt = Modele.DatePiece;
                a.Quantite = l.Quantite;
                a.Valorisation = l.PrixUnitaire;
                a.TypeDoc = QStringLiteral("ENTSTK");
                a.IdDoc = 1;
                a.IdLigne = ++ligne;
                q->LierPositions(zov::TxStocks::Parametres(a));
                q->Ouvrir();
            }
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the connection is opened, so the directory is deleted after FermerConnexion
    // has released the database file in it.
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    IdDepot = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt') RETURNING ID_DEPOT"));
    zov::Connexion().DansTransaction([] { zov::Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {IdDepot}); });
    // Codes are padded to four digits, from M0000 to M0199, so each article has its own.
    for (int i = 0; i < NbLignes; ++i)
        Articles.push_back(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK) VALUES (?, ?, TRUE) "
                                                  "RETURNING ID_ARTICLE"),
                                   {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Article mesuré")}));
    Modele = zov::TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
    for (int32_t a : Articles) {
        zov::TxLignePiece l = zov::TxPiecesStock::NouvelleLigne(a);
        // Each of the 200 lines is 3 units at 4, or 12 a line and 2,400 for the entry.
        l.Quantite = 3;
        l.PrixUnitaire = zov::Monnaie::DepuisEntier(4);
        Modele.Lignes.push_back(l);
    }

    benchmark::RegisterBenchmark("pieces_stock/document", ParDocument)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("pieces_stock/mouvementer", ParMouvementer)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("pieces_stock/procedure", ParProcedure)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Google Benchmark appends the fixed iteration count to the registered name. Changing
    // Iterations(20) above means changing these three keys too, or the times are not found.
    const double document = releve.Temps["pieces_stock/document/iterations:20"];
    const double mouvementer = releve.Temps["pieces_stock/mouvementer/iterations:20"];
    const double procedure = releve.Temps["pieces_stock/procedure/iterations:20"];
    // A time of zero means that the benchmark did not run, for instance when a command-line filter
    // left it out; its ratio is then not printed.
    if (procedure > 0)
        std::printf("Les mêmes appels d'une instruction préparée une fois : %.1f ms (document / préparée : %.2f)\n", procedure,
                    document / procedure);
    if (mouvementer > 0)
        std::printf("Entrée de %d lignes : document %.1f ms, appels directs %.1f ms ; rapport %.2f (objectif : 1,5 au plus)\n",
                    NbLignes, document, mouvementer, document / mouvementer);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
