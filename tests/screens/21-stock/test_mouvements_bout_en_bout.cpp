// Stock documents from the running main window: Stocks ▸ Mouvements,
// "Nouveau document", an exit of a batch-tracked article whose batches
// dialog opens by itself, "Enregistrer"; the list shows one exit per batch;
// "Corriger" from the list, one line removed, "Enregistrer"; the first
// document's movements are no longer valid.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Stocks.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/Installation.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/lists/Grille.h"
#include "ui/shell/Fiche.h"

#include <QApplication>
#include <QDialog>
#include <QTest>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the stock movements list and the stock document form inside a real main window over a
// test database. Articles and opening stock are written through the data layer, then each test
// works through buttons, keys and cells and checks the rows the list reads back. Saving closes the
// form, so the tests wait for no form to be left open before they refresh the list. Set-up runs
// from database to reference data, screens, session and window; tear-down drops the window before
// the session and the database last.
class MouvementsBoutEnBout : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession;
    std::unique_ptr<TfrmShell> FShell;
    int32_t FDepot = 0;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        LectureFondActive = false;
        Connexion().DansTransaction([] {
            // MATCHING (CODE) updates an N20 rate that already exists instead of failing on a
            // duplicate.
            Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF, PAR_DEFAUT) VALUES ('N20', 'Normal', 20, TRUE, TRUE) MATCHING (CODE)"));
            Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('D1', 'Atelier', TRUE)"));
        });
        // The id is read back by code because the insert returns none here; 0 would mean the depot
        // is missing.
        FDepot = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'D1'"), {}, 0);
        Connexion().Executer(QStringLiteral("EXECUTE PROCEDURE SP_DEPOT_PRINCIPAL(?)"), {FDepot});
        // Emptied after the direct SQL writes, so that lists read earlier don't hide the new rows.
        TxReferences::Vider();
        // The screens must be registered before the shell is asked to open them by key.
        InstallerEcransStock();
        FSession = std::make_unique<TxSessionEssai>();
        ASSERT_TRUE(DemarrerShell(FShell));
    }
    void TearDown() override
    {
        // The hook's lambda refers to locals of the test body, which are gone by now.
        SurMontrerModal = nullptr;
        FShell.reset();
        // Objects released with deleteLater wait for an event loop; this destroys them now, while
        // the session and the database still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        FSession.reset();
        // A read still running would use the database that the base class is about to close.
        EXPECT_TRUE(AttendreLecturesFond(20000));
        // The registry is static and outlives the fixture, so the two keys are given back an empty
        // class.
        for (const char* c : {"STOCKS.MOUVEMENTS", "STOCKS.MOUVEMENTS.FICHE"})
            TxRegistreVues::Enregistrer(QString::fromLatin1(c), TxClasseVue());
        TxReferences::Vider();
        TestBaseEmbarquee::TearDown();
    }
    // Takes the last form in the list; null when none is open or when it is not a stock document.
    TxVueFichePieceStock* FicheOuverte()
    {
        const auto fenetres = TxFenetreFiche::Toutes();
        return fenetres.isEmpty() ? nullptr : qobject_cast<TxVueFichePieceStock*>(fenetres.last()->Fiche());
    }
    // Creates an article whose label is its code, then sets stock tracking and valuation by SQL:
    // LOT for batch tracking, PAMP otherwise.
    int32_t Article(const char* code, bool lots)
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QString::fromLatin1(code);
        a.Libelle = QString::fromLatin1(code);
        const int32_t id = TxArticles::Enregistrer(a);
        Connexion().Executer(QStringLiteral("UPDATE ARTICLES SET GESTION_STOCK = TRUE, VALORISATION = ? WHERE ID_ARTICLE = ?"),
                             {lots ? QStringLiteral("LOT") : QStringLiteral("PAMP"), id});
        return id;
    }
    // Books an entry straight through the data layer, with no document behind it. An empty batch
    // number suits articles that are not tracked by batch.
    void Entrer(int32_t article, double quantite, const QString& lot, DateHeure date = DateHeure::Depuis(2026, 3, 2, 10))
    {
        TxAppelMouvement a;
        a.IdArticle = article;
        a.IdDepot = FDepot;
        a.Sens = 1;
        a.TypeMvt = a.Motif = QStringLiteral("ENTREE");
        a.DateMvt = date;
        a.Quantite = quantite;
        a.NumeroLot = lot;
        Connexion().DansTransaction([&] { TxStocks::Mouvementer(a); });
    }
    // The named column of every loaded row, in list order, so an index found here is also a row
    // number for the grid.
    static QStringList Colonne(TxSourceListe* s, const char* nom)
    {
        QStringList r;
        for (int i = 0; i < s->NbLignes(); ++i)
            r << s->Valeur(i, QString::fromLatin1(nom));
        return r;
    }
};

