// The import of a count file of 5,000 rows into a stock-taking of 5,000
// lines against 5,000 runs of one prepared update of the counted quantity,
// both in one transaction: matching the rows in memory, the count dates and
// the reads of the stock-taking cost at most three times the bare updates.
#include "core/Connexion.h"
#include "data/catalogue/ComptageInventaire.h"
#include "data/catalogue/Inventaires.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// The number of articles created. The stock-taking gets its lines from them, and main prints the
// number of lines really obtained.
constexpr int NbLignes = 5000;

// Main fills these three before the run; the benchmarks only read them.
int64_t IdInventaire = 0;
QVector<int64_t> Lignes;
zov::TxTableauFichier Fichier;

// Rolled back so that each run starts alike.
void SansTrace(const std::function<void()>& f)
{
    // The throw after f crosses DansTransaction, which undoes the work, and ends here. Both sides
    // go through this function, so the rollback weighs on both times.
    try {
        zov::Connexion().DansTransaction([&] {
            f();
            throw std::runtime_error("annuler");
        });
    } catch (const std::runtime_error&) {
    }
}

void ParImport(benchmark::State& s)
{
    // Describes the table built in main: reference in column 0, quantity in column 1, titles in
    // the first row.
    zov::TxCorrespondanceComptage c;
    c.ColReference = 0;
    c.ColQuantite = 1;
    c.PremiereLigneEnTete = true;
    for (auto _ : s)
        SansTrace([&] { zov::TxInventaires::ImporterComptage(IdInventaire, Fichier, c); });
}

void ParMiseAJour(benchmark::State& s)
{
    for (auto _ : s) {
        SansTrace([] {
            // One query object for the whole loop: only its values change from line to line, which
            // makes this the bare cost of the updates.
            auto q = zov::Connexion().Requete(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = ? WHERE ID_LIGNE = ?"));
            int i = 0;
            for (int64_t l : Lignes) {
                // The same quantities as in the file, since Lignes and the file rows were filled
                // in one loop: the eighth line has i = 7 and gets 0. The order follows the
                // question marks, quantity first.
                q->LierPositions({double(i++ % 7), qlonglong(l)});
                q->Executer();
            }
        });
    }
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
    zov::Connexion().DansTransaction([] {
        auto q = zov::Connexion().Requete(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt') RETURNING ID_DEPOT"));
        q->Executer();
        const int32_t depot = q->Champ(0).Entier();
        zov::Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {depot});
        auto a = zov::Connexion().Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK) VALUES (?, ?, TRUE)"));
        for (int i = 0; i < NbLignes; ++i) {
            // Codes padded to five digits, from ART00000 to ART04999, so they are distinct and of
            // equal length.
            a->LierPositions({QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Article compté")});
            a->Executer();
        }
    });
    zov::TxInventaire inv = zov::TxInventaires::Nouveau();
    // The id returned here is needed by the next calls, and the lines are added before the
    // stock-taking moves on to counting.
    IdInventaire = zov::TxInventaires::Enregistrer(inv);
    zov::TxInventaires::AjouterTout(IdInventaire);
    zov::TxInventaires::PasserEnComptage(IdInventaire);
    Fichier.NbColonnes = 2;
    // The title row that PremiereLigneEnTete announces; without it the import would take the first
    // article for titles.
    Fichier.Lignes.push_back({QStringLiteral("Référence"), QStringLiteral("Quantité comptée")});
    int i = 0;
    for (const zov::TxLigneInventaire& l : zov::TxInventaires::Lire(IdInventaire).Lignes) {
        Lignes.push_back(l.Id);
        // Codes go in lower case, so the import has to match "art00000" with ART00000 and cannot
        // rely on identical texts.
        Fichier.Lignes.push_back({l.CodeArticle.toLower(), QString::number(i++ % 7)});
    }
    std::printf("%d lignes d'inventaire préparées en %.1f s\n", int(Lignes.size()), double(montre.elapsed()) / 1000);

    benchmark::RegisterBenchmark("comptage/import", ParImport)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("comptage/mise_a_jour", ParMiseAJour)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double import = releve.Temps["comptage/import/iterations:5"];
    const double maj = releve.Temps["comptage/mise_a_jour/iterations:5"];
    // The time is zero or missing if the update side did not run, and the ratio would divide by
    // it.
    if (maj > 0)
        std::printf("Import de %d lignes comptées : %.1f ms, mises à jour préparées %.1f ms ; rapport %.2f (objectif : 3 au plus)\n",
                    NbLignes, import, maj, import / maj);
    benchmark::Shutdown();
    // Closed while the application object and the temporary folder still exist.
    zov::mesure::FermerConnexion();
    return 0;
}
