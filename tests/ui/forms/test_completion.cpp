// The autocomplete list: filtering and order, the typed part in bold, keys,
// the size of long lists, and a click that chooses while the editor keeps
// the focus and the caret.
#include "tests/support/Attente.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Completion.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Pins the scale at 96 pixels per inch and the work area at 1600 by 1000, so the sizes and
// positions expected below are plain numbers on whatever screen runs them.
class Completion : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    void SetUp() override
    {
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
    }
    void TearDown() override { ForcerZoneDeTravail(QRect()); }
    // Keeps the list's own order, so one comparison checks both which words pass the filter and
    // how they are sorted.
    static QStringList Mots(const TxListeCompletion& l)
    {
        QStringList r;
        for (const TxChoix& c : l.Filtres())
            r << c.Mot;
        return r;
    }
    static QVector<TxChoix> Choix(const QStringList& mots)
    {
        QVector<TxChoix> r;
        for (const QString& m : mots)
            r.push_back({m, QString()});
        return r;
    }
};

TEST_F(Completion, FiltreOrdreEtGras)
{
    TxListeCompletion l;
    l.Ouvrir(Choix({"ABC", "XABC", "ABD"}), QPoint(10, 10), QStringLiteral("ab"));
    ASSERT_TRUE(l.Ouverte());
    // Case is ignored, and words that begin with the typed part come before those that merely
    // contain it: "ab" puts XABC last although it was given second. Its bold length is 0 because
    // the match isn't at its start.
    EXPECT_EQ(Mots(l), QStringList({"ABC", "ABD", "XABC"}));
    EXPECT_EQ(l.LongueurGras(0), 2);
    EXPECT_EQ(l.LongueurGras(1), 2);
    EXPECT_EQ(l.LongueurGras(2), 0);
    EXPECT_EQ(l.MotCourant(), QStringLiteral("ABC"));
    // The highlight follows the word while it still matches.
    int bas = Qt::Key_Down;
    // The key is passed by reference and comes back as 0 once the list has used it, which is why
    // each key needs a variable of its own.
    EXPECT_TRUE(l.Touche(bas, Qt::NoModifier));
    EXPECT_EQ(bas, 0);
    EXPECT_EQ(l.MotCourant(), QStringLiteral("ABD"));
    // The character joins the typed part, so "abD" leaves ABD alone. The editor isn't involved:
    // the list keeps its own copy of the prefix.
    EXPECT_TRUE(l.Caractere(u'D'));
    EXPECT_EQ(Mots(l), QStringList({"ABD"}));
    EXPECT_EQ(l.MotCourant(), QStringLiteral("ABD"));
    int retour = Qt::Key_Backspace;
    EXPECT_FALSE(l.Touche(retour, Qt::NoModifier)); // the editor deletes too
    EXPECT_EQ(l.Prefixe(), QStringLiteral("ab"));
    // Going back to "ab" lets ABC in again, yet the highlight stays on ABD instead of returning to
    // the first row.
    EXPECT_EQ(l.MotCourant(), QStringLiteral("ABD"));
    // An accented letter or a blank closes.
    EXPECT_FALSE(l.Caractere(u'é'));
    EXPECT_FALSE(l.Ouverte());
    // A prefix that matches nothing shows everything with an empty word.
    l.Ouvrir(Choix({"ABC", "XABC"}), QPoint(10, 10), QStringLiteral("zz"));
    // The typed part "zz" is dropped along with the filter, so characters typed next start a new
    // prefix.
    EXPECT_EQ(Mots(l), QStringList({"ABC", "XABC"}));
    EXPECT_TRUE(l.Prefixe().isEmpty());
    l.Fermer();
    l.SetSansPreselection(true);
    l.Ouvrir(Choix({"ABC"}), QPoint(10, 10), QString());
    // Without preselection no row is current on opening, even when a single word is offered; the
    // index is then -1.
    EXPECT_EQ(l.IndexCourant(), -1);
    int echap = Qt::Key_Escape;
    EXPECT_TRUE(l.Touche(echap, Qt::NoModifier));
    EXPECT_FALSE(l.Ouverte());
    EXPECT_TRUE(xEstCaractereIdentifiant(u'$'));
    EXPECT_FALSE(xEstCaractereIdentifiant(u'-'));
}

