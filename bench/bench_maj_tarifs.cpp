// Cost of the bulk price update over 10,000 articles: TxMajTarifs::Preparer
// of the base prices against the bare SELECT of the same columns, then
// TxMajTarifs::Appliquer of the 10,000 changed lines against the same
// prepared UPDATE run once per line with values computed beforehand, in one
// transaction. Each writing round is rolled back; the rounds alternate and
// the best of each counts.
#include "core/Connexion.h"
#include "data/catalogue/MajTarifs.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int NbArticles = 10000;
constexpr int NbTours = 5;

// Runs one statement in a transaction of its own, so each step of the filling is committed before
// the next begins.
void Executer(const QString& sql, const QVariantList& params = {})
{
    zov::Connexion().DansTransaction([&] { zov::Connexion().Executer(sql, params); });
}

// The tax code and the family are written first because the articles name them.
void Remplir()
{
    Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normale', 20, TRUE, TRUE) MATCHING (CODE)"));
    Executer(QStringLiteral("INSERT INTO FAMILLES_ARTICLE (CODE, LIBELLE) VALUES ('PNEUS', 'Pneus')"));
    // Codes are padded to five digits, so sorting them as text gives the numeric order, A00000 to
    // A09999. Prices repeat every 50 articles: number 7 gets 87 before tax and 103 with tax. Every
    // third article has a zero reference cost.
    Executer(QStringLiteral("EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN WHILE (I < N) DO BEGIN "
                            "INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, FAMILLE, CODE_TVA, PRIX_BASE_HT, PRIX_BASE_TTC, "
                            "PAMP, DERNIER_PRIX_ACHAT, FRAIS, PRIX_REVIENT_REF, COEFFICIENT, VALORISATION) "
                            "VALUES ('A' || LPAD(:I, 5, '0'), 'Article ' || :I, 'UNITE', 'PNEUS', 'N20', 80 + MOD(:I, 50), "
                            "96 + MOD(:I, 50), 40, 42, 1, IIF(MOD(:I, 3) = 0, 0, 45), 1.8, 'PAMP'); "
                            "I = I + 1; END END"),
             {NbArticles});
}

// Raises the base price before tax by 5 percent, so 80 becomes 84. No starting price is zero, so
// each line really changes. Vider comes first so that it cannot undo the fields set after it.
zov::TxDemandeMaj Demande()
{
    zov::TxDemandeMaj d;
    d.Vider();
    d.Cible = zov::cjPrixBaseHt;
    d.Action = zov::ajPourcent;
    d.Valeur = 5;
    return d;
}

void Preparer(benchmark::State& s)
{
    // The sizes are summed and handed to DoNotOptimize so that the result of each call counts as
    // used.
    qsizetype n = 0;
    for (auto _ : s)
        n += zov::TxMajTarifs::Preparer(Demande()).size();
    benchmark::DoNotOptimize(n);
}

// The columns Preparer reads, by the same query, each one read by its name from its row.
void SelectBrut(benchmark::State& s)
{
    // Every field read feeds this sum, texts by their length and amounts as doubles, so no read
    // can be dropped as useless. The total itself has no meaning.
    double somme = 0;
    for (auto _ : s) {
        // The LEFT JOIN keeps an article whose tax code has no row in TVA; its TAUX is then null.
        auto q = zov::Connexion().Requete(QStringLiteral(
            "SELECT A.ID_ARTICLE, A.CODE, A.LIBELLE, A.PRIX_BASE_HT, A.PRIX_BASE_TTC, A.DERNIER_PRIX_ACHAT, "
            "A.PRIX_REVIENT_REF, A.COEFFICIENT, A.PAMP, A.FRAIS, A.VALORISATION, V.TAUX FROM ARTICLES A "
            "LEFT JOIN TVA V ON V.CODE = A.CODE_TVA WHERE UPPER(COALESCE(A.TYPE_ARTICLE, '')) NOT IN ('COMPOSE', 'TEXTE') "
            "AND A.ACTIF ORDER BY A.CODE"));
        const zov::TxRequete& r = *q;
        for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
            somme += r["ID_ARTICLE"].Entier() + r["CODE"].Texte().size() + r["LIBELLE"].Texte().size();
            for (const char* c : {"PRIX_BASE_HT", "PRIX_BASE_TTC", "DERNIER_PRIX_ACHAT", "PRIX_REVIENT_REF", "PAMP", "FRAIS"})
                somme += r[QString::fromLatin1(c)].Devise().VersDouble();
            somme += r["COEFFICIENT"].Double() + r["VALORISATION"].Texte().size() + r["TAUX"].Double();
        }
    }
    benchmark::DoNotOptimize(somme);
}

// The values to bind for one article, already wrapped as QVariant by main, so that the plain
// UPDATE loop spends no time computing prices.
struct Valeurs {
    QVariant Ht, Ttc, Coef;
    int32_t Id;
};