TEST_F(MouvementsBoutEnBout, SortieALotsPuisCorrectionDepuisLaListe)
{
    const int32_t huile = Article("HUILE", true);
    const int32_t vis = Article("VIS", false);
    Entrer(huile, 3, QStringLiteral("A"));
    Entrer(huile, 5, QStringLiteral("B"));
    Entrer(vis, 10, QString());
    QApplication::setActiveWindow(FShell.get());
    FShell->Ouvrir(QStringLiteral("STOCKS.MOUVEMENTS"));
    auto* liste = qobject_cast<TxVueMouvements*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    liste->Bouton(QStringLiteral("PIECE_NOUVELLE"))->Cliquer();
    TxVueFichePieceStock* fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    ASSERT_TRUE(fiche->LsType()->ChoisirCode(QStringLiteral("SORSTK")));
    EXPECT_EQ(fiche->Piece().TypePiece, QStringLiteral("SORSTK"));
    int lots = 0;
    // The batches dialog is recognised by its "Parts" table. It is counted and cancelled, so the
    // exit is saved without anyone choosing batches by hand.
    SurMontrerModal = [&](QDialog* d) {
        if (d->findChild<TZov_Tableau*>(QStringLiteral("Parts")))
            ++lots;
        return mrCancel;
    };
    QString m;
    ASSERT_TRUE(fiche->EcrireCellule(0, fiche->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m));
    // Six is more than either batch holds (3 in A, 5 in B), so the exit has to draw on both.
    ASSERT_TRUE(fiche->EcrireCellule(0, fiche->ColonneDe(QStringLiteral("QTE")), QStringLiteral("6"), m));
    // No quantity is typed for VIS, yet the line still has to produce a movement.
    ASSERT_TRUE(fiche->EcrireCellule(1, fiche->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("VIS"), m));
    ASSERT_TRUE(Attendre([&] { return lots >= 1; })) << "the batches dialog opens by itself";
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return TxFenetreFiche::Toutes().isEmpty(); })) << "validated, the form closes";
    liste->Rafraichir();
    // Two exits for HUILE, one per batch, and one for VIS.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 3; }));
    EXPECT_EQ(Colonne(liste->Source(), "TYPE_LIB"), (QStringList{"Sortie", "Sortie", "Sortie"}));

    const int ligneHuile = int(Colonne(liste->Source(), "ARTICLE").indexOf(QStringLiteral("HUILE")));
    ASSERT_GE(ligneHuile, 0);
    // « Corriger » works from the grid's current row, so a row of the document is made current
    // first.
    liste->Grille()->AllerA(ligneHuile);
    liste->Bouton(QStringLiteral("MVT_CORRIGER"))->Cliquer();
    fiche = FicheOuverte();
    ASSERT_TRUE(fiche);
    // A corrected document's id above 0 tells a correction from a plain new document.
    ASSERT_GT(fiche->Piece().IdPieceCorrigee, 0);
    int vide = -1;
    for (int i = 0; i < fiche->Piece().Lignes.size(); ++i)
        if (fiche->Piece().Lignes[i].CodeArticle == QLatin1String("VIS"))
            vide = i;
    ASSERT_GE(vide, 0);
    // RetirerLigne takes no argument: it acts on the current row, so the VIS line is selected
    // before the call.
    fiche->TabLignes()->AllerA(vide, 0, false);
    fiche->RetirerLigne();
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return TxFenetreFiche::Toutes().isEmpty(); }));
    liste->Rafraichir();
    // The 3 first movements stay listed and the correction adds 2, HUILE again on its two batches:
    // 5 rows, of which 2 are valid and 3 are not.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 5; }));
    QStringList etats = Colonne(liste->Source(), "ETAT");
    EXPECT_EQ(etats.count(QStringLiteral("VALIDE")), 2) << etats.join(u' ').toStdString();
    EXPECT_EQ(etats.size() - etats.count(QStringLiteral("VALIDE")), 3) << "the first document's movements";
}

