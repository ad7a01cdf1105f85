// The editable table driven as a user would: geometry, painting, scrolling
// with fixed columns, number typing, the order of the owner's events, the
// refusal of a value and the keys a dialog leaves to it.
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/forms/support/ProprietaireEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Contraste.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Tableau.h"

#include <QLineEdit>
#include <QTest>

#include <iostream>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Builds an editable table in a small window, acts on it with keys, clicks and direct moves, then
// checks what its owner stored, what it logged and which pixels were painted. The table asks the
// owner for cell texts and hands typed values back to it, so the owner's Cellules and Evenements
// are the evidence in most tests. Monter must run before FTab is used; one test builds its own
// table in a dialog instead. Work that the table or Qt puts off needs processEvents() before it
// can be observed. Columns made here take their key from the title in capitals.
TxColonneTableau Colonne(const QString& titre, int largeur, TxTypeCellule type = ceTexte, bool fixe = false)
{
    TxColonneTableau c = ColonneTableau(titre.toUpper(), titre, largeur, type);
    c.Fixe = fixe;
    return c;
}

// Keeps the window, the table and its owner together for one test. Tests change the owner's cells,
// refusals and frozen cells directly, then let the table find out by asking.
class Tableau : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Not owned here: the view is its Qt parent and deletes it with the window. It is null until
    // Monter runs, and a new call to Monter replaces it.
    TZov_Tableau* FTab = nullptr;
    TxProprietaireEssai FProprio;

    // Fills the cells with texts that name their place, so L1C0 is row 1, column 0. The owner is
    // connected before the columns and the row count are set, so it can already answer whatever
    // the table asks from then on. Calling it again replaces the window and with it the previous
    // table, which lets a test loop over several cases.
    void Monter(const QVector<TxColonneTableau>& colonnes, int lignes, int largeur = 500, int hauteur = 300)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(largeur + 40, hauteur + 40);
        TxVue* vue = FFenetre->Vue();
        FTab = new TZov_Tableau(vue);
        FTab->setGeometry(10, 10, largeur, hauteur);
        FProprio.Cellules.clear();
        for (int r = 0; r < lignes; ++r) {
            QStringList l;
            for (int c = 0; c < colonnes.size(); ++c)
                l << QStringLiteral("L%1C%2").arg(r).arg(c);
            FProprio.Cellules << l;
        }
        FProprio.Brancher(FTab, int(colonnes.size()));
        FTab->DefinirColonnes(colonnes);
        FTab->SetNbLignes(lignes);
        FTab->show();
        QCoreApplication::processEvents();
    }
    // Sends the key where a real keyboard would: to the focused widget, which is the cell editor
    // while one is open, and to the table only when nothing has the focus.
    void Touche(int touche, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* cible = QApplication::focusWidget() ? QApplication::focusWidget() : FTab;
        QTest::keyClick(cible, Qt::Key(touche), m);
    }
    // In the table's own coordinates, so a click sent to another widget must map it first.
    QPoint CentreCellule(int r, int c) const { return FTab->RectDeCellule(r, c).center(); }
};

TEST_F(Tableau, HauteursEtBarreHorizontale)
{
    // Each row adds 24 pixels to a fixed 32: four rows give 32 + 4 * 24 = 128, and no row gives
    // 32. The two options together add another 32.
    EXPECT_EQ(TZov_Tableau::HauteurDessin(4, false, false), 128);
    EXPECT_EQ(TZov_Tableau::HauteurDessin(4, true, true), 160);
    EXPECT_EQ(TZov_Tableau::HauteurDessin(0, false, false), 32);

    // The columns add up to 100 + 200 = 300, exactly the table's width, so no bar is needed; one
    // pixel less brings it out.
    Monter({Colonne(QStringLiteral("A"), 100), Colonne(QStringLiteral("B"), 200)}, 2, 300, 120);
    EXPECT_EQ(FTab->LargeurContenu(), 300);
    EXPECT_FALSE(FTab->BarreH()->isVisibleTo(FTab));
    FTab->resize(299, 120);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FTab->BarreH()->isVisibleTo(FTab));

    // Neutral answers outside the table.
    EXPECT_EQ(FTab->ColonneSous(-5), -1);
    EXPECT_EQ(FTab->ColonneSous(5000), -1);
    EXPECT_EQ(FTab->LargeurColonne(7), 0);
    EXPECT_EQ(FTab->LigneSous(2), -1);
    EXPECT_EQ(FTab->BulleEn(20, 100), QString());
    // A negative count is brought back to 0 instead of being kept.
    FTab->SetNbLignes(-5);
    EXPECT_EQ(FTab->NbLignes(), 0);

    // 144 is one and a half times 96, so the sizes grow alike: a row goes from 24 to 36 and the
    // left margin from 8 to 12.
    ForcerPixelsParPouce(144);
    EXPECT_EQ(FTab->HEnTete(), 39);
    EXPECT_EQ(FTab->HLigne(), 36);
    EXPECT_EQ(FTab->XColonne(0), 12);
    FTab->SetNbLignes(1);
    const QRect cel = FTab->RectDeCellule(0, 0), loupe = FTab->RectLoupe(0, 0);
    // Measured from the cell's right edge: the search button begins 39 pixels before it and ends
    // 12 before it, which makes it 27 wide. QRect::right() is the last pixel inside, hence the +
    // 1.
    EXPECT_EQ(cel.left() + cel.width() - loupe.left(), 39);
    EXPECT_EQ(cel.left() + cel.width() - (loupe.right() + 1), 12);
}

