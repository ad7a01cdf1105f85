// The validation of a stock-taking of 1,500 counted lines, over 9,000 and
// over 100,000 movements, on a dossier whose index statistics were never
// recomputed (as a new dossier that fills up) against the same dossier
// after a full statistics run: at most 1.5 times as long, and the 100,000
// case at most twice the 9,000 one. Each validation is rolled back outside
// the timing, the rounds alternate between the two copies, and each is
// timed by its thread's processor time.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/StatistiquesIndex.h"
#include "data/catalogue/Inventaires.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <memory>

namespace {

// Two database files are prepared for each movement count, identical until one of them has its
// index statistics recomputed. Preparer fills the first through the shared connection and closes
// it, main copies the file, then each copy gets a connection of its own in Copies. Valider runs
// the validation procedure on one copy and undoes it, so each round finds the same data. The best
// rounds give three ratios, and the exit code tells whether all four cases were measured.
constexpr int NbArticles = 1500;

// Owns the connection to one database file. The stock-taking id is the same in both files of a
// size, since the second is a copy of the first.
struct Copie {
    std::unique_ptr<zov::TxConnexion> Connexion;
    int64_t Inventaire = 0;
};

// The two copies of one size: 0 never recomputed, 1 after a full run.
Copie Copies[2][2];

// A dossier of 1,500 articles with `mouvements` movements among them, and
// a stock-taking of every article, each line counted one above its stock.
bool Preparer(const QString& chemin, int mouvements, int64_t& inventaire)
{
    // Works through the shared connection and has to leave it closed, for the file copy that
    // follows and for the next size.
    zov::TxParamsConnexion p;
    p.Chemin = chemin;
    zov::Connexion().Ouvrir(p);
    int32_t depot = 0;
    zov::Connexion().DansTransaction([&] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt')"));
        depot = zov::Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'D1'"), {}, 0);
        zov::Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {depot});
        // MATCHING (CODE) makes this work whether or not the model already holds the reason that
        // the movements below refer to.
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MOTIFS_MOUVEMENT (CODE) VALUES ('MESURE') MATCHING (CODE)"));
        // Each article gets M movements of one unit, a day apart, and STOCK_APRES climbs to M,
        // which is also the STOCK_PHYSIQUE inserted after them. M is an integer division: 9,000 /
        // 1,500 gives 6 and 100,000 / 1,500 gives 66.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?, M INTEGER = ?, D INTEGER = ?) AS DECLARE I INTEGER = 0; "
                           "DECLARE J INTEGER; DECLARE A INTEGER; BEGIN WHILE (I < N) DO BEGIN "
                           "INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK) VALUES ('I' || LPAD(:I, 5, '0'), "
                           "'Article compté', TRUE) RETURNING ID_ARTICLE INTO :A; J = 0; "
                           "WHILE (J < M) DO BEGIN "
                           "INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, MOTIF, DATE_MVT, QUANTITE, ETAT, "
                           "STOCK_APRES, PAMP_APRES) VALUES (:A, :D, 'ENTREE', 1, 'MESURE', "
                           "DATEADD(:J DAY TO TIMESTAMP '2025-01-01 10:00:00'), 1, 'VALIDE', :J + 1, 2); J = J + 1; END "
                           "INSERT INTO STOCK (ID_ARTICLE, ID_DEPOT, STOCK_PHYSIQUE) VALUES (:A, :D, :M); "
                           "I = I + 1; END END"),
            {NbArticles, mouvements / NbArticles, depot});
    });
    zov::TxInventaire inv = zov::TxInventaires::Nouveau();
    inv.IdDepot = depot;
    // Saving comes first because the next two calls need the id it returns.
    inventaire = zov::TxInventaires::Enregistrer(inv);
    zov::TxInventaires::AjouterTout(inventaire);
    zov::TxInventaires::PasserEnComptage(inventaire);
    zov::Connexion().DansTransaction([&] {
        // One statement counts all the lines: 7 against a stock of 6, or 67 against 66, so no line
        // is without a difference.
        zov::Connexion().Executer(QStringLiteral("UPDATE INVENTAIRES_LIGNES SET STOCK_CONSTATE = ?, DATE_COMPTAGE = CURRENT_TIMESTAMP "
                                                 "WHERE ID_INVENTAIRE = ?"),
                                  {mouvements / NbArticles + 1, qlonglong(inventaire)});
    });
    const int lignes = zov::Connexion().ScalaireEntier(
        QStringLiteral("SELECT COUNT(*) FROM INVENTAIRES_LIGNES WHERE ID_INVENTAIRE = ? AND STOCK_CONSTATE IS NOT NULL"),
        {qlonglong(inventaire)}, 0);
    // Closed before the result is tested, so the connection is released on failure too.
    zov::Connexion().Fermer();
    if (lignes != NbArticles) {
        std::fprintf(stderr, "Inventaire de %d lignes comptées au lieu de %d\n", lignes, NbArticles);
        return false;
    }
    return true;
}

