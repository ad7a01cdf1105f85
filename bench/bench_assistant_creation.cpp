// The dry run of a transfer the assistant proposes, 50 orders of 5
// customers into one invoice per customer, against
// TxPiecesVente::PreparerTransferts of the same requests alone (the
// analysis loads each order first); rounds alternated.
#include "assistant/Transferts.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/catalogue/Articles.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TransfertLot.h"
#include "data/documents/TvaPiece.h"

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Order i goes to customer i % NbClients, so 50 orders over 5 customers give 10 orders each.
// NbCommandes must stay at or above NbClients: a customer without an order would get no invoice,
// and the NbPieces check in main would end the run.
constexpr int NbCommandes = 50, NbClients = 5;
// Filled once by main before the benchmarks run, then only read, so both sides work on the same
// ids.
QVector<qint64> Commandes;

void Analyse(benchmark::State& etat)
{
    for (auto _ : etat) {
        // A new proposal for each iteration, because the analysis writes its results, such as
        // NbPieces, into the object it is given.
        TxTransfertProposition t;
        t.Cible = QStringLiteral("FACCLI");
        t.Groupement = QStringLiteral("UNE_PAR_CLIENT");
        t.Ids = Commandes;
        QString message;
        benchmark::DoNotOptimize(xAnalyserTransfert(t, message));
    }
}

void ServiceSeul(benchmark::State& etat)
{
    // The requests are rebuilt from the ids inside the timed loop, so the cost of
    // xDemandesTransfert counts on this side.
    for (auto _ : etat)
        benchmark::DoNotOptimize(
            TxPiecesVente::PreparerTransferts(xDemandesTransfert(Commandes), QStringLiteral("FACCLI"), true, false).size());
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    Connexion().DansTransaction([] {
        // MATCHING (CODE) updates a row that already has this code, so a database that comes with
        // its own N20 does not get a second one.
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, "
                                            "TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', "
                                            "'Unité', 0) MATCHING (CODE)"));
        for (int i = 0; i < NbClients; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                                 {QStringLiteral("CLI%1").arg(i)});
    });
    // Read back in the order of insertion: clients[2] is the id of CLI2.
    QVector<int32_t> clients;
    for (int i = 0; i < NbClients; ++i)
        clients << Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"),
                                              {QStringLiteral("CLI%1").arg(i)}, 0);
    TxPiecesVente::InstallerAppuisTotaux();
    mesure::ConnecterAdministrateur();
    TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
    a.Code = QStringLiteral("ART1");
    a.Libelle = QStringLiteral("Filtre à huile");
    a.GestionStock = false;
    const int32_t article = TxArticles::Enregistrer(a);
    // Orders 0, 5, 10 and so on go to CLI0. With 3 lines each, the 50 orders hold 150 lines, which
    // all refer to ART1.
    for (int i = 0; i < NbCommandes; ++i) {
        TxPieceVente p = TxPiecesVente::NouvellePourClient(clients[i % NbClients], QStringLiteral("CDECLI"));
        for (int j = 0; j < 3; ++j) {
            TxLigneVente l = mesure::LigneDeRechange(j);
            l.IdArticle = article;
            p.Lignes << l;
        }
        Commandes << TxPiecesVente::EnregistrerValide(p);
    }
    {
        // A refused plan would time nothing worth comparing.
        TxTransfertProposition t{QStringLiteral("FACCLI"), Commandes, QStringLiteral("UNE_PAR_CLIENT"), {}, 0};
        QString message;
        // Grouped by customer, the 50 orders must give exactly 5 invoices; with any other count
        // the two timings would not describe the planned transfer.
        if (!xAnalyserTransfert(t, message) || t.NbPieces != NbClients) {
            std::printf("Analyse refusée : %s\n", message.toUtf8().constData());
            return 1;
        }
    }
    mesure::TxTours tours(3, 5);
    tours.Inscrire({{"assistant_creation/analyse", Analyse}, {"assistant_creation/service", ServiceSeul}});
    tours.Lancer(argc, argv);
    // These names must match the ones registered above, letter for letter.
    const double analyse = tours.Meilleur("assistant_creation/analyse");
    const double seul = tours.Meilleur("assistant_creation/service");
    if (seul > 0)
        std::printf("Analyse à blanc d'un transfert de %d commandes proposé par l'assistant / PreparerTransferts seul : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    NbCommandes, analyse / seul);
    benchmark::Shutdown();
    Session().Fermer();
    TxPiecesVente::DefinirAppuisTotaux({});
    mesure::FermerConnexion();
    return 0;
}
