// The note field and spell checking with Debian's French dictionary: sizes,
// the scroll bar, line breaks, the context menu, squiggles and corrections;
// and the RTF helpers that keep text colours in step with the theme.
#include "core/Echecs.h"
#include "core/Format.h"
#include "core/Rtf.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Memo.h"
#include "ui/foundation/Orthographe.h"
#include "ui/foundation/Sections.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QWheelEvent>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// French checking on the system's dictionary, a words file of the test's own.
class AvecOrthographe {
public:
    // These settings go through free functions, so they reach beyond this object. The empty folder
    // list leads back to the system's dictionary folders, and the fr_FR locale makes French the
    // language whatever the machine is set to.
    AvecOrthographe()
    {
        DefinirDossiersDictionnaires({});
        DefinirLocaleUtilisateur(QStringLiteral("fr_FR"));
        // FDossier is a member, so it exists before this body runs. Its folder is fresh, so a test
        // starts with no added words and leaves the user's own file alone.
        DefinirFichierMotsPerso(FDossier.filePath(QStringLiteral("mots.txt")));
    }
    // The body runs before FDossier is destroyed, so the words file is given up before its folder
    // is deleted. The empty values keep the locale and the temporary path from reaching the next
    // test.
    ~AvecOrthographe()
    {
        DefinirDossiersDictionnaires({});
        DefinirLocaleUtilisateur({});
        DefinirFichierMotsPerso({});
    }
    QTemporaryDir FDossier;
};

// The squiggled ranges of the document, as "start+length".
QStringList Soulignes(const QTextDocument* d)
{
    QStringList r;
    // The squiggles are read from the layout's extra formats, since they are not part of the
    // text's own character formats. A range starts from its block, so the block's position is
    // added: in "Changer le filtre.\nLe moteurr chauffe." the second block begins at 19 and the
    // word 3 further on, which gives "22+7".
    for (QTextBlock b = d->begin(); b.isValid(); b = b.next())
        for (const QTextLayout::FormatRange& f : b.layout()->formats())
            if (f.format.underlineStyle() == QTextCharFormat::SpellCheckUnderline)
                r << QStringLiteral("%1+%2").arg(b.position() + f.start).arg(f.length);
    return r;
}

QStringList Libelles(const QMenu* m)
{
    // A separator becomes "-", so it still takes a place in the list and a comparison of the whole
    // menu notices one too many.
    QStringList r;
    for (const QAction* a : m->actions())
        r << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return r;
}

QAction* Action(const QMenu* m, const QString& texte)
{
    // The match is exact, including a doubled "&". The result is null when no entry matches, so
    // the tests that trigger the action assert on it first.
    for (QAction* a : m->actions())
        if (a->text() == texte)
            return a;
    return nullptr;
}

TEST(Memo, HauteursEtBoite)
{
    TxEtatUi etat;
    // No line and one line give the same height, so a note never goes below 70 at 96 pixels per
    // inch.
    EXPECT_EQ(TZov_Memo::HauteurPour(0, 96), 70);
    EXPECT_EQ(TZov_Memo::HauteurPour(1, 96), 70);
    EXPECT_EQ(TZov_Memo::HauteurPour(2, 96), 88);
    EXPECT_EQ(TZov_Memo::HauteurPour(3, 144), 159);
    TZov_Memo m;
    // A new memo is three lines high: 88 for two lines plus 18 for one more gives 106. The same
    // three lines at 144 are 106 × 1.5 = 159, the value checked above.
    EXPECT_EQ(m.height(), 106);
    EXPECT_EQ(m.RectBoite().height(), 68);
    m.resize(m.width(), 60);
    // The box is not the height less a fixed margin: 106 leaves 38 around it, while 60 leaves 26.
    EXPECT_EQ(m.RectBoite().height(), 34);
}

