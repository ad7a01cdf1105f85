// Validating a new invoice of stock articles, one movement per line: the
// document save against the same rows written by plain prepared statements
// in one transaction (number, header, one reused line insert, one reused
// stock-procedure call, the instalment); then the save's growth with the
// number of lines.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/vehicles/VO.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// The size given to Arg, which also appears in the reported names: the keys ending in
// "/50/iterations:20" in main must change with it.
constexpr int NbLignesFacture = 50;
// Equal to the largest invoice measured, so that no article comes twice in one document.
constexpr int NbArticles = 1000;
// Keys in creation order: Articles[i] is the article of code ARTi. Both sides of the comparison
// rely on this to give a line its key and reference.
QVector<int32_t> Articles;
int32_t Client = 0;
int32_t Depot = 0;

// Writes the customer, the depot and the articles in one transaction and keeps their keys for the
// benchmarks. The connection must already be open.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        auto& c = zov::Connexion();
        auto t = c.Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        t->Executer();
        Client = t->Champ(0).Entier();
        // The model's main depot is used if there is one; the default of 0 means none was found,
        // and one is then created.
        Depot = c.ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
        if (Depot <= 0) {
            auto d = c.Requete(QStringLiteral(
                "INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('MES', 'Mesure', TRUE) RETURNING ID_DEPOT"));
            d->Executer();
            Depot = d->Champ(0).Entier();
        }
        // Prepared once and executed 1,000 times with new values; the key returned is read after
        // each execution.
        auto a = c.Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK) "
                                          "VALUES (?, ?, 'UNITE', TRUE) RETURNING ID_ARTICLE"));
        for (int i = 0; i < NbArticles; ++i) {
            a->LierPositions({QStringLiteral("ART%1").arg(i), QStringLiteral("Article %1").arg(i)});
            a->Executer();
            Articles << a->Champ(0).Entier();
        }
    });
    // Exits never stop for lack of stock here.
    zov::TxPreferences::Ecrire(QStringLiteral("STOCK.NEGATIF_PHYSIQUE"), QStringLiteral("AUTORISE"));
}

// Builds an unsaved invoice of n lines, one unit at 12.50 each, so 50 lines make 625.00 before
// tax. It writes no row of its own.
zov::TxPieceVente Facture(int nbLignes)
{
    zov::TxPieceVente p = zov::TxPiecesVente::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = Client;
    p.CodeTiers = QStringLiteral("MESURE");
    for (int i = 0; i < nbLignes; ++i) {
        zov::TxLigneVente l;
        // The index wraps past the last article, so a size above NbArticles would reuse articles
        // from ART0 instead of reading out of range.
        l.IdArticle = Articles[i % NbArticles];
        l.Reference = QStringLiteral("ART%1").arg(i % NbArticles);
        l.Libelle = QStringLiteral("Article %1").arg(i % NbArticles);
        l.Quantite = 1;
        l.PrixUnitaireHt = zov::Monnaie::DepuisDouble(12.5);
        p.Lignes << l;
    }
    return p;
}

// Same work as Enregistrer, but the size comes as a parameter: the growth benchmarks put size and
// round in their names themselves and do not use Arg.
void EnregistrerLignes(benchmark::State& s, int n)
{
    for (auto _ : s) {
        // The clock stops while the document is built. A new one is made at each pass, so that the
        // save creates an invoice and does not update the previous one.
        s.PauseTiming();
        zov::TxPieceVente p = Facture(n);
        s.ResumeTiming();
        zov::TxPiecesVente::EnregistrerValide(p);
    }
}

void Enregistrer(benchmark::State& s)
{
    // The value given to Arg at registration, which the library also adds to the benchmark's name.
    const int n = int(s.range(0));
    for (auto _ : s) {
        s.PauseTiming();
        zov::TxPieceVente p = Facture(n);
        s.ResumeTiming();
        zov::TxPiecesVente::EnregistrerValide(p);
    }
}

