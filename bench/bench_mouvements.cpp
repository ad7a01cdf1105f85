// The stock movements list and the stock document form. The list over
// 100,000 movements of the last six months: from activation to its first
// page, against the light SELECT read whole plus one page of the full rows
// (ratio at most 2). A 100-line entry saved through the form against the
// same document validated by the data unit alone (ratio at most 1.5). The
// runs alternate, each in a transaction rolled back.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/PiecesStock.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Mouvements.h"
#include "ui/foundation/Dialogues.h"
#include "ui/lists/Grille.h"

#include <QApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <stdexcept>

namespace {

// Also the number of articles created. The block that writes the movements spreads them with a
// literal MOD(:I, 100), which must follow this value.
constexpr int NbLignes = 100;
constexpr int NbMouvements = 100000;

// Filled by main before the benchmarks run, then only read by them.
QVector<int32_t> Articles;
int32_t IdDepot = 0;
zov::TxPieceStock Modele;

// Runs an INSERT ... RETURNING in its own transaction and hands back the first returned column,
// the new id. Without values nothing is bound.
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

// Leaving DansTransaction by an exception is what undoes the work of f, so each iteration meets
// the same database. The rollback is timed too, on both sides of the comparison.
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

void ListeParEcran(benchmark::State& s)
{
    for (auto _ : s) {
        // A new view for each iteration, deleted within it, so that no iteration profits from rows
        // a previous one had loaded. Building and destroying the view are thus part of the time.
        auto* v = new zov::TxVueMouvements;
        v->SetCle(QStringLiteral("STOCKS.MOUVEMENTS"));
        v->resize(1200, 700);
        v->Activer();
        benchmark::DoNotOptimize(v->Source()->NbLignes());
        delete v;
    }
}

void ListeParSelect(benchmark::State& s)
{
    // Both queries share this filter. The generated dates go back 169 days at most, less than six
    // months, so all the generated movements are read.
    const QString periode = QStringLiteral(" WHERE M.DATE_MVT >= DATEADD(-6 MONTH TO CURRENT_DATE)");
    for (auto _ : s) {
        int n = 0;
        auto q = zov::Connexion().Requete(
            QStringLiteral("SELECT M.ID_MOUVEMENT, M.DATE_MVT, A.CODE, A.LIBELLE, D.CODE, M.TYPE_MVT, M.SENS * M.QUANTITE, "
                           "M.MOTIF, M.VALORISATION, M.STOCK_APRES, M.ETAT, M.TYPE_DOC_SOURCE, M.ID_DOC_SOURCE FROM "
                           "MOUVEMENTS_STOCK M JOIN ARTICLES A ON A.ID_ARTICLE = M.ID_ARTICLE JOIN DEPOTS D ON D.ID_DEPOT "
                           "= M.ID_DEPOT")
            + periode);
        // The light query is read to its end without touching a field: the floor is the cost of
        // fetching 100,000 rows or more.
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ++n;
        // The page of full rows, latest first, stands for what a screen shows at once.
        auto p = zov::Connexion().Requete(
            QStringLiteral("SELECT FIRST 60 M.*, A.CODE, A.LIBELLE FROM MOUVEMENTS_STOCK M JOIN ARTICLES A ON A.ID_ARTICLE "
                           "= M.ID_ARTICLE")
            + periode + QStringLiteral(" ORDER BY M.DATE_MVT DESC"));
        for (p->Ouvrir(); !p->Eof(); p->Suivant())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

void DocumentParFiche(benchmark::State& s)
{
    for (auto _ : s) {
        SansTrace([] {
            // The form lives inside the lambda, so it is destroyed before the exception rolls the
            // transaction back.
            zov::TxVueFichePieceStock f;
            f.SetCle(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
            f.Ouvrir(QString());
            QString m;
            for (int i = 0; i < NbLignes; ++i) {
                // Row i takes the article of line i of Modele, and the quantity typed is the 3
                // given to its lines in main. Both must stay equal, or the two sides would save
                // different documents.
                f.EcrireCellule(i, f.ColonneDe(QStringLiteral("ARTICLE")), Modele.Lignes[i].CodeArticle, m);
                f.EcrireCellule(i, f.ColonneDe(QStringLiteral("QTE")), QStringLiteral("3"), m);
            }
            f.Enregistrer();
        });
    }
}

void DocumentParValider(benchmark::State& s)
{
    for (auto _ : s) {
        SansTrace([] {
            // Valider works on a copy, so Modele enters each iteration unchanged; the copying is
            // counted in the time.
            zov::TxPieceStock p = Modele;
            zov::TxPiecesStock::Valider(p, false);
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before QApplication, which picks its platform when it is built. It replaces any
    // value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::LectureFondActive = false;
    // Nobody can answer a dialog here: each modal one routed through this hook gets No at once
    // instead of blocking the run.
    zov::SurMontrerModal = [](QDialog*) { return zov::mrNo; };
    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("MESURE");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    IdDepot = Inserer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE) VALUES ('D1', 'Dépôt') RETURNING ID_DEPOT"));
    zov::Connexion().DansTransaction([] { zov::Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {IdDepot}); });
    // Codes run from M0000 to M0099. Articles keeps the ids in order of creation, so its first one
    // is the base of the range used below.
    for (int i = 0; i < NbLignes; ++i)
        Articles.push_back(Inserer(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, GESTION_STOCK) VALUES (?, ?, TRUE) "
                                                  "RETURNING ID_ARTICLE"),
                                   {QStringLiteral("M%1").arg(i, 4, 10, QLatin1Char('0')), QStringLiteral("Article mesuré")}));
    // The movements of six months, written as they are stored.
    zov::Connexion().DansTransaction([] {
        // Article ids are computed as A0 + MOD(I, 100), which needs the hundred articles to have
        // consecutive ids. I = 250 falls on the article A0 + 50, dated 80 days back; each article
        // receives 1,000 movements.
        zov::Connexion().Executer(
            QStringLiteral("EXECUTE BLOCK (N INTEGER = ?, D INTEGER = ?, A0 INTEGER = ?) AS DECLARE I INTEGER = 0; BEGIN "
                           "WHILE (I < N) DO BEGIN INSERT INTO MOUVEMENTS_STOCK (ID_ARTICLE, ID_DEPOT, TYPE_MVT, SENS, "
                           "MOTIF, DATE_MVT, QUANTITE, VALORISATION, STOCK_APRES) VALUES (:A0 + MOD(:I, 100), :D, "
                           "'ENTREE', 1, 'ENTREE', DATEADD(-MOD(:I, 170) DAY TO LOCALTIMESTAMP), 1, 2, 1); I = I + 1; "
                           "END END"),
            {NbMouvements, IdDepot, Articles.first()});
    });
    Modele = zov::TxPiecesStock::Nouvelle(QStringLiteral("ENTSTK"));
    for (int32_t a : Articles) {
        zov::TxLignePiece l = zov::TxPiecesStock::NouvelleLigne(a);
        l.Quantite = 3;
        Modele.Lignes.push_back(l);
    }

    // Registration order is running order: each round runs the four measures in turn, so a slow
    // spell of the machine does not fall on one side alone.
    for (int tour = 1; tour <= 3; ++tour) {
        const std::string t = std::to_string(tour);
        benchmark::RegisterBenchmark(("mouvements/ecran/" + t).c_str(), ListeParEcran)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("mouvements/select/" + t).c_str(), ListeParSelect)->Unit(benchmark::kMillisecond)->Iterations(3);
        benchmark::RegisterBenchmark(("document/fiche/" + t).c_str(), DocumentParFiche)->Unit(benchmark::kMillisecond)->Iterations(5);
        benchmark::RegisterBenchmark(("document/valider/" + t).c_str(), DocumentParValider)->Unit(benchmark::kMillisecond)->Iterations(5);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The last two arguments are the rounds and the iterations registered above, and must change
    // with them.
    const double ecran = releve.Meilleur("mouvements/ecran", 3, 3), select = releve.Meilleur("mouvements/select", 3, 3);
    const double fiche = releve.Meilleur("document/fiche", 3, 5), valider = releve.Meilleur("document/valider", 3, 5);
    // A missing floor skips the line rather than dividing by zero. For example, 30 ms against 20
    // ms gives 1.50, within the goal of 2.
    if (select > 0)
        std::printf("Liste de %d mouvements : écran %.1f ms, SELECT léger et une page %.1f ms ; rapport %.2f (objectif : 2 au plus)\n",
                    NbMouvements, ecran, select, ecran / select);
    if (valider > 0)
        std::printf("Entrée de %d lignes : fiche %.1f ms, validation seule %.1f ms ; rapport %.2f (objectif : 1,5 au plus)\n",
                    NbLignes, fiche, valider, fiche / valider);
    // The hook and the session are dropped first, and the connection is closed last.
    zov::SurMontrerModal = nullptr;
    zov::Session().Fermer();
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