TEST(Memo, LaBarreParaitQuandLeTexteDeborde)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* m = new TZov_Memo(fenetre.Vue());
    m->setGeometry(10, 10, 300, 106);
    m->show();
    QCoreApplication::processEvents();
    // Read after the events have run, so the layout has settled; this is the width the editor must
    // come back to once the bar is gone.
    const int large = m->Memo()->width();
    EXPECT_TRUE(m->Barre()->isHidden());
    QStringList lignes;
    for (int i = 0; i < 20; ++i)
        lignes << QStringLiteral("Ligne %1 de la note").arg(i);
    m->Memo()->setFocus();
    // The pieces are joined by spaces, so this is a single paragraph of 389 characters: only word
    // wrap at this width makes it overflow. Typing sends it through key events, as a user would.
    QTest::keyClicks(m->Memo(), lignes.join(u' '));
    QCoreApplication::processEvents();
    EXPECT_FALSE(m->Barre()->isHidden());
    // The editor gives up the bar's width and a gap of 4 pixels, so the text wraps again on a
    // narrower line.
    EXPECT_EQ(m->Memo()->width(), large - m->Barre()->width() - 4);
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the gap of 4.
    EXPECT_EQ(m->Barre()->x(), m->Memo()->geometry().right() + 1 + 4);
    m->Memo()->selectAll();
    QTest::keyClick(m->Memo(), Qt::Key_Delete);
    QCoreApplication::processEvents();
    EXPECT_TRUE(m->Barre()->isHidden());
    EXPECT_EQ(m->Memo()->width(), large);
}

TEST(Memo, TexteEnCrLfEtChangements)
{
    TxEtatUi etat;
    TZov_Memo m;
    int changes = 0;
    m.OnChange = [&](QObject*) { ++changes; };
    m.SetTexte(QStringLiteral("un\ndeux\ntrois"));
    // Plain line feeds go in and CR LF comes out, so code that compares or measures Texte() must
    // count two characters for each line break.
    EXPECT_EQ(m.Texte(), QStringLiteral("un\r\ndeux\r\ntrois"));
    EXPECT_EQ(m.Lignes(), (QStringList{QStringLiteral("un"), QStringLiteral("deux"), QStringLiteral("trois")}));
    // Setting three lines is one change, not one for each line.
    EXPECT_EQ(changes, 1);
    // The text differs from the first call only in its line ends, so it equals what the memo holds
    // and OnChange stays silent.
    m.SetTexte(QStringLiteral("un\r\ndeux\r\ntrois"));
    EXPECT_EQ(changes, 1) << "the same text again";
    EXPECT_FALSE(m.EstVide());
    // Spaces and line breaks alone count as empty, even though Texte() would not be an empty
    // string.
    m.SetTexte(QStringLiteral("  \r\n "));
    EXPECT_TRUE(m.EstVide());
    m.SetLongueurMax(5);
    // The limit also applies to text set by the program: the first 5 of the 8 letters are kept and
    // the rest is dropped.
    m.SetTexte(QStringLiteral("abcdefgh"));
    EXPECT_EQ(m.Texte(), QStringLiteral("abcde"));
}

