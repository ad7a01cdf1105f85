// The month's 200 delivery notes of 20 customers turned into grouped
// invoices through the batch transfer screen, offscreen (the click on
// "Transférer" to the closing message, the boxes answered; dry run
// included), against TxPiecesVente::Transferer of the same requests; rounds
// alternated, the notes made again before each round (not timed).
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransfertLot.h"
#include "data/documents/TvaPiece.h"
#include "screens/22-document-lists/Transferts.h"
#include "ui/editor/Editeur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QDialog>

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// The notes are dealt out to the customers in turn, so each has 200 / 20 = 10 of them to group.
constexpr int NbBons = 200, NbClients = 20;
QVector<int32_t> Clients;
int32_t Article = 0;
// Points to the screen that main holds as a local variable. It is set before the rounds start and
// cleared once they are over.
TxVueTransferts* Ecran = nullptr;

// Needs Clients and Article to be filled. Note 0 goes to customer 0, note 19 to customer 19 and
// note 20 to customer 0 again; with three lines each, a call saves 600 lines. The ids come back in
// the order of creation.
QVector<qint64> CreerBons()
{
    QVector<qint64> ids;
    for (int i = 0; i < NbBons; ++i) {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(Clients[i % NbClients], QStringLiteral("BLCLI"));
        for (int j = 0; j < 3; ++j) {
            TxLigneVente l = mesure::LigneDeRechange(j);
            l.IdArticle = Article;
            p.Lignes << l;
        }
        ids << TxPiecesVente::EnregistrerValide(p);
    }
    return ids;
}

void ParLEcran(benchmark::State& etat)
{
    for (auto _ : etat) {
        etat.PauseTiming();
        // The previous round has already transferred its notes, so new ones are needed. The search
        // that follows brings them into the screen's list, and both steps are left out of the
        // time.
        CreerBons();
        Ecran->ClicChercher();
        etat.ResumeTiming();
        // The call returns after the dialogs have been closed. The handlers installed by main
        // answer them; without those, the screen would wait for a user.
        Ecran->ClicTransferer();
        benchmark::DoNotOptimize(Ecran->Lignes().size());
    }
}

// The same work without the screen. The notes and the list of requests are made while the clock is
// stopped, so the time covers the call to Transferer and nothing else.
void ServiceSeul(benchmark::State& etat)
{
    for (auto _ : etat) {
        etat.PauseTiming();
        QVector<TxDemandeTransfert> demandes;
        for (qint64 id : CreerBons())
            demandes.push_back({id, {}});
        etat.ResumeTiming();
        benchmark::DoNotOptimize(
            TxPiecesVente::Transferer(demandes, QStringLiteral("FACCLI"), DateHeure::Aujourdhui(), false, true, {}, false, false)
                .size());
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                                            "MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
        // The number is padded to two digits, giving CLI00 to CLI19. The lookup after the
        // transaction builds the codes in the same way, and both must change together.
        for (int i = 0; i < NbClients; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                                 {QStringLiteral("CLI%1").arg(i, 2, 10, QLatin1Char('0'))});
    });
    for (int i = 0; i < NbClients; ++i)
        Clients << Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"),
                                              {QStringLiteral("CLI%1").arg(i, 2, 10, QLatin1Char('0'))}, 0);
    TxPiecesVente::InstallerAppuisTotaux();
    mesure::ConnecterAdministrateur();
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("ART1");
    a.Libelle = QStringLiteral("Filtre à huile");
    a.GestionStock = false;
    // The id given by the save is the one CreerBons puts on each line, so the article must exist
    // before the first round.
    Article = TxArticles::Enregistrer(a);
    // The confirmation "Oui", the closing message "OK", the year: numbered.
    SurMontrerModal = [](QDialog* d) {
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->ModalResult() == mrYes)
                return int(mrYes);
        return int(mrOk);
    };
    SurConfirmerAnneeNumerotation = [](const QString&, DateHeure) { return 0; };
    TxVueTransferts ecran;
    ecran.SetCle(QStringLiteral("VENTES.TRANSFERTS"));
    ecran.resize(1500, 800);
    // The origin is chosen once the screen is active, and ChangerOrigine is then called directly,
    // as no user is there to trigger it. The screen is reused from round to round, so its
    // construction is not measured.
    ecran.Activer();
    ecran.Origine()->ChoisirCode(QStringLiteral("BLCLI"));
    ecran.ChangerOrigine();
    Ecran = &ecran;

    mesure::TxTours tours(3, 1);
    // The two names are the keys given to Meilleur further down and must stay identical there.
    tours.Inscrire({{"transfert_lot/ecran", ParLEcran}, {"transfert_lot/service", ServiceSeul}});
    tours.Lancer(argc, argv);
    const double parEcran = tours.Meilleur("transfert_lot/ecran"), seul = tours.Meilleur("transfert_lot/service");
    if (seul > 0)
        std::printf("%d bons de livraison de %d clients en factures regroupées par l'écran (essai compris) / "
                    "Transferer seul : rapport %.2f (objectif : 2 au plus)\n",
                    NbBons, NbClients, parEcran / seul);
    benchmark::Shutdown();
    // The pointer and the two handlers are global and would outlive their use, so they are reset
    // before the session and the connection are closed.
    Ecran = nullptr;
    SurMontrerModal = nullptr;
    SurConfirmerAnneeNumerotation = nullptr;
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