// The processor time of this thread, in milliseconds: the procedure runs in
// the engine on the caller's thread, and a machine others share slows its
// clock, not its work.
double ProcesseurMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds both become milliseconds: 2 s and 500,000 ns give 2000.5.
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

void Valider(benchmark::State& s, int taille, int recalcule)
{
    Copie& c = Copies[taille][recalcule];
    // Thrown to leave DansTransaction by an exception, which rolls the validation back. Only this
    // type is caught below, so a database error still goes up to the caller.
    struct Annuler {};
    for (auto _ : s) {
        double ms = 0;
        try {
            c.Connexion->DansTransaction([&] {
                // The clock is read just around the procedure call, inside the transaction, so
                // neither its start nor its rollback is counted.
                const double debut = ProcesseurMs();
                c.Connexion->Executer(QStringLiteral("EXECUTE PROCEDURE SP_INVENTAIRE_VALIDER(?)"), {qlonglong(c.Inventaire)});
                ms = ProcesseurMs() - debut;
                throw Annuler();
            });
        } catch (const Annuler&) {
        }
        // The library expects seconds here, and uses the value because main registers these runs
        // with UseManualTime.
        s.SetIterationTime(ms / 1000.0);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("MESURE");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    QTemporaryDir dossier;
    const int tailles[2] = {9000, 100000};
    for (int t = 0; t < 2; ++t) {
        const QString sans = zov::mesure::CopierModele(dossier);
        if (sans.isEmpty())
            return 1;
        const QString base = dossier.path() + QStringLiteral("/SANS_%1.FDB").arg(tailles[t]);
        const QString avec = dossier.path() + QStringLiteral("/AVEC_%1.FDB").arg(tailles[t]);
        // Named after its size, so that the files of the two sizes can stand side by side in one
        // folder.
        if (!QFile::rename(sans, base))
            return 1;
        int64_t inventaire = 0;
        // The order matters: the copy is taken only once Preparer has filled and closed the file,
        // and before any statistics are recomputed.
        if (!Preparer(base, tailles[t], inventaire) || !QFile::copy(base, avec))
            return 1;
        for (int r = 0; r < 2; ++r) {
            zov::TxParamsConnexion p;
            p.Chemin = r == 0 ? base : avec;
            Copies[t][r].Connexion = std::make_unique<zov::TxConnexion>();
            Copies[t][r].Connexion->Ouvrir(p);
            Copies[t][r].Inventaire = inventaire;
        }
        // Only index 1 is recomputed. Doing the same to index 0 would make both sides of the ratio
        // alike.
        zov::RecalculerStatistiquesIndex(*Copies[t][1].Connexion);
    }

    constexpr int Tours = 5;
    // The round is the outer loop, so all four cases run once before any runs again, and a slow
    // spell of the machine is shared among them.
    for (int tour = 1; tour <= Tours; ++tour)
        for (int t = 0; t < 2; ++t)
            for (int r = 0; r < 2; ++r) {
                const std::string nom = std::string("validation/") + (t == 0 ? "9000" : "100000") + (r == 0 ? "/sans" : "/avec") + "/"
                    + std::to_string(tour);
                // Captured by value, as the lambda runs after these loops have ended.
                benchmark::RegisterBenchmark(nom.c_str(), [t, r](benchmark::State& s) { Valider(s, t, r); })
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(1);
            }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double sans9 = releve.Meilleur("validation/9000/sans", Tours), avec9 = releve.Meilleur("validation/9000/avec", Tours);
    const double sans100 = releve.Meilleur("validation/100000/sans", Tours), avec100 = releve.Meilleur("validation/100000/avec", Tours);
    // Each of the four times is used in a ratio, three of them as a divisor, so one missing case,
    // for example after a command-line filter, drops the whole report.
    const bool mesure = sans9 > 0 && avec9 > 0 && sans100 > 0 && avec100 > 0;
    if (mesure) {
        std::printf("Validation de %d lignes sur 9 000 mouvements : %.0f ms sans statistiques, %.0f ms après ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    NbArticles, sans9, avec9, sans9 / avec9);
        std::printf("Validation de %d lignes sur 100 000 mouvements : %.0f ms sans statistiques, %.0f ms après ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    NbArticles, sans100, avec100, sans100 / avec100);
        std::printf("Sans statistiques, 100 000 mouvements face à 9 000 : rapport %.2f (objectif : 2 au plus)\n", sans100 / sans9);
    } else {
        std::fprintf(stderr, "Aucun tour relevé\n");
    }
    benchmark::Shutdown();
    // Copies is global and outlives main, so its connections are closed by hand while the
    // temporary folder still exists.
    for (auto& taille : Copies)
        for (Copie& c : taille)
            if (c.Connexion)
                c.Connexion->Fermer();
    zov::Session().Fermer();
    zov::mesure::FermerConnexion();
    return mesure ? 0 : 1;
}