TEST(Memo, CtrlMoletteNeZoomePas)
{
    TxEtatUi etat;
    TxFenetreEssai fenetre;
    auto* m = new TZov_Memo(fenetre.Vue());
    m->show();
    // Each of the 50 letters is replaced by "mot ", which makes one paragraph of 200 characters.
    m->SetTexte(QString(50, u'x').replace(u'x', QStringLiteral("mot ")));
    const QFont avant = m->Memo()->font();
    const int defilement = m->Memo()->verticalScrollBar()->value();
    // An angle of 120 is one notch of an ordinary wheel, turned upwards with Ctrl held. It is sent
    // to the viewport, where a scroll area receives its wheel events.
    QWheelEvent roue(QPointF(5, 5), m->Memo()->mapToGlobal(QPoint(5, 5)), QPoint(), QPoint(0, 120), Qt::NoButton,
                     Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(m->Memo()->viewport(), &roue);
    EXPECT_EQ(m->Memo()->font(), avant);
    EXPECT_EQ(m->Memo()->verticalScrollBar()->value(), defilement);
}

TEST(Memo, MenuEnLectureSeule)
{
    TxEtatUi etat;
    AvecOrthographe ortho;
    TZov_Memo m;
    m.SetOrthographe(true);
    m.SetTexte(QStringLiteral("Le moteurr est neuf"));
    // Checking is already on and the text is in place, so this shows that going read-only turns it
    // off again.
    m.SetLectureSeule(true);
    EXPECT_FALSE(OrthographeActive(m.Memo())) << "read-only never checks";
    // Rank 5 lies inside "moteurr", which covers 3 to 9. The misspelt word still brings no
    // spelling entries, only the four standard ones.
    QMenu* menu = m.MenuNoteAuRang(5);
    EXPECT_EQ(Libelles(menu),
              (QStringList{QStringLiteral("Couper"), QStringLiteral("Copier"), QStringLiteral("Coller"), QStringLiteral("Tout sélectionner")}));
    EXPECT_FALSE(Action(menu, QStringLiteral("Couper"))->isEnabled());
    EXPECT_FALSE(Action(menu, QStringLiteral("Coller"))->isEnabled());
    EXPECT_FALSE(Action(menu, QStringLiteral("Copier"))->isEnabled()) << "nothing selected";
    EXPECT_TRUE(Action(menu, QStringLiteral("Tout sélectionner"))->isEnabled());
    m.Memo()->selectAll();
    // The returned pointer can be ignored because the same menu object is filled again at each
    // opening. The states are refreshed then, so Copier turns on with the selection while Couper
    // stays off.
    m.MenuNoteAuRang(5);
    EXPECT_TRUE(Action(menu, QStringLiteral("Copier"))->isEnabled());
    EXPECT_FALSE(Action(menu, QStringLiteral("Couper"))->isEnabled());
    // A read-only editor is not checked even when asked.
    ActiverOrthographe(m.Memo());
    EXPECT_FALSE(OrthographeActive(m.Memo()));
}

// ----- Spelling ----------------------------------------------------------------------

TEST(Orthographe, Candidats)
{
    // The user's region comes first, then the default regions of the language. Nothing removes
    // duplicates, so en-US appears twice here.
    EXPECT_EQ(CandidatsLangue(QStringLiteral("en"), QStringLiteral("en_US")),
              (QStringList{QStringLiteral("en-US"), QStringLiteral("en-GB"), QStringLiteral("en-US")}));
    // The locale's region is used only when its language is the one asked for: fr_FR adds nothing
    // to "pt".
    EXPECT_EQ(CandidatsLangue(QStringLiteral("pt"), QStringLiteral("fr_FR")), QStringList{QStringLiteral("pt")});
    // The language is trimmed and put in lower case before it is compared, so " FR " matches fr_BE
    // and gives fr-BE, then fr-FR.
    EXPECT_EQ(CandidatsLangue(QStringLiteral(" FR "), QStringLiteral("fr_BE")),
              (QStringList{QStringLiteral("fr-BE"), QStringLiteral("fr-FR")}));
    EXPECT_EQ(CandidatsLangue(QString(), QString()), QStringList{QStringLiteral("fr-FR")});
}

TEST(Orthographe, FautesEtSuggestionsDuFrancais)
{
    AvecOrthographe ortho;
    ASSERT_TRUE(OrthographeDisponible()) << "dictionnaire hunspell-fr";
    EXPECT_EQ(LangueOrthographe(), QStringLiteral("fr-FR"));
    // Apart from the mistake, the sentence holds what a naive word splitter would trip on: an
    // elided article, a number plate, an apostrophe inside a word and a hyphen. None of them may
    // be reported.
    const QString texte = QStringLiteral("L'embrayage de la voiturre patine ; plaque AB-123-CD, aujourd'hui, peut-être.");
    const QVector<TxFaute> f = Fautes(texte);
    // Fatal, because the lines below read f[0].
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].Mot, QStringLiteral("voiturre"));
    // Debut counts from the start of the string passed in, 18 here, and the word runs for 8
    // characters from there.
    EXPECT_EQ(f[0].Debut, texte.indexOf(QStringLiteral("voiturre")));
    EXPECT_EQ(f[0].Longueur, 8);
    EXPECT_TRUE(Suggestions(QStringLiteral("voiturre"), 6).contains(QStringLiteral("voiture")));
    // The second argument is a ceiling on the number of suggestions, not a number promised.
    EXPECT_LE(Suggestions(QStringLiteral("voiturre"), 2).size(), 2);
    EXPECT_TRUE(Fautes(QStringLiteral("   ")).isEmpty());
}

TEST(Orthographe, MotAjouteGardeDansLeFichierDeLUtilisateur)
{
    AvecOrthographe ortho;
    ASSERT_TRUE(OrthographeDisponible());
    EXPECT_EQ(Fautes(QStringLiteral("Rivurazo")).size(), 1);
    AjouterAuDictionnaire(QStringLiteral("Rivurazo"));
    EXPECT_TRUE(Fautes(QStringLiteral("Rivurazo")).isEmpty());
    // The file is read while the program still runs, so the word has to be written when it is
    // added and not at exit.
    QFile f(FichierMotsPerso());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().contains("Rivurazo"));
    // A new checker (next run) reads it back.
    DefinirFichierMotsPerso(FichierMotsPerso());
    EXPECT_TRUE(Fautes(QStringLiteral("Rivurazo")).isEmpty());
}