TEST_F(Tableau, CouleursDesLignesCasesEtLecturesParPeinture)
{
    Monter({Colonne(QStringLiteral("Texte"), 150), Colonne(QStringLiteral("Case"), 60, ceCase)}, 5, 400, 200);
    // Only an empty text and 0 leave a box unticked. Any other text ticks it, even the word non or
    // a single space, as rows 3 and 4 show.
    FProprio.Cellules[0][1] = QStringLiteral("1");
    FProprio.Cellules[1][1] = QString();
    FProprio.Cellules[2][1] = QStringLiteral("0");
    FProprio.Cellules[3][1] = QStringLiteral("non");
    FProprio.Cellules[4][1] = QStringLiteral(" ");

    // One read per visible cell and per paint, nothing else.
    FProprio.NbLectures = 0;
    QImage img = Capture(FTab);
    // Rows outside the view are not read, so the expected count is limited to the visible ones,
    // times the two columns.
    const int visibles = std::min(5, FTab->NbLignesVisibles());
    EXPECT_EQ(FProprio.NbLectures, visibles * 2);

    // Sampled at x = 3, in the margin left of the first column, where no cell text can cover the
    // row's colour.
    auto fond = [&](const QImage& i, int r) {
        return Pixel(i, 3, FTab->RectDeCellule(r, 0).top() + 5);
    };
    // Finds the 14 pixel box where the table centres it, in the cell's width less 8: in a 60 pixel
    // column it starts (60 - 8 - 14) / 2 = 19 pixels in. The sample is taken 2 pixels inside so
    // that it falls on the fill and not on the outline.
    auto caseCochee = [&](const QImage& i, int r) {
        const QRect R = FTab->RectDeCellule(r, 1);
        const int cote = 14;
        const int gauche = R.left() + (R.width() - 8 - cote) / 2, haut = R.top() + (R.height() - cote) / 2;
        return Proche(Pixel(i, gauche + 2, haut + 2), Hex(0x1F6FC4), 12);
    };
    EXPECT_TRUE(Proche(Pixel(img, 0, 60), Hex(0xE4E8ED)));
    EXPECT_TRUE(caseCochee(img, 0));
    EXPECT_FALSE(caseCochee(img, 1));
    EXPECT_FALSE(caseCochee(img, 2));
    EXPECT_TRUE(caseCochee(img, 3));
    EXPECT_TRUE(caseCochee(img, 4));

    FTab->AllerA(0, 0, false);
    // Row 2 is hovered while row 0 stays current. Without the hover it would be white like row 4,
    // so the four samples tell the current, alternate, hovered and plain colours apart.
    QTest::mouseMove(FTab, CentreCellule(2, 0));
    QCoreApplication::processEvents();
    img = Capture(FTab);
    EXPECT_TRUE(Proche(fond(img, 0), Hex(0xE8F1FB)));
    EXPECT_TRUE(Proche(fond(img, 1), Hex(0xFAFBFC)));
    EXPECT_TRUE(Proche(fond(img, 2), Hex(0xEEF3F9)));
    EXPECT_TRUE(Proche(fond(img, 4), Hex(0xFFFFFF)));
}

