// The article form on a ranged article of 20 x 20 combinations, 4 price
// types priced per combination, a barcode per combination and stock by
// combination in 2 depots, offscreen:
// - the form built and loaded with its prices, matrix and stock pages,
//   against the data reads those pages make alone;
// - the save of the 400 prices and barcodes, against the same data calls alone.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Gammes.h"
#include "data/catalogue/Stocks.h"
#include "data/catalogue/Tarifs.h"
#include "data/lists/LectureFond.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "ui/foundation/Theme.h"

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Measures the article form on an article with two ranges of 20 lines, both when it opens and when
// it saves, each time against the bare data calls. Generer must run first: it creates the ranges,
// the article, its combinations, prices and stock, and leaves the article's key in FArticle for
// the four benchmarks. FicheOuverte is paired with LecturesSeules, and FicheEnregistree with
// AppelsSeuls. main takes the best time of each over several rounds and prints the two ratios.
int32_t FArticle = 0;
// The order matters: the first entry is the type that gets a price per combination in Generer, and
// the position gives ORDRE, from 1 to 4.
const char* const Types[] = {"PUBLIC", "PRO", "FLOTTE", "COMPTOIR"};

// Creates a range of 20 lines and returns its key. Line codes are the first letter of the range's
// code and a number: TAILLE gives T1 to T20, COULEUR gives C1 to C20.
int32_t Gamme(const char* code)
{
    TxGamme g = TxGammes::Nouvelle();
    g.Code = QString::fromLatin1(code);
    g.Nom = g.Code;
    for (int i = 1; i <= 20; ++i) {
        TxLigneGamme l;
        l.Code = QStringLiteral("%1%2").arg(QLatin1String(code).left(1)).arg(i);
        l.Nom = l.Code;
        g.Lignes << l;
    }
    return TxGammes::Enregistrer(g);
}

void Generer()
{
    Connexion().DansTransaction([] {
        // UPDATE OR INSERT with MATCHING (CODE) updates the row when the model database already
        // holds that code, where a plain INSERT would add a second one or fail.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) "
                                            "VALUES ('N20', 'Normale', 20, TRUE, TRUE) MATCHING (CODE)"));
        int ordre = 1;
        for (const char* t : Types)
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) "
                                                "VALUES (?, ?, ?, TRUE) MATCHING (CODE)"),
                                 {QString::fromLatin1(t), QString::fromLatin1(t), ordre++});
        Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D2', 'Annexe')"));
    });
    const int32_t g1 = Gamme("TAILLE"), g2 = Gamme("COULEUR");
    TxArticle a = TxArticles::Nouveau(QStringLiteral("GAMME"));
    a.Code = QStringLiteral("BLOUSE");
    a.Libelle = QStringLiteral("Blouse d'atelier");
    a.IdGamme1 = g1;
    a.IdGamme2 = g2;
    a.PrixBaseHt = 30;
    a.GestionStock = true;
    FArticle = TxArticles::Enregistrer(a);
    // 20 lines by 20 give 400 combinations. Their barcodes are set here, numbered from 1 to 400,
    // before the list is saved below.
    QVector<TxCombinaisonArticle> combos = TxCombinaisonsArticle::Possibles(g1, g2);
    for (int i = 0; i < combos.size(); ++i)
        combos[i].CodeBarre = TxCombinaisonsArticle::CodeBarreCombinaison(QStringLiteral("3760000000000"), combos[i].Code1,
                                                                         combos[i].Code2, i + 1);
    Connexion().DansTransaction([&] {
        TxCombinaisonsArticle::Enregistrer(FArticle, combos);
        // One price per combination for the public type; the other types price the article as a whole.
        QVector<TxCombinaisonArticle> lignes = combos;
        // The empty combination added at the end stands for the article as a whole. It passes the
        // test below for all four types, whereas a real combination passes for the first type
        // only, which makes 400 + 4 = 404 price lines.
        lignes << TxCombinaisonArticle();
        for (const TxCombinaisonArticle& c : lignes)
            for (const char* t : Types) {
                // Compares pointers, not text. This works because t is itself taken from Types, so
                // the first entry has the same address on both sides.
                if (c.Id1 > 0 && t != Types[0])
                    continue;
                TxLigneTarif l;
                l.Vider();
                l.IdArticle = FArticle;
                l.TypeTarif = QString::fromLatin1(t);
                l.IdLigneGamme1 = c.Id1;
                l.IdLigneGamme2 = c.Id2;
                l.Regles.Mode = QStringLiteral("UNIQUE");
                l.Regles.PrixFixe = true;
                // Prices run from 30 to 36 according to the line of the first range: a key of 10
                // gives 30 + 3 = 33. The 20 combinations sharing that line have the same price.
                l.Regles.Prix = Monnaie::DepuisDouble(30 + c.Id1 % 7);
                TxTarifs::Enregistrer(l);
            }
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS ORDER BY ID_DEPOT"));
        QVector<int32_t> depots;
        // Ouvrir and Suivant both tell whether a row is there, so an empty result skips the loop.
        for (bool l = q->Ouvrir(); l; l = q->Suivant())
            depots << q->Champ(0).Entier();
        // Two depots at most, in key order, with 3 units of each combination: 800 stock rows for
        // two depots.
        for (int32_t d : depots.mid(0, 2))
            for (const TxCombinaisonArticle& c : combos)
                Connexion().Executer(QStringLiteral("INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, ID_LIGNE_GAMME_1, "
                                                    "ID_LIGNE_GAMME_2, STOCK_PHYSIQUE) VALUES (?, ?, ?, ?, 3)"),
                                     {FArticle, d, c.Id1, c.Id2});
    });
}