TEST(Orthographe, SansDictionnaireRienNeSePasse)
{
    QTemporaryDir vide;
    // Naming a folder replaces the default ones, so an empty folder is enough to leave the checker
    // without a dictionary.
    DefinirDossiersDictionnaires({vide.path()});
    EXPECT_FALSE(OrthographeDisponible());
    EXPECT_TRUE(ChoisirLangueOrthographe(QStringLiteral("fr")).isEmpty());
    EXPECT_TRUE(Fautes(QStringLiteral("voiturre")).isEmpty());
    EXPECT_TRUE(Suggestions(QStringLiteral("voiturre"), 6).isEmpty());
    // Nothing is checked afterwards: without a dictionary the call simply has to return.
    AjouterAuDictionnaire(QStringLiteral("x"));
    TxEtatUi etat;
    TZov_Memo m;
    m.SetOrthographe(true);
    m.SetTexte(QStringLiteral("voiturre"));
    // SetOrthographe(true) is only a request; checking does not start while no dictionary can be
    // found.
    EXPECT_FALSE(OrthographeActive(m.Memo()));
    EXPECT_EQ(m.MenuNoteAuRang(3)->actions().size(), 4);
    DefinirDossiersDictionnaires({});
}

// Opens a visible memo with French checking for the tests below. Members are destroyed in reverse
// order, so the window goes first, while the dictionary settings and the UI state still hold.
class NoteCorrigee : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    AvecOrthographe FOrtho;
    TxFenetreEssai FFenetre;
    TZov_Memo* FMemo = nullptr;

    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs with FMemo
        // still null. This could not be in a constructor, where ASSERT macros do not compile.
        ASSERT_TRUE(OrthographeDisponible());
        FMemo = new TZov_Memo(FFenetre.Vue());
        FMemo->setGeometry(10, 10, 400, 140);
        FMemo->SetOrthographe(true);
        FMemo->show();
    }
};

TEST_F(NoteCorrigee, UneFauteSouligneeEtSesSuggestions)
{
    FMemo->SetTexte(QStringLiteral("Changer le filtre.\nLe moteurr chauffe."));
    ASSERT_TRUE(OrthographeActive(FMemo->Memo()));
    // toPlainText() counts a line break as one character, so its index is also a document
    // position. An index taken in Texte(), with its CR LF, would be one too far in the second
    // paragraph.
    const int rang = int(FMemo->Memo()->toPlainText().indexOf(QStringLiteral("moteurr")));
    EXPECT_EQ(Soulignes(FMemo->Memo()->document()), QStringList{QStringLiteral("%1+7").arg(rang)})
        << "the word of the second paragraph, counted from the start";
    // rang + 7 is the position just after the last letter, 29 here: a cursor at the end of the
    // word still counts as on it.
    QMenu* menu = FMemo->MenuNoteAuRang(rang + 7);
    const QVector<QAction*> entrees = FMemo->MenuOrthographe()->Entrees();
    ASSERT_GE(entrees.size(), 5);
    int suggestions = 0;
    // Suggestions are told from the other spelling entries by their bold font.
    for (QAction* a : entrees)
        if (!a->isSeparator() && a->font().bold())
            ++suggestions;
    EXPECT_GE(suggestions, 1);
    EXPECT_LE(suggestions, TxMenuOrthographe::MaxSuggestions);
    EXPECT_EQ(menu->actions().first(), entrees.first()) << "at the top of the menu";
    const QStringList l = Libelles(menu);
    EXPECT_TRUE(l.contains(QStringLiteral("moteur")));
    EXPECT_TRUE(l.contains(QStringLiteral("Ajouter « moteurr » au dictionnaire")));
    EXPECT_TRUE(l.contains(QStringLiteral("Ignorer ce mot")));
    EXPECT_EQ(l.mid(l.size() - 4), (QStringList{QStringLiteral("Couper"), QStringLiteral("Copier"), QStringLiteral("Coller"),
                                                  QStringLiteral("Tout sélectionner")}));
    // The next opening removes the items of this one.
    FMemo->MenuNoteAuRang(0);
    // Rank 0 is on "Changer", which is spelt correctly, so only the four standard entries remain.
    EXPECT_EQ(menu->actions().size(), 4);
}