TEST_F(Tableau, ColonnesFixesDefileesEtColonnesRedefinies)
{
    // Column lines are switched off so that the one line found below can only be the edge of the
    // fixed columns.
    Affichage().TraitColonnes = false;
    QVector<TxColonneTableau> cols = {Colonne(QStringLiteral("A"), 100, ceTexte, true),
                                      Colonne(QStringLiteral("B"), 100, ceTexte, true),
                                      Colonne(QStringLiteral("C"), 150), Colonne(QStringLiteral("D"), 150),
                                      Colonne(QStringLiteral("E"), 150)};
    Monter(cols, 3, 400, 160);
    // The fixed columns end at 8 + 100 + 100 = 208 and do not move. Column C, which starts at 208,
    // slides 120 pixels to the left and passes under them.
    FTab->DefilerXVers(120);
    ASSERT_EQ(FTab->DecalageX(), 120);
    EXPECT_EQ(FTab->FinFixes(), 208);
    // Under this strip lie scrolled columns, yet the answer must be 0 or 1: a click there belongs
    // to the fixed column on top.
    for (int x = 8; x < FTab->FinFixes(); x += 9)
        EXPECT_LT(FTab->ColonneSous(x), 2) << x;
    // At 208 the scroll counts again: 208 + 120 = 328 falls in C, which runs from 208 to 358.
    EXPECT_EQ(FTab->ColonneSous(FTab->FinFixes()), 2);
    const QImage img = Capture(FTab);
    const int y = FTab->RectDeCellule(0, 0).top() + 4;
    EXPECT_TRUE(Proche(Pixel(img, FTab->FinFixes() - 1, y), Hex(0xE4E8ED)));
    EXPECT_TRUE(Proche(Pixel(img, FTab->FinFixes() - 2, y), Hex(0xFFFFFF)));
    // These display settings are shared and not the table's own, so the lines are switched on
    // again.
    Affichage().TraitColonnes = true;

    FTab->AllerA(1, 3, false);
    ASSERT_TRUE(FTab->EnEdition());
    // Taken after the move, which may itself have scrolled the table to bring column 3 into view.
    const int decalage = FTab->DecalageX();
    QVector<TxColonneTableau> memes = cols;
    // Changing only a key leaves the geometry alone, so the cursor, the open editor and the scroll
    // all survive. One pixel more on a width, below, resets the three of them.
    memes[4].Cle = QStringLiteral("AUTRE");
    FTab->DefinirColonnes(memes);
    EXPECT_EQ(FTab->LigneCourante(), 1);
    EXPECT_EQ(FTab->ColonneCourante(), 3);
    EXPECT_TRUE(FTab->EnEdition());
    EXPECT_EQ(FTab->DecalageX(), decalage);
    memes[2].Largeur = 151;
    FTab->DefinirColonnes(memes);
    EXPECT_EQ(FTab->LigneCourante(), -1);
    EXPECT_EQ(FTab->ColonneCourante(), -1);
    EXPECT_FALSE(FTab->EnEdition());
    EXPECT_EQ(FTab->DecalageX(), 0);
}

TEST_F(Tableau, FrappeDUnNombre)
{
    Monter({Colonne(QStringLiteral("Quantité"), 120, ceNombre)}, 1);
    // Colonne does not ask for right alignment; it comes with the number type.
    EXPECT_TRUE(FTab->Colonnes()[0].Droite);
    // The text L0C0 put there by Monter is no number, so the cell starts empty.
    FProprio.Cellules[0][0].clear();
    FTab->AllerA(0, 0, false);
    ASSERT_TRUE(FTab->EnEdition());
    QLineEdit* e = FTab->Editeur();
    // The point typed is turned into the decimal comma as it enters.
    QTest::keyClicks(e, QStringLiteral("12.5"));
    EXPECT_EQ(e->text(), QStringLiteral("12,5"));
    // With 12,5 in place, the second comma, the letters and a minus sign after the digits are all
    // refused, one character at a time, and the text does not move.
    QTest::keyClicks(e, QStringLiteral(",a-x"));
    EXPECT_EQ(e->text(), QStringLiteral("12,5"));
    QTest::keyClick(e, Qt::Key_Home);
    QTest::keyClicks(e, QStringLiteral("-"));
    EXPECT_EQ(e->text(), QStringLiteral("-12,5"));
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClick(e, Qt::Key_Backspace);
    // A number ending in its comma is accepted while typing, otherwise the decimals could not be
    // corrected.
    EXPECT_EQ(e->text(), QStringLiteral("-12,"));
    QTest::keyClicks(e, QStringLiteral("8"));
    EXPECT_EQ(e->text(), QStringLiteral("-12,8"));
}

