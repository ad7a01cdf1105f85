// The number cells of the grids where a garage types figures, on their real
// screens and windows: gestures × grids. Each cell holds a value already;
// the gesture reaches it (a first click into the editor the keyboard opened,
// a second click into an open editor, a double click, F2, Enter then typing,
// Backspace, Home), « 6,5 » is typed with real key events, and the screen's
// save runs; the database reads 6.5. A click that lost the selection, a
// double click that took the part before the comma or a caret left before
// the old value would make 65, 651 or 656,5 of it.
#include "core/Preferences.h"
#include "data/lists/LectureFond.h"
#include "data/catalogue/Articles.h"
#include "data/catalogue/Depots.h"
#include "data/catalogue/Stocks.h"
#include "data/catalogue/Tarifs.h"
#include "data/payments/Financier.h"
#include "screens/20-catalogue/ExceptionsTarif.h"
#include "screens/20-catalogue/FicheArticle.h"
#include "screens/20-catalogue/MiseAJourTarifs.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/Paiements.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/data/Commissions.h"
#include "screens/29-settings/Installation.h"
#include "tests/support/Outils.h"
#include "tests/ui/editor/EditeurDeTest.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/editor/ReglesSaisie.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Feuille.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
#include <QPointer>
#include <QTest>

#include <functional>

using namespace zov;
using namespace zov::test;

namespace {

// The order of the values carries meaning: Collage compares with >=, so the pasting gestures must
// stay together at the end. A typed gesture added after CollerMenu would be taken for a paste, and
// Geste would then skip typing « 6,5 ».
enum class TxGeste {
    PremierClic,
    SecondClic,
    DoubleClic,
    F2,
    Entree,
    RetourArriere,
    Debut,
    // « 6.5 » pasted over the intact value, the caret placed in it.
    CollerMenu,
    CtrlV,
    MajInser,
    BoutonMilieu
};

// The first test walks this table, not the enum, so a gesture missing here is not tried at all.
// Its size also feeds the count checked at the end of that test, and Nom goes into the trace that
// tells a failing combination apart.
const struct {
    TxGeste Geste;
    const char* Nom;
} Gestes[] = {
    {TxGeste::PremierClic, "premier clic dans l'éditeur ouvert au clavier"},
    {TxGeste::SecondClic, "second clic dans l'éditeur ouvert"},
    {TxGeste::DoubleClic, "double clic"},
    {TxGeste::F2, "F2"},
    {TxGeste::Entree, "Entrée puis frappe"},
    {TxGeste::RetourArriere, "retour arrière"},
    {TxGeste::Debut, "Début puis frappe"},
    {TxGeste::CollerMenu, "clic droit ▸ Coller"},
    {TxGeste::CtrlV, "Ctrl+V"},
    {TxGeste::MajInser, "Maj+Inser"},
    {TxGeste::BoutonMilieu, "bouton du milieu"},
};

// True from CollerMenu to BoutonMilieu, false from PremierClic to Debut. Geste asks this to know
// whether the figure is already in the editor or still has to be typed.
bool Collage(TxGeste g) { return g >= TxGeste::CollerMenu; }

// The two shared grids behind one face.
struct TxGrilleEssai {
    // The casts in the constructor pick the grid's kind. If the widget is neither, both pointers
    // stay null and W() returns null; Geste checks that first, because the other methods would go
    // on to dereference F.
    TZov_Tableau* T = nullptr;
    TZov_Feuille* F = nullptr;
    explicit TxGrilleEssai(QWidget* w) : T(qobject_cast<TZov_Tableau*>(w)), F(qobject_cast<TZov_Feuille*>(w)) {}
    // The cast gives the two branches of the conditional a common type, since a TZov_Tableau* and
    // a TZov_Feuille* do not convert to each other. Editeur() does the same with QLineEdit*.
    QWidget* W() const { return T ? static_cast<QWidget*>(T) : F; }
    // The gestures count on this leaving the cell open in its editor: PremierClic asserts it right
    // after the call. Those that need a closed current cell call Refermer afterwards.
    void AllerA(int l, int c) const { T ? T->AllerA(l, c, false) : F->AllerA(l, c, false); }
    bool EnEdition() const { return T ? T->EnEdition() : F->EnEdition(); }
    int Ligne() const { return T ? T->LigneCourante() : F->LigneCourante(); }
    int Colonne() const { return T ? T->ColonneCourante() : F->ColonneCourante(); }
    QRect Cellule(int l, int c) const { return T ? T->RectDeCellule(l, c) : F->RectDeCellule(l, c); }
    QLineEdit* Editeur() const { return T ? static_cast<QLineEdit*>(T->Editeur()) : F->Editeur(); }
    QString Message() const { return T ? T->MessageCourant() : F->MessageCourant(); }
    // The editor closed, the cell still current, the grid holding the keyboard.
    void Refermer() const
    {
        // AllerA opens the cell, so this is how a gesture gets back to a current but closed cell,
        // from which a click, a double click, F2 or Enter is then tried. What the editor held is
        // given up, and the old value remains for the gesture to replace.
        T ? T->AbandonnerSaisie() : F->AbandonnerSaisie();
        W()->setFocus(Qt::OtherFocusReason);
    }
    // The cell Enter comes from to open this one: the one before on its row,
    // else the one above.
    bool AvantParEntree(int l, int c, int& ld, int& cd) const
    {
        // A sheet is asked for its own previous editable column on the same row. A negative answer
        // means there is none, and the caller then presses Enter on the closed cell itself.
        if (F) {
            ld = l;
            cd = F->ColonneModifiablePrecedente(l, c);
            return cd >= 0;
        }
        // In such a table Enter moves along the row, so the starting cell is searched leftwards,
        // passing over read-only columns, check boxes and lists. For a target in column 3 with a
        // check box in 2 and an editable number in 1, the start is column 1 of the same row.
        if (T->LignesLibres() || T->EntreeAvance()) {
            for (int i = c - 1; i >= 0; --i)
                if (T->ColonneModifiable(i) && T->Colonnes()[i].TypeCellule != ceCase && T->Colonnes()[i].TypeCellule != ceListe) {
                    ld = l;
                    cd = i;
                    return true;
                }
            // No fallback to the row above here: Enter moves sideways in this kind of table, so
            // coming from above would not lead to the cell.
            return false;
        }
        // Otherwise Enter goes down a column: row 2 is reached from row 1, and row 0 gives -1,
        // hence false. ld and cd are written even then, so they mean something only when the
        // result is true.
        ld = l - 1;
        cd = c;
        return ld >= 0;
    }
};

// A grid of a screen, its prefilled cell, the screen's save and the
// database value the typed figure reaches.
struct TxCelluleEssai {
    QWidget* Grille = nullptr; // none: a dialog's grid, typed while it shows
    // Row and column are read by the test when Grille is set. The dialog cases leave them at 0 and
    // find their cell inside their own callback.
    int Ligne = 0;
    int Colonne = 0;
    // Runs after the gesture for a grid in a window. For a dialog case it is what opens the
    // dialog, so the gesture itself happens inside this call. It is skipped when F2 has already
    // saved the form.
    std::function<void()> Enregistrer;
    // Called after the save, not before: most of these read the document's id at that moment,
    // since a new document is given its row by the save.
    std::function<double()> Lire;
    // F2 is the window's save key there (a form's, a dialog's save button):
    // typed, then F2, no other save. Elsewhere F2 does nothing to the grid.
    bool F2Enregistre = false;
    // Why Enter cannot open the cell (a dialog where Enter answers the dialog).
    const char* SansEntree = nullptr;
};

// One left click, one double click, at a point of a control, through its window.
void Clic(QWidget* w, const QPoint& p) { ClicSouris(w, p); }
// The event goes to the native window rather than straight to the control, so Qt finds the widget
// under the point as it does for a real mouse. Hence mapTo, which turns the control's coordinates
// into the window's. The pending events are run before returning so that the caller sees the
// resulting focus and selection.
void DoubleClic(QWidget* w, const QPoint& p)
{
    QWidget* fenetre = w->window();
    QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier, w->mapTo(fenetre, p));
    QCoreApplication::processEvents();
}

