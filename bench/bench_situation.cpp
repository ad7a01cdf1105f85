// The stock situation of a past evening against today's, over 20,000 stock
// rows and 500,000 movements: the first 500 rows of each, in the list's
// order, rounds alternated, the best of each. The evening reads one
// movement per row for its quantity and one for its cost through the
// descending indexes, never the whole history (ratio at most 3).
#include "core/Connexion.h"
#include "data/catalogue/Situation.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Times one query with a past date and with an empty one, over a history made for the purpose.
// Generer gives each new article one stock row and a movement every seven days; main then
// registers the two readings in turns over several rounds. Both go through Lire and differ only in
// the date passed. Meilleur picks the best time of each side from the shared name prefix.
constexpr int NbArticles = 20000;
constexpr int NbParArticle = 25; // 500,000 movements
constexpr int NbTours = 5;

// Set by each run of Lire, so the count printed at the end is that of the last one.
int NbLus = 0;

// Three transactions in a row: the depot must exist before the articles' stock, and the articles
// before their movements, since each block finds the earlier rows by code.
void Generer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MOTIFS_MOUVEMENT (CODE) VALUES ('MESURE') MATCHING (CODE)"));
        zov::Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('MESURE', 'Dépôt mesuré')"));
    });
    // Written by the server in one block each: the history itself is not measured.
    zov::Connexion().DansTransaction([] {
        // Codes run from M000000 to M019999. The quantities cycle from 0 to 39 around a minimum of
        // 5, so the statuses computed by the query are not all the same.
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; DECLARE D INTEGER; DECLARE A INTEGER; BEGIN "
            "SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'MESURE' INTO :D; "
            "WHILE (I < %1) DO BEGIN "
            "INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK, STOCK_MINIMUM, PAMP) VALUES ('M' || LPAD(:I, 6, '0'), "
            "'Article mesuré ' || :I, TRUE, 5, 2) RETURNING ID_ARTICLE INTO :A; "
            "INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) VALUES (:A, :D, MOD(:I, 40)); "
            "I = I + 1; END END")
                                      .arg(NbArticles));
    });
    zov::Connexion().DansTransaction([] {
        // Movement J falls 7 x J days after 1 January 2025, the last (J = 24) on 18 June. For the
        // evening of 15 April, J = 14 on 9 April is the latest one before it and J = 15 on 16
        // April is already after, so the stock then is STOCK_APRES = 15.
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE J INTEGER; DECLARE A INTEGER; DECLARE D INTEGER; BEGIN "
            "SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'MESURE' INTO :D; "
            "FOR SELECT ID_ARTICLE FROM ARTICLES WHERE CODE STARTING WITH 'M' INTO :A DO BEGIN J = 0; "
            "WHILE (J < %1) DO BEGIN "
            "INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, MOTIF, DATE_MVT, QUANTITE, ETAT, STOCK_APRES, "
            "PAMP_APRES) VALUES (:A, :D, 'ENTREE', 1, 'MESURE', DATEADD(:J * 7 DAY TO TIMESTAMP '2025-01-01 10:00:00'), 1, "
            "'VALIDE', :J + 1, 2); "
            "J = J + 1; END END END")
                                      .arg(NbParArticle));
    });
}

// An empty soir asks for today's situation.
void Lire(benchmark::State& s, zov::DateHeure soir)
{
    // The text is built once, outside the timed loop; creating the statement, opening it and
    // fetching are inside.
    const QString sql = zov::SqlSituationStock(soir, QStringLiteral("Négatif"), QStringLiteral("Sous le minimum"),
                                               QStringLiteral("Au-dessus du maximum"))
                        + QStringLiteral(" ORDER BY A.CODE, D.CODE ROWS 500");
    for (auto _ : s) {
        int n = 0;
        auto q = zov::Connexion().Requete(sql);
        // l only tells whether opening gave a row; the end is found through Eof. Reading PHYSIQUE
        // by name brings the value into the program, and n counts the rows where it is not
        // negative.
        for (bool l = q->Ouvrir(); l && !q->Eof(); q->Suivant())
            n += q->Champ(QStringLiteral("PHYSIQUE")).Double() >= 0 ? 1 : 0;
        NbLus = n;
    }
    benchmark::DoNotOptimize(NbLus);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("%d lignes de stock et %d mouvements écrits en %.1f s\n", NbArticles, NbArticles * NbParArticle,
                double(montre.elapsed()) / 1000);
    // A past evening in the middle of the history.
    const zov::DateHeure soir = zov::DateHeure::Depuis(2025, 4, 15);
    // The two sides are registered in pairs and run in that order, so a change in the machine's
    // load touches both.
    for (int tour = 1; tour <= NbTours; ++tour) {
        benchmark::RegisterBenchmark(("situation/soir/" + std::to_string(tour)).c_str(),
                                     [soir](benchmark::State& s) { Lire(s, soir); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
        benchmark::RegisterBenchmark(("situation/jour/" + std::to_string(tour)).c_str(),
                                     [](benchmark::State& s) { Lire(s, zov::DateHeure()); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The prefix, the number of rounds and the 3 iterations repeat the registration above and must
    // change with it.
    const double passe = releve.Meilleur("situation/soir", NbTours, 3);
    const double jour = releve.Meilleur("situation/jour", NbTours, 3);
    std::printf("Lignes lues : %d\n", NbLus);
    if (jour > 0)
        std::printf("500 premières lignes d'un soir passé %.1f ms, d'aujourd'hui %.1f ms ; rapport %.2f (objectif : 3 au plus)\n",
                    passe, jour, passe / jour);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