// A cell reached by the keyboard shows its value selected: the first click
// in it keeps the selection, so « 6,5 » replaces the value; the next click
// places the caret, and what is typed still replaces the untouched value.
// Once the number is edited, a second comma is refused aloud, never dropped
// unseen.
TEST_F(Tableau, PremierClicDansUnNombrePrerempliLeRemplace)
{
    Monter({Colonne(QStringLiteral("Quantité"), 120, ceNombre), Colonne(QStringLiteral("PU"), 120, ceNombre)}, 2);
    FProprio.Cellules[0][1] = QStringLiteral("0,0000");
    FTab->AllerA(0, 0, false);
    Touche(Qt::Key_Tab);
    ASSERT_TRUE(FTab->EnEdition());
    ASSERT_EQ(FTab->ColonneCourante(), 1);
    ClicSouris(FTab, CentreCellule(0, 1));
    QLineEdit* e = FTab->Editeur();
    EXPECT_EQ(QApplication::focusWidget(), e);
    // The stored 0,0000 is opened as 0, without its useless decimals.
    EXPECT_EQ(e->selectedText(), QStringLiteral("0"));
    QTest::keyClicks(e, QStringLiteral("6,5"));
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));
    EXPECT_TRUE(FTab->MessageCourant().isEmpty());
    Touche(Qt::Key_Return);
    EXPECT_EQ(FProprio.Cellules[0][1], QStringLiteral("6,5"));

    // Reached again: a first click selects, a second places the caret; the
    // figures typed there replace the value, and a comma typed where one is
    // already is refused with its reason.
    FTab->AllerA(0, 1, false);
    // The same editor widget serves again after the move, which is why e can still be used.
    ClicSouris(FTab, CentreCellule(0, 1));
    EXPECT_EQ(e->selectedText(), QStringLiteral("6,5"));
    ClicSouris(FTab, CentreCellule(0, 1));
    EXPECT_FALSE(e->hasSelectedText());
    // No text is selected and the caret is at the end, yet 7,2 does not come out as 6,57,2: until
    // the first change the value counts as one block. After that the field behaves normally, so
    // the next comma is one too many.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClicks(e, QStringLiteral("7,2"));
    EXPECT_EQ(e->text(), QStringLiteral("7,2"));
    QTest::keyClicks(e, QStringLiteral(","));
    EXPECT_EQ(e->text(), QStringLiteral("7,2"));
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Ce nombre a déjà sa virgule."));
    EXPECT_TRUE(FTab->MessageAlerte());
    // Over a selection holding the comma, the typed one replaces it.
    e->selectAll();
    // The minus sign replaces the whole selection and so lands in front, where it is allowed; the
    // old comma left with the selection, so the new one is accepted.
    QTest::keyClicks(e, QStringLiteral("-2,25"));
    EXPECT_EQ(e->text(), QStringLiteral("-2,25"));
}

// The untouched number of a cell is one block whatever gesture reached it:
// Home, Backspace or a double click, then « 6,5 », give 6,5; a refused value
// comes back selected; what a number cell refuses is said.
TEST_F(Tableau, UnNombreIntactSeRemplaceQuelQueSoitLeGeste)
{
    Monter({Colonne(QStringLiteral("Quantité"), 120, ceNombre), Colonne(QStringLiteral("PU"), 120, ceNombre)}, 2);
    // The gestures capture this variable by reference and use it only when called, after the loop
    // has pointed it at the open editor.
    QLineEdit* e = nullptr;
    const struct {
        const char* Nom;
        std::function<void()> Geste;
    } gestes[] = {
        {"Début", [&] { QTest::keyClick(e, Qt::Key_Home); }},
        {"Fin puis retour arrière", [&] {
             QTest::keyClick(e, Qt::Key_End);
             QTest::keyClick(e, Qt::Key_Backspace);
         }},
        {"second clic à gauche", [&] {
             // The first click keeps the selection; the second, near the left edge, puts the caret
             // before the digits. Typing must still replace them.
             ClicSouris(FTab, CentreCellule(0, 1));
             ClicSouris(FTab, QPoint(FTab->RectDeCellule(0, 1).left() + 4, CentreCellule(0, 1).y()));
         }},
        {"double clic", [&] {
             // The editor is closed first so that the double click begins on a bare cell. It is
             // sent to the window, with the point mapped to it, so that Qt passes each press to
             // whatever widget lies there at that moment, including an editor opened by the first.
             FTab->AbandonnerSaisie();
             QWidget* fenetre = FTab->window();
             QTest::mouseDClick(fenetre->windowHandle(), Qt::LeftButton, Qt::NoModifier,
                                FTab->mapTo(fenetre, CentreCellule(0, 1)));
             QCoreApplication::processEvents();
             EXPECT_EQ(e->selectedText(), QStringLiteral("1,25")) << "le nombre entier";
         }},
    };
    for (const auto& g : gestes) {
        SCOPED_TRACE(g.Nom);
        // Each gesture starts again from 1,25, since the round before left 6,5 in the cell.
        FProprio.Cellules[0][1] = QStringLiteral("1,25");
        FTab->AllerA(0, 1, false);
        e = FTab->Editeur();
        g.Geste();
        ASSERT_EQ(QApplication::focusWidget(), e);
        QTest::keyClicks(e, QStringLiteral("6,5"));
        EXPECT_EQ(e->text(), QStringLiteral("6,5"));
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_EQ(FProprio.Cellules[0][1], QStringLiteral("6,5"));
    }

    // A refused value back under the keyboard: selected, replaced as typed.
    FProprio.Refus = [](int, int c, const QString& v) { return c == 1 && v.toDouble() > 100 ? QStringLiteral("Trop cher") : QString(); };
    FTab->AllerA(0, 1, false);
    QTest::keyClicks(e, QStringLiteral("656"));
    QTest::keyClick(e, Qt::Key_Return);
    ASSERT_TRUE(FTab->EnEdition());
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Trop cher"));
    EXPECT_EQ(e->selectedText(), QStringLiteral("656"));
    // Clicking in the refused value leaves it selected, so the correction replaces it instead of
    // being added to it.
    ClicSouris(FTab, CentreCellule(0, 1));
    EXPECT_EQ(e->selectedText(), QStringLiteral("656"));
    QTest::keyClicks(e, QStringLiteral("6,5"));
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));
    FProprio.Refus = nullptr;

    // A letter, a minus sign inside: refused, each with its reason.
    QTest::keyClick(e, Qt::Key_End);
    QTest::keyClicks(e, QStringLiteral("a"));
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Cette case attend un nombre : des chiffres, une virgule, un signe moins devant."));
    // The caret is behind the digits, so the minus sign is refused with its own reason and not the
    // general one for letters.
    QTest::keyClicks(e, QStringLiteral("-"));
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Le signe moins se met devant le nombre."));
    EXPECT_TRUE(FTab->MessageAlerte());
    EXPECT_EQ(e->text(), QStringLiteral("6,5"));
}

