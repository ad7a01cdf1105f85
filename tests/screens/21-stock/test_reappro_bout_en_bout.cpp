// Replenishment and the stock situation from the running main window:
// Stocks ▸ Réapprovisionnements orders what is below its minimum from two
// suppliers, the first draft opens in the editor and Achats ▸ Commandes lists
// both; Ctrl+7 then a past day typed shows that evening's stock.
#include "core/Connexion.h"
#include "core/Evenements.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/21-stock/CommanderFournisseurs.h"
#include "screens/21-stock/Reappro.h"
#include "screens/21-stock/SituationStock.h"
#include "screens/21-stock/Installation.h"
#include "screens/22-document-lists/Installation.h"
#include "screens/28-statistics/data/Meteo.h"
#include "tests/data/catalogue/PiecesDeTest.h"
#include "tests/support/Attente.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/editor/Editeur.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fenetre.h"

#include <QCoreApplication>
#include <QDate>
#include <QDialog>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Follows a shortage from the replenishment list to draft supplier orders, then reads past stock
// in the situation screen, all in one running main window. The modal hook is installed in set-up,
// before the window exists, and answers each dialog during the click that opens it. It fills in
// and accepts the order dialog, and for other boxes it records their text and presses the agreeing
// button. FDialogues and FBoites keep what it saw, for the checks and for failure messages.
// Tear-down removes the window before the session and environment it runs on.
class ReapproBoutEnBout : public StockPieces {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxEnvironnementShell> FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    QStringList FBoites;
    int FDialogues = 0;

    void SetUp() override
    {
        StockPieces::SetUp();
        LectureFondActive = false;
        PreparerEcranShell();
        FEnv = std::make_unique<TxEnvironnementShell>();
        FSession = std::make_unique<TxSessionEssai>();
        InstallerEcransListesDocuments();
        InstallerEditeurDocuments();
        InstallerEcransStock();
        SurMontrerModal = [this](QDialog* d) {
            if (TxDialogueCommander* c = TxDialogueCommander::Courant(); c && d == c->Fenetre()) {
                ++FDialogues;
                // A supplier typed where the article has none.
                for (int i = 0; i < c->FProps.size(); ++i)
                    if (c->FProps[i].IdFournisseur <= 0) {
                        QString m;
                        EXPECT_TRUE(c->EcrireCellule(i, c->ColonneDe(QStringLiteral("FOU")), QStringLiteral("f2"), m))
                            << m.toStdString();
                    }
                // Accepted the first time only. If the dialog came back after a refusal,
                // cancelling ends the exchange instead of looping, and the count of 1 expected by
                // the test fails.
                return int(FDialogues == 1 ? mrOk : mrCancel);
            }
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FBoites << textes.join(u'|');
            // The wanted label drives the outer loop, so "Oui" wins over "OK" wherever the buttons
            // stand. A box with neither gets mrOk.
            for (const QString voulu : {QStringLiteral("Oui"), QStringLiteral("OK")})
                for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                    if (b->Libelle() == voulu)
                        return b->ModalResult();
            return int(mrOk);
        };
        FShell = std::make_unique<TfrmShell>();
        // Forms open as tabs of the main window, which lets the test reach the order editor
        // through VueActive.
        FShell->SetFichesEnOnglet(true);
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->Demarrer();
    }
    void TearDown() override
    {
        FShell.reset();
        // Runs the pending deleteLater calls while the session and environment are still there.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Evenements().Arreter();
        FSession.reset();
        FEnv.reset();
        SurVerifierVersion = nullptr;
        SurSonnerie = nullptr;
        TxMeteo::Reinitialiser();
        StockPieces::TearDown();
    }
    // Opens a screen by key and returns its view, whether it became the shell's active view or
    // lives in a screen window of its own. Null if neither has the type asked for.
    template <class V>
    V* Vue(const QString& cle)
    {
        FShell->Ouvrir(cle);
        if (auto* v = qobject_cast<V*>(FShell->VueActive()))
            return v;
        TxFenetreEcran* f = TxFenetreEcran::Trouver(cle);
        return f ? qobject_cast<V*>(f->Vue()) : nullptr;
    }
    // Adds the supplier row that goes with the party record; MATCHING makes this harmless if the
    // row already exists.
    static int32_t FournisseurComplet(const char* code, const char* nom)
    {
        const int32_t id = Fournisseur(code, nom);
        Ecrire(QStringLiteral("UPDATE OR INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?) MATCHING (ID_TIERS)"), {id});
        return id;
    }
    std::string Boites() const { return FBoites.join(u'\n').toStdString(); }
};

