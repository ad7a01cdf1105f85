// The rich-text field: its sizes, the toolbar driven by clicks, change
// notices, RTF in and out, read-only behaviour.
#include "core/Rtf.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/TexteRiche.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextList>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Each test gets a new fixture, hence an empty field and a change count of zero. The field is
// created under the window's view, which deletes it as its Qt parent, so there is no delete here.
class TexteRiche : public ::testing::Test {
protected:
    // Declared before the window: members are built in this order and destroyed in reverse, so the
    // UI state outlives the window and its controls.
    TxEtatUi FEtat;
    TxFenetreEssai FFenetre;
    TZov_TexteRiche* FChamp = nullptr;
    int FChanges = 0;

    void SetUp() override
    {
        FChamp = new TZov_TexteRiche(FFenetre.Vue());
        FChamp->move(10, 10);
        // Only the width is imposed; the height stays the one the field chose itself, which
        // Dimensions checks.
        FChamp->resize(420, FChamp->height());
        FChamp->OnChange = [this](QObject*) { ++FChanges; };
        FChamp->show();
    }
    // The click is sent to the field itself, at the centre of the tool's rectangle in the field's
    // coordinates.
    void Cliquer(TxOutilTexte outil) { QTest::mouseClick(FChamp, Qt::LeftButton, {}, FChamp->RectOutil(outil).center()); }
    // The first setPosition drops the anchor and the second extends from it, so fin is excluded.
    // Equal bounds give a bare caret, as in Selectionner(2, 2).
    void Selectionner(int debut, int fin)
    {
        QTextCursor c(FChamp->Rich()->document());
        c.setPosition(debut);
        c.setPosition(fin, QTextCursor::KeepAnchor);
        FChamp->Rich()->setTextCursor(c);
    }
    // A cursor's charFormat describes the character before it, hence the + 1: for position 8 the
    // cursor goes to 9 and reads character 8.
    bool GrasEn(int position) const
    {
        QTextCursor c(FChamp->Rich()->document());
        c.setPosition(position + 1);
        return c.charFormat().fontWeight() >= QFont::DemiBold;
    }
};

TEST_F(TexteRiche, Dimensions)
{
    EXPECT_EQ(TZov_TexteRiche::HauteurPour(6, 96), 188);
    EXPECT_EQ(TZov_TexteRiche::HauteurPour(0, 96), 98);
    // The default height is the one for six lines at 96 dpi.
    EXPECT_EQ(FChamp->height(), 188);
    EXPECT_EQ(FChamp->RectBoite().height(), 150);
    EXPECT_EQ(FChamp->Rich()->height(), 110);
    // Tools: 24 px squares 2 px apart, with a 9 px gap before three of them.
    EXPECT_EQ(FChamp->RectOutil(TxOutilTexte::otGras), QRect(6, 21 + 3, 24, 24));
    // Three tools of 24 + 2 px and one gap come before it: 6 + 78 + 9 = 93.
    EXPECT_EQ(FChamp->RectOutil(TxOutilTexte::otGauche).left(), 6 + 3 * 26 + 9);
    // Nine tools and all three gaps come before it: 6 + 234 + 27 = 267.
    EXPECT_EQ(FChamp->RectOutil(TxOutilTexte::otCouleur).left(), 6 + 9 * 26 + 27);
}

TEST_F(TexteRiche, EcrireRtfOuTexteNeNotifiePasLeGrasSi)
{
    FChamp->SetRtf(QStringLiteral("{\\rtf1 Vidange moteur\\par}"));
    FChamp->SetTexte(QStringLiteral("Vidange moteur"));
    EXPECT_EQ(FChanges, 0);
    // Characters 8 to 13 are "moteur"; the checks below read both its ends and one letter of the
    // unselected word.
    Selectionner(8, 14);
    Cliquer(TxOutilTexte::otGras);
    EXPECT_EQ(FChanges, 1);
    EXPECT_TRUE(GrasEn(8));
    EXPECT_TRUE(GrasEn(13));
    EXPECT_FALSE(GrasEn(2));
    EXPECT_TRUE(FChamp->Enfonce(TxOutilTexte::otGras));
    Cliquer(TxOutilTexte::otGras);
    EXPECT_FALSE(GrasEn(8)) << "bold twice removes it";
    EXPECT_FALSE(FChamp->Enfonce(TxOutilTexte::otGras));
    // Typing is the user's change.
    FChamp->Rich()->setFocus();
    QTest::keyClick(FChamp->Rich(), Qt::Key_A);
    // Two clicks on bold and one key make three. The key replaces the word still selected, yet
    // counts as a single change.
    EXPECT_EQ(FChanges, 3);
}

