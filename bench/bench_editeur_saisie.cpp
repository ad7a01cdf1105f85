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

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// One invoice size under test: the editor showing the document, a separate copy for the bare
// recomputation, and the switch that alternates the typed quantity.
struct TxCas {
    std::unique_ptr<TxVueFicheDevis> Editeur;
    TxPieceVente Piece;
    int Tour = 0;
};
// Global because the benchmark functions reach it by index. The editors are widgets, so main has
// to release them before the application object ends.
TxCas Cas[2];
// Goes in parallel with Cas: index k gives both the size and its case.
constexpr int Tailles[2] = {200, 2000};

TxPieceVente Facture(int32_t article, int n)
{
    TxPieceVente p = TxPiecesVente::Nouvelle(QStringLiteral("FACCLI"));
    p.IdTiers = Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS"), {}, 0);
    // Must be the code inserted in main with its two instalments; it is what gives the
    // recomputation a schedule to rebuild.
    p.ModeReglement = QStringLiteral("DEUXFOIS");
    for (int i = 0; i < n; ++i) {
        TxLigneVente l;
        l.Ordre = i + 1;
        l.IdArticle = article;
        l.TypeArticle = QStringLiteral("UNITE");
        l.Reference = QStringLiteral("ART1");
        l.Libelle = QStringLiteral("Filtre à huile %1").arg(i);
        // Quantities run from 1 to 7 and start over: line index 9 gets 1 + 2 = 3.
        l.Quantite = 1 + i % 7;
        l.Unite = QStringLiteral("U");
        l.PrixUnitaireHt = Monnaie::DepuisDouble(12);
        l.OriginePrix = QStringLiteral("BASE");
        // Indexes 0, 3, 6 and so on take the 5.5 rate and the others 20, so about a third of the
        // lines are at the reduced rate. Code and rate use the same test and must stay paired.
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
        // Alternates 3 and 4, so that each commit after the first really changes the quantity;
        // typing the same value again might leave nothing to recompute.
        c.Tour = 1 - c.Tour;
        // The line in the middle of the sheet: index 100 of 200, or 1,000 of 2,000.
        benchmark::DoNotOptimize(c.Editeur->SaisirCellule(Tailles[k] / 2, clQte, c.Tour ? QStringLiteral("3") : QStringLiteral("4")));
    }
}

void Calculer(benchmark::State& etat, int k)
{
    for (auto _ : etat) {
        // Works on the case's own copy and never touches the editor, so the two sides do not
        // disturb each other.
        Cas[k].Piece.CalculerTotaux();
        benchmark::DoNotOptimize(Cas[k].Piece.TotalTtc);
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // The payment mode is written before its instalments, which refer to it by code.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('R55', 'Réduit', 5.5, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                                            "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_ARTICLE (CODE, LIBELLE, COMPORTEMENT) "
                                            "VALUES ('UNITE', 'UNITE', 'UNITE') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('DEUXFOIS', 'En deux fois') MATCHING (CODE)"));
        // Two halves: i = 1 gives 50 % at 0 days, i = 2 gives 50 % at 30 days.
        for (int i = 1; i <= 2; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, "
                                                "NB_JOURS) VALUES ('DEUXFOIS', ?, 50, ?)"),
                                 {i, (i - 1) * 30});
    });
    // Both supports are in place before any document is made or opened, so that the editor and the
    // bare recomputation run with the same ones.
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    mesure::ConnecterAdministrateur();
    // The article's code, VAT code and price of 12 agree with the invoice lines, which carry the
    // identifier returned when it is stored.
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
        // The invoice is handed over through the pending documents: Ouvrir receives the key that
        // the deposit returns, and no stored invoice is needed.
        Cas[k].Editeur->Ouvrir(DeposerPieceEnAttente(Cas[k].Piece));
        // Takes the document back as the editor holds it after opening, so the baseline recomputes
        // the same content as the editor.
        Cas[k].Piece = Cas[k].Editeur->Piece();
    }

    mesure::TxTours tours(5, 20);
    std::vector<mesure::TxTours::TxCourse> courses;
    for (int k = 0; k < 2; ++k) {
        const std::string t = std::to_string(Tailles[k]);
        // k is captured by value: the function runs in Lancer, after this loop has ended, when a
        // reference to k would dangle.
        courses.push_back({"saisie/" + t, [k](benchmark::State& etat) { Saisir(etat, k); }});
        courses.push_back({"totaux/" + t, [k](benchmark::State& etat) { Calculer(etat, k); }});
    }
    tours.Inscrire(courses);
    tours.Lancer(argc, argv);
    for (int k = 0; k < 2; ++k) {
        const std::string t = std::to_string(Tailles[k]);
        // The names are rebuilt exactly as they were registered, such as "saisie/200"; a
        // difference would lose the result.
        const double saisie = tours.Meilleur("saisie/" + t), totaux = tours.Meilleur("totaux/" + t);
        if (totaux > 0)
            std::printf("Une quantité tapée sur une facture de %d lignes au tarif / calcul des totaux seul : "
                        "rapport %.2f (objectif : 10 au plus)\n",
                        Tailles[k], saisie / totaux);
    }
    benchmark::Shutdown();
    // The editors go before the session and the connection they were opened under, and well before
    // static destruction.
    for (TxCas& c : Cas)
        c.Editeur.reset();
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
