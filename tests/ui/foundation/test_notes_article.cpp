// From end to end: in the dark theme a person types an article's note with
// a misspelt word, corrects it from the context menu, makes a word of the
// designation bold, saves through the article store on a copy of the model;
// reopened in Classique the note, the bold word and the theme's text colour
// come back.
#include "data/catalogue/Articles.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Orthographe.h"
#include "ui/foundation/TexteRiche.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs on the embedded database of the base class, with the locale set to French and the personal
// word list in a temporary folder, so that words already added on the machine do not change what
// counts as misspelt.
class NotesArticle : public TestBaseEmbarquee {
protected:
    QTemporaryDir FMots;
    void SetUp() override
    {
        // The base is set up first and torn down last, so it is there for as long as the settings
        // of this class are.
        TestBaseEmbarquee::SetUp();
        DefinirLocaleUtilisateur(QStringLiteral("fr_FR"));
        DefinirFichierMotsPerso(FMots.filePath(QStringLiteral("mots.txt")));
    }
    void TearDown() override
    {
        // The locale and the word file are set through free functions and would outlive the
        // fixture, so both are handed back here for the tests that follow.
        DefinirLocaleUtilisateur({});
        DefinirFichierMotsPerso({});
        TestBaseEmbarquee::TearDown();
    }
};

// The same two controls serve to write the note and to read it again, so both windows have the
// same layout. They are created on the given view, and the struct deletes nothing itself.
struct TxFicheNotes {
    TZov_TexteRiche* Designation;
    TZov_Memo* Note;
    explicit TxFicheNotes(TxVue* vue)
    {
        Designation = new TZov_TexteRiche(vue);
        Designation->SetTitre(QStringLiteral("Désignation"));
        Designation->setGeometry(10, 10, 460, Designation->height());
        Note = new TZov_Memo(vue);
        Note->SetTitre(QStringLiteral("Note"));
        Note->SetOrthographe(true);
        Note->setGeometry(10, 210, 460, TZov_Memo::HauteurPour(4, 96));
        Designation->show();
        Note->show();
    }
};

TEST_F(NotesArticle, SaisieSombreRelueEnClassique)
{
    TxEtatUi etat;
    ChoisirTheme(ThemeDeCle(QStringLiteral("ZOVDARK")));
    AppliquerStyle();
    // Without a dictionary no suggestion would appear in the menu, so the test stops here and not
    // at a later, less clear step.
    ASSERT_TRUE(OrthographeDisponible());
    TxFenetreEssai fenetre(500, 400);
    TxFicheNotes fiche(fenetre.Vue());

    // The note, typed with a misspelt word, corrected from its context menu.
    fiche.Note->Focaliser();
    Taper(fiche.Note->Memo(), QStringLiteral("Vidange faite, moteurr à surveiller"));
    // "moteurr" starts at 15, after "Vidange faite, ", so the cursor goes to 17, inside the word.
    // On an edge the click could fall on the space beside it.
    const int rang = int(fiche.Note->Memo()->toPlainText().indexOf(QStringLiteral("moteurr")));
    QTextCursor c(fiche.Note->Memo()->document());
    c.setPosition(rang + 2);
    // cursorRect is in viewport coordinates, which is why the event goes to the viewport and not
    // to the editor around it.
    const QPoint point = fiche.Note->Memo()->cursorRect(c).center();
    QContextMenuEvent clic(QContextMenuEvent::Mouse, point, fiche.Note->Memo()->viewport()->mapToGlobal(point));
    QCoreApplication::sendEvent(fiche.Note->Memo()->viewport(), &clic);
    // sendEvent has returned with the menu still open, so its actions can be read and triggered
    // from here.
    QMenu* menu = fiche.Note->MenuNote();
    ASSERT_TRUE(menu);
    QAction* moteur = nullptr;
    for (QAction* a : menu->actions())
        if (a->text() == QStringLiteral("moteur"))
            moteur = a;
    ASSERT_TRUE(moteur);
    moteur->trigger();
    menu->close();
    EXPECT_EQ(fiche.Note->Texte(), QStringLiteral("Vidange faite, moteur à surveiller"));

    // A word of the designation made bold with the tool.
    fiche.Designation->Focaliser();
    Taper(fiche.Designation->Rich(), QStringLiteral("Pneu neige 205/55 R16"));
    QTextCursor s(fiche.Designation->Rich()->document());
    // "neige" takes positions 5 to 9; the end, 10, is the position after its last letter.
    s.setPosition(5);
    s.setPosition(10, QTextCursor::KeepAnchor);
    fiche.Designation->Rich()->setTextCursor(s);
    // The tool is drawn by the control itself, so the click goes to the control at the tool's
    // rectangle. The selection has to survive that click for the bold to reach the word.
    QTest::mouseClick(fiche.Designation, Qt::LeftButton, {}, fiche.Designation->RectOutil(TxOutilTexte::otGras).center());

    TxArticle a = TxArticles::Nouveau(QString());
    a.Code = QStringLiteral("PN20555");
    // The designation is stored twice: plain text in Libelle, formatted text in DesignationRtf.
    // Only the second can bring the bold back.
    a.Libelle = fiche.Designation->Texte();
    a.Note = fiche.Note->Texte();
    a.DesignationRtf = fiche.Designation->Rtf();
    const int32_t id = TxArticles::Enregistrer(a);

    // Reopened in Classique.
    ChoisirTheme(0);
    // The first window is still alive while the theme changes. The second one is built afterwards
    // with new controls, so what it shows can come only from the stored article.
    AppliquerStyle();
    MajThemeFenetres();
    TxFenetreEssai autre(500, 400);
    TxFicheNotes relue(autre.Vue());
    const TxArticle lu = TxArticles::Lire(id);
    relue.Note->SetTexte(lu.Note);
    relue.Designation->SetRtf(lu.DesignationRtf);
    EXPECT_EQ(relue.Note->Texte(), QStringLiteral("Vidange faite, moteur à surveiller"));
    EXPECT_EQ(relue.Designation->Texte(), QStringLiteral("Pneu neige 205/55 R16"));
    QStringList gras;
    const QTextBlock b = relue.Designation->Rich()->document()->begin();
    // A fragment is a run of characters with one format, so "neige" must come out alone as the
    // only bold run. The first block is enough for a designation of one line.
    for (auto it = b.begin(); !it.atEnd(); ++it) {
        const QTextCharFormat f = it.fragment().charFormat();
        if (f.fontWeight() >= QFont::DemiBold)
            gras << it.fragment().text();
        // A colour saved with the text would carry the dark theme's light letters into Classique;
        // the text must hold none and take that of the theme.
        EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush)) << "the theme's text colour";
    }
    EXPECT_EQ(gras, QStringList{QStringLiteral("neige")});
    // Drawn in Classique's text colour.
    QCoreApplication::processEvents();
    const QImage image = relue.Designation->Rich()->viewport()->grab().toImage();
    bool vu = false;
    // Most pixels of a letter are blended with the background, so one pixel close to the full text
    // colour is enough, and the search stops there.
    for (int y = 0; y < image.height() && !vu; ++y)
        for (int x = 0; x < image.width() && !vu; ++x)
            vu = Proche(DeQColor(image.pixelColor(x, y)), Hex(0x1B232E), 6);
    EXPECT_TRUE(vu);
}

} // namespace