TEST_F(Tableau, OrdreDesEvenementsRefusEtLacher)
{
    Monter({Colonne(QStringLiteral("Code"), 120), Colonne(QStringLiteral("Libellé"), 200)}, 3);
    FTab->AllerA(0, 1, false);
    ASSERT_TRUE(FTab->EnEdition());
    // Building the table and the first move also leave entries in the log; only those of the Tab
    // key are compared.
    FProprio.Evenements.clear();
    QTest::keyClicks(FTab->Editeur(), QStringLiteral("x"));
    Touche(Qt::Key_Tab);
    // The order is what the owner can rely on. The typed text is written before the change of row
    // is announced, so a handler of the new row finds the old one up to date. The new cell is read
    // last, once the cursor is settled on it. Tab from the last column goes to the first column of
    // the next row, here from 0,1 to 1,0.
    const QStringList attendu = {QStringLiteral("figee 0,0"), QStringLiteral("ecrire 0,1=x"),
                                 QStringLiteral("vide 1"),    QStringLiteral("figee 1,0"),
                                 QStringLiteral("ligne 1"),   QStringLiteral("cellule 1,0"),
                                 QStringLiteral("figee 1,0"), QStringLiteral("lire 1,0")};
    EXPECT_EQ(FProprio.Evenements, attendu);
    EXPECT_EQ(FTab->LigneCourante(), 1);
    EXPECT_EQ(FTab->ColonneCourante(), 0);

    // A refusal keeps the editor on its cell with the alert.
    FProprio.Refus = [](int, int, const QString& v) { return v.size() > 3 ? QStringLiteral("Trop long") : QString(); };
    // Five characters against a limit of three: Tab is refused, and the text stays in the editor
    // for correction.
    QTest::keyClicks(FTab->Editeur(), QStringLiteral("ABCDE"));
    Touche(Qt::Key_Tab);
    EXPECT_TRUE(FTab->EnEdition());
    EXPECT_EQ(FTab->ColonneCourante(), 0);
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Trop long"));
    EXPECT_TRUE(FTab->MessageAlerte());
    EXPECT_EQ(FTab->Editeur()->text(), QStringLiteral("ABCDE"));
    const QImage img = Capture(FTab);
    // The message is looked for in the 18 pixels at the bottom. Its edges are smoothed, so one
    // pixel close enough to red is sufficient.
    const QRect client = FTab->RectClient();
    bool rouge = false;
    for (int x = 8; x < 120 && !rouge; ++x)
        for (int y = client.height() - 18; y < client.height() - 1 && !rouge; ++y)
            rouge = Proche(Pixel(img, x, y), Hex(0xC92828), 40);
    EXPECT_TRUE(rouge);

    // A click on another row lets it go.
    QTest::mouseClick(FTab, Qt::LeftButton, {}, CentreCellule(2, 1));
    // Unlike Tab, the click is obeyed: the refused text is dropped, the cell keeps its old value,
    // and the message now says that the entry was not kept.
    EXPECT_EQ(FTab->LigneCourante(), 2);
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Non retenu : Trop long"));
    EXPECT_EQ(FProprio.Cellules[1][0], QStringLiteral("L1C0"));
}

// A cell frozen on the row left does not push the cursor away from the same
// column of the row reached, and one frozen on the row reached does.
TEST_F(Tableau, CelluleFigeeJugeeSurLaLigneAtteinte)
{
    Monter({Colonne(QStringLiteral("Code"), 120), Colonne(QStringLiteral("Libellé"), 200)}, 3);
    // Each point is a column, then a row: the Libellé column is frozen on rows 0 and 2 and free on
    // row 1.
    FProprio.Figees = {QPoint(1, 0), QPoint(1, 2)};
    FTab->AllerA(0, 0, false);
    FTab->AllerA(1, 1, false);
    EXPECT_EQ(FTab->LigneCourante(), 1);
    EXPECT_EQ(FTab->ColonneCourante(), 1);
    // Column 1 is frozen on row 2 and no column follows it, so the cursor settles on column 0 of
    // that row.
    FTab->AllerA(2, 1, false);
    EXPECT_EQ(FTab->LigneCourante(), 2);
    EXPECT_EQ(FTab->ColonneCourante(), 0);
}

