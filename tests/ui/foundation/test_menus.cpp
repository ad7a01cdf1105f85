/*
 * Checks how menus are spread over columns, measured, coloured and opened. For the columns,
 * Remplir builds a menu with visible and hidden actions, the spreading marks the actions that
 * begin a column, and Debuts reads the marks back as ranks among the visible ones. The theme and
 * the pixel density are changed through free functions, so the tests that touch them hold a
 * TxEtatUi from their first line. The last test sends real key and mouse events, because the entry
 * selected at opening depends on which of the two opened the menu.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Controles.h"

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <QStyleOptionMenuItem>

#include <gtest/gtest.h>

using namespace zov;

namespace {

// The 0-based ranks of the visible actions that start a column.
QVector<int> Debuts(QMenu& menu)
{
    // The rank moves on for visible actions only, so the expected values do not change when hidden
    // ones are mixed in. A break on a hidden action fails the test from here.
    QVector<int> r;
    int rang = 0;
    for (QAction* a : menu.actions()) {
        if (!a->isVisible()) {
            EXPECT_FALSE(DebutColonne(a)) << "hidden items never break";
            continue;
        }
        if (DebutColonne(a))
            r << rang;
        ++rang;
    }
    return r;
}

void Remplir(QMenu& menu, int visibles, int cachesApresChaque = 0)
{
    for (int i = 0; i < visibles; ++i) {
        menu.addAction(QStringLiteral("Element %1").arg(i));
        for (int k = 0; k < cachesApresChaque; ++k)
            menu.addAction(QStringLiteral("Cache"))->setVisible(false);
    }
}

TEST(Menus, RepartirEnColonnes)
{
    QMenu seize;
    Remplir(seize, 20);
    // Twenty entries at 16 a column need two columns, and they are shared evenly: the second
    // starts at 10, not at 16.
    EXPECT_EQ(RepartirMenuEnColonnes(&seize, 16), 2);
    EXPECT_EQ(Debuts(seize), QVector<int>({10}));

    QMenu deux;
    Remplir(deux, 20);
    // The limit of 2 is raised to 4, and 20 / 4 gives five columns.
    EXPECT_EQ(RepartirMenuEnColonnes(&deux, 2), 5); // at least 4 rows
    EXPECT_EQ(Debuts(deux), QVector<int>({4, 8, 12, 16}));

    QMenu caches;
    Remplir(caches, 20, 1);
    // One more hidden action goes in front, so the menu holds 41 actions of which 20 are visible.
    // The result must equal that of the plain menu.
    caches.insertAction(caches.actions().first(), new QAction(QStringLiteral("Cache"), &caches));
    caches.actions().first()->setVisible(false);
    EXPECT_EQ(RepartirMenuEnColonnes(&caches, 16), 2);
    EXPECT_EQ(Debuts(caches), QVector<int>({10}));

    // A second spreading clears the breaks of the first.
    EXPECT_EQ(RepartirMenuEnColonnes(&seize, 30), 1);
    EXPECT_TRUE(Debuts(seize).isEmpty());
    EXPECT_EQ(RepartirMenuEnColonnes(nullptr, 16), 0);
}

TEST(Menus, LignesMenuMax)
{
    // The rows are (height - 80) / 26, kept between 6 and 16: 1080 gives 38, cut to 16, and 200
    // gives 4, raised to 6.
    EXPECT_EQ(LignesMenuMax(1080, 96), 16);
    EXPECT_EQ(LignesMenuMax(200, 96), 6);
    EXPECT_EQ(LignesMenuMax(500, 96), 16 > (500 - 80) / 26 ? (500 - 80) / 26 : 16);
    QWidget w;
    // This height depends on the machine's screen, so only the two bounds can be checked.
    const int n = LignesMenuMax(&w);
    EXPECT_GE(n, 6);
    EXPECT_LE(n, 16);
}

TEST(Menus, ChiffresEnZeros)
{
    EXPECT_EQ(ChiffresEnZeros(QStringLiteral("12:45,90")), QStringLiteral("00:00,00"));
    // Only digits change; the sign, the letters and the length stay.
    EXPECT_EQ(ChiffresEnZeros(QStringLiteral("-0 x9é")), QStringLiteral("-0 x0é"));
}

TEST(Menus, TailleDesElementsParLeStyle)
{
    test::TxEtatUi etat;
    TxStyleZov style;
    QStyleOptionMenuItem separateur;
    separateur.menuItemType = QStyleOptionMenuItem::Separator;
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &separateur, {}, nullptr), QSize(40, 9));
    QStyleOptionMenuItem seul, avecRaccourci;
    seul.menuItemType = avecRaccourci.menuItemType = QStyleOptionMenuItem::Normal;
    seul.text = QStringLiteral("&Ouvrir");
    // The tab separates the label from its shortcut, which is measured as a column of its own and
    // has to add more than 24 pixels.
    avecRaccourci.text = QStringLiteral("&Ouvrir\tCtrl+O");
    const QSize a = style.sizeFromContents(QStyle::CT_MenuItem, &seul, {}, nullptr);
    const QSize b = style.sizeFromContents(QStyle::CT_MenuItem, &avecRaccourci, {}, nullptr);
    EXPECT_EQ(a.height(), 26);
    EXPECT_GT(a.width(), 62);
    EXPECT_GT(b.width(), a.width() + 24);
    ForcerPixelsParPouce(144);
    // 26 × 1.5 = 39: the height follows the pixel density at the next measure, with the same style
    // object.
    EXPECT_EQ(style.sizeFromContents(QStyle::CT_MenuItem, &seul, {}, nullptr).height(), 39);
}

TEST(Menus, FondRefaitAuChangementDeTheme)
{
    test::TxEtatUi etat;
    QMenu menu;
    menu.addAction(QStringLiteral("Un"));
    AppliquerThemeMenu(&menu);
    const int generation = MenuTheme().Generation();
    AppliquerThemeMenu(&menu);
    // Applying an unchanged theme must not rebuild anything; the counter moves by one only once
    // the theme has changed.
    EXPECT_EQ(MenuTheme().Generation(), generation);
    ChoisirTheme(5);
    AppliquerThemeMenu(&menu);
    EXPECT_EQ(MenuTheme().Generation(), generation + 1);
    EXPECT_EQ(DeQColor(menu.palette().color(QPalette::Window)), Hex(0x3A1628));
}

TEST(Menus, CodeAffiche)
{
    // The last field, when it is filled, is shown instead of the code.
    EXPECT_EQ(CodeAffiche({QStringLiteral("C1"), QStringLiteral("L"), 0, QString()}), QStringLiteral("C1"));
    EXPECT_EQ(CodeAffiche({QStringLiteral("C1"), QStringLiteral("L"), 0, QStringLiteral("Un")}), QStringLiteral("Un"));
}

} // namespace

namespace {

// A button's menu opened by Space or Enter opens on its first entry, which
// Enter takes; opened by the mouse, on none.
TEST(Menus, UnMenuOuvertAuClavierChoisitSaPremiereEntree)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* bouton = new TZov_Bouton(fenetre.Vue());
    bouton->SetLibelle(QStringLiteral("Transférer"));
    bouton->setGeometry(10, 10, 160, 30);
    QMenu menu;
    // A separator and a disabled entry come before the expected one, so taking the first action of
    // the list would fail.
    menu.addSeparator();
    menu.addAction(QStringLiteral("Éteinte"))->setEnabled(false);
    QAction* premiere = menu.addAction(QStringLiteral("En ordre de réparation"));
    menu.addAction(QStringLiteral("En facture"));
    bouton->OnClick = [&](QObject*) { OuvrirMenu(&menu, 10, 40); };
    bouton->show();
    // A widget has the keyboard focus only in the active window, so this comes before setFocus().
    QApplication::setActiveWindow(&fenetre);
    bouton->setFocus();
    for (int touche : {Qt::Key_Space, Qt::Key_Return}) {
        QTest::keyClick(bouton, Qt::Key(touche));
        EXPECT_TRUE(menu.isVisible());
        EXPECT_EQ(menu.activeAction(), premiere);
        // Closed at each turn, so that the next key opens it afresh with no entry left over.
        menu.close();
    }
    QTest::mouseClick(bouton, Qt::LeftButton);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.activeAction(), nullptr);
    menu.close();
    // An entry of a menu chosen by Enter (« Transférer » of a row menu)
    // opens the next menu on its first entry too; chosen by the mouse, on none.
    QMenu ligne;
    QAction* transferer = ligne.addAction(QStringLiteral("Transférer"));
    QObject::connect(transferer, &QAction::triggered, &menu, [&] { OuvrirMenu(&menu, 10, 40); });
    OuvrirMenu(&ligne, 10, 10);
    ASSERT_TRUE(ligne.isVisible());
    // Return triggers the current entry, so it is set by hand first.
    ligne.setActiveAction(transferer);
    QTest::keyClick(&ligne, Qt::Key_Return);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.activeAction(), premiere);
    menu.close();
    QCoreApplication::processEvents();
    // Choosing an entry closed this menu, so it is opened again; the click is aimed at the centre
    // of the entry.
    OuvrirMenu(&ligne, 10, 10);
    QTest::mouseClick(&ligne, Qt::LeftButton, {}, ligne.actionGeometry(transferer).center());
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(menu.activeAction(), nullptr);
    menu.close();
}

} // namespace