TEST_F(TexteRiche, PucesEtAlignementsBasculent)
{
    FChamp->SetTexte(QStringLiteral("Plaquettes\nDisques"));
    // A caret without selection: bullets apply to the whole paragraph holding it, and the second
    // one must stay plain.
    Selectionner(2, 2);
    Cliquer(TxOutilTexte::otPuces);
    EXPECT_TRUE(FChamp->Rich()->document()->begin().textList());
    EXPECT_FALSE(FChamp->Rich()->document()->begin().next().textList());
    EXPECT_TRUE(FChamp->Enfonce(TxOutilTexte::otPuces));
    Cliquer(TxOutilTexte::otPuces);
    EXPECT_FALSE(FChamp->Rich()->document()->begin().textList());
    Cliquer(TxOutilTexte::otCentre);
    // The mask keeps the horizontal flags only, so a vertical flag cannot upset the comparison.
    EXPECT_EQ(FChamp->Rich()->document()->begin().blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_TRUE(FChamp->Enfonce(TxOutilTexte::otCentre));
    EXPECT_FALSE(FChamp->Enfonce(TxOutilTexte::otGauche));
}

TEST_F(TexteRiche, PoliceTailleCouleurEtValeursIgnorees)
{
    FChamp->SetTexte(QStringLiteral("Garantie"));
    Selectionner(0, 8);
    FChamp->Appliquer(TxOutilTexte::otPolice, QStringLiteral("Arial"));
    FChamp->Appliquer(TxOutilTexte::otTaille, QStringLiteral("14"));
    FChamp->Appliquer(TxOutilTexte::otCouleur, QStringLiteral("rouge"));
    QTextCursor c(FChamp->Rich()->document());
    // Placed after the formats are applied; it reads the third letter, inside the selection.
    c.setPosition(3);
    EXPECT_EQ(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
    EXPECT_EQ(c.charFormat().fontPointSize(), 14);
    EXPECT_EQ(DeQColor(c.charFormat().foreground().color()), Hex(0xC02020));
    // A size or colour that is not accepted must leave both the text's format and the change count
    // as they were.
    const int avant = FChanges;
    FChamp->Appliquer(TxOutilTexte::otTaille, QStringLiteral("99"));
    FChamp->Appliquer(TxOutilTexte::otCouleur, QStringLiteral("Fuchsia"));
    EXPECT_EQ(FChanges, avant);
    EXPECT_EQ(c.charFormat().fontPointSize(), 14);
    // The size menu offers its nine sizes from the tool.
    Cliquer(TxOutilTexte::otTaille);
    ASSERT_TRUE(FChamp->MenuTaille());
    EXPECT_EQ(FChamp->MenuTaille()->actions().size(), 9);
    // The click left the menu open, so it is closed before the test goes on.
    FChamp->MenuTaille()->close();
    EXPECT_EQ(FChamp->MenuCouleur()->actions().value(2)->text(), QStringLiteral("Rouge"));
}

TEST_F(TexteRiche, RtfLuAvantToutChangementRendLeTexteEcrit)
{
    const QString ecrit = QStringLiteral("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard\\f0\\fs20 Pneus {\\b neufs}\\par}");
    TZov_TexteRiche hors; // created, not placed on a form
    hors.SetRtf(ecrit);
    // Until the first change the field returns the very string it was given, font table included,
    // rather than an RTF rewritten by the editor.
    EXPECT_EQ(hors.Rtf(), ecrit);
    EXPECT_EQ(hors.Texte(), QStringLiteral("Pneus neufs"));
    hors.SetRtf(QStringLiteral("{\\rtf1 \\par   }"));
    EXPECT_TRUE(hors.Rtf().isEmpty()) << "blanks only";
    // Once edited, the editor's own RTF, readable again.
    FChamp->SetRtf(ecrit);
    // Italic on "Pneus" is the change that makes the field produce its own RTF; a second field
    // then reads that back to the same plain text.
    Selectionner(0, 5);
    Cliquer(TxOutilTexte::otItalique);
    const QString relu = FChamp->Rtf();
    EXPECT_NE(relu, ecrit);
    EXPECT_TRUE(EstRtf(relu));
    EXPECT_TRUE(relu.contains(QLatin1String("\\i")));
    TZov_TexteRiche autre;
    autre.SetRtf(relu);
    EXPECT_EQ(autre.Texte(), QStringLiteral("Pneus neufs"));
}

TEST_F(TexteRiche, LectureSeuleIgnoreLaBarre)
{
    FChamp->SetTexte(QStringLiteral("Révision"));
    FChamp->SetLectureSeule(true);
    // Selecting still works in read-only mode, and this selection is what enables Copier in the
    // menu below.
    Selectionner(0, 3);
    Cliquer(TxOutilTexte::otGras);
    EXPECT_FALSE(GrasEn(0));
    EXPECT_EQ(FChanges, 0);
    QMenu* menu = FChamp->PreparerMenuContextuel(FChamp->Rich()->mapToGlobal(QPoint(3, 3)));
    ASSERT_EQ(menu->actions().size(), 4) << "no suggestion";
    EXPECT_FALSE(menu->actions()[0]->isEnabled()); // Couper
    EXPECT_TRUE(menu->actions()[1]->isEnabled());  // Copier, with a selection
    EXPECT_FALSE(menu->actions()[2]->isEnabled()); // Coller
    EXPECT_TRUE(menu->actions()[3]->isEnabled());
    // The glyphs in the faint colour.
    const QImage image = Capture(FChamp);
    const QRect r = FChamp->RectOutil(TxOutilTexte::otGras);
    bool texte = false;
    // One pixel near the normal text colour is enough to fail. QRect's bottom() and right() are
    // the last pixels inside, hence the <= bounds.
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            texte = texte || Proche(Pixel(image, x, y), Couleurs().Texte, 8);
    EXPECT_FALSE(texte);
}

TEST_F(TexteRiche, SurvolMontreLaBulle)
{
    QTest::mouseMove(FChamp, FChamp->RectOutil(TxOutilTexte::otPolice).center());
    // Survol gives the tool as an int because -1 stands for no tool, as checked after the Leave
    // event.
    EXPECT_EQ(FChamp->Survol(), int(TxOutilTexte::otPolice));
    EXPECT_EQ(FChamp->toolTip(), QStringLiteral("Police"));
    QEvent sortie(QEvent::Leave);
    // sendEvent delivers at once, so the result can be read on the next line without running the
    // event loop.
    QCoreApplication::sendEvent(FChamp, &sortie);
    EXPECT_EQ(FChamp->Survol(), -1);
}

} // namespace
