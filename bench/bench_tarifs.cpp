// Cost of pricing a sales line: 1,000 TxTarifs::Resoudre calls against
// 1,000 one-row selects of an article, then the per-call time of Resoudre
// with 5,000 and with 50,000 price exceptions in the table (five per
// article either way, the table growing with more articles).
#include "core/Connexion.h"
#include "data/catalogue/Tarifs.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// One timed pass makes as many calls as there are measured articles, so k % NbArticlesMesures
// gives each measured article exactly one turn. If NbAppels were raised to 2,500, the first 500
// articles would be asked for three times and the others twice.
constexpr int NbAppels = 1000;
constexpr int NbArticlesMesures = 1000;
constexpr int NbArticles = 10000;

// Set by Preparer and read by Demande, SelectArticle and main. The code reaches an article by
// adding an offset to this id, which relies on the ids of the inserted articles following one
// another without a gap.
int32_t PremierArticle = 0;

// Runs one statement in a transaction of its own, so the rows of one call are in place before the
// next call refers to them. The text is read as Latin-1, so an accented letter in a UTF-8 source
// would be stored wrongly.
void Executer(const char* sql)
{
    zov::Connexion().DansTransaction([&] { zov::Connexion().Executer(QString::fromLatin1(sql)); });
}

// Five exceptions for each article of the range: for the customer, its
// family, its classeur, its price type and everybody.
void AjouterExceptions(int32_t premier, int32_t dernier)
{
    // Both ends of the range are included: the block loops while I <= D. The CLIENT row names the
    // customer AUTRE while Demande prices for DUPONT, so that row belongs to another customer, and
    // the TOUS row carries an end date of 1 January 2020. Both lookups fall back to 0, so Preparer
    // must have inserted the customer and the classeur first.
    zov::Connexion().DansTransaction([&] {
        zov::Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK (P INTEGER = ?, D INTEGER = ?, T INTEGER = ?, C INTEGER = ?) AS DECLARE I INTEGER; BEGIN "
                "I = P; WHILE (I <= D) DO BEGIN "
                "INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, ID_TIERS, PRIX) VALUES (:I, 'CLIENT', :T, 10); "
                "INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, FAMILLE_CLIENT, PRIX) VALUES (:I, 'FAMILLE_CLIENT', 'GARAGES', 11); "
                "INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, ID_CLASSEUR, PRIX) VALUES (:I, 'CLASSEUR', :C, 12); "
                "INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, TYPE_TARIF, PRIX) VALUES (:I, 'TARIF', 'PRO', 13); "
                "INSERT INTO TARIFS_EXCEPTIONS (ID_ARTICLE, PORTEE, PRIX, DATE_FIN) VALUES (:I, 'TOUS', 14, DATE '2020-01-01'); "
                "I = I + 1; END END"),
            {premier, dernier,
             zov::Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'AUTRE'"), {}, 0),
             zov::Connexion().ScalaireEntier(QStringLiteral("SELECT ID_CLASSEUR FROM CLASSEURS"), {}, 0)});
    });
}

// The order matters: the codes, families and customers go in first, then the articles that refer
// to them, then the exceptions, which need the article ids and look up AUTRE and the classeur.
void Preparer()
{
    Executer("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('N20', 'Normale', 20) MATCHING (CODE)");
    Executer("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE) VALUES ('PRO', 'Professionnels') MATCHING (CODE)");
    Executer("INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('GARAGES', 'Garages')");
    Executer("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('PNEUS', 'Pneus')");
    Executer("INSERT INTO CLASSEURS (CODE, LIBELLE) VALUES ('FLOTTES', 'Flottes')");
    Executer("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')");
    Executer("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('AUTRE', 'CLIENT')");
    zov::Connexion().DansTransaction([&] {
        // A single block on the server writes the articles A0 to A9999, which saves 10,000
        // separate calls from the client.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                           "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, CODE_TVA, PRIX_BASE_HT, "
                           "PRIX_BASE_TTC, PAMP) VALUES ('A' || :I, 'Article ' || :I, 'UNITE', 'PNEUS', 'N20', 80, 96, 40); "
                           "I = I + 1; END END"),
            {NbArticles});
    });
    PremierArticle = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_ARTICLE) FROM ARTICLES"), {}, 0);
    // The family's own exceptions, the same for both sizes.
    Executer("INSERT INTO TARIFS_EXCEPTIONS (FAMILLE_ARTICLE, PORTEE, TYPE_TARIF, PRIX) VALUES ('PNEUS', 'TARIF', 'PRO', 15)");
    // Articles 0 to 999 of the range get five rows each, 5,000 in all, on top of the single family
    // row above.
    AjouterExceptions(PremierArticle, PremierArticle + NbArticlesMesures - 1);
}