TEST_F(Tableau, TabEnFinDeTableau)
{
    struct Cas {
        bool libres, ajoute;
        int lignesApres;
        bool ouvert;
        int ligne;
    };
    // Tab is pressed in the last cell of two rows. Free rows with a willing owner give a third
    // row, open for typing. If the owner declines, the cursor stays on row 1 with its editor open.
    // Without free rows the owner is not asked, and the editor closes.
    for (const Cas& k : {Cas{true, true, 3, true, 2}, Cas{true, false, 2, true, 1}, Cas{false, true, 2, false, 1}}) {
        Monter({Colonne(QStringLiteral("Code"), 120), Colonne(QStringLiteral("Libellé"), 200)}, 2);
        FTab->SetLignesLibres(k.libres);
        FProprio.AjouteLigne = k.ajoute;
        FTab->AllerA(1, 1, false);
        QTest::keyClicks(FTab->Editeur(), QStringLiteral("fin"));
        FProprio.Evenements.clear();
        Touche(Qt::Key_Tab);
        // The text is written in all three cases, whether or not a row follows.
        EXPECT_TRUE(FProprio.Utiles().contains(QStringLiteral("ecrire 1,1=fin"))) << k.libres << k.ajoute;
        EXPECT_EQ(FProprio.Cellules[1][1], QStringLiteral("fin"));
        EXPECT_EQ(FTab->NbLignes(), k.lignesApres);
        EXPECT_EQ(FTab->EnEdition(), k.ouvert) << k.libres << k.ajoute;
        EXPECT_EQ(FTab->LigneCourante(), k.ligne);
        EXPECT_EQ(FProprio.Utiles().contains(QStringLiteral("nouvelle")), k.libres);
    }
}

TEST_F(Tableau, EntreeEtEchapDansUnDialogue)
{
    // The dialog is local and the table is its child, so both are gone before the fixture's owner
    // is destroyed.
    std::unique_ptr<TxFenetreDialogue> d(CreerFenetreDialogue(QStringLiteral("Essai"), 500, 300));
    d->SetTag(mrOk);
    auto* tab = new TZov_Tableau(d.get());
    tab->setGeometry(10, 10, 480, 200);
    FProprio.Cellules = {{QStringLiteral("a"), QStringLiteral("b")}, {QStringLiteral("c"), QStringLiteral("d")}};
    FProprio.Brancher(tab, 2);
    tab->SetLignesLibres(false);
    tab->DefinirColonnes({Colonne(QStringLiteral("A"), 100), Colonne(QStringLiteral("B"), 100)});
    tab->SetNbLignes(2);
    d->show();
    // Qt reports a focused widget only for an active window, so the dialog must be on screen and
    // active before the focus is checked.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(d.get()));
    tab->AllerA(0, 0, false);
    ASSERT_TRUE(tab->EnEdition());
    ASSERT_EQ(QApplication::focusWidget(), tab->Editeur());

    // Enter moves down instead of pressing the default button.
    QTest::keyClick(tab->Editeur(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(tab->LigneCourante(), 1);
    EXPECT_TRUE(tab->EnEdition());

    // The first Escape closes the editor, the second the dialog.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(tab->EnEdition());
    // With its editor closed the table no longer claims Escape, which is what lets the next press
    // reach the dialog.
    EXPECT_FALSE(tab->VeutEchap());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), mrCancel);
}

TEST_F(Tableau, RechercheDiffereeEtAbandonneeAvecLeTableau)
{
    TxColonneTableau c = Colonne(QStringLiteral("Article"), 200);
    c.Recherche = true;
    Monter({c, Colonne(QStringLiteral("Libellé"), 200)}, 2);
    QStringList recherches;
    FTab->OnRecherche = [&](QObject*, int r, int col, const QString& t) {
        recherches << QStringLiteral("%1,%2=%3").arg(r).arg(col).arg(t);
    };
    // A click on the search button of another row moves there, then searches after the click.
    QTest::mouseClick(FTab, Qt::LeftButton, {}, FTab->RectLoupe(1, 0).center());
    // The move takes place during the click, but the search is only queued: the list is still
    // empty here and fills once events are processed.
    EXPECT_EQ(FTab->LigneCourante(), 1);
    EXPECT_TRUE(recherches.isEmpty());
    QCoreApplication::processEvents();
    EXPECT_EQ(recherches, QStringList{QStringLiteral("1,0=L1C0")});

    // A request whose table is gone is dropped.
    FTab->AllerA(0, 0, false);
    // The request is queued, then the table is deleted before any event runs. The count stays at 1
    // if the pending call goes away with its table.
    QTest::keyClick(FTab->Editeur(), Qt::Key_F4);
    delete FTab;
    // Deleting the table also takes it off its Qt parent, so the window will not delete it a
    // second time; the fixture's pointer must not keep the old address.
    FTab = nullptr;
    QCoreApplication::processEvents();
    EXPECT_EQ(recherches.size(), 1);
}

} // namespace