// Ctrl+N from the grid opens « Nouveau document »; once it is saved, its
// movement is the current row, not the one that was current before, so that
// « Ouvrir le document » opens the document just made.
TEST_F(MouvementsBoutEnBout, LeDocumentEnregistreDevientLaLigneCourante)
{
    const int32_t vis = Article("VIS", false);
    // Within the list's six months, whatever the day.
    Entrer(vis, 10, QString(), DateHeure::Maintenant());
    Entrer(vis, 4, QString(), DateHeure::Maintenant());
    QApplication::setActiveWindow(FShell.get());
    FShell->Ouvrir(QStringLiteral("STOCKS.MOUVEMENTS"));
    auto* liste = qobject_cast<TxVueMouvements*>(FShell->VueActive());
    ASSERT_TRUE(liste);
    liste->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 2; }));
    liste->Grille()->AllerA(1);
    // The key is kept rather than the row number, since a new movement can shift the rows.
    const QString avant = liste->Source()->Cle(1);
    // The shortcut belongs to the grid, so it gets the focus before the key is sent.
    liste->Grille()->setFocus();
    QTest::keyClick(liste->Grille(), Qt::Key_N, Qt::ControlModifier);
    TxVueFichePieceStock* fiche = FicheOuverte();
    ASSERT_TRUE(fiche) << "Ctrl+N opens a new stock document";
    ASSERT_TRUE(fiche->LsType()->ChoisirCode(QStringLiteral("SORSTK")));
    QString m;
    ASSERT_TRUE(fiche->EcrireCellule(0, fiche->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("VIS"), m));
    ASSERT_TRUE(fiche->EcrireCellule(0, fiche->ColonneDe(QStringLiteral("QTE")), QStringLiteral("3"), m));
    fiche->BtnEnregistrer()->Cliquer();
    ASSERT_TRUE(Attendre([&] { return TxFenetreFiche::Toutes().isEmpty(); }));
    // The join leaves out the two entries booked without a document, so the maximum is the
    // movement of the document just saved. With no match MAX is null, the default 0 is returned
    // and the check below stops the test.
    const int mouvement = Connexion().ScalaireEntier(
        QStringLiteral("SELECT MAX(M.ID_MOUVEMENT) FROM MOUVEMENTS_STOCK M JOIN PIECES_STOCK P ON P.ID_PIECE = M.ID_DOC_SOURCE "
                       "AND P.TYPE_PIECE = M.TYPE_DOC_SOURCE"),
        {}, 0);
    ASSERT_GT(mouvement, 0);
    liste->Rafraichir();
    // The row count alone is not enough: the current row is read only once the grid has finished
    // loading.
    ASSERT_TRUE(Attendre([&] { return liste->Source()->NbLignes() == 3 && !liste->Grille()->LectureEnCours(); }));
    const int courante = liste->Grille()->LigneCourante();
    ASSERT_GE(courante, 0);
    EXPECT_NE(liste->Source()->Cle(courante), avant);
    EXPECT_EQ(liste->Source()->Cle(courante), QString::number(mouvement));
    EXPECT_FALSE(liste->Source()->Valeur(courante, QStringLiteral("PIECE")).isEmpty());
    // A later refresh keeps the row the person moves to.
    liste->Grille()->AllerA(liste->Source()->IndexDeCle(avant));
    liste->Rafraichir();
    ASSERT_TRUE(Attendre([&] { return !liste->Grille()->LectureEnCours(); }));
    EXPECT_EQ(liste->Source()->Cle(liste->Grille()->LigneCourante()), avant);
}

} // namespace