// Looks the customer up in the database on each call, so it must stay out of a timed loop. With k
// = 1,000 the offset wraps back to the first article.
zov::TxDemandeTarif Demande(int k)
{
    zov::TxDemandeTarif d;
    d.Vider();
    d.IdArticle = PremierArticle + k % NbArticlesMesures;
    d.TypeTarif = QStringLiteral("PRO");
    d.IdTiers = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"), {}, 0);
    d.FamilleClient = QStringLiteral("GARAGES");
    return d;
}

void Resoudre(benchmark::State& s)
{
    QVector<zov::TxDemandeTarif> demandes;
    // The requests are built before the timed loop, which leaves the customer lookups and string
    // building out of the measure.
    for (int k = 0; k < NbAppels; ++k)
        demandes.push_back(Demande(k));
    zov::Monnaie total;
    for (auto _ : s)
        for (const zov::TxDemandeTarif& d : demandes)
            total += zov::TxTarifs::Resoudre(d).PrixHt;
    // The sum of the prices is handed over here so that the compiler can't drop the calls as
    // unused work.
    benchmark::DoNotOptimize(total);
}

// The yardstick: the same article ids as Resoudre, read one by one through the connection. The
// lengths are summed so that each result is used.
void SelectArticle(benchmark::State& s)
{
    qsizetype taille = 0;
    for (auto _ : s)
        for (int k = 0; k < NbAppels; ++k)
            taille += zov::Connexion()
                          .ScalaireChaine(QStringLiteral("SELECT LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"),
                                          {PremierArticle + k % NbArticlesMesures}, QString())
                          .size();
    benchmark::DoNotOptimize(taille);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();

    // Iterations(3) fixes the number of passes and also adds "/iterations:3" to the reported name.
    // The lookups in Temps below must carry the same suffix.
    benchmark::RegisterBenchmark("tarifs/Resoudre_5000", Resoudre)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("tarifs/select_article", SelectArticle)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Without this, the second run would repeat the first two benchmarks against the larger table
    // and report them again under the same names.
    benchmark::ClearRegisteredBenchmarks();

    // Covers offsets 1,000 to 9,999: 9,000 articles with five rows each add 45,000 to the 5,000
    // already there. It has to come after the first run, which measures the small table.
    AjouterExceptions(PremierArticle + NbArticlesMesures, PremierArticle + NbArticles - 1);
    benchmark::RegisterBenchmark("tarifs/Resoudre_50000", Resoudre)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RunSpecifiedBenchmarks(&releve);

    // Each figure is the time of a pass of 1,000 calls, so dividing two of them gives the ratio
    // per call as well. The tests on the divisor avoid a division by zero.
    const double petit = releve.Temps["tarifs/Resoudre_5000/iterations:3"];
    const double select = releve.Temps["tarifs/select_article/iterations:3"];
    const double grand = releve.Temps["tarifs/Resoudre_50000/iterations:3"];
    if (select > 0)
        std::printf("Resoudre sur une lecture d'article : %.2f (objectif : 10 au plus)\n", petit / select);
    if (petit > 0)
        std::printf("Resoudre à 50 000 exceptions sur 5 000 : %.2f (objectif : 1,5 au plus)\n", grand / petit);
    benchmark::Shutdown();
    // The connection is closed before main returns, because the destructor of dossier then removes
    // its directory.
    zov::mesure::FermerConnexion();
    return 0;
}