namespace {

TEST_F(Tableau, ListeEtCaseEnUnClic)
{
    TxColonneTableau etat = Colonne(QStringLiteral("État"), 140, ceListe);
    // Each choice has a code and a label. The owner stores and receives the code, N, while Neuf is
    // for display.
    etat.Elements = {{QStringLiteral("N"), QStringLiteral("Neuf"), 0, QStringLiteral("Neuf")},
                     {QStringLiteral("O"), QStringLiteral("Occasion"), 0, QStringLiteral("Occasion")}};
    Monter({Colonne(QStringLiteral("Code"), 120), etat, Colonne(QStringLiteral("Garantie"), 80, ceCase)}, 3);
    FProprio.Cellules[0][1] = QStringLiteral("N");
    // The texts put there by Monter, such as L2C2, would count as ticked, so the boxes are set to
    // 0 first.
    for (QStringList& l : FProprio.Cellules)
        l[2] = QStringLiteral("0");

    // A choice in the list box is written at once.
    FTab->AllerA(0, 1, false);
    ASSERT_TRUE(FTab->EnEdition());
    ASSERT_TRUE(FTab->ListeEditeur()->isVisible());
    EXPECT_EQ(FTab->TexteSaisi(), QStringLiteral("N"));
    FProprio.Evenements.clear();
    // No Tab or Enter is needed: choosing is enough for the owner to receive the code.
    FTab->ListeEditeur()->ChoisirCode(QStringLiteral("O"));
    EXPECT_TRUE(FProprio.Utiles().contains(QStringLiteral("ecrire 0,1=O")));
    EXPECT_EQ(FProprio.Cellules[0][1], QStringLiteral("O"));

    // A click on the box of another row settles the pending text, moves and toggles.
    FTab->AllerA(0, 0, false);
    QTest::keyClicks(FTab->Editeur(), QStringLiteral("AB"));
    // One click does three things in order: it writes AB to cell 0,0, moves to 2,2 and turns that
    // box from 0 to 1. Space then turns it back.
    QTest::mouseClick(FTab, Qt::LeftButton, {}, CentreCellule(2, 2));
    EXPECT_EQ(FProprio.Cellules[0][0], QStringLiteral("AB"));
    EXPECT_EQ(FTab->LigneCourante(), 2);
    EXPECT_EQ(FTab->ColonneCourante(), 2);
    EXPECT_EQ(FProprio.Cellules[2][2], QStringLiteral("1"));
    QTest::keyClick(FTab, Qt::Key_Space);
    EXPECT_EQ(FProprio.Cellules[2][2], QStringLiteral("0"));

    // A toggle the owner refuses shows its alert and keeps the box.
    FProprio.Refus = [](int, int c, const QString&) { return c == 2 ? QStringLiteral("Garantie close") : QString(); };
    QTest::keyClick(FTab, Qt::Key_Space);
    EXPECT_EQ(FProprio.Cellules[2][2], QStringLiteral("0"));
    EXPECT_EQ(FTab->MessageCourant(), QStringLiteral("Garantie close"));
    EXPECT_TRUE(FTab->MessageAlerte());
}

// Every kind of cell entered by Tab opens with its value chosen whole: the
// character typed replaces it (a text, a number, an amount, a list).
TEST_F(Tableau, ChaqueCelluleJointeParTabSOuvreChoisieEtLaFrappeLaRemplace)
{
    TxColonneTableau etat = Colonne(QStringLiteral("État"), 140, ceListe);
    // One label starts with the character typed further on. The text must still be 5 alone,
    // without the rest of that label.
    etat.Elements = {{QStringLiteral("N"), QStringLiteral("Neuf"), 0, QStringLiteral("Neuf")},
                     {QStringLiteral("5P"), QStringLiteral("5 portes"), 0, QStringLiteral("5 portes")}};
    Monter({Colonne(QStringLiteral("Code"), 90), Colonne(QStringLiteral("Libellé"), 120),
            Colonne(QStringLiteral("Qté"), 60, ceNombre), Colonne(QStringLiteral("Prix"), 80, ceMontant), etat},
           1, 640);
    FProprio.Cellules[0] = QStringList{QStringLiteral("AB"), QStringLiteral("Filtre à huile"), QStringLiteral("2"),
                                       QStringLiteral("12,50"), QStringLiteral("N")};
    // Starts at 1 because each column is entered by Tab from the one before it.
    for (int c = 1; c < 5; ++c) {
        SCOPED_TRACE(FTab->Colonnes()[c].Titre.toStdString());
        FTab->AllerA(0, c - 1, false);
        ASSERT_TRUE(FTab->EnEdition());
        Touche(Qt::Key_Tab);
        ASSERT_EQ(FTab->ColonneCourante(), c);
        ASSERT_TRUE(FTab->EnEdition());
        // A list cell is typed in through the edit field of its list box, the other kinds through
        // the table's own editor.
        QLineEdit* e = FTab->ListeEditeur() && FTab->ListeEditeur()->isVisible() ? FTab->ListeEditeur()->Edit()
                                                                                 : static_cast<QLineEdit*>(FTab->Editeur());
        ASSERT_TRUE(e);
        if (e == FTab->Editeur())
            EXPECT_EQ(e->selectedText(), e->text()) << "la valeur choisie entière";
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("5"));
        EXPECT_EQ(e->text(), QStringLiteral("5"));
        // Leaves the cell without writing the 5. A cell may need more than one Escape, and the
        // limit of three keeps a stuck editor from looping for ever.
        for (int i = 0; i < 3 && FTab->EnEdition(); ++i)
            Touche(Qt::Key_Escape);
    }
    EXPECT_EQ(FProprio.Cellules[0][1], QStringLiteral("Filtre à huile"));
}

} // namespace