TEST_F(NoteCorrigee, LaCorrectionSAnnuleEtRefuseUnMotDeplace)
{
    FMemo->SetTexte(QStringLiteral("Le moteurr chauffe."));
    QMenu* menu = FMemo->MenuNoteAuRang(5);
    QAction* moteur = Action(menu, QStringLiteral("moteur"));
    ASSERT_TRUE(moteur);
    moteur->trigger();
    EXPECT_EQ(FMemo->Texte(), QStringLiteral("Le moteur chauffe."));
    EXPECT_TRUE(Soulignes(FMemo->Memo()->document()).isEmpty());
    // One undo brings the old word back whole, so the correction is a single step in the undo
    // history.
    FMemo->Memo()->undo();
    EXPECT_EQ(FMemo->Texte(), QStringLiteral("Le moteurr chauffe."));
    // The word moves between the opening and the click: nothing changes.
    menu = FMemo->MenuNoteAuRang(5);
    moteur = Action(menu, QStringLiteral("moteur"));
    ASSERT_TRUE(moteur);
    // A new cursor stands at position 0, so the six characters of "Hier, " push the word from 3 to
    // 9. The range noted at the opening, 3 to 9, now holds "r, Le m", and replacing it would
    // damage the sentence.
    QTextCursor c(FMemo->Memo()->document());
    c.insertText(QStringLiteral("Hier, "));
    moteur->trigger();
    EXPECT_EQ(FMemo->Texte(), QStringLiteral("Hier, Le moteurr chauffe."));
}

TEST_F(NoteCorrigee, IgnorerEffaceToutesSesOccurrences)
{
    FMemo->SetTexte(QStringLiteral("Une pièce carburrateur, puis\nun autre carburrateur."));
    EXPECT_EQ(Soulignes(FMemo->Memo()->document()).size(), 2);
    // Rank 12 is in the first occurrence, which starts at 10. The second is in another paragraph
    // and must lose its squiggle too, so ignoring a word has to check the whole note again.
    QMenu* menu = FMemo->MenuNoteAuRang(12);
    QAction* ignorer = Action(menu, QStringLiteral("Ignorer ce mot"));
    ASSERT_TRUE(ignorer);
    ignorer->trigger();
    EXPECT_TRUE(Soulignes(FMemo->Memo()->document()).isEmpty());
}

TEST_F(NoteCorrigee, UnePerluetteEstMontreeDoublee)
{
    // A dictionary of its own whose one suggestion holds "&".
    QTemporaryDir d;
    QFile aff(d.filePath(QStringLiteral("fr_FR.aff"))), dic(d.filePath(QStringLiteral("fr_FR.dic")));
    ASSERT_TRUE(aff.open(QIODevice::WriteOnly) && dic.open(QIODevice::WriteOnly));
    // The REP rule tells Hunspell to try "et&co" in place of "eet". The word must also be listed
    // in the .dic file, whose first line is the word count.
    aff.write("SET UTF-8\nTRY aeiou\nREP 1\nREP eet et&co\n");
    dic.write("2\net&co\nle\n");
    // Closing writes the buffered text to disk before the checker reads the files.
    aff.close();
    dic.close();
    DefinirDossiersDictionnaires({d.path()});
    FMemo->Memo()->document()->setPlainText(QString());
    // SetUp asked for checking while the system's dictionary was in force, so it is turned off and
    // brought up to date for the new folder to count.
    DesactiverOrthographe(FMemo->Memo());
    FMemo->Memo()->MajOrthographe();
    FMemo->SetTexte(QStringLiteral("le eet"));
    QMenu* menu = FMemo->MenuNoteAuRang(4);
    // In a menu label a single "&" marks the shortcut letter and "&&" shows one "&". The doubling
    // belongs to the label alone: the text put in the note has a single "&".
    QAction* s = Action(menu, QStringLiteral("et&&co"));
    ASSERT_TRUE(s) << Libelles(menu).join(u'|').toStdString();
    s->trigger();
    EXPECT_EQ(FMemo->Texte(), QStringLiteral("le et&co"));
    // Done before the temporary folder is deleted. If an assertion leaves the test earlier, the
    // destructor of FOrtho resets the folders anyway.
    DefinirDossiersDictionnaires({});
}

// ----- RTF and theme colours -------------------------------------------------------------

