// Cost of the dossier behind a 50-line document: CalculerTotaux with the
// dossier's VAT codes and paint ingredients (fingerprint unchanged) against
// the same computation on rates held in memory, each the best of several
// rounds (the editor recomputes on every keystroke: the dossier's rates come
// from the connection's copy); then AppliquerTarif on the 50 lines against
// 50 one-row selects of an article.
#include "core/Connexion.h"
#include "data/documents/TarifPiece.h"
#include "data/documents/TvaPiece.h"

#include <QCoreApplication>
#include <QHash>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Number of articles created, of lines in the document and of selects per iteration; the second
// ratio compares equal numbers of articles because all three use it.
constexpr int NbLignes = 50;
// One iteration groups 200 computations, so the time reported for it is that of 200 and not of
// one. The ratio is unaffected, both sides using the same count.
constexpr int NbCalculs = 200;
constexpr int NbTours = 11;

// Both identifiers are read back from the database by Preparer; Document uses them, so it must not
// be called before.
int32_t PremierArticle = 0;
int32_t Client = 0;

// Runs one statement in a transaction of its own, so each step of Preparer can read what the
// previous ones wrote.
void Executer(const QString& sql, const QVariantList& params = {})
{
    zov::Connexion().DansTransaction([&] { zov::Connexion().Executer(sql, params); });
}

void Preparer()
{
    // Updates the code if it is already there and inserts it if not, so the rates are 20 and 5.5
    // in both cases. They have to equal those held in memory by Calculer.
    Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('T20', 'Normale', 20) MATCHING (CODE)"));
    Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX) VALUES ('T55', 'Réduite', 5.5) MATCHING (CODE)"));
    Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('DUPONT', 'CLIENT')"));
    Executer(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('PEINTURE.INGREDIENT_BASE', '20')"));
    Client = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'DUPONT'"), {}, 0);
    zov::Connexion().DansTransaction([&] {
        // The loop runs in the database, so the 50 articles A0 to A49 are created by one
        // statement.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                           "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, CODE_TVA, PRIX_BASE_HT, PRIX_BASE_TTC) "
                           "VALUES ('A' || :I, 'Article ' || :I, 'UNITE', 'T20', 12.5, 15); I = I + 1; END END"),
            {NbLignes});
    });
    // The others are reached by adding 0 to 49 to this identifier. That relies on the 50 articles
    // having consecutive identifiers and on no earlier article having a lower one.
    PremierArticle = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_ARTICLE) FROM ARTICLES"), {}, 0);
}

// Builds the same document at each call, in memory only; nothing is saved here.
zov::TxPieceVente Document()
{
    zov::TxPieceVente p;
    p.Vider();
    p.TypePiece = QStringLiteral("ORCLI");
    p.IdTiers = Client;
    zov::TxVehiculeDePiece v;
    v.Immatriculation = QStringLiteral("AA-111-AA");
    p.Vehicules = {v};
    for (int i = 0; i < NbLignes; ++i) {
        zov::TxLigneVente l;
        l.Ordre = i + 1;
        l.IdArticle = PremierArticle + i;
        l.Reference = QStringLiteral("A%1").arg(i);
        l.TypeArticle = QStringLiteral("UNITE");
        l.OriginePrix = QStringLiteral("BASE");
        l.Quantite = 1 + i % 3;
        l.PrixUnitaireHt = zov::Monnaie(10 + i);
        // One line in four has the reduced rate: i = 0, 4, ... 48, so 13 lines at 5.5 and 37 at
        // 20. The rate on the next line has to use the same test, so that code and rate agree.
        l.CodeTva = i % 4 ? QStringLiteral("T20") : QStringLiteral("T55");
        l.TauxTva = i % 4 ? 20 : 5.5;
        // Five lines are ingredients: i = 0, 10, 20, 30 and 40.
        l.Ingredient = i % 10 == 0;
        p.Lignes.append(l);
    }
    p.PortHt = zov::Monnaie(15);
    return p;
}