TEST_F(ReapproBoutEnBout, CommanderPuisRelireLeStockDUnSoir)
{
    const int32_t f1 = FournisseurComplet("F1", "Freins du Rhône");
    const int32_t f2 = FournisseurComplet("F2", "Lubrifiants de Lyon");
    const int32_t plaq = Article("PLAQ");
    const int32_t huile = Article("HUILE");
    // Both articles get a minimum of 10; the entries below leave PLAQ at 4 and HUILE at 2, so both
    // are due for replenishment.
    for (const int32_t a : {plaq, huile})
        Ecrire(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, STOCK_MINIMUM = 10 WHERE ID_ARTICLE = ?"), {a});
    // Only PLAQ has a supplier, F1. HUILE has none, so the hook types F2 for it, and two suppliers
    // make two orders.
    Ecrire(QStringLiteral("INSERT INTO ARTICLES_FOURNISSEURS (ID_ARTICLE, ID_TIERS, REFERENCE, PRIX_ACHAT, PRINCIPAL) VALUES "
                          "(?, ?, 'FR-1', 9, TRUE)"),
           {plaq, f1});
    Entrer(plaq, D1, 4);
    Entrer(huile, D1, 2);

    // Stocks ▸ Réapprovisionnements, « Commander aux fournisseurs… », « Commander ».
    auto* reappro = Vue<TxVueReappro>(QStringLiteral("STOCKS.REAPPRO"));
    ASSERT_TRUE(reappro);
    // The row count means something only once the source reports itself loaded.
    ASSERT_TRUE(Attendre([&] { return reappro->Source()->Charge() && reappro->Source()->NbLignes() == 2; })) << Boites();
    // The order dialog and the message after it are both answered inside this call, so the results
    // can be checked on the next line without waiting.
    reappro->Bouton(QStringLiteral("REA_COMMANDER"))->Cliquer();
    EXPECT_EQ(FDialogues, 1);
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM PIECES_ACHAT WHERE TYPE_PIECE = 'CDEFOU' AND ETAT = 'BROUILLON'")), 2)
        << Boites();
    // Guards the text check below: with no box recorded there would be no message to search.
    ASSERT_FALSE(FBoites.isEmpty());
    EXPECT_TRUE(FBoites.join(u'\n').contains(QStringLiteral("2 commandes fournisseurs créées en brouillon : ")))
        << Boites();
    // The first one opens in the editor: the article without a supplier came
    // first (no supplier code sorts first), so F2's.
    auto* editeur = qobject_cast<TxVueFicheDevis*>(FShell->VueActive());
    ASSERT_TRUE(editeur) << Boites();
    EXPECT_EQ(editeur->Piece().TypePiece, QStringLiteral("CDEFOU"));
    EXPECT_EQ(editeur->Piece().IdTiers, f2);

    // Achats ▸ Commandes lists both drafts.
    auto* commandes = Vue<TxVueFichier>(QStringLiteral("ACHATS.COMMANDES"));
    ASSERT_TRUE(commandes);
    ASSERT_TRUE(Attendre([&] { return commandes->Source()->Charge(); }));
    EXPECT_EQ(commandes->Source()->NbLignes(), 2);

    // Ctrl+7, yesterday typed: after the pause, that evening.
    QTest::keyClick(FShell.get(), Qt::Key_7, Qt::ControlModifier);
    auto* situation = qobject_cast<TxVueSituationStock*>(FShell->VueActive());
    ASSERT_TRUE(situation);
    const QString hier = QDate::currentDate().addDays(-1).toString(QStringLiteral("dd/MM/yyyy"));
    // Selecting the existing date makes the typed one replace it instead of being inserted into
    // it.
    situation->DtDate()->Edit()->selectAll();
    QTest::keyClicks(situation->DtDate()->Edit(), hier);
    // Typing starts a timer rather than reading at once. It must be running right after the last
    // key, and the text is checked only when it has stopped.
    EXPECT_TRUE(situation->Minuterie()->isActive());
    ASSERT_TRUE(Attendre([&] { return !situation->Minuterie()->isActive(); }));
    // The typed day must come back in the same dd/MM/yyyy form, which shows that the screen took
    // yesterday and not today's stock.
    EXPECT_TRUE(situation->EtiMode()->Texte().startsWith(QStringLiteral("Le stock du %1 au soir, ").arg(hier)))
        << situation->EtiMode()->Texte().toStdString();
}

} // namespace
