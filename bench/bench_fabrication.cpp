// A manufacturing slip of 10 lines whose nomenclatures explode into 40
// stock components, validated by the manufacturing unit, against the same
// exits and entries made by the stock movement alone in one plain
// transaction (ratio at most 1.5). The runs alternate, each rolled back.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Stocks.h"
#include "screens/21-stock/data/Fabrication.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Each product uses four components of its own, so NbComposantes has to be at least four times
// NbProduits.
constexpr int NbProduits = 10;
constexpr int NbComposantes = 40;

int32_t IdDepot = 0;
// The slip both sides work from, filled in main after the articles and the stock. The benchmarks
// only read it.
zov::TxPieceFabrication Modele;

// Runs an INSERT with a RETURNING clause and gives back the new id, taken from the first field. It
// commits in a transaction of its own, so the row outlasts the runs that are rolled back.
int32_t Inserer(const QString& sql, const QVariantList& valeurs = {})
{
    int32_t id = 0;
    zov::Connexion().DansTransaction([&] {
        auto q = zov::Connexion().Requete(sql);
        q->LierPositions(valeurs);
        q->Ouvrir();
        id = q->Champ(0).Entier();
    });
    return id;
}

// The throw makes DansTransaction end by an exception, which undoes what f did; the catch then
// absorbs it. Each iteration thus starts from the same stock. The rollback is inside the measured
// time on both sides.
void SansTrace(const std::function<void()>& f)
{
    try {
        zov::Connexion().DansTransaction([&] {
            f();
            throw std::runtime_error("annuler");
        });
    } catch (const std::runtime_error&) {
    }
}

void ParFabrication(benchmark::State& s)
{
    for (auto _ : s)
        SansTrace([] {
            // Valider gets a copy, so Modele stays as built for the next iteration and for
            // ParMouvements.
            zov::TxPieceFabrication p = Modele;
            zov::TxFabrication::Valider(p);
        });
}

void ParMouvements(benchmark::State& s)
{
    for (auto _ : s)
        SansTrace([] {
            // The components of a line go out before its product comes in. With four needs per
            // line, ten lines make 40 exits and 10 entries.
            for (const zov::TxLigneFabrication& l : Modele.Lignes) {
                for (const zov::TxBesoinComposante& b : l.Besoins) {
                    zov::TxAppelMouvement a;
                    a.IdArticle = b.IdArticle;
                    a.IdDepot = IdDepot;
                    a.TypeMvt = a.Motif = QStringLiteral("FABRICATION");
                    // The direction is carried by Sens; the quantity itself stays positive.
                    a.Sens = -1;
                    a.DateMvt = Modele.DatePiece;
                    a.Quantite = b.Quantite;
                    zov::TxStocks::Mouvementer(a);
                }
                zov::TxAppelMouvement a;
                a.IdArticle = l.IdArticle;
                a.IdDepot = IdDepot;
                a.TypeMvt = a.Motif = QStringLiteral("FABRICATION");
                a.Sens = 1;
                a.DateMvt = Modele.DatePiece;
                a.Quantite = l.Quantite;
                // The entry is given a fixed value, while the exits above are given none.
                a.Valorisation = zov::Monnaie(5);
                zov::TxStocks::Mouvementer(a);
            }
        });
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("MESURE");
    u.EstAdmin = true;
    // A user is in place before the first write to the database.
    zov::Session().Ouvrir(u);
    IdDepot = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt') RETURNING ID_DEPOT"));
    QVector<int32_t> composantes, produits;
    zov::Connexion().DansTransaction([] {
        // Needs the id returned by the insert just above.
        zov::Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {IdDepot});
        // The articles inserted below refer to these two types; MATCHING updates a type that is
        // already there.
        for (const char* t : {"UNITE", "NOMENCLATURE"})
            zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                                     "VALUES (?, ?, ?) MATCHING (CODE)"),
                                      {QString::fromLatin1(t), QString::fromLatin1(t), QString::fromLatin1(t)});
    });
    for (int i = 0; i < NbComposantes; ++i)
        composantes << Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK) VALUES "
                                              "(?, 'Composante', 'UNITE', TRUE) RETURNING ID_ARTICLE"),
                               {QStringLiteral("C%1").arg(i, 3, 10, QLatin1Char('0'))});
    // Each product takes four components of its own.
    for (int i = 0; i < NbProduits; ++i) {
        const int32_t p = Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK, "
                                                 "FABRICATION_PREALABLE) VALUES (?, 'Produit', 'NOMENCLATURE', TRUE, TRUE) "
                                                 "RETURNING ID_ARTICLE"),
                                  {QStringLiteral("P%1").arg(i, 2, 10, QLatin1Char('0'))});
        produits << p;
        zov::Connexion().DansTransaction([&] {
            for (int k = 0; k < 4; ++k)
                zov::Connexion().Executer(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, "
                                                         "ORDRE, QUANTITE) VALUES (?, ?, ?, 1)"),
                                          {p, composantes[i * 4 + k], k});
        });
    }
    zov::Connexion().DansTransaction([&] {
        for (int32_t c : composantes) {
            zov::TxAppelMouvement a;
            a.IdArticle = c;
            a.IdDepot = IdDepot;
            a.TypeMvt = a.Motif = QStringLiteral("ENTREE");
            a.Sens = 1;
            a.DateMvt = zov::DateHeure::Maintenant();
            // Ample stock: a run takes 2 of each component and is rolled back, so 1,000 never runs
            // short.
            a.Quantite = 1000;
            a.Valorisation = zov::Monnaie(2);
            zov::TxStocks::Mouvementer(a);
        }
    });
    Modele = zov::TxFabrication::Nouvelle(QStringLiteral("BONFAB"));
    // Two units of each product, so each component is needed twice. The products and their
    // components must already be in the database, since the line is built from the article's id
    // alone.
    for (int32_t p : produits)
        Modele.Lignes << zov::TxFabrication::NouvelleLigne(p, 2);

    // The sides take turns over three rounds, so a drift in the machine's speed touches both.
    for (int tour = 1; tour <= 3; ++tour) {
        const std::string t = std::to_string(tour);
        benchmark::RegisterBenchmark(("fabrication/bon/" + t).c_str(), ParFabrication)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark(("fabrication/mouvements/" + t).c_str(), ParMouvements)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The 3 and the 5 repeat the rounds and iterations registered above and must follow them.
    const double bon = releve.Meilleur("fabrication/bon", 3, 5), mouvements = releve.Meilleur("fabrication/mouvements", 3, 5);
    if (mouvements > 0)
        std::printf("Bon de %d lignes et %d composantes : %.1f ms, mouvements seuls %.1f ms ; rapport %.2f (objectif : 1,5 au plus)\n",
                    NbProduits, NbComposantes, bon, mouvements, bon / mouvements);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