TEST(RtfTheme, CfVersDefautEtCouleurRtf)
{
    // The hexadecimal pairs become decimal: 1B is 27, 23 is 35 and 2E is 46.
    EXPECT_EQ(CouleurRtf(Hex(0x1B232E)), QStringLiteral("\\red27\\green35\\blue46"));
    // The whole number must match: \cf10 and \cf12 begin like \cf1 but stay, while the last \cf1
    // is changed although \b follows it directly.
    EXPECT_EQ(CfVersDefaut(QStringLiteral("\\cf1 a\\cf10 b\\cf12 c\\cf1\\b d"), 1), QStringLiteral("\\cf0 a\\cf10 b\\cf12 c\\cf0\\b d"));
    EXPECT_EQ(NomCouleurTexte(0), QStringLiteral("Noir"));
    EXPECT_EQ(NomCouleurTexte(7), QStringLiteral("Marine"));
    EXPECT_TRUE(NomCouleurTexte(8).isEmpty());
}

TEST(RtfTheme, PourAffichageEtPourStockage)
{
    TxEtatUi etat; // Classique: text #1B232E
    const QString texte = CouleurRtf(Couleurs().Texte);
    struct Cas {
        QString Entree, Sortie;
    };
    // Text that is not RTF, RTF without \pard and a table with no empty first entry come back
    // unchanged. Otherwise entry 0 of the colour table receives the theme's text colour and \cf0
    // follows \pard and \plain. The near-white entry 1 is turned into \cf0, while the red of \cf2
    // keeps its number because no entry is removed.
    const Cas cas[] = {
        {QStringLiteral("texte simple"), QStringLiteral("texte simple")},
        {QStringLiteral("{\\rtf1 sans paragraphe}"), QStringLiteral("{\\rtf1 sans paragraphe}")},
        {QStringLiteral("{\\rtf1 \\pard a\\par}"), QStringLiteral("{\\rtf1 {\\colortbl ") + texte + QStringLiteral(";}\\pard\\cf0 a\\par}")},
        {QStringLiteral("{\\rtf1{\\colortbl ;\\red242\\green242\\blue243;\\red192\\green32\\blue32;}\\pard\\plain\\cf1 a\\cf2 b}"),
         QStringLiteral("{\\rtf1{\\colortbl ") + texte +
             QStringLiteral(";\\red242\\green242\\blue243;\\red192\\green32\\blue32;}\\pard\\cf0\\plain\\cf0\\cf0 a\\cf2 b}")},
        {QStringLiteral("{\\rtf1{\\colortbl\\red1\\green2\\blue3}\\pard a}"), QStringLiteral("{\\rtf1{\\colortbl\\red1\\green2\\blue3}\\pard a}")},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(RtfPourAffichage(c.Entree).toStdString(), c.Sortie.toStdString());
    // The way back: the theme's colour is entry 2 here, counting the empty entry as 0, so \cf2
    // becomes \cf0 and the table itself is left as it was.
    EXPECT_EQ(RtfPourStockage(QStringLiteral("{\\rtf1{\\colortbl ;\\red1\\green1\\blue1;") + texte + QStringLiteral(";}\\cf2 a\\cf1 b}")),
              QStringLiteral("{\\rtf1{\\colortbl ;\\red1\\green1\\blue1;") + texte + QStringLiteral(";}\\cf0 a\\cf1 b}"));
}

TEST(RtfTheme, UneNoteDuThemeSombreSAfficheDansLaCouleurDuTheme)
{
    TxEtatUi etat;
    TZov_Memo m;
    QTextEdit* e = m.Memo();
    // Braces alone do not make RTF: without the {\rtf opening the text is shown literally.
    EcrireRtf(e, QStringLiteral("texte brut {pas du RTF}"));
    EXPECT_EQ(e->toPlainText(), QStringLiteral("texte brut {pas du RTF}"));
    EXPECT_TRUE(EstRtf(QStringLiteral("{\\RTF1 x}")));
    // Saved in a dark theme with its text in #F2F2F3.
    EcrireRtf(e, QStringLiteral("{\\rtf1\\ansi{\\colortbl ;\\red242\\green242\\blue243;}\\pard\\cf1 Vidange\\par}"));
    EXPECT_EQ(e->toPlainText(), QStringLiteral("Vidange"));
    // The first fragment of the first block carries the format given to "Vidange".
    const QTextCharFormat f = e->document()->begin().begin().fragment().charFormat();
    // With no colour of its own, the text is drawn in the palette's colour, checked just below; a
    // stored near-white would be unreadable on a light theme.
    EXPECT_FALSE(f.hasProperty(QTextFormat::ForegroundBrush)) << "the theme's text colour";
    EXPECT_EQ(DeQColor(e->palette().color(QPalette::Text)), Hex(0x1B232E));
}

} // namespace
