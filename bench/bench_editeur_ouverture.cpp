// The document editor, offscreen: a stored 200-line quote opened in an
// editor already built, through the record-form opening (load, lists,
// columns, sheet, totals and the record lock), against the load of the same
// quote by the document service alone; rounds alternated. The lock and the
// side reads of the opening are timed apart.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Verrous.h"
#include "data/documents/AcomptesPiece.h"
#include "data/documents/ChargementPiece.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/RetouchesPiece.h"
#include "data/documents/TvaPiece.h"
#include "data/reference/ListesChoix.h"
#include "ui/editor/Editeur.h"

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbLignes = 200;
// Identifiers of two stored quotes built the same way, so switching between them changes the
// record but not the amount of work.
qint64 Devis[2] = {0, 0};
// Borrowed pointer to the view that lives in main; it is valid only between its assignment there
// and the reset after the runs.
TxVueFicheDevis* Editeur = nullptr;
// Index of the quote used last, flipped before each use (0, 1, 0, and so on) and shared by the
// opening and the plain load.
int Bascule = 0;

qint64 CreerDevis()
{
    TxPieceVente p = TxPiecesVente::Nouvelle(QStringLiteral("DEVCLI"));
    // Takes the first third party, or 0 when there is none, so main has to insert one before it
    // creates the quotes.
    p.IdTiers = Connexion().ScalaireEntier(QStringLiteral("SELECT MIN(ID_TIERS) FROM TIERS"), {}, 0);
    for (int i = 0; i < NbLignes; ++i)
        p.Lignes << mesure::LigneDeRechange(i);
    // The draft is stored and its identifier returned; the editor and the service later read it
    // back from the database.
    return TxPiecesVente::EnregistrerBrouillon(p);
}

void OuvrirEditeur(benchmark::State& etat)
{
    for (auto _ : etat) {
        Bascule = 1 - Bascule; // another quote each time: the lock is taken again
        Editeur->Ouvrir(QString::number(Devis[Bascule]));
        // Whether the view holds the lock after the opening serves as the pass's result.
        benchmark::DoNotOptimize(Editeur->TientVerrou());
    }
}

void ChargerSeul(benchmark::State& etat)
{
    for (auto _ : etat) {
        // Switches quotes as the opening does, so that neither side gains from rereading the same
        // record.
        Bascule = 1 - Bascule;
        benchmark::DoNotOptimize(TxPiecesVente::Charger(Devis[Bascule]).Lignes.size());
    }
}

// Taking and releasing run in two separate transactions, so the figure covers two commits. The key
// is released at the end of each pass, and the next one can take it again.
void Verrou(benchmark::State& etat)
{
    for (auto _ : etat) {
        TxVerrouInfo info;
        const QString cle = QStringLiteral("999999");
        Connexion().DansTransaction([&] { TxVerrous::Prendre(QStringLiteral("VENTES.DEVIS.FICHE"), cle, info); });
        Connexion().DansTransaction([&] { TxVerrous::Relacher(QStringLiteral("VENTES.DEVIS.FICHE"), cle); });
    }
}

// Times the small reads one by one without the view: the choice lists, the payments allotted to a
// quote, the check for later changes and the unit's decimals, where -1 is returned if the unit has
// no row.
void LecturesAnnexes(benchmark::State& etat)
{
    for (auto _ : etat) {
        benchmark::DoNotOptimize(TxReferences::ModesReglement().size() + TxReferences::EtatsSuivi().size());
        benchmark::DoNotOptimize(TxPiecesVente::ReglementsAffectes(Devis[0]).size());
        // Called with an empty document, so this times the check itself and not one on a stored
        // quote.
        benchmark::DoNotOptimize(TxPiecesVente::Retouchable(TxPieceVente()));
        benchmark::DoNotOptimize(Connexion().ScalaireEntier(QStringLiteral("SELECT DECIMALES FROM UNITES_MESURE WHERE CODE = ?"),
                                                            {QStringLiteral("U")}, -1));
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // Reference rows come first: the quotes created below take their customer from here. MATCHING
    // (CODE) updates a rate or unit that already exists instead of adding a second one.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                                            "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"));
    });
    // Installed before the first document is created, so that the quotes and every later load work
    // with the same totals support.
    TxPiecesVente::InstallerAppuisTotaux();
    mesure::ConnecterAdministrateur();
    Devis[0] = CreerDevis();
    Devis[1] = CreerDevis();
    TxVueFicheDevis editeur;
    editeur.SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
    editeur.resize(1200, 760);
    // A first opening outside the timing absorbs the one-time costs. It shows quote 0 while
    // Bascule is 0, so the first flip moves on to quote 1.
    editeur.Ouvrir(QString::number(Devis[0]));
    Editeur = &editeur;

    mesure::TxTours tours(5, 10);
    tours.Inscrire({{"editeur/ouvrir", OuvrirEditeur},
                    {"editeur/charger", ChargerSeul},
                    {"editeur/verrou", Verrou},
                    {"editeur/annexes", LecturesAnnexes}});
    tours.Lancer(argc, argv);
    const double ouvrir = tours.Meilleur("editeur/ouvrir"), charger = tours.Meilleur("editeur/charger");
    // The lock and the side reads are printed as plain times, without a ratio: they help to
    // explain the opening's figure.
    std::printf("Verrou d'une fiche (prendre et relâcher) : %.2f ms\n", tours.Meilleur("editeur/verrou"));
    std::printf("Lectures annexes de l'ouverture (listes, règlements, unité) : %.2f ms\n", tours.Meilleur("editeur/annexes"));
    if (charger > 0)
        std::printf("Ouvrir un devis de %d lignes dans l'éditeur (verrou compris) / chargement du devis seul : "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbLignes, ouvrir / charger);
    benchmark::Shutdown();
    // The runs are over, so the borrowed pointer is dropped. The session is closed while the
    // connection is still open, which comes down last.
    Editeur = nullptr;
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
