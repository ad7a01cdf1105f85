// The document editor, offscreen: one quantity typed through the sheet's
// cell commit (checks, tariff, recomputation, totals, VAT table and footer
// display) on an invoice of tariff-priced lines at two VAT rates, against the
// recomputation of the same document alone; 200 and 2,000 lines, rounds
// alternated. The invoice is paid in two instalments, so that every
// recomputation also rebuilds its schedule.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

struct TxCas {
    std::unique_ptr<TxVueFicheDevis> Editeur;
    TxPieceVente Piece;
    int Tour = 0;
};
TxCas Cas[2];
constexpr int Tailles[2] = {200, 2000};

TxPieceVente Facture(int32_t article, int n)
{
    TxPieceVente p = TxPiecesVente::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS"), {}, 0);
    p.ModeReglement = QStringLiteral("DEUXFOIS");
    for (int i = 0; i < n; ++i) {
        TxLigneVente l;
        l.Ordre = i + 1;
        l.IdArticle = article;
        l.TypeArticle = QStringLiteral("UNITE");
        l.Reference = QStringLiteral("ART1");
        l.Libelle = QStringLiteral("Filtre à huile %1").arg(i);
        l.Quantite = 1 + i % 7;
        l.Unite = QStringLiteral("U");
        l.PrixUnitaireHt = Monnaie::DepuisDouble(12);
        l.OriginePrix = QStringLiteral("BASE");
        l.CodeTva = i % 3 ? QStringLiteral("N20") : QStringLiteral("R55");
        l.TauxTva = i % 3 ? 20 : 5.5;
        p.Lignes << l;
    }
    return p;
}

void Saisir(benchmark::State& etat, int k)
{
    TxCas& c = Cas[k];
    for (auto _ : etat) {
        c.Tour = 1 - c.Tour;
        benchmark::DoNotOptimize(c.Editeur->SaisirCellule(Tailles[k] / 2, clQte, c.Tour ? QStringLiteral("3") : QStringLiteral("4")));
    }
}

void Calculer(benchmark::State& etat, int k)
{
    for (auto _ : etat) {
        Cas[k].Piece.CalculerTotaux();
        benchmark::DoNotOptimize(Cas[k].Piece.TotalTtc);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduit', 5.5, TRUE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                                            "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                            "VALUES ('UNITE', 'UNITE', 'UNITE') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
        Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('DEUXFOIS', 'En deux fois')"));
        for (int i = 1; i <= 2; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, "
                                                "NB_JOURS) VALUES ('DEUXFOIS', ?, 50, ?)"),
                                 {i, (i - 1) * 30});
    });
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    Session().Ouvrir(u);
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("ART1");
    a.Libelle = QStringLiteral("Filtre à huile");
    a.GestionStock = false;
    a.CodeTva = QStringLiteral("N20");
    a.PrixBaseHt = Monnaie::DepuisDouble(12);
    const int32_t article = TxArticles::Enregistrer(a);
    for (int k = 0; k < 2; ++k) {
        Cas[k].Piece = Facture(article, Tailles[k]);
        Cas[k].Editeur = std::make_unique<TxVueFicheDevis>();
        Cas[k].Editeur->SetCle(QStringLiteral("VENTES.FACTURES.FICHE"));
        Cas[k].Editeur->resize(1200, 760);
        Cas[k].Editeur->Ouvrir(DeposerPieceEnAttente(Cas[k].Piece));
        Cas[k].Piece = Cas[k].Editeur->Piece();
    }

    constexpr int Tours = 5, Iterations = 20;
    for (int tour = 1; tour <= Tours; ++tour) {
        const std::string n = "/" + std::to_string(tour);
        for (int k = 0; k < 2; ++k) {
            const std::string t = std::to_string(Tailles[k]);
            benchmark::RegisterBenchmark(("saisie/" + t + n).c_str(), Saisir, k)->Unit(benchmark::kMillisecond)->Iterations(Iterations);
            benchmark::RegisterBenchmark(("totaux/" + t + n).c_str(), Calculer, k)->Unit(benchmark::kMillisecond)->Iterations(Iterations);
        }
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    auto meilleur = [&](const std::string& nom) {
        double m = 0;
        for (int tour = 1; tour <= Tours; ++tour) {
            const double t = releve.Temps[nom + "/" + std::to_string(tour) + "/iterations:" + std::to_string(Iterations)];
            if (t > 0 && (m == 0 || t < m))
                m = t;
        }
        return m;
    };
    for (int k = 0; k < 2; ++k) {
        const std::string t = std::to_string(Tailles[k]);
        const double saisie = meilleur("saisie/" + t), totaux = meilleur("totaux/" + t);
        if (totaux > 0)
            std::printf("Une quantité tapée sur une facture de %d lignes au tarif / calcul des totaux seul : "
                        "rapport %.2f (objectif : 10 au plus)\n",
                        Tailles[k], saisie / totaux);
    }
    benchmark::Shutdown();
    for (TxCas& c : Cas)
        c.Editeur.reset();
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