TEST_F(Completion, LongueListeEtPlacement)
{
    QStringList mots;
    // The number is padded to two digits, MOT00 to MOT29, so alphabetical and numeric order agree.
    for (int i = 0; i < 30; ++i)
        mots << QStringLiteral("MOT%1").arg(i, 2, 10, QLatin1Char('0'));
    TxListeCompletion l;
    l.Ouvrir(Choix(mots), QPoint(100, 100), QString());
    EXPECT_EQ(l.NbVisibles(), 12);
    // Twelve rows of 22 pixels and 2 more make 266; the other 18 words are reached by scrolling.
    EXPECT_EQ(l.Fenetre()->height(), 12 * 22 + 2);
    EXPECT_EQ(l.Fenetre()->width(), 320);
    // The bar's rectangle may still be empty right after opening, hence a wait instead of a direct
    // check.
    EXPECT_TRUE(Attendre([&] { return !l.RectBarre().isEmpty(); }));
    int page = Qt::Key_PageDown;
    EXPECT_TRUE(l.Touche(page, Qt::NoModifier));
    // A page is the 12 visible rows, so the highlight goes from row 0 to row 12.
    EXPECT_EQ(l.IndexCourant(), 12);
    page = Qt::Key_PageUp;
    l.Touche(page, Qt::NoModifier);
    EXPECT_EQ(l.IndexCourant(), 0);
    // Near the bottom of the work area: above the caret line.
    l.Ouvrir(Choix(mots), QPoint(1500, 900), QString());
    // Opened downwards from 900, the 266 pixels would end at 1166, past the work area's 1000;
    // above, the top lands at 900 - 266 - 18 = 616. Sideways, 1500 + 320 also overflows 1600, so
    // the left edge moves back to 1276.
    EXPECT_EQ(l.Fenetre()->y(), 900 - l.Fenetre()->height() - 18);
    EXPECT_EQ(l.Fenetre()->x(), 1600 - 320 - 4);
}

TEST_F(Completion, ClicSansPrendreLeFocus)
{
    TxFenetreEssai fenetre(400, 200);
    TxVue* vue = fenetre.Montrer(fenetre.Vue());
    auto* edit = new QLineEdit(vue);
    edit->setGeometry(10, 10, 200, 24);
    edit->show();
    edit->setFocus();
    Taper(edit, QStringLiteral("ab"));
    ASSERT_TRUE(Attendre([&] { return edit->hasFocus(); }));
    // Noted before the list opens, to prove at the end that the click left the caret where typing
    // had put it.
    const int caret = edit->cursorPosition();
    TxListeCompletion l;
    l.SetSansFocus(true);
    int valide = 0;
    l.OnValider = [&](QObject*) { ++valide; };
    // The field is 24 pixels high, so the list opens 4 pixels below it.
    l.Ouvrir(Choix({"ABC", "ABD", "ABE"}), edit->mapToGlobal(QPoint(0, 28)), QStringLiteral("ab"));
    ASSERT_TRUE(Attendre([&] { return l.FenetreAffichee(); }));
    EXPECT_FALSE(l.Fenetre()->isActiveWindow());
    QWidget* vp = l.Liste()->viewport();
    // A plain move with no button held, sent straight to the viewport. With rows of 22 pixels, y =
    // 33 falls in the second one, so the hover index is 1.
    QMouseEvent mouvement(QEvent::MouseMove, QPointF(30, 33), vp->mapToGlobal(QPointF(30, 33)), Qt::NoButton, Qt::NoButton,
                          Qt::NoModifier);
    QApplication::sendEvent(vp, &mouvement);
    EXPECT_EQ(l.Survol(), 1);
    // 22 + 11 is the middle of the second row, ABD, whereas the highlight began on ABC: the click
    // itself makes the choice.
    QTest::mouseClick(vp, Qt::LeftButton, Qt::NoModifier, QPoint(30, 22 + 11));
    EXPECT_EQ(valide, 1);
    EXPECT_EQ(l.MotCourant(), QStringLiteral("ABD"));
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(edit->cursorPosition(), caret);
    EXPECT_EQ(QApplication::focusWidget(), edit);
}

} // namespace