// Each builder below opens a screen with a prefilled cell and returns a TxCelluleEssai; Geste then
// replaces the value by the current gesture. Boxes met on the way are answered by FSurDialogue or
// by the texts queued in FReponses, so a builder must set these up before the save that raises the
// box.
class SaisieGrilles : public EditeurEmbarque {
protected:
    int32_t FStocke = 0; // an article followed in stock, 20 in the main depot
    int32_t FPrincipal = 0;
    // Holds the window of a list screen shown by Montrer. Forms opened by OuvrirEnFenetreFiche do
    // not go through it, which is why Fermer has several things to close.
    std::unique_ptr<TxFenetreEssai> FAutre;
    // Read again long after the builder has returned: the dialog callbacks look at it when their
    // dialog appears. It therefore has to be set before the builder runs and stay unchanged until
    // the save is over.
    TxGeste FGeste = TxGeste::PremierClic;
    // Raised before each builder call and not reset between rows, since the rows of the test share
    // one database. Codes such as PAYEUR1 then PAYEUR2 do not collide.
    int FRang = 0; // the row of the table: codes of its own

    void SetUp() override
    {
        EditeurEmbarque::SetUp();
        LectureFondActive = false;
        // A fixed work area keeps the windows, and so the cell rectangles the clicks are computed
        // from, independent of the screen the test runs on. TearDown passes an empty rectangle to
        // undo it.
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        FPrincipal = TxDepots::Principal();
        FStocke = HuileEnStock(FPrincipal, 20, DateHeure::Depuis(2026, 3, 2, 10));
        // The second depot gives the transfer somewhere to go: PieceStock looks it up by this code
        // when the destination list is visible.
        EcrireSql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, ACTIF) VALUES ('ANNEXE', 'Annexe', TRUE)"));
        TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
        TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("4"));
        // The depot above was written by plain SQL, behind the back of the program's reference
        // lists, so these are emptied after the writes and before a screen opens.
        TxReferences::Vider();
        InstallerEcransPaiements();
    }
    void TearDown() override
    {
        // Fabrication leaves this hook set when it returns, because the form uses it through a
        // callback. It is not part of the fixture's own state, so it has to be cleared here or it
        // would answer for the next test.
        SurChoisirArticle = nullptr;
        Fermer();
        ForcerZoneDeTravail(QRect());
        EditeurEmbarque::TearDown();
    }
    // Called after each row and again from TearDown, so it must accept that nothing is open;
    // resetting an empty pointer does nothing. Windows go before the base fixture is taken down,
    // while what they use still exists.
    void Fermer()
    {
        FAutre.reset();
        FFenetre.reset();
        FermerFenetreFiche();
    }
    // A view in a test window: a list screen.
    template <class T> T* Montrer(T* vue, const QString& cle, int largeur = 1200, int hauteur = 760)
    {
        vue->SetCle(cle);
        // The new window is built before the assignment destroys the one FAutre held. Once the row
        // is over, Fermer drops it.
        FAutre = std::make_unique<TxFenetreEssai>(largeur, hauteur);
        FAutre->Montrer(vue);
        vue->Activer();
        QCoreApplication::processEvents();
        return vue;
    }
    // A dialog shown as the program shows it, to be clicked and typed into.
    static void MontrerDialogue(QDialog* d)
    {
        // Set before show(), because Qt ignores a change of modality on a window that is already
        // visible. show() does not block as exec() would, so the callback goes on running and can
        // type into the dialog.
        d->setWindowModality(Qt::ApplicationModal);
        d->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
        // QApplication::focusWidget() answers for the active window, and Geste relies on it to
        // find the cell's editor. The dialog must therefore be active before a gesture starts.
        QApplication::setActiveWindow(d);
    }
    // Gives -1 when the query returns no row, a value that cannot pass for 6.5. A save that wrote
    // nothing therefore fails the comparison instead of stopping the test.
    static double Valeur(const QString& sql, const QVariantList& p = {})
    {
        auto q = Connexion().Requete(sql);
        q->LierPositions(p);
        return q->Ouvrir() ? q->Champ(0).Double() : -1;
    }

    // « 6.5 » pasted into the editor by the gesture.
    void Coller(QLineEdit* e)
    {
        QClipboard* presse = QApplication::clipboard();
        // Written with a point on purpose, while Geste expects « 6,5 » in the editor: the paste
        // has to turn the decimal point into the comma the cell uses, as well as replace the old
        // value.
        presse->setText(QStringLiteral("6.5"));
        switch (FGeste) {
        case TxGeste::CollerMenu: {
            const QPoint p = e->rect().center();
            // The event is sent directly and handled before sendEvent returns, so the menu can be
            // looked up at once among the editor's children.
            QContextMenuEvent clic(QContextMenuEvent::Mouse, p, e->mapToGlobal(p));
            QApplication::sendEvent(e, &clic);
            QMenu* menu = e->findChild<QMenu*>();
            ASSERT_TRUE(menu) << "le menu de la cellule";
            QAction* coller = nullptr;
            for (QAction* a : menu->actions())
                if (EstActionColler(a))
                    coller = a;
            ASSERT_TRUE(coller) << "« Coller » dans le menu";
            // The action is triggered without a click on the menu, so the menu remains open and
            // has to be closed by hand before the keyboard can return to the editor.
            coller->trigger();
            menu->close();
            QCoreApplication::processEvents();
            // The window and the keyboard back from the menu, as the window
            // system gives them (offscreen gives them to no one).
            if (QApplication::focusWidget() != e) {
                QApplication::setActiveWindow(e->window());
                e->setFocus(Qt::PopupFocusReason);
            }
            break;
        }
        case TxGeste::CtrlV: QTest::keyClick(e, Qt::Key_V, Qt::ControlModifier); break;
        case TxGeste::MajInser: QTest::keyClick(e, Qt::Key_Insert, Qt::ShiftModifier); break;
        // Stands for BoutonMilieu, the remaining paste gesture; Coller is not called for the typed
        // ones.
        default:
            // The selection's text (X11).
            presse->setText(QStringLiteral("6.5"), QClipboard::Selection);
            QTest::mouseClick(e, Qt::MiddleButton, Qt::NoModifier, e->rect().center());
            break;
        }
    }

    // The gesture, « 6,5 » typed, the cell left by Tab (or the save by F2
    // when F2 saves there).
    void Geste(QWidget* grille, int l, int c, bool f2Enregistre)
    {
        TxGrilleEssai g(grille);
        // Comes before the other calls on g, which need one of its two pointers. An ASSERT here
        // leaves Geste alone: the caller goes on to its save and its reading, and the test is
        // already marked as failed.
        ASSERT_TRUE(g.W()) << "grille inconnue";
        // Taken once, before the gesture, and reused for its clicks: the cell must stay at the
        // same place while its editor opens and closes.
        const QRect cellule = g.Cellule(l, c);
        // Looked up afresh at each use, since a click or a key may have closed one editor and
        // opened another. It checks that the widget with the keyboard is the grid's own editor,
        // but returns null when the keyboard is elsewhere, so the callers assert the result before
        // using it.
        auto editeur = [&g]() -> QLineEdit* {
            QLineEdit* e = qobject_cast<QLineEdit*>(QApplication::focusWidget());
            EXPECT_TRUE(e && e == g.Editeur()) << "l'éditeur de la cellule a le clavier";
            return e;
        };
        switch (FGeste) {
        case TxGeste::PremierClic: {
            // The editor is open before the mouse comes in. A plain line edit would drop its
            // selection on this click; here the whole value must still be selected, so that the
            // first digit typed replaces it.
            g.AllerA(l, c);
            ASSERT_TRUE(g.EnEdition());
            Clic(grille, cellule.center());
            QLineEdit* e = editeur();
            ASSERT_TRUE(e);
            EXPECT_EQ(e->selectedText(), e->text()) << "la valeur déjà là, choisie";
            break;
        }
        case TxGeste::SecondClic: {
            g.AllerA(l, c);
            g.Refermer();
            Clic(grille, cellule.center());
            ASSERT_TRUE(g.EnEdition());
            // Near the left edge: before a right-aligned number.
            Clic(grille, QPoint(cellule.left() + 6, cellule.center().y()));
            // With no selection and the caret before the value, plain insertion over « 12 » would
            // give « 6,512 ». The check on « 6,5 » at the end therefore requires the first key
            // typed to replace the old value, even here.
            QLineEdit* e = editeur();
            ASSERT_TRUE(e);
            EXPECT_FALSE(e->hasSelectedText()) << "le second clic place le curseur";
            break;
        }
        case TxGeste::DoubleClic: {
            g.AllerA(l, c);
            g.Refermer();
            DoubleClic(grille, cellule.center());
            // The editor is opened by the double click itself, so the selection is checked on that
            // fresh editor. An empty text would equal an empty selection and prove nothing, hence
            // the check on emptiness before the comparison.
            QLineEdit* e = editeur();
            ASSERT_TRUE(e);
            EXPECT_FALSE(e->text().isEmpty());
            EXPECT_EQ(e->selectedText(), e->text()) << "le nombre entier, virgule comprise";
            break;
        }
        case TxGeste::F2:
            g.AllerA(l, c);
            // Of the cases in the table, the tariff update is the one that comes here, having no
            // F2 save. It proves that F2 leaves a closed cell closed, then opens the cell again
            // for the typing. Where F2 saves, the cell is just opened, and F2 comes after the
            // figure.
            if (!f2Enregistre) {
                // Not the grid's key: the cell stays as it was, closed.
                g.Refermer();
                QTest::keyClick(grille, Qt::Key_F2);
                ASSERT_FALSE(g.EnEdition()) << "F2 n'ouvre pas la cellule : c'est la touche qui enregistre";
                g.AllerA(l, c);
            }
            break;
        case TxGeste::Entree: {
            int ld = -1, cd = -1;
            // If there is a cell that Enter leaves for this one, the gesture starts in its open
            // editor. Otherwise the target is made current and closed, and Enter on the grid has
            // to open it.
            if (g.AvantParEntree(l, c, ld, cd)) {
                g.AllerA(ld, cd);
                ASSERT_TRUE(g.EnEdition());
                QTest::keyClick(editeur(), Qt::Key_Return);
            } else {
                g.AllerA(l, c);
                g.Refermer();
                QTest::keyClick(grille, Qt::Key_Return);
            }
            // AvantParEntree merely predicts the route, so the cell reached is checked. Without
            // this, a figure typed into a neighbouring cell would show up later as a puzzling
            // value in the database.
            ASSERT_EQ(g.Ligne(), l);
            ASSERT_EQ(g.Colonne(), c);
            ASSERT_TRUE(g.EnEdition());
            ASSERT_TRUE(editeur());
            break;
        }
        case TxGeste::RetourArriere: {
            g.AllerA(l, c);
            g.Refermer();
            // The first click opens the cell; it takes the second to drop the selection and place
            // the caret. The point is 12 pixels inside the right edge: a cell with left 200 and
            // width 100 has right() at 299 and is clicked at 287.
            Clic(grille, cellule.center());
            // The caret at the right end, after the value.
            Clic(grille, QPoint(cellule.right() - 12, cellule.center().y()));
            QLineEdit* e = editeur();
            ASSERT_TRUE(e);
            // From « 12 », a Backspace that removed one character and then plain typing would give
            // « 16,5 ». The final check accepts « 6,5 » alone, so nothing of the old value may
            // survive the key and the typing after it.
            QTest::keyClick(e, Qt::Key_Backspace);
            break;
        }
        case TxGeste::Debut: {
            g.AllerA(l, c);
            QLineEdit* e = editeur();
            ASSERT_TRUE(e);
            // Home removes the selection and puts the caret before the old value, so typing can no
            // longer count on a selected text to be replaced.
            QTest::keyClick(e, Qt::Key_Home);
            break;
        }
        case TxGeste::CollerMenu:
        case TxGeste::CtrlV:
        case TxGeste::MajInser:
        case TxGeste::BoutonMilieu: {
            // Opened by a click, the caret placed by a second one: the value
            // there untouched, not selected.
            g.AllerA(l, c);
            g.Refermer();
            Clic(grille, cellule.center());
            ASSERT_TRUE(g.EnEdition());
            Clic(grille, QPoint(cellule.right() - 12, cellule.center().y()));
            QLineEdit* e = editeur();
            ASSERT_TRUE(e);
            // An empty cell would accept the paste whatever the grid did with an old value, and
            // the gesture would prove nothing. The assertion makes sure there is something to
            // replace.
            ASSERT_FALSE(e->text().isEmpty());
            Coller(e);
            break;
        }
        }
        QLineEdit* e = editeur();
        ASSERT_TRUE(e);
        // The pasting gestures have already put the figure in, and typing it as well would hide a
        // paste that did nothing.
        if (!Collage(FGeste))
            QTest::keyClicks(e, QStringLiteral("6,5"));
        EXPECT_EQ(e->text(), QStringLiteral("6,5")) << g.Message().toStdString();
        // F2 is pressed with the editor still open, so the save has to take in the figure that no
        // Tab has confirmed. Tab, in the other cases, leaves the cell first and the save follows
        // separately.
        if (FGeste == TxGeste::F2 && f2Enregistre)
            QTest::keyClick(e, Qt::Key_F2);
        else
            QTest::keyClick(e, Qt::Key_Tab);
        QCoreApplication::processEvents();
    }

    TxCelluleEssai Facture(int colonne)
    {
        // The document is not saved beforehand: DeposerPieceEnAttente gives the key by which the
        // form picks it up. The price starts at 12 and the quantity at 1, both different from 6.5,
        // so a save that kept the old value is noticed.
        TxPieceVente p = PourClient("FACCLI");
        TxLigneVente l = Ligne("ART1", 1, "12", 1);
        l.IdArticle = FArticle;
        l.Unite = QStringLiteral("KG");
        p.Lignes = {l};
        auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.FACTURES.FICHE"), DeposerPieceEnAttente(p));
        // Keeps the invoice a draft when the form asks at the save; the reading below finds its
        // line by the document's id, without needing a number.
        FReponses = {QStringLiteral("Garder en brouillon")};
        // Two columns are handled, the quantity and the unit price: a column other than clQte is
        // read from PRIX_UNITAIRE_HT, so a further column needs its own field here.
        const QString champ = colonne == clQte ? QStringLiteral("QUANTITE") : QStringLiteral("PRIX_UNITAIRE_HT");
        return {f->FeLignes, 0, colonne, [f] { ASSERT_TRUE(f->Enregistrer()); },
                [f, champ] {
                    return Valeur(QStringLiteral("SELECT %1 FROM PIECES_VENTE_LIGNES WHERE ID_PIECE = ?").arg(champ),
                                  {QVariant::fromValue<qlonglong>(f->Piece().Id)});
                },
                true};
    }
    TxCelluleEssai Reception()
    {
        // The purchase counterpart of Facture: same form class, but the line is saved in
        // PIECES_ACHAT_LIGNES, so it has a reading of its own. The price goes from 1 to 6.5 while
        // the quantity stays at 10.
        TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(FFournisseur, QStringLiteral("BRFOU"));
        TxLigneVente l = Ligne("HUILE", 10, "1", 1);
        l.IdArticle = FStocke;
        p.Lignes = {l};
        auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("ACHATS.BR.FICHE"), DeposerPieceEnAttente(p));
        FReponses = {QStringLiteral("Garder en brouillon")};
        return {f->FeLignes, 0, clPu, [f] { ASSERT_TRUE(f->Enregistrer()); },
                [f] {
                    return Valeur(QStringLiteral("SELECT PRIX_UNITAIRE_HT FROM PIECES_ACHAT_LIGNES WHERE ID_PIECE = ?"),
                                  {QVariant::fromValue<qlonglong>(f->Piece().Id)});
                },
                true};
    }
    // Checks the stock movement, not the document line. sens is written as is into the SQL, and
    // type is kept as a pointer by the reading function, so both are to be given as literals, as
    // the test does.
    TxCelluleEssai PieceStock(const char* type, const char* colonne, const char* sens)
    {
        auto* f = OuvrirEnFenetreFiche(new TxVueFichePieceStock, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"),
                               QStringLiteral("TYPE:") + QLatin1String(type));
        // The destination is chosen if the form shows it, which depends on the document type given
        // in the key. Its id is read from the database, by the code SetUp inserted.
        if (f->LsDepotDest()->isVisible())
            EXPECT_TRUE(f->LsDepotDest()->ChoisirDonnee(
                Connexion().ScalaireEntier(QStringLiteral("SELECT ID_DEPOT FROM DEPOTS WHERE CODE = 'ANNEXE'"), {}, 0)));
        QString m;
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("2"), m)) << m.toStdString();
        // The price is prefilled on an entry alone, the one type here whose price cell is tested.
        if (f->Piece().TypePiece == u"ENTSTK")
            EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("PRIX")), QStringLiteral("3"), m)) << m.toStdString();
        // EcrireCellule writes to the document without passing through the grid's editor, so the
        // grid is refreshed to show the values before the gesture replaces them.
        f->TabLignes()->Rafraichir();
        // F2 asks before validating: Oui.
        FReponses = {QStringLiteral("Oui")};
        // A typed price is looked up in VALORISATION and a quantity in QUANTITE. With 2 pieces at
        // 6,5 the expected reading is 6.5 and not 13, so the valuation is compared per unit. The
        // reading takes the absolute value, as the sign of a quantity going out does not matter
        // here.
        const QString lecture = QStringLiteral("SELECT FIRST 1 %1 FROM MOUVEMENTS_STOCK WHERE TYPE_DOC_SOURCE = ? AND SENS = %2 "
                                               "ORDER BY ID_MOUVEMENT DESC")
                                    .arg(QLatin1String(colonne == std::string("PRIX") ? "VALORISATION" : "QUANTITE"), QLatin1String(sens));
        return {f->TabLignes(), 0, f->ColonneDe(QLatin1String(colonne)), [f] { ASSERT_TRUE(f->Enregistrer()); },
                [lecture, type] { return std::abs(Valeur(lecture, {QString::fromLatin1(type)})); }, true};
    }
    TxCelluleEssai Inventaire()
    {
        // One stock-taking in progress at a time in a depot: the last row's goes.
        EcrireSql(QStringLiteral("DELETE FROM INVENTAIRES"));
        // Answers the article picker that AjouterArticle opens, recognised by its list named «
        // Lignes ». mrNone for other dialogs means that this callback has no answer for them.
        FSurDialogue = [](QDialog* d) {
            if (auto* liste = d->findChild<TZov_Liste*>(QStringLiteral("Lignes"))) {
                for (int i = 0; i < liste->count(); ++i)
                    if (liste->item(i)->text() == QLatin1String("HUILE"))
                        liste->setCurrentRow(i);
                return liste->currentRow() >= 0 ? int(mrOk) : int(mrCancel);
            }
            return int(mrNone);
        };
        auto* f = OuvrirEnFenetreFiche(new TxVueFicheInventaire, QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString());
        f->AjouterArticle();
        // The article must be on the list before counting starts, and counting must have started
        // before the counted figure is written. 19 is there first so that the gesture has a value
        // to replace.
        f->PasserAuComptage();
        QString m;
        EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("CONSTATE")), QStringLiteral("19"), m)) << m.toStdString();
        f->TabLignes()->Rafraichir();
        // The picker has been answered; boxes raised by the save are left to the fixture's usual
        // answers.
        FSurDialogue = nullptr;
        return {f->TabLignes(), 0, f->ColonneDe(QStringLiteral("CONSTATE")), [f] { ASSERT_TRUE(f->Enregistrer()); },
                [] { return Valeur(QStringLiteral("SELECT FIRST 1 STOCK_CONSTATE FROM INVENTAIRES_LIGNES ORDER BY 1 DESC")); },
                true};
    }
    TxCelluleEssai MiseAJourTarifs()
    {
        auto* v = Montrer(new TxVueMajTarifs, QStringLiteral("CATALOGUE.MAJ_TARIFS"));
        v->ChRecherche()->SetTexte(QStringLiteral("HUILE"));
        v->NbValeur()->SetValeur(10);
        v->BtPreparer()->Cliquer();
        // The row is found by article id rather than assumed to be the first, since a search on a
        // text may bring several articles. It stays at -1 if the oil is missing, which the check
        // below reports.
        int ligne = -1;
        for (int i = 0; i < v->Lignes().size(); ++i)
            if (v->Lignes()[i].IdArticle == FStocke)
                ligne = i;
        EXPECT_GE(ligne, 0);
        // Applying raises two boxes, answered in this order: the question, then the notice.
        FReponses = {QStringLiteral("Oui"), QStringLiteral("OK")};
        return {v->Tableau(), ligne, v->Colonne(QStringLiteral("NOUVEAU")), [v] { v->BtAppliquer()->Cliquer(); },
                [this] { return Valeur(QStringLiteral("SELECT PRIX_BASE_HT FROM ARTICLES WHERE ID_ARTICLE = ?"), {FStocke}); }};
    }
    // The payment dialog of an invoice of 120: its line prefilled with what
    // it still owes.
    TxCelluleEssai Affectation()
    {
        // A customer of its own: the dialog lists what else is owed by the same.
        const QString code = QStringLiteral("PAYEUR%1").arg(FRang);
        // Inserted afresh for each gesture under a code of its own; were the customer shared, what
        // earlier rows still owed could appear among the dialog's lines.
        EcrireSql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"), {code});
        TxPieceVente p = TxPiecesVente::NouvellePourClient(
            Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = ?"), {code}, 0), QStringLiteral("FACCLI"));
        p.Facturation.Nom = QStringLiteral("Garage Lenoir");
        p.Lignes = {Ligne("ART1", 1, "100", 1)};
        // The invoice is saved for good here, unlike in Facture, because its due dates must exist
        // in the database before they can be paid.
        const qint64 facture = TxPiecesVente::EnregistrerValide(p);
        QVector<qint64> echeances;
        for (const TxEcheance& e : TxEcheancier::DuDocument(facture))
            echeances << e.Id;
        // Held by a shared pointer: the callback keeps it after this function has returned, and
        // its value must last from one call to the next. Once the payment has been typed, a dialog
        // shown again is cancelled, which prevents an endless loop.
        auto fait = std::make_shared<bool>(false);
        FSurDialogue = [this, fait](QDialog* d) {
            if (d->objectName() != QLatin1String("DialogueReglement"))
                return int(mrNone);
            if (*fait)
                return int(mrCancel);
            *fait = true;
            MontrerDialogue(d);
            auto* t = d->findChild<TZov_Tableau*>(QStringLiteral("TabEcheances"));
            int aPoser = -1;
            for (int i = 0; t && i < t->Colonnes().size(); ++i)
                if (t->Colonnes()[i].Cle == QLatin1String("APOSER"))
                    aPoser = i;
            EXPECT_GE(aPoser, 0);
            // F2 is the dialog's « Enregistrer ».
            Geste(t, 0, aPoser, FGeste == TxGeste::F2);
            // After F2 the dialog already has its result, so that result is checked and handed
            // back. For the other gestures the callback answers with the save button's code, as if
            // it had been pressed.
            if (FGeste == TxGeste::F2) {
                EXPECT_EQ(d->result(), mrEnregistrerReglement) << "F2 enregistre le règlement";
                return d->result() ? d->result() : int(mrCancel);
            }
            return mrEnregistrerReglement;
        };
        // The dialog is the grid's screen: typed and saved while it shows.
        return {nullptr, 0, 0, [echeances] { ReglerEcheances(echeances, {}); },
                [facture] {
                    return Valeur(QStringLiteral("SELECT SUM(A.MONTANT) FROM REGLEMENTS_CLIENTS_AFFECTATIONS A JOIN PIECES_VENTE_ECHEANCES E ON "
                                                 "E.ID_ECHEANCE = A.ID_ECHEANCE WHERE E.ID_PIECE = ?"),
                                  {QVariant::fromValue<qlonglong>(facture)});
                },
                false, "une seule cellule à remplir dans un dialogue : Entrée y enregistre le règlement"};
    }
    // An order to make a flat-rate kit of one oil, one to make.
    TxCelluleEssai Fabrication()
    {
        // The order needs an article that is made from others: a kit kept in stock, flagged for
        // manufacture beforehand and given one component, the oil, in quantity 1. The flag and the
        // component are written by SQL after the kit is saved, since they need its id.
        TxArticle n = TxArticles::Nouveau(QStringLiteral("NOMENCLATURE"));
        n.Code = QStringLiteral("KIT-VIDANGE");
        n.Libelle = QStringLiteral("Kit vidange");
        n.GestionStock = true;
        const int32_t kit = TxArticles::Enregistrer(n);
        EcrireSql(QStringLiteral("UPDATE ARTICLES SET FABRICATION_PREALABLE = TRUE WHERE ID_ARTICLE = ?"), {kit});
        EcrireSql(QStringLiteral("INSERT INTO ARTICLES_COMPOSANTES (ID_ARTICLE, ID_COMPOSANT, ORDRE, QUANTITE) VALUES (?, ?, 1, 1)"),
                  {kit, FStocke});
        auto* f = OuvrirEnFenetreFiche(new TxVueFicheFabrication, QStringLiteral("STOCKS.FABRICATIONS.FICHE"), QStringLiteral("ORDFAB"));
        // Stands in for the article picker: it returns the kit through id and says that a choice
        // was made. AjouterNomenclature calls for it, so it must be set before that line.
        SurChoisirArticle = [kit](int32_t& id, const QString&, const QString&, const QString&) {
            id = kit;
            return true;
        };
        f->AjouterNomenclature();
        EXPECT_EQ(f->Piece().Lignes.size(), 1);
        FReponses = {QStringLiteral("Oui")};
        return {f->TabLignes(), 0, TxVueFicheFabrication::Colonne("QTE"), [f] { ASSERT_TRUE(f->Enregistrer()); },
                [kit] {
                    return Valeur(QStringLiteral("SELECT FIRST 1 QUANTITE FROM PIECES_STOCK_LIGNES WHERE ID_ARTICLE = ? "
                                                 "ORDER BY ID_LIGNE DESC"),
                                  {kit});
                },
                true};
    }
    // The article form's tariff line of a type, a price already there.
    TxCelluleEssai TarifsArticle()
    {
        // MATCHING (CODE) turns the insert into an update when the type is already there, so the
        // case can be built once per gesture without a duplicate. The label is what the search
        // below looks for.
        EcrireSql(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE, ACTIF) VALUES ('PRO', 'Prix "
                                 "professionnels', 1, TRUE) MATCHING (CODE)"));
        TxReferences::Vider();
        auto* f = OuvrirEnFenetreFiche(new TxVueFicheArticle, QStringLiteral("CATALOGUE.ARTICLES.FICHE"), QString::number(FStocke));
        auto* t = f->findChild<TZov_Tableau*>(QStringLiteral("Tarifs"));
        int ligne = -1;
        // The rows are recognised by their label in column 0, so the position of the type among
        // the tariffs does not matter. Column 3 is the price, filled with 20 before the gesture.
        for (int r = 0; t && r < t->NbLignes(); ++r)
            if (f->TarifsLire(r, 0) == QStringLiteral("Prix professionnels"))
                ligne = r;
        EXPECT_GE(ligne, 0);
        QString m;
        EXPECT_TRUE(f->TarifsEcrire(ligne, 3, QStringLiteral("20"), m)) << m.toStdString();
        // Clicks need a visible cell, so the section whose page contains the table is brought to
        // the front. The events are then run to let the layout settle before Geste asks for the
        // cell's rectangle.
        for (int i = 0; i < f->Sections()->NbRubriques(); ++i)
            if (f->Sections()->GetRubrique(i).Page && f->Sections()->GetRubrique(i).Page->isAncestorOf(t))
                f->Sections()->SetIndexActif(i);
        QCoreApplication::processEvents();
        t->Rafraichir();
        return {t, ligne, 3, [f] { ASSERT_TRUE(f->Enregistrer()); },
                [this] {
                    return Valeur(QStringLiteral("SELECT PRIX FROM ARTICLES_TARIFS WHERE ID_ARTICLE = ? AND TYPE_TARIF = 'PRO'"),
                                  {FStocke});
                },
                true};
    }
    // An exception of the oil for everyone, by quantity breaks: its grid
    // opened from the article's exceptions, through the exception's dialog.
    TxCelluleEssai ExceptionPrix()
    {
        EcrireSql(QStringLiteral("DELETE FROM TARIFS_EXCEPTIONS"));
        TxExceptionTarif ex;
        ex.Vider();
        ex.IdArticle = FStocke;
        ex.Portee = QStringLiteral("TOUS");
        ex.Regles.Mode = QStringLiteral("REMISE_QTE");
        // One break, from a quantity of 10, with the value 1. It is this value, in column 1 of the
        // breaks grid, that the gesture turns into 6.5.
        TxPalierTarif palier;
        palier.Borne = 10;
        palier.Valeur = Monnaie::DepuisEntier(1);
        ex.Regles.Paliers = {palier};
        ex.Actif = true;
        const int32_t id = TxTarifs::EnregistrerException(ex);
        EXPECT_GT(id, 0);
        auto etape = std::make_shared<int>(0);
        // One callback serves three nested dialogs, told apart by the control they contain. The
        // list clicks « Modifier », which opens the exception; that one clicks « Grille », which
        // opens the breaks, where the gesture is made. The inner dialogs return mrOk, so the
        // change travels back out through them.
        FSurDialogue = [this, etape](QDialog* d) {
            if (auto* paliers = d->findChild<TZov_Tableau*>(QStringLiteral("Paliers"))) {
                MontrerDialogue(d);
                // F2 is the dialog's « Valider ».
                Geste(paliers, 0, 1, FGeste == TxGeste::F2);
                if (FGeste == TxGeste::F2) {
                    EXPECT_EQ(d->result(), int(mrOk)) << "F2 valide les paliers";
                    return d->result() ? d->result() : int(mrCancel);
                }
                return int(mrOk);
            }
            if (auto* grille = d->findChild<TZov_Bouton*>(QStringLiteral("Grille"))) {
                grille->Cliquer();
                return int(mrOk);
            }
            if (auto* liste = d->findChild<TZov_Tableau*>(QStringLiteral("Exceptions"))) {
                // The first visit sees 0 and goes on to edit; a later visit sees 1 or more and
                // closes the list. Without the counter, a list shown again would open the
                // exception again.
                if ((*etape)++ > 0)
                    return int(mrCancel);
                liste->AllerA(0, 0, false);
                if (auto* b = d->findChild<TZov_Bouton*>(QStringLiteral("Modifier")))
                    b->Cliquer();
                return int(mrCancel);
            }
            return int(mrNone);
        };
        return {nullptr, 0, 0,
                [this] { xEditerExceptionsArticle(FStocke, QStringLiteral("HUILE"), QString(), {}, M("8"), 20, false); },
                [id] {
                    return Valeur(QStringLiteral("SELECT FIRST 1 VALEUR FROM TARIFS_EXCEPTIONS_PALIERS WHERE ID_EXCEPTION = ?"), {id});
                }};
    }
    // The scale « STD »: one general line at 5 %.
    TxCelluleEssai BaremeCommission()
    {
        TxBareme b = TxCommissions::Nouveau();
        // The rank is part of the code because the scale is saved anew for each gesture, and the
        // reading finds the line by that code. Column 4 of the grid is the rate.
        b.Code = QStringLiteral("STD%1").arg(FRang);
        b.Libelle = QStringLiteral("Standard");
        TxLigneBareme l;
        l.Taux = 5;
        b.Lignes << l;
        TxCommissions::Enregistrer(b);
        auto* f = OuvrirEnFenetreFiche(new TxVueFicheBaremeCommission, QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"), b.Code);
        return {f->Tableau(), 0, 4, [f] { ASSERT_TRUE(f->Enregistrer()); },
                [code = b.Code] { return Valeur(QStringLiteral("SELECT TAUX FROM COMMISSIONS_LIGNES WHERE CODE_BAREME = ?"), {code}); },
                true};
    }
    // A carrier's grid by amount, one slice charging 9 (its form through the
    // registry: its criteria share names with the payment screens').
    TxCelluleEssai GrilleTransport()
    {
        const QString code = QStringLiteral("ZMONT%1").arg(FRang);
        EcrireSql(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR (CODE, LIBELLE, CALCUL_SUR) VALUES (?, 'Grille d''essai', "
                                 "'MONTANT')"),
                  {code});
        EcrireSql(QStringLiteral("INSERT INTO GRILLES_TRANSPORTEUR_LIGNES (CODE_GRILLE, ORDRE, BORNE, MONTANT) VALUES (?, 1, 500, 9)"),
                  {code});
        // Registers the settings screens, so it must come before the registry is asked for the
        // form's class on the next line.
        InstallerEcransParametres();
        auto* f = qobject_cast<TxVueFiche*>(TxRegistreVues::Classe(QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"))(nullptr));
        EXPECT_TRUE(f);
        OuvrirEnFenetreFiche(f, QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"), code);
        auto* t = f->findChild<TZov_Tableau*>(QStringLiteral("Tranches"));
        int montant = -1;
        // The column is found by its key, so moving it on the screen does not break the case. If
        // the key is missing, montant stays at -1 and the check that follows fails.
        for (int i = 0; t && i < t->Colonnes().size(); ++i)
            if (t->Colonnes()[i].Cle == QLatin1String("Montant"))
                montant = i;
        EXPECT_GE(montant, 0);
        // A grid that stops at 500 asks before it saves.
        FReponses = {QStringLiteral("Oui")};
        return {t, 0, montant, [f] { ASSERT_TRUE(f->Enregistrer()); },
                [code] { return Valeur(QStringLiteral("SELECT FIRST 1 MONTANT FROM GRILLES_TRANSPORTEUR_LIGNES WHERE CODE_GRILLE = ?"), {code}); },
                true};
    }
};

TEST_F(SaisieGrilles, UnNombreTapeParChaqueGesteEstCeQuiSEnregistre)
{
    // Functions rather than ready-made cells: each gesture calls the builder again and gets a new
    // screen with its old value back in place, so that one gesture does not start from the 6,5
    // left by another.
    const struct {
        const char* Nom;
        std::function<TxCelluleEssai()> Monter;
    } cas[] = {
        {"facture, quantité", [this] { return Facture(clQte); }},
        {"facture, prix unitaire", [this] { return Facture(clPu); }},
        {"réception fournisseur, PU", [this] { return Reception(); }},
        {"entrée de stock, prix", [this] { return PieceStock("ENTSTK", "PRIX", "1"); }},
        {"sortie de stock, quantité", [this] { return PieceStock("SORSTK", "QTE", "-1"); }},
        {"transfert entre dépôts, quantité", [this] { return PieceStock("TRFDEP", "QTE", "1"); }},
        {"inventaire, constaté", [this] { return Inventaire(); }},
        {"exception de prix, palier", [this] { return ExceptionPrix(); }},
        {"tarifs de l'article, prix", [this] { return TarifsArticle(); }},
        {"mise à jour des tarifs, nouvelle valeur", [this] { return MiseAJourTarifs(); }},
        {"barème de commission, taux", [this] { return BaremeCommission(); }},
        {"grille transporteur, montant", [this] { return GrilleTransport(); }},
        {"règlement, montant posé", [this] { return Affectation(); }},
        {"ordre de fabrication, quantité", [this] { return Fabrication(); }},
    };
    int lignes = 0, sans = 0;
    for (const auto& c : cas)
        for (const auto& geste : Gestes) {
            SCOPED_TRACE(std::string(c.Nom) + " × " + geste.Nom);
            // A platform without a selection (offscreen) has nothing for the middle button to paste.
            if (geste.Geste == TxGeste::BoutonMilieu && !QApplication::clipboard()->supportsSelection()) {
                // Counted apart so that the total at the end still accounts for these
                // combinations, one per grid.
                ++sans;
                continue;
            }
            // Set before the builder is called, since the dialog callbacks it installs depend on
            // the gesture.
            FGeste = geste.Geste;
            ++FRang;
            TxCelluleEssai e = c.Monter();
            // The builder has already run and left its callback behind, so the same clean-up as at
            // the end of the loop is needed before moving on. Its dialog was not opened: that
            // happens in Enregistrer.
            if (geste.Geste == TxGeste::Entree && e.SansEntree) {
                Fermer();
                FSurDialogue = nullptr;
                FReponses.clear();
                continue;
            }
            // A grid in a dialog is typed while the dialog shows, by its save.
            if (e.Grille) {
                ASSERT_GE(e.Colonne, 0);
                Geste(e.Grille, e.Ligne, e.Colonne, e.F2Enregistre);
            }
            // When F2 is the save key, a second save here would hide an F2 that saved nothing.
            // Dialog cases leave F2Enregistre false even when their dialog accepts F2, because
            // Enregistrer is what shows the dialog.
            if (!(geste.Geste == TxGeste::F2 && e.F2Enregistre))
                e.Enregistrer();
            EXPECT_DOUBLE_EQ(e.Lire(), 6.5) << FMessages.join(u'\n').toStdString();
            ++lignes;
            // Everything a row leaves behind goes now: an unused answer would otherwise reply to a
            // box of the next row, and old messages would be printed with its failure.
            Fermer();
            FSurDialogue = nullptr;
            FMessages.clear();
            FReponses.clear();
        }
    // 14 grids by 11 gestures make 154 combinations. The payment dialog with Enter is the one that
    // is passed over without being counted, which leaves 153. Where the middle button has no
    // selection to paste, the 153 are 139 tried and 14 counted in sans.
    EXPECT_GE(lignes + sans, 14 * int(std::size(Gestes)) - 1);
}

// A date retyped after its refusal is the one saved, whatever the focus did
// (the refusal's box, no window manager): « 32/13/2026 » typed, the save
// refused, « 04/04/2016 » typed over it, the save pressed without the field
// ever losing the keyboard; the database reads 4 April 2016.
TEST_F(SaisieGrilles, UneDateRetapeeApresSonRefusEstCelleQuiSEnregistre)
{
    // Types over the whole text and stops there, with no Tab or Enter, so the field is not left
    // before the save. On the second call the field normally has the keyboard already; setFocus
    // then changes nothing and sends no focus event that could help the date along.
    const auto taper = [](TZov_Date* d, const QString& texte) {
        ASSERT_TRUE(d);
        d->Edit()->setFocus(Qt::OtherFocusReason);
        d->Edit()->selectAll();
        QTest::keyClicks(d->Edit(), texte);
    };
    const QDate voulue(2016, 4, 4);
    // An unsaved document gives an invalid QDate, which differs from the expected day, so a
    // missing row fails the comparison.
    const auto jour = [](const QString& sql, const QVariantList& p) {
        auto q = Connexion().Requete(sql);
        q->LierPositions(p);
        return q->Ouvrir() ? q->Champ(0).Date().VersDate() : QDate();
    };
    // Each case hands back its three parts through references. A null champ means that the whole
    // exchange, refusal included, takes place inside the callback of a dialog.
    const struct {
        const char* Nom;
        // Opens the window; gives its date field, its save and the day saved.
        std::function<void(TZov_Date*& champ, std::function<bool()>& enregistrer, std::function<QDate()>& lire)> Monter;
    } cas[] = {
        {"devis", [&](TZov_Date*& champ, std::function<bool()>& enregistrer, std::function<QDate()>& lire) {
             TxPieceVente p = PourClient("DEVCLI");
             p.Lignes = {Ligne("ART1", 1, "12", 1)};
             auto* f = OuvrirEnFenetreFiche(new TxVueFicheDevis, QStringLiteral("VENTES.DEVIS.FICHE"), DeposerPieceEnAttente(p));
             champ = f->DtDate;
             // A day before today asks: « Non » keeps it.
             enregistrer = [this, f] {
                 // Queued at each call, because the save is attempted twice and the list is
                 // replaced rather than added to: one answer is ready each time, used or not.
                 FReponses = {QStringLiteral("Non")};
                 return f->Enregistrer();
             };
             lire = [f, jour] {
                 return jour(QStringLiteral("SELECT DATE_PIECE FROM PIECES_VENTE WHERE ID_PIECE = ?"),
                             {QVariant::fromValue<qlonglong>(f->Piece().Id)});
             };
         }},
        {"document de stock", [&](TZov_Date*& champ, std::function<bool()>& enregistrer, std::function<QDate()>& lire) {
             auto* f = OuvrirEnFenetreFiche(new TxVueFichePieceStock, QStringLiteral("STOCKS.MOUVEMENTS.FICHE"),
                                            QStringLiteral("TYPE:SORSTK"));
             QString m;
             EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("ARTICLE")), QStringLiteral("HUILE"), m)) << m.toStdString();
             EXPECT_TRUE(f->EcrireCellule(0, f->ColonneDe(QStringLiteral("QTE")), QStringLiteral("2"), m)) << m.toStdString();
             champ = f->DtDate();
             enregistrer = [f] { return f->Enregistrer(); };
             lire = [f, jour] {
                 return jour(QStringLiteral("SELECT DATE_PIECE FROM PIECES_STOCK WHERE ID_PIECE = ?"),
                             {QVariant::fromValue<qlonglong>(f->Piece().Id)});
             };
         }},
        {"inventaire", [&](TZov_Date*& champ, std::function<bool()>& enregistrer, std::function<QDate()>& lire) {
             EcrireSql(QStringLiteral("DELETE FROM INVENTAIRES"));
             auto* f = OuvrirEnFenetreFiche(new TxVueFicheInventaire, QStringLiteral("STOCKS.INVENTAIRES.FICHE"), QString());
             champ = f->DtDate();
             enregistrer = [f] { return f->Enregistrer(); };
             lire = [f, jour] {
                 return jour(QStringLiteral("SELECT DATE_INVENTAIRE FROM INVENTAIRES WHERE ID_INVENTAIRE = ?"),
                             {QVariant::fromValue<qlonglong>(f->Inventaire().Id)});
             };
         }},
        {"règlement", [&](TZov_Date*& champ, std::function<bool()>& enregistrer, std::function<QDate()>& lire) {
             // The dialog's own loop: the date typed wrong, « Enregistrer »,
             // retyped, « Enregistrer » again, while it shows.
             auto etape = std::make_shared<int>(0);
             auto vu = std::make_shared<bool>(false);
             // Captures by value, since the callback runs after Monter has returned. vu is shared
             // with enregistrer, which reports through it what was seen inside the dialog.
             FSurDialogue = [taper, etape, vu](QDialog* d) {
                 if (d->objectName() != QLatin1String("DialogueReglement"))
                     return int(mrNone);
                 if ((*etape)++ > 0)
                     return int(mrCancel);
                 auto* date = d->findChild<TZov_Date*>(QStringLiteral("DtReglement"));
                 TZov_Bouton* bouton = nullptr;
                 for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                     if (b->Libelle() == QLatin1String("Enregistrer"))
                         bouton = b;
                 EXPECT_TRUE(date && bouton);
                 if (!date || !bouton)
                     return int(mrCancel);
                 MontrerDialogue(d);
                 // The amount is filled in first, so that the impossible date is what the first
                 // press has to refuse.
                 d->findChild<TZov_Nombre*>(QStringLiteral("NbMontant"))->SetValeur(30);
                 taper(date, QStringLiteral("32/13/2026"));
                 // The first press must be refused: there is no day 32 and no month 13. If it
                 // closed the dialog or moved the keyboard, vu would be false and the case would
                 // fail.
                 bouton->Cliquer();
                 // Refused: the dialog stays, the field holds the keyboard.
                 *vu = d->isVisible() && date->Edit()->hasFocus();
                 taper(date, QStringLiteral("04/04/2016"));
                 bouton->Cliquer();
                 // The result set by the second press is what the callback answers with. The
                 // dialog was shown by hand, so it is hidden by hand before control goes back to
                 // the code that wanted to run it.
                 const int r = d->result();
                 d->hide();
                 return r;
             };
             champ = nullptr;
             enregistrer = [this, vu] {
                 // The table is emptied first, so that the one payment read back afterwards,
                 // without a condition, is the one typed here.
                 EcrireSql(QStringLiteral("DELETE FROM REGLEMENTS_CLIENTS"));
                 SaisirReglement(FClient, 0, {});
                 // Says that the refusal kept the dialog open with the keyboard in the field, not
                 // that the payment was saved. The saving itself is proved by the date read
                 // afterwards.
                 return *vu;
             };
             lire = [jour] { return jour(QStringLiteral("SELECT FIRST 1 DATE_REGLEMENT FROM REGLEMENTS_CLIENTS"), {}); };
         }},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TZov_Date* champ = nullptr;
        std::function<bool()> enregistrer;
        std::function<QDate()> lire;
        c.Monter(champ, enregistrer, lire);
        if (champ) {
            taper(champ, QStringLiteral("32/13/2026"));
            // The first save has to fail for the case to mean anything; the field is then typed
            // over at once, without a click or a key that would leave it.
            EXPECT_FALSE(enregistrer()) << "refusée";
            taper(champ, QStringLiteral("04/04/2016"));
            EXPECT_TRUE(champ->Edit()->hasFocus()) << "le champ n'a jamais quitté le clavier";
            EXPECT_TRUE(enregistrer()) << FMessages.join(u'\n').toStdString();
        } else {
            EXPECT_TRUE(enregistrer()) << "la date refusée, puis retapée dans le dialogue";
        }
        // Compared with what the database holds, not with the field: a form that saved its earlier
        // date while showing the new one would be caught here.
        EXPECT_EQ(lire(), voulue) << FMessages.join(u'\n').toStdString();
        Fermer();
        FSurDialogue = nullptr;
        FMessages.clear();
        FReponses.clear();
    }
}

} // namespace
