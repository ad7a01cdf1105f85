// Transferring a stored 200-line order into a delivery note from the
// transfer menu, offscreen: the menu filled (the order loaded and its
// targets read), the entry clicked (loaded again, the draft built, parked)
// and the draft opened in an editor already built, against the draft built
// by the document service alone; rounds alternated.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransformationPiece.h"
#include "data/documents/TvaPiece.h"
#include "ui/editor/Editeur.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/Transformation.h"
#include "ui/foundation/Registre.h"

#include <QMenu>

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Used to build the order and, after the run, to check that the draft shown in the editor is
// complete.
constexpr int NbLignes = 200;
qint64 Commande = 0;
// Points to a local of main. The benchmarks and the SurOuvrirFiche callback reach the editor
// through it, so it must be set before the first click and is cleared before main returns.
TxVueFicheDevis* Editeur = nullptr;

// Stores one article, then an order whose 200 lines all refer to it, and returns the key of the
// saved order. It needs a customer already in TIERS, which main inserts beforehand.
qint64 CreerCommande()
{
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("ART1");
    a.Libelle = QStringLiteral("Filtre à huile");
    a.GestionStock = false;
    const int32_t article = TxArticles::Enregistrer(a);
    // The customer is whichever has the lowest key, so no key has to be known in advance.
    TxPieceVente p = TxPiecesVente::NouvellePourClient(
        Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS"), {}, 0), QStringLiteral("CDECLI"));
    for (int i = 0; i < NbLignes; ++i) {
        // The index varies the line made by the helper; its article is then replaced by the one
        // just stored, so that the saved line refers to a row that exists.
        TxLigneVente l = mesure::LigneDeRechange(i);
        l.IdArticle = article;
        p.Lignes << l;
    }
    return TxPiecesVente::EnregistrerValide(p);
}

// The full path of a user's transfer. The click ends in SurOuvrirFiche, which main has pointed at
// the shared editor, so the draft can be read from that editor as soon as Clic returns.
void ParLeMenu(benchmark::State& etat)
{
    for (auto _ : etat) {
        xOuvrirMenuTransfert(Commande, QStringLiteral("VENTES.COMMANDES"), 0, 0, true, {});
        MenuTransfert().Menu()->close();
        // The entry is looked up by its code because its position depends on the targets offered
        // for this order. The codes are read after the menu is closed, so they must outlive its
        // display.
        MenuTransfert().Clic(int(MenuTransfert().Codes().indexOf(QStringLiteral("BLCLI"))));
        benchmark::DoNotOptimize(Editeur->Piece().Lignes.size());
    }
}

// The base of the ratio: the same order turned into the same kind of document, with no menu,
// parking or editor.
void TransformerSeul(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(TxPiecesVente::Transformer(Commande, QStringLiteral("BLCLI")).Lignes.size());
}

// Printed as a figure of its own and kept out of the ratio; it tells how much of the other times
// is spent reading the order.
void ChargerSeul(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(TxPiecesVente::Charger(Commande).Lignes.size());
}

void OuvrirBrouillon(benchmark::State& etat)
{
    // Built once, before the timed loop, so that the loop counts parking and opening but not the
    // transformation.
    const TxPieceVente brouillon = TxPiecesVente::Transformer(Commande, QStringLiteral("BLCLI"));
    for (auto _ : etat) {
        // The draft is parked again at each pass, and the key returned by the parking is what the
        // editor opens.
        Editeur->Ouvrir(DeposerPieceEnAttente(brouillon));
        benchmark::DoNotOptimize(Editeur->Piece().Lignes.size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // Reference rows the order relies on. The VAT rate and the unit may already be in the model,
    // hence the update-or-insert on CODE; the depot and the customer are plain inserts and expect
    // their codes to be free.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                                            "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
    });
    TxPiecesVente::InstallerAppuisTotaux();
    mesure::ConnecterAdministrateur();
    Commande = CreerCommande();
    TxVueFicheDevis editeur;
    editeur.SetCle(QStringLiteral("VENTES.BL.FICHE"));
    editeur.resize(1200, 760);
    editeur.Ouvrir(QString());
    Editeur = &editeur;
    // Stands in for the program's window opener: of the three arguments only the key matters here,
    // and it goes to the one editor already built, so no window creation enters the measure.
    SurOuvrirFiche = [](const QString&, const QString& cle, const QString&) { Editeur->Ouvrir(cle); };

    mesure::TxTours tours(5, 10);
    // These names are the keys Meilleur is asked for below; a name changed here must be changed
    // there too.
    tours.Inscrire({{"transfert/menu", ParLeMenu},
                    {"transfert/transformer", TransformerSeul},
                    {"transfert/charger", ChargerSeul},
                    {"transfert/brouillon", OuvrirBrouillon}});
    tours.Lancer(argc, argv);
    const double menu = tours.Meilleur("transfert/menu"), seul = tours.Meilleur("transfert/transformer");
    std::printf("Chargement de la commande : %.2f ms\n", tours.Meilleur("transfert/charger"));
    std::printf("Ouverture du brouillon dans l'éditeur : %.2f ms\n", tours.Meilleur("transfert/brouillon"));
    // The editor still holds the last draft opened. Fewer than 200 lines would mean that the times
    // cover less work than announced; this warns on the error stream without changing the exit
    // code.
    if (Editeur->Piece().Lignes.size() < NbLignes)
        std::fprintf(stderr, "Le brouillon n'a pas ses %d lignes.\n", NbLignes);
    // For example 12 ms by the menu against 5 ms alone prints 2.40, within the goal of 3.
    if (seul > 0)
        std::printf("Commande de %d lignes en bon de livraison par le menu, jusqu'au brouillon dans l'éditeur / "
                    "Transformer seul : rapport %.2f (objectif : 3 au plus)\n",
                    NbLignes, menu / seul);
    benchmark::Shutdown();
    // The callback goes first because it uses Editeur, which is cleared just after.
    SurOuvrirFiche = nullptr;
    Editeur = nullptr;
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