// The same computation for both sides. The flag only selects where the rates come from: the
// supports installed for the dossier, or two lambdas that answer from memory.
void Calculer(benchmark::State& s, bool dossier)
{
    if (dossier) {
        zov::TxPiecesVente::InstallerAppuisTotaux();
    } else {
        const QHash<QString, double> taux = {{QStringLiteral("T20"), 20}, {QStringLiteral("T55"), 5.5}};
        zov::TxAppuisTotaux a;
        // The table is captured by value because the lambda goes on being used after this block
        // has ended. A code that is not in it gives a rate of 0.
        a.TauxDuCode = [taux](const QString& code) { return taux.value(code, 0.0); };
        a.CodeTvaParDefaut = [](const zov::TxPieceVente&) { return QStringLiteral("T20"); };
        zov::TxPiecesVente::DefinirAppuisTotaux(a);
    }
    zov::TxPieceVente p = Document();
    p.CalculerTotaux(); // the ingredients' fingerprint is set once
    zov::Monnaie total;
    for (auto _ : s)
        for (int k = 0; k < NbCalculs; ++k) {
            p.CalculerTotaux();
            // Adding up the totals and handing the sum to DoNotOptimize keeps the compiler from
            // dropping the results.
            total += p.TotalTtc;
        }
    benchmark::DoNotOptimize(total);
    // The supports are shared by all documents, so they are emptied before the next benchmark
    // installs its own.
    zov::TxPiecesVente::DefinirAppuisTotaux({});
}

void CalculerDossier(benchmark::State& s) { Calculer(s, true); }
void CalculerMemoire(benchmark::State& s) { Calculer(s, false); }

// The customer's family is read once before the loop, so only the pricing is timed. Lines are
// changed in place: from the second iteration on, they have already been priced once.
void AppliquerTarif(benchmark::State& s)
{
    zov::TxPieceVente p = Document();
    const QString famille = zov::TxPiecesVente::FamilleClient(Client);
    int n = 0;
    for (auto _ : s)
        for (zov::TxLigneVente& l : p.Lignes)
            n += p.AppliquerTarif(l, famille) ? 1 : 0;
    benchmark::DoNotOptimize(n);
}

// The reference for the tariff: 50 separate queries per iteration, each for another article. The
// lengths are summed so that the results are used.
void SelectArticle(benchmark::State& s)
{
    qsizetype taille = 0;
    for (auto _ : s)
        for (int k = 0; k < NbLignes; ++k)
            taille += zov::Connexion()
                          .ScalaireChaine(QStringLiteral("SELECT LIBELLE FROM ARTICLES WHERE ID_ARTICLE = ?"),
                                          {PremierArticle + k}, QString())
                          .size();
    benchmark::DoNotOptimize(taille);
}

// Keeps, beside the last time of each run, the best of its rounds: a loaded
// machine only ever adds time.
class Meilleurs : public zov::mesure::Releve {
public:
    // Keyed by the name as registered, without the "/iterations:5" suffix, so the rounds of one
    // benchmark fall on the same entry.
    std::map<std::string, double> Meilleur;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs) {
            // Passes over the aggregates, such as a mean or a median, which the library reports
            // beside the real runs when repetitions are asked for.
            if (r.run_type != Run::RT_Iteration)
                continue;
            // Time of one iteration in the unit chosen at registration, here milliseconds.
            const double t = r.GetAdjustedRealTime();
            auto it = Meilleur.find(r.run_name.function_name);
            if (it == Meilleur.end() || t < it->second)
                Meilleur[r.run_name.function_name] = t;
        }
        // The base class still receives the runs, which main needs for the times it reads from
        // Temps.
        Releve::ReportRuns(runs);
    }
};

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();

    // Rounds of the two in turn: both meet the same load.
    for (int tour = 0; tour < NbTours; ++tour) {
        // Benchmarks run in the order they are registered, so the two alternate over the 11
        // rounds. A round makes 5 x 200 = 1000 computations on each side.
        benchmark::RegisterBenchmark("pieces/totaux_dossier", CalculerDossier)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark("pieces/totaux_memoire", CalculerMemoire)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::RegisterBenchmark("pieces/AppliquerTarif_50", AppliquerTarif)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("pieces/select_article_50", SelectArticle)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    Meilleurs releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    // The two tables have different keys: Meilleur uses the plain name, while Temps needs the
    // suffix that Iterations(20) adds. Changing that count means changing the keys below.
    const double dossierTotaux = releve.Meilleur["pieces/totaux_dossier"];
    const double memoire = releve.Meilleur["pieces/totaux_memoire"];
    const double tarif = releve.Temps["pieces/AppliquerTarif_50/iterations:20"];
    const double select = releve.Temps["pieces/select_article_50/iterations:20"];
    if (memoire > 0)
        std::printf("CalculerTotaux sur les codes du dossier contre les taux en mémoire : %.2f (objectif : 2 au plus)\n",
                    dossierTotaux / memoire);
    if (select > 0)
        std::printf("AppliquerTarif sur 50 lignes contre 50 lectures d'article : %.2f (objectif : 10 au plus)\n",
                    tarif / select);
    benchmark::Shutdown();
    // Closed explicitly, so that the database is released before the temporary folder holding it
    // is deleted at the end of main.
    zov::mesure::FermerConnexion();
    return 0;
}