namespace {

TEST_F(Tableau, BulleDeColonneEtSurvol)
{
    TxColonneTableau code = Colonne(QStringLiteral("Code"), 120);
    code.Bulle = QStringLiteral("Le code de l'article");
    Monter({code, Colonne(QStringLiteral("Libellé"), 200)}, 2);
    FTab->setToolTip(QStringLiteral("Le tableau"));
    // The first column runs from 8 to 128, so x = 30 is over its title and x = 200 is over the
    // second, which has no bubble of its own and gives back the table's.
    QTest::mouseMove(FTab, QPoint(30, FTab->HEnTete() / 2));
    EXPECT_EQ(FTab->toolTip(), QStringLiteral("Le code de l'article"));
    QTest::mouseMove(FTab, QPoint(200, FTab->HEnTete() / 2));
    EXPECT_EQ(FTab->toolTip(), QStringLiteral("Le tableau"));
    QTest::mouseMove(FTab, CentreCellule(1, 0));
    EXPECT_EQ(FTab->cursor().shape(), Qt::IBeamCursor);
    // Same column, but two pixels below the header: the bubble belongs to the title and not to the
    // cells.
    EXPECT_EQ(FTab->BulleEn(30, FTab->HEnTete() + 2), QString());
}

} // namespace

// The red line under a table reads in every theme: the darkest-or-lightest
// pixel of its text stands at least 4.5:1 from the line's surface,
// measured on the painted table.
TEST_F(Tableau, LigneDAlerteLisibleDansChaqueTheme)
{
    for (int theme = 0; theme < 6; ++theme) {
        SCOPED_TRACE(NomTheme(theme).toStdString());
        AppliquerTheme(theme);
        // Built again after each change of theme, so nothing painted under the previous one
        // remains.
        Monter({Colonne(QStringLiteral("Code"), 120)}, 2);
        FTab->Dire(QStringLiteral("Ce nombre a déjà sa virgule."), true);
        QCoreApplication::processEvents();
        const QImage image = Capture(FTab);
        const TColor surface = Couleurs().Surface;
        // 1 is the lowest contrast ratio there is, that of two equal colours, so any visible pixel
        // raises it.
        double meilleur = 1;
        // Covers the message line only: the bottom 18 pixels at the table's density, without the
        // last one. Smoothed pixels are paler than the ink, so the strongest contrast found stands
        // for the text.
        for (int y = image.height() - Echelle(18, PixelsParPouce(FTab)); y < image.height() - 1; ++y)
            for (int x = 8; x < image.width() / 2; ++x)
                meilleur = std::max(meilleur, RapportContraste(Pixel(image, x, y), surface));
        EXPECT_GE(meilleur, 4.5);
        // The same limit is checked on the computed colour, which tells a poor choice of colour
        // from a fault in the painting.
        EXPECT_GE(RapportContraste(LisibleSur(Couleurs().Danger, surface), surface), 4.5);
        std::cout << "Contraste de la ligne d'alerte, " << NomTheme(theme).toStdString() << " : "
                  << RapportContraste(LisibleSur(Couleurs().Danger, surface), surface) << " (peint " << meilleur << ")\n";
    }
    // The theme is set for the whole program, so the loop's last one must not stay in force.
    AppliquerTheme(1);
}