// The caller owns the returned form; both benchmarks put it in a unique_ptr at once.
TxVueFicheArticle* Ouverte()
{
    auto* f = new TxVueFicheArticle;
    f->SetCle(QStringLiteral("CATALOGUE.ARTICLES.FICHE"));
    f->resize(860, 720);
    f->Ouvrir(QString::number(FArticle));
    return f;
}

void FicheOuverte(benchmark::State& etat)
{
    for (auto _ : etat) {
        // The form is destroyed at the end of each iteration, so its destruction counts in the
        // time along with its construction and loading.
        std::unique_ptr<TxVueFicheArticle> f(Ouverte());
        benchmark::DoNotOptimize(f->Combos().size());
    }
}

void LecturesSeules(benchmark::State& etat)
{
    for (auto _ : etat) {
        // Read first, because the keys of its two ranges are needed to read their lines.
        const TxArticle a = TxArticles::Lire(FArticle);
        const QVector<TxLigneTarif> t = TxTarifs::LignesArticle(FArticle);
        const QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Lire(FArticle);
        const QVector<TxLigneGamme> l1 = TxGammes::Lignes(a.IdGamme1), l2 = TxGammes::Lignes(a.IdGamme2);
        const QVector<TxStockDepot> s = TxStocks::ParDepot(FArticle);
        const QVector<TxStockCombinaison> g = TxStocks::ParCombinaison(FArticle, 0);
        benchmark::DoNotOptimize(t.size() + c.size() + l1.size() + l2.size() + s.size() + g.size());
    }
}

void FicheEnregistree(benchmark::State& etat)
{
    std::unique_ptr<TxVueFicheArticle> f(Ouverte());
    for (auto _ : etat) {
        // Nothing is edited between two iterations, so the form is marked as modified by hand
        // before each save.
        f->MarquerModifiee();
        benchmark::DoNotOptimize(f->Enregistrer());
    }
}

void AppelsSeuls(benchmark::State& etat)
{
    TxArticle a = TxArticles::Lire(FArticle);
    QVector<TxLigneTarif> t = TxTarifs::LignesArticle(FArticle);
    // Read once for the whole run, unlike the article and its price lines, which are read again
    // before each write.
    const QVector<TxCombinaisonArticle> c = TxCombinaisonsArticle::Lire(FArticle);
    for (auto _ : etat) {
        // The lines' versions move with each write: read again, untimed.
        etat.PauseTiming();
        a = TxArticles::Lire(FArticle);
        t = TxTarifs::LignesArticle(FArticle);
        etat.ResumeTiming();
        // The article, its 404 price lines and its combinations are written in a single
        // transaction, so the floor holds one commit rather than one per price.
        Connexion().DansTransaction([&] {
            TxArticles::Enregistrer(a);
            for (TxLigneTarif& l : t)
                TxTarifs::Enregistrer(l);
            TxCombinaisonsArticle::Enregistrer(FArticle, c);
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // Set before any form is built, so that every measured form is loaded under the same setting.
    LectureFondActive = false;
    mesure::ConnecterAdministrateur();
    Generer();
    // Untimed reads whose results are dropped, so the first measured round does not also pay for
    // the first access to the price lines.
    for (int k = 0; k < 3; ++k)
        TxTarifs::LignesArticle(FArticle);

    mesure::TxTours tours(5, 3);
    // These names are the keys passed to Meilleur below, so the two lists must change together.
    tours.Inscrire({{"gammes/ouverte", FicheOuverte},
                    {"gammes/lectures", LecturesSeules},
                    {"gammes/enregistree", FicheEnregistree},
                    {"gammes/appels", AppelsSeuls}});
    tours.Lancer(argc, argv);
    const double ouverte = tours.Meilleur("gammes/ouverte"), lectures = tours.Meilleur("gammes/lectures");
    const double enregistree = tours.Meilleur("gammes/enregistree"), appels = tours.Meilleur("gammes/appels");
    // Without a time for the bare reads there is nothing to divide by, and the line is not
    // printed; the same holds for the save.
    if (lectures > 0)
        std::printf("Fiche à gammes ouverte, tarifs et matrice / lectures seules : rapport %.2f (objectif : 2 au plus)\n",
                    ouverte / lectures);
    if (appels > 0)
        std::printf("Enregistrement de 400 prix et codes-barres / appels de données seuls : rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    enregistree / appels);
    benchmark::Shutdown();
    // Closed before the connection, while the database is still there.
    Session().Fermer();
    mesure::FermerConnexion();
    return 0;
}