// The same rows by hand, one transaction.
void InstructionsPreparees(benchmark::State& s)
{
    const int n = int(s.range(0));
    for (auto _ : s) {
        // The transaction is opened and committed within the timed loop, because the document save
        // it is compared with also has to make its rows durable.
        zov::Connexion().DansTransaction([&] {
            auto& c = zov::Connexion();
            // The number is drawn inside the transaction, before the header that carries it.
            const QString numero =
                c.ScalaireChaine(QStringLiteral("EXECUTE PROCEDURE SP_NUM_SUIVANT(?)"), {QStringLiteral("FACCLI")}, {});
            auto e = c.Requete(QStringLiteral(
                "INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, INDICE, DATE_PIECE, ID_TIERS, ETAT, SUIVI, SUIVI_LE, "
                "TOTAL_BRUT_HT, TOTAL_HT_LIGNES, TOTAL_HT_NET, TOTAL_TTC, NET_A_PAYER, VALIDE_LE) "
                "VALUES ('FACCLI', ?, 1, CURRENT_DATE, ?, 'VALIDE', 'ATTENTE', CURRENT_TIMESTAMP, ?, ?, ?, ?, ?, "
                "CURRENT_TIMESTAMP) RETURNING ID_PIECE, VERSION_LIGNE, CREE_LE, MODIFIE_LE"));
            // One figure serves the five amounts of the header, since the lines below have the
            // same amount with and without tax: 50 lines give 625.
            const double total = 12.5 * n;
            e->LierPositions({numero, Client, total, total, total, total, total});
            e->Executer();
            const qint64 id = e->Champ(0).Entier64();
            // The line insert and the stock call are prepared once for the document and reused for
            // its n lines, which keeps the base close to the least the engine can do.
            auto l = c.Requete(QStringLiteral(
                "INSERT INTO PIECES_VENTE_LIGNES (ID_PIECE, ORDRE, TYPE_LIGNE, ID_ARTICLE, REFERENCE, LIBELLE, "
                "QUANTITE, PRIX_UNITAIRE_HT, MONTANT_HT, MONTANT_TTC, ORIGINE_PRIX, POSTE) "
                "VALUES (?, ?, 'ARTICLE', ?, ?, ?, 1, 12.5, 12.5, 12.5, 'BASE', '') RETURNING ID_LIGNE"));
            auto m = c.Requete(QStringLiteral(
                "EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, NULL, NULL, 'SORTIE', -1, 'FACTURE_DIRECTE', ?, 1, "
                "'VENTE', 0, 'FACCLI', ?, ?, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, FALSE, FALSE)"));
            for (int i = 0; i < n; ++i) {
                l->LierPositions({id, i + 1, Articles[i % NbArticles], QStringLiteral("ART%1").arg(i % NbArticles),
                                  QStringLiteral("Article %1").arg(i % NbArticles)});
                l->Executer();
                // The stock movement refers to the line by its key, so the line must be inserted
                // and its key read before the procedure is called.
                const qint64 idLigne = l->Champ(0).Entier64();
                m->LierPositions({Articles[i % NbArticles], Depot, QVariant::fromValue(zov::DateHeure::Maintenant()), id, idLigne});
                m->Ouvrir();
            }
            // A single instalment for the whole total, with nothing paid yet.
            c.Executer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, "
                                      "MONTANT, REGLE) VALUES (?, 1, ?, CURRENT_DATE, ?, 0)"),
                       {id, Client, total});
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Holds the copy of the model database that the run writes to. Declared here, it is removed
    // when main returns, after the connection has been closed.
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // The totals, payments and vehicle supports are installed before Preparer and before the first
    // save.
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerAppuisPaiements();
    zov::InstallerFiltreParcVO();
    Preparer();
    benchmark::RegisterBenchmark("enregistrement/facture", Enregistrer)
        ->Arg(NbLignesFacture)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    benchmark::RegisterBenchmark("enregistrement/brut", InstructionsPreparees)
        ->Arg(NbLignesFacture)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(20);
    // Short alternated rounds of each size, the best of each kept: one
    // slow period of the machine then weighs on neither side alone.
    constexpr int Tours = 3;
    // The round is the outer loop, so the benchmarks are registered, and run, as 10, 100, 1000,
    // then 10, 100, 1000 again. The size of 1,000 lines gets one iteration per round, the others
    // three.
    for (int tour = 1; tour <= Tours; ++tour)
        for (const int n : {10, 100, 1000})
            benchmark::RegisterBenchmark(("enregistrement/croissance/" + std::to_string(n) + "/" + std::to_string(tour)).c_str(),
                                         [n](benchmark::State& s) { EnregistrerLignes(s, n); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(n == 1000 ? 1 : 3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double facture = releve.Temps["enregistrement/facture/50/iterations:20"];
    const double brut = releve.Temps["enregistrement/brut/50/iterations:20"];
    // Takes the name without its round number, then the number of rounds and the iterations
    // registered for that size; the last is 1 for 1,000 lines and 3 for the others.
    const double t10 = releve.Meilleur("enregistrement/croissance/10", Tours, 3);
    const double t100 = releve.Meilleur("enregistrement/croissance/100", Tours, 3);
    const double t1000 = releve.Meilleur("enregistrement/croissance/1000", Tours, 1);
    if (brut > 0)
        std::printf("Facture validée de %d lignes d'articles stockés : %.2f ms ; instructions préparées : %.2f ms ; "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbLignesFacture, facture, brut, facture / brut);
    // Compares costs per line, not whole times: 20 ms for 100 lines and 220 ms for 1,000 are 0.20
    // and 0.22 ms per line, a ratio of 1.10. Perfectly linear growth gives 1.
    if (t10 > 0 && t100 > 0)
        std::printf("Croissance de 10 à 1 000 lignes : %.2f ms, %.2f ms, %.2f ms ; coût par ligne à 1 000 lignes "
                    "rapporté à celui de 100 lignes %.2f (objectif : 1.5 au plus)\n",
                    t10, t100, t1000, (t1000 / 1000) / (t100 / 100));
    if (t1000 > 0)
        std::printf("Facture validée de 1 000 lignes d'articles stockés : %.2f ms (objectif : 500 au plus)\n", t1000);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