// The lines come by pointer from main, which must keep them alive and unchanged until the
// benchmarks have run. The rollback puts the old prices back, so each round finds the same 10,000
// lines to change.
void Appliquer(benchmark::State& s, const QVector<zov::TxLigneMaj>* lignes)
{
    int32_t n = 0;
    zov::mesure::DansUnTourAnnule(s, [&] { n += zov::TxMajTarifs::Appliquer(*lignes); });
    // The count covers all iterations of the run: with one iteration, exactly 10,000 lines must
    // have been written. Otherwise the round is reported as an error, since its time would cover
    // less work.
    if (n != NbArticles * int32_t(s.iterations()))
        s.SkipWithError("Appliquer n'a pas écrit toutes les lignes");
}

void UpdatesBruts(benchmark::State& s, const QVector<Valeurs>* valeurs)
{
    qint64 n = 0;
    zov::mesure::DansUnTourAnnule(s, [&] {
        // The statement is created once per round and executed for each line, so its preparation
        // is spread over 10,000 executions.
        auto q = zov::Connexion().Requete(
            QStringLiteral("UPDATE ARTICLES SET PRIX_BASE_HT = ?, PRIX_BASE_TTC = ?, COEFFICIENT = ?, "
                           "MODIFIE_LE = CURRENT_TIMESTAMP, VERSION_LIGNE = VERSION_LIGNE + 1 WHERE ID_ARTICLE = ?"));
        for (const Valeurs& v : *valeurs) {
            // Positions start at 0 and follow the order of the question marks; the identifier is
            // last because it belongs to the WHERE clause.
            q->Lier(0, v.Ht).Lier(1, v.Ttc).Lier(2, v.Coef).Lier(3, v.Id);
            n += q->Executer();
        }
    });
    benchmark::DoNotOptimize(n);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Remplir();

    const QVector<zov::TxLigneMaj> lignes = zov::TxMajTarifs::Preparer(Demande());
    // Both writing sides are built from this list, so a wrong count would skew every ratio; the
    // program stops before measuring.
    if (lignes.size() != NbArticles) {
        std::fprintf(stderr, "Preparer rend %lld lignes au lieu de %d\n", static_cast<long long>(lignes.size()), NbArticles);
        return 1;
    }
    QVector<Valeurs> valeurs;
    for (const zov::TxLigneMaj& l : lignes) {
        // The factor matches the 20 percent rate written by Remplir: a price of 80 raised to 84
        // gives 100.80 with tax. It has to follow if that rate changes.
        const zov::Monnaie ttc = zov::Monnaie::DepuisDouble(l.Nouveau.VersDouble() * 1.2);
        valeurs.push_back({QVariant::fromValue(l.Nouveau), QVariant::fromValue(ttc), l.Coefficient, l.IdArticle});
    }

    // Each round is registered as separate benchmarks of one iteration, because the library runs
    // them in registration order and that is what makes the sides alternate. The round number ends
    // the name, as in "maj/select/3", and Meilleur is later given the name without it.
    for (int tour = 1; tour <= NbTours; ++tour) {
        const std::string t = std::to_string(tour);
        benchmark::RegisterBenchmark(("maj/Preparer/" + t).c_str(), Preparer)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("maj/select/" + t).c_str(), SelectBrut)->Unit(benchmark::kMillisecond)->Iterations(1);
        // A rolled-back round leaves its back versions to the next writer:
        // the two take turns at coming first.
        const auto appliquer = [&] {
            // Only the address is stored here; the vector is read later, when
            // RunSpecifiedBenchmarks runs.
            benchmark::RegisterBenchmark(("maj/Appliquer/" + t).c_str(), Appliquer, &lignes)->Unit(benchmark::kMillisecond)->Iterations(1);
        };
        const auto updates = [&] {
            benchmark::RegisterBenchmark(("maj/updates/" + t).c_str(), UpdatesBruts, &valeurs)->Unit(benchmark::kMillisecond)->Iterations(1);
        };
        // Rounds 1, 3 and 5 start with Appliquer, rounds 2 and 4 with the plain updates.
        if (tour % 2) {
            appliquer();
            updates();
        } else {
            updates();
            appliquer();
        }
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double preparer = releve.Meilleur("maj/Preparer", NbTours), select = releve.Meilleur("maj/select", NbTours);
    const double appliquer = releve.Meilleur("maj/Appliquer", NbTours), updates = releve.Meilleur("maj/updates", NbTours);
    if (select > 0)
        std::printf("Preparer de %d articles / SELECT brut de ses colonnes (meilleur de %d tours) : %.0f ms / %.0f ms ; "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    NbArticles, NbTours, preparer, select, preparer / select);
    if (updates > 0)
        std::printf("Appliquer de %d lignes qui changent / UPDATE préparés simples en une transaction (meilleur de %d tours) : "
                    "%.0f ms / %.0f ms ; rapport %.2f (objectif : 1.3 au plus)\n",
                    NbArticles, NbTours, appliquer, updates, appliquer / updates);
    benchmark::Shutdown();
    // The database is closed before the temporary folder that holds the copy is destroyed at the
    // end of main.
    zov::mesure::FermerConnexion();
    return 0;
}
