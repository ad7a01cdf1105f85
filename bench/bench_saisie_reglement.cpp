// The customer payment dialog, offscreen, over a customer with 2,000 open
// instalments: built, laid out and closed, against the three reads it makes
// (the open instalments, what he owes, his credit) alone; rounds alternated.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/payments/Financier.h"
#include "data/payments/Reglements.h"
#include "screens/23-payments/Paiements.h"
#include "ui/foundation/Dialogues.h"

#include "bench/EditeurMesure.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Counts the invoice's own instalment, which is why the loop in main starts at 2.
constexpr int NbEcheances = 2000;
// Set by main once the customer exists; both benchmarks read it.
int32_t Client = 0;

void OuvrirDialogue(benchmark::State& etat)
{
    // Returns without a user because main replaces the modal display by a function that cancels.
    // Nothing is paid, so the next iteration finds the same open instalments.
    for (auto _ : etat)
        benchmark::DoNotOptimize(SaisirReglement(Client, 0, {}));
}

void LecturesSeules(benchmark::State& etat)
{
    // The dialog's reads for the same customer, without any widget. DoNotOptimize keeps the
    // compiler from dropping results nobody uses.
    for (auto _ : etat) {
        benchmark::DoNotOptimize(TxEcheancier::Ouvertes(Client).size());
        benchmark::DoNotOptimize(TxEcheancier::Du(Client));
        benchmark::DoNotOptimize(TxReglements::Credit(Client));
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // The least the invoice needs: a VAT rate, a unit and a customer, who is looked up again by
    // his code.
    const char* const garnir[] = {
        "UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('N20', 'Normal', 20, TRUE) MATCHING (CODE)",
        "UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) MATCHING (CODE)",
        "INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('LENOIR', 'CLIENT')"};
    Connexion().DansTransaction([&] {
        for (const char* sql : garnir)
            Connexion().Executer(QString::fromUtf8(sql));
    });
    Client = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'LENOIR'"), {}, 0);
    // The supports and the session are in place before the invoice is saved, and are taken down
    // again at the end.
    TxPiecesVente::InstallerAppuisTotaux();
    InstallerAppuisPaiements();
    mesure::ConnecterAdministrateur();
    // One invoice, then as many instalments as wanted on it.
    TxPieceVente p = TxPiecesVente::NouvellePourClient(Client, QStringLiteral("FACCLI"));
    p.Lignes << mesure::LigneDeRechange(0);
    const qint64 facture = TxPiecesVente::EnregistrerValide(p);
    Connexion().DansTransaction([&] {
        // Due dates spread over a year from today: i = 2 is due in two days, i = 365 today, i =
        // 366 tomorrow. With 10 due and 0 paid they all remain open.
        for (int i = 2; i <= NbEcheances; ++i)
            Connexion().Executer(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, "
                                                "DATE_ECHEANCE, MONTANT, REGLE) VALUES (?, ?, ?, DATEADD(? DAY TO "
                                                "CURRENT_DATE), 10, 0)"),
                                 {facture, i, Client, i % 365});
    });
    // Shown, laid out and closed at once.
    SurMontrerModal = [](QDialog* d) {
        d->show();
        // Lets the pending layout and paint events run, so that their cost is part of the time
        // measured.
        QCoreApplication::processEvents();
        d->hide();
        return mrCancel;
    };

    mesure::TxTours tours(5, 10);
    // The names are the keys used by Meilleur below.
    tours.Inscrire({{"reglement/dialogue", OuvrirDialogue}, {"reglement/lectures", LecturesSeules}});
    tours.Lancer(argc, argv);
    const double dialogue = tours.Meilleur("reglement/dialogue"), lectures = tours.Meilleur("reglement/lectures");
    if (lectures > 0)
        std::printf("Saisie d'un règlement sur %d échéances ouvertes / leurs lectures seules : rapport %.2f "
                    "(objectif : 3 au plus)\n",
                    NbEcheances, dialogue / lectures);
    // Undone before the session and then the connection are closed, the connection last.
    SurMontrerModal = nullptr;
    RetirerAppuisPaiements();
    TxPiecesVente::DefinirAppuisTotaux({});
    benchmark::Shutdown();
    Session().Fermer();
    mesure::FermerConnexion();
    // The ratio has no effect on the status; failing to open the bench is what returns 1.
    return 0;
}
