// The script and formula editor: its widget-free rules on tables, then the
// real window over a template held in memory: entry refusals, colouring as
// one types, positions across line-break styles, the delayed check and its
// underline, structure pairing, applying with warnings and lost blocks, the
// abandon question, the status bar and band, the journal line, and the
// dictionary frame.
#include "report/designer/Concepteur.h"
#include "report/language/ModeleEdition.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Attente.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/designer/CadreDictionnaire.h"
#include "ui/designer/EditeurCode.h"
#include "ui/designer/ReglesEditeurCode.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>
#include <QHelpEvent>
#include <QMimeData>
#include <QPainter>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// ----- Rules -----------------------------------------------------------------------------

TEST(ReglesEditeurCode, SousTitreEtTexteDeZone)
{
    // An empty label is replaced by "Sans nom", while an empty block name leaves its part out
    // together with the separator.
    EXPECT_EQ(xSousTitreEditeur(U("Clients"), {}, {}), U("Clients  ·  Sans nom"));
    EXPECT_EQ(xSousTitreEditeur(U("Clients"), U("Liste des clients"), U("Lignes")),
              U("Clients  ·  Liste des clients  ·  bloc Lignes"));
    // Without an edition type the label stands alone, with no separator in front.
    EXPECT_EQ(xSousTitreEditeur({}, U("Liste"), {}), U("Liste"));

    struct Cas {
        bool Crochets;
        const char* Prefixe;
        const char* Champ;
        const char* Attendu;
    };
    // Brackets come from the flag, as in "[Nom client]", or from a space in a field that follows a
    // prefix: "Code postal" under Client gives "Client.[Code postal]" although Crochets is false.
    // An empty prefix adds no dot.
    for (const Cas& c : {Cas{true, "", "Nom client", "[Nom client]"}, Cas{false, "Client", "Nom", "Client.Nom"},
                         Cas{false, "Client", "Code postal", "Client.[Code postal]"}, Cas{false, "", "Ville", "Ville"}}) {
        report::TxZone z;
        z.Sorte = szChamp;
        z.Crochets = c.Crochets;
        z.Prefixe = U(c.Prefixe);
        z.Champ = U(c.Champ);
        EXPECT_EQ(TexteDeZone(&z), U(c.Attendu));
    }
    report::TxZone f;
    // A formula zone is shown as its formula, whatever the field members hold. A null zone is
    // accepted and gives an empty text.
    f.Sorte = szFormule;
    f.Formule = U("1 + 2");
    EXPECT_EQ(TexteDeZone(&f), U("1 + 2"));
    EXPECT_EQ(TexteDeZone(nullptr), QString());
}

TEST(ReglesEditeurCode, MarqueDeModification)
{
    // Receives what follows the line found. The sample mixes the three break styles: blank lines
    // are skipped, "A = 1" ends at a lone CR, and the rest comes back with its break turned from
    // LF into CR LF.
    QString reste;
    EXPECT_EQ(xPremiereLigneNonVide(U("\r\n  \nA = 1\rB = 2\nC"), reste), U("A = 1"));
    EXPECT_EQ(reste, U("B = 2\r\nC"));
    // With no line to return, the result is empty and the rest is the whole input, its breaks
    // untouched. The variable still held "B = 2\r\nC" here, so the next check also shows that it
    // is written in this case.
    EXPECT_EQ(xPremiereLigneNonVide(U(" \n\t"), reste), QString());
    EXPECT_EQ(reste, U(" \n\t"));

    struct Cas {
        const char* Texte;
        bool Marque;
    };
    // The marker must be the whole of the first line that isn't blank. Case, accents and
    // surrounding blanks don't count, but "plus tard" after it or a line of code before it does.
    for (const Cas& c : {Cas{"' Script modifié\r\nA = 1", true}, Cas{"\n  ' SCRIPT MODIFIE  \nA = 1", true},
                         Cas{"' Script modifié plus tard", false}, Cas{"A = 1\n' Script modifié", false}})
        EXPECT_EQ(xCommenceParMarque(U(c.Texte)), c.Marque) << c.Texte;
    // Taking the marker off also normalises the remaining breaks to CR LF. The next case has no
    // marker and comes back as it was.
    EXPECT_EQ(xSansMarque(U("' Script modifié\nA = 1\nB = 2")), U("A = 1\r\nB = 2"));
    EXPECT_EQ(xSansMarque(U("A = 1")), U("A = 1"));
    // The comparison drops the marker, the blanks at the end of a line and a final break, so those
    // differences alone don't make a script count as changed.
    EXPECT_TRUE(xMemeScriptHorsMarque(U("' Script modifié\r\nA = 1  \r\n"), U("A = 1")));
    EXPECT_FALSE(xMemeScriptHorsMarque(U("A = 2"), U("A = 1")));
}

TEST(ReglesEditeurCode, QuestionsEtBarreEtat)
{
    // No block to remove means no question: the empty text is the signal. The wording then changes
    // between one name and several, which are joined by commas.
    EXPECT_EQ(QuestionSuppressionBlocs({}), QString());
    EXPECT_EQ(QuestionSuppressionBlocs({U("Pied")}),
              U("Attention, le bloc Pied va être supprimé !\nConfirmez les modifications du script."));
    EXPECT_EQ(QuestionSuppressionBlocs({U("Pied"), U("Total")}),
              U("Attention, les blocs Pied, Total vont être supprimés !\nConfirmez les modifications du script."));

    struct Etat {
        int Ligne, Colonne, Nb;
        const char* Attendu;
    };
    // A line of 0 hides the position and a count of 0 hides the total, so both at 0 give an empty
    // bar. The total also takes the singular at 1.
    for (const Etat& c : {Etat{3, 7, 12, "Ligne 3, colonne 7   ·   12 lignes"}, Etat{0, 0, 1, "1 ligne"},
                          Etat{2, 1, 0, "Ligne 2, colonne 1"}, Etat{0, 0, 0, ""}}) {
        TxEtatEditeur e;
        e.Ligne = c.Ligne;
        e.Colonne = c.Colonne;
        e.NbLignes = c.Nb;
        EXPECT_EQ(xTexteBarreEtat(e), U(c.Attendu));
    }

    struct Message {
        const char* Texte;
        int Ligne;
    };
    // The word must open the message, after optional blanks and in either case, and the digits are
    // read up to the first other character: "Ligne 7x" gives 7. A result of 0 means that the
    // message names no line.
    for (const Message& c : {Message{"  Ligne 5 : x", 5}, Message{"Ligne : x", 0}, Message{"ligne 12 : y", 12},
                             Message{"La ligne 5", 0}, Message{"Ligne 7x", 7}})
        EXPECT_EQ(xLigneDuMessage(U(c.Texte)), c.Ligne) << c.Texte;
}

TEST(ReglesEditeurCode, DecoupageEchapEtZone)
{
    // A width of 100 in three parts gives 33, 33 and 34. The last part takes the remainder, so the
    // pieces start at 10, 43 and 76 and end exactly at 110, with no gap on the right.
    const QRect r(10, 0, 100, 30);
    EXPECT_EQ(DecouperRect(r, 3, 0), QRect(10, 0, 33, 30));
    EXPECT_EQ(DecouperRect(r, 3, 1), QRect(43, 0, 33, 30));
    EXPECT_EQ(DecouperRect(r, 3, 2), QRect(76, 0, 34, 30));

    // The order of priority: an open search bar goes first, then a filter that has the focus and
    // holds text. An empty filter has nothing to clear, so the key cancels the window at once.
    EXPECT_EQ(ActionEchap(true, true, U("x")), aeFermerRecherche);
    EXPECT_EQ(ActionEchap(false, true, U("x")), aeEffacerFiltre);
    EXPECT_EQ(ActionEchap(false, true, {}), aeAnnuler);
    EXPECT_EQ(ActionEchap(false, false, U("x")), aeAnnuler);

    const QRect zone(0, 0, 1000, 700);
    // A rectangle that fits is moved, not shrunk. It overruns by 900 + 300 - 1000 = 200 across and
    // 600 + 200 - 700 = 100 down, hence 700 and 500. The next one is larger than the zone and is
    // cut down to it.
    EXPECT_EQ(AjusterDansZone(QRect(900, 600, 300, 200), zone), QRect(700, 500, 300, 200));
    EXPECT_EQ(AjusterDansZone(QRect(-50, -20, 2000, 900), zone), zone);
}

// The dictionary shared by the rule tests and the window tests. They address roots and leaves by
// index, so the order matters: root 1 must keep NUMERO first and DATE_PIECE second, and root 2
// must stay without leaves.
TxDictionnaire Dictionnaire()
{
    TxDictionnaire d;
    TxRacine ste;
    ste.Libelle = U("Définition de la société");
    ste.Table = U("DefSte");
    ste.Sorte = srApplication;
    ste.Feuilles = {TxFeuille{U("NOM"), U("Nom"), scTexte, U("DefSte.NOM")}};
    TxRacine fac;
    fac.Libelle = U("Factures");
    fac.Table = U("FACTURES");
    fac.Variable = U("Fac");
    // The two leaves differ on purpose: "Numéro" and NUMERO are the same but for case and accent,
    // while "Date" and DATE_PIECE are not. The checks on the detail text depend on it.
    fac.Feuilles = {TxFeuille{U("NUMERO"), U("Numéro"), scNombre, U("Fac.NUMERO")},
                    TxFeuille{U("DATE_PIECE"), U("Date"), scDate, U("Fac.DATE_PIECE")}};
    TxRacine info;
    info.Libelle = U("Informations générales");
    info.Sorte = srInformations;
    d.Racines = {ste, fac, info};
    return d;
}

TEST(ReglesEditeurCode, FiltreDuDictionnaire)
{
    const TxDictionnaire d = Dictionnaire();
    struct Cas {
        const char* Filtre;
        const char* Attendu; // root:leaves ; ...
    };
    // A match on the root keeps its leaves: "societe" finds "société" without the accent and keeps
    // leaf 0, which doesn't hold the word. A match on a leaf only, as with " NUM ", keeps that
    // leaf alone; the blanks around the filter are ignored.
    for (const Cas& c : {Cas{"", "0:0 1:0,1 2:"}, Cas{"societe", "0:0"}, Cas{" NUM ", "1:0"}, Cas{"fac", "1:0,1"},
                         Cas{"zzz", ""}}) {
        QStringList t;
        for (const TxRacineVue& v : FiltrerDictionnaire(d, U(c.Filtre))) {
            QStringList f;
            for (int32_t k : v.Feuilles)
                f << QString::number(k);
            // Both numbers are indices into the unfiltered dictionary, not ranks in the filtered
            // view: "num" leaves a single root, still written 1.
            t << QString::number(v.Racine) + u':' + f.join(u',');
        }
        EXPECT_EQ(t.join(u' '), U(c.Attendu)) << c.Filtre;
    }
    // Root 0 was chosen and the filter removed it, so the first root still shown takes over. When
    // nothing is left the answer is -1.
    EXPECT_EQ(RacineApresFiltre(FiltrerDictionnaire(d, U("num")), 0), 1);
    EXPECT_EQ(RacineApresFiltre(FiltrerDictionnaire(d, U("zzz")), 0), -1);
    // The second argument asks for references instead of labels: "FACTURES" is the table, where
    // the label reads "Factures".
    EXPECT_EQ(TexteRacine(d.Racines[1], true), U("FACTURES"));
    EXPECT_EQ(DetailFeuille(d.Racines[1].Feuilles[0], false), QString()); // Numéro, NUMERO: the same name
    EXPECT_EQ(DetailFeuille(d.Racines[1].Feuilles[1], false), U("DATE_PIECE"));
    TxFeuille meme{U("Ville"), U("ville"), scTexte, U("Ville")};
    EXPECT_EQ(DetailFeuille(meme, false), QString());
    // A root with neither label nor table falls back on its variable, and on "Sans nom" when that
    // is empty too.
    TxRacine vide;
    vide.Sorte = srSansNom;
    EXPECT_EQ(TexteRacine(vide, true), U("Sans nom"));
    vide.Variable = U("L");
    EXPECT_EQ(TexteRacine(vide, true), U("L"));
}

// ----- The window --------------------------------------------------------------------------

const char* const ModeleCode = "modele\n"
                           "  type      CLIENTS\n"
                           "  numero    1\n"
                           "  libelle   \"Essai\"\n"
                           "fin\n"
                           "bloc Entete\n  hauteur 10\n  texte 0 0 50 5 \"Titre\"\nfin\n"
                           "bloc Ligne\n  hauteur 5\n  formule 0 0 50 5\n1 + 1\n  fin\nfin\n"
                           "bloc Pied\n  hauteur 8\nfin\n"
                           "script\n"
                           "Imprimer Entete\n"
                           "Imprimer Ligne\n"
                           "Imprimer Pied\n"
                           "fin\n";

// Runs the real editor without a blocking modal loop. SetUp hooks the display of modal dialogs to
// Repondre, which shows the editor, runs the current step on it and returns its result; the other
// dialogs are recorded as questions and answered from a queue. A test therefore sets a step, opens
// the editor, then checks the model, the questions and the returned value.
class EditeurCodeEssai : public test::JeuEditions {
protected:
    test::TxEtatUi FEtat;
    TxConcepteur C;
    // Run by Repondre on the shown editor. When it is empty, the window is only shown and hidden.
    std::function<void(TFEditeurCode*)> FEtape;
    // Answers for dialogs other than the editor, taken from the front; an empty queue answers
    // mrNo. Tests assign the whole list just before the action that asks, which also drops any
    // answer left over.
    QVector<int> FReponses;
    // Texts of the dialogs met, in order. It isn't cleared between two openings in one test, so
    // the sizes checked are totals for the test.
    QStringList FQuestions;
    // Counts openings of the editor only, not of question dialogs.
    int FOuvertures = 0;

    void SetUp() override
    {
        test::JeuEditions::SetUp();
        // A fixed work area keeps window sizes and positions independent of the screen the tests
        // run on.
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // Placements are held outside the window and outlive it, so they are forgotten before and
        // after a test to keep one test from changing the geometry of the next.
        TFEditeurCode::OublierPlacements();
        C.ChargerTexte(U(ModeleCode), {});
        C.SetLibelleTypeEdition(U("Clients"));
        // The hook captures this, which is why TearDown must clear it before the fixture is
        // destroyed.
        SurMontrerModal = [this](QDialog* d) { return Repondre(d); };
    }
    void TearDown() override
    {
        SurMontrerModal = nullptr;
        ForcerZoneDeTravail(QRect());
        TFEditeurCode::OublierPlacements();
        test::JeuEditions::TearDown();
    }
    // Stands in for the modal display. The editor gets the current step and keeps the result the
    // step left in it; another dialog has its text noted and receives the next queued answer. It
    // is entered again while a step is running, when that step makes the editor ask a question.
    int Repondre(QDialog* d)
    {
        if (auto* f = dynamic_cast<TFEditeurCode*>(d)) {
            ++FOuvertures;
            f->show();
            // The steps read focus, visibility and geometry, so the window must really be on
            // screen, and its pending events handled, before they start.
            EXPECT_TRUE(QTest::qWaitForWindowExposed(f));
            QCoreApplication::processEvents();
            if (FEtape)
                FEtape(f);
            // A step may end with the window still open. Hiding it sends no close event, so no
            // abandon question comes up through that path, even with a changed text.
            const int r = f->result();
            f->hide();
            return r;
        }
        // The labels are joined without a separator. The exact comparisons made on FQuestions
        // therefore also fail if the dialog shows any other label with text.
        QString t;
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            t += e->Texte();
        FQuestions << t;
        return FReponses.isEmpty() ? mrNo : FReponses.takeFirst();
    }
    // The script editor over C, the step run on the shown window.
    bool Script(const std::function<void(TFEditeurCode*)>& etape, int ligne = 0, const TxRebatirDictionnaire& rebatir = {})
    {
        // The step is set for this one opening only. Steps capture locals of their test by
        // reference, so one left in place could run after those locals are gone.
        FEtape = etape;
        const bool r = TFEditeurCode::ModifierScript(&C, Dictionnaire(), rebatir, ligne);
        FEtape = nullptr;
        return r;
    }
    static void Charger(TFEditeurCode* f, const QString& texte) { f->ChargerTexte(texte); }
    // Returns the text under the first wavy underline, or an empty text when there is none. The
    // other extra selections, such as the caret line and the paired words, are passed over.
    static QString Souligne(TFEditeurCode* f)
    {
        for (const QTextEdit::ExtraSelection& x : f->Editeur()->extraSelections())
            if (x.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                return x.cursor.selectedText();
        return {};
    }
    // Positions count from 0 in the document, with one character per line break. With an anchor,
    // that end is set first and the caret is then moved while keeping it: Caret(f, 3, 0) selects
    // the first three characters and leaves the caret at 3.
    static void Caret(TFEditeurCode* f, int position, int ancre = -1)
    {
        QTextCursor c = f->Editeur()->textCursor();
        c.setPosition(ancre < 0 ? position : ancre);
        if (ancre >= 0)
            c.setPosition(position, QTextCursor::KeepAnchor);
        f->Editeur()->setTextCursor(c);
    }
};

// Returns the message of the refusal. The fallback text makes a call that refuses nothing fail the
// comparison with a readable difference; an exception of another type isn't caught here.
std::string Refus(const std::function<void()>& f)
{
    try {
        f();
    } catch (const ExReport& e) {
        return e.Message().toStdString();
    }
    return "aucun refus";
}

TEST_F(EditeurCodeEssai, EntreesRefuseesSansRienOuvrir)
{
    TxConcepteur vide;
    EXPECT_EQ(Refus([] { TFEditeurCode::ModifierScript(nullptr, {}); }), "Aucun concepteur pour l'éditeur de script");
    EXPECT_EQ(Refus([&] { TFEditeurCode::ModifierScript(&vide, {}); }), "Aucun modèle chargé dans le concepteur");
    // Block 2, Pied, exists but holds no zone, so it is the zone index that is refused.
    EXPECT_EQ(Refus([&] { TFEditeurCode::ModifierFormule(&C, TxRefZone::Creer(2, 7), {}); }),
              "Aucune zone aux indices (2, 7)");
    // The model has three blocks, 0 to 2, so 3 is the first index past the end; -1 covers the
    // other side.
    EXPECT_EQ(Refus([&] { TFEditeurCode::PoserFormule(&C, 3, 0, 0, {}); }), "Aucun bloc à l'indice 3");
    EXPECT_EQ(Refus([&] { TFEditeurCode::PoserFormule(&C, -1, 0, 0, {}); }), "Aucun bloc à l'indice -1");
    // The refusals come before the window is displayed, not after it has opened and closed.
    EXPECT_EQ(FOuvertures, 0);
}

TEST_F(EditeurCodeEssai, SiColoreEnFrappantEtUneSeuleAnnulation)
{
    Script([&](TFEditeurCode* f) {
        EXPECT_EQ(f->Titre(), U("Script d'édition"));
        EXPECT_EQ(f->SousTitre(), U("Clients  ·  Sans nom"));
        Charger(f, U("A = \"x\"\nB = 1"));
        Caret(f, 0);
        // The keys go in one by one in front of existing code, so the colouring must follow the
        // edit and not only the loading.
        QTest::keyClicks(f->Editeur(), U("Si "));
        const QTextBlock b = f->Editeur()->document()->firstBlock();
        EXPECT_EQ(b.text(), U("Si A = \"x\""));
        QTextCharFormat si, chaine;
        // The colours are read from the layout's additional formats, because they aren't part of
        // the characters' own format. In "Si A = \"x\"" the keyword starts at 0 and the string's
        // opening quote at 7.
        for (const QTextLayout::FormatRange& r : b.layout()->formats()) {
            if (r.start == 0)
                si = r.format;
            if (r.start == 7)
                chaine = r.format;
        }
        EXPECT_EQ(si.foreground().color(), QColor(0x1F, 0x3A, 0x70));
        EXPECT_EQ(si.fontWeight(), QFont::Bold);
        EXPECT_EQ(chaine.foreground().color(), QColor(0xB0, 0x5A, 0x1A));
        // The three typed characters make one undo step, and colouring adds none of its own.
        QTest::keyClick(f->Editeur(), Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(f->Editeur()->toPlainText(), U("A = \"x\"\nB = 1"));
        // Loading a text leaves no undo step either, so Ctrl+Z can't go back past it to the
        // previous content.
        EXPECT_FALSE(f->Editeur()->document()->isUndoAvailable());
    });
}

TEST_F(EditeurCodeEssai, PositionsSurChaqueFinDeLigne)
{
    Script([&](TFEditeurCode* f) {
        for (const char* fin : {"\r\n", "\n", "\r"}) {
            const QString s = U("A = 1") + U(fin) + U("B = 2") + U(fin) + U("C = [abc") + U(fin) + U("D = 4");
            Charger(f, s);
            // Whatever break style was loaded, the text handed back uses CR LF.
            EXPECT_EQ(f->TexteCourant(), QString(s).replace(U(fin), U("\r\n")));
            EXPECT_EQ(f->PositionDe(3, 5), 16);
            // A line past the end is brought back to the last valid position. characterCount()
            // includes the final paragraph separator, hence the 1 taken off.
            EXPECT_EQ(f->PositionDe(9, 1), f->Editeur()->document()->characterCount() - 1);
            Caret(f, 16);
            // This position counts from 1 in the CR LF text: 16, plus one extra character for each
            // of the two breaks, plus 1, gives 19.
            EXPECT_EQ(f->PositionCaret(), 19); // two CR LF before it
            f->VerifierTexte();
            // A failed ASSERT only leaves the step: Repondre still hides the window, and Script
            // still clears the step.
            ASSERT_TRUE(f->Erreur().Trouvee) << fin;
            EXPECT_EQ(f->Erreur().Ligne, 3);
            EXPECT_EQ(f->Erreur().Colonne, 5);
            EXPECT_EQ(Souligne(f), U("[abc"));
            // The error's start counts from 1 in the CR LF text, while mid() counts from 0. The
            // bracket is at 7 + 7 + 4 = 18 there, so the start is 19. Mixing this up with the
            // document position 16 would underline the wrong characters.
            EXPECT_EQ(Souligne(f), f->TexteCourant().mid(f->Erreur().Debut - 1, f->Erreur().Longueur));
            EXPECT_EQ(f->Etat().Sorte, smErreur);
            EXPECT_EQ(f->Etat().Message, f->Erreur().Message);
        }
    });
}

TEST_F(EditeurCodeEssai, VerificationDifferee)
{
    Script([&](TFEditeurCode* f) {
        Charger(f, U("A = 1"));
        // Loading starts the delay just as typing does. The check then runs from the timer alone,
        // with no direct call to it here.
        EXPECT_TRUE(f->Minuterie()->isActive());
        EXPECT_EQ(f->Minuterie()->interval(), 400);
        EXPECT_TRUE(test::Attendre([f] { return !f->Minuterie()->isActive(); }));
        EXPECT_EQ(f->Etat().Message, U("Aucune erreur dans le script"));
        EXPECT_EQ(f->Etat().Sorte, smSucces);
        // A successful check doesn't replace an information message already shown, otherwise the
        // message would vanish at the next delayed check.
        f->PoserMessage(U("une information"), smInfo);
        f->VerifierTexte();
        EXPECT_EQ(f->Etat().Message, U("une information"));
        Charger(f, U("  "));
        // A text made of blanks is neither right nor wrong: the status goes back to empty instead
        // of announcing success.
        f->VerifierTexte();
        EXPECT_EQ(f->Etat().Sorte, smAucun);
        // an error without length: said, nothing underlined
        Charger(f, U("Si a Alors\nx = 1"));
        f->VerifierTexte();
        ASSERT_TRUE(f->Erreur().Trouvee);
        EXPECT_EQ(f->Etat().Sorte, smErreur);
        // A length of 0 gives the underline nothing to cover, so only the message tells of the
        // error. The expectation is made only when the analyser gives no length.
        if (f->Erreur().Longueur == 0)
            EXPECT_EQ(Souligne(f), QString());
        // corrected: the underline goes
        Charger(f, U("C = [abc"));
        f->VerifierTexte();
        EXPECT_EQ(Souligne(f), U("[abc"));
        QTest::keyClick(f->Editeur(), Qt::Key_End);
        QTest::keyClicks(f->Editeur(), U("]"));
        // The edit has started the delay again. Calling the check directly spares the test the 400
        // ms wait.
        EXPECT_TRUE(f->Minuterie()->isActive());
        f->VerifierTexte();
        EXPECT_EQ(Souligne(f), QString());
    });
}

TEST_F(EditeurCodeEssai, AppariementAutourDuCaret)
{
    Script([&](TFEditeurCode* f) {
        Charger(f, U("Si a Alors\n  x = 1\nSinon\n  x = 2\nFinSi\ny = 3"));
        Caret(f, 1); // in "Si"
        QStringList textes;
        // A point is used here as a pair: x is the start and y the length. Both are document
        // positions, so they index the plain text directly.
        for (const QPoint& s : f->Surlignes())
            textes << f->Editeur()->toPlainText().mid(s.x(), s.y());
        // The middle word of the structure is paired too, and the three come in text order.
        EXPECT_EQ(textes, QStringList({U("Si"), U("Sinon"), U("FinSi")}));
        int fonds = 0;
        // The selections also carry other marks, so the pairing is recognised by its background
        // colour; the comparison adds 1 for a match and 0 otherwise.
        for (const QTextEdit::ExtraSelection& x : f->Editeur()->extraSelections())
            fonds += x.format.background().color() == QColor(0xD2, 0xE3, 0xF5);
        EXPECT_EQ(fonds, 3);
        // Selecting "Si" puts the caret at the edge of the keyword, but a selection turns the
        // pairing off.
        Caret(f, 2, 0);
        EXPECT_TRUE(f->Surlignes().isEmpty());
        // The end of the text is in "y = 3", after FinSi, so no structure surrounds the caret.
        Caret(f, f->Editeur()->toPlainText().size());
        EXPECT_TRUE(f->Surlignes().isEmpty());
    });
}

TEST_F(EditeurCodeEssai, AvertissementsPuisNonNAppliqueRien)
{
    const QString avant = C.Modele()->Script;
    const bool applique = Script([&](TFEditeurCode* f) {
        // Three lines of printing keep the blocks in use, then come three structures of three
        // lines, each with an unclosed parenthesis. The faulty lines are therefore 4, 7 and 10.
        QString s = U("Imprimer Entete\nImprimer Ligne\nImprimer Pied\n");
        for (int i = 0; i < 3; ++i)
            s += U("Si (1 = 1 Alors\n  x = 1\nFinSi\n");
        Charger(f, s);
        // Answers "Appliquer quand même ?". The No must leave the window open with the warnings
        // listed.
        FReponses = {mrNo};
        QTest::mouseClick(f->BoutonValider(), Qt::LeftButton);
        EXPECT_EQ(f->Bande()->count(), 3);
        EXPECT_TRUE(f->Bande()->isVisible());
        EXPECT_EQ(f->Etat().Message, U("3 avertissements de l'analyseur, listés sous l'éditeur"));
        ASSERT_EQ(FQuestions.size(), 1);
        EXPECT_EQ(FQuestions[0], U("Le script est valide, mais l'analyseur signale 3 avertissements, listés "
                                   "sous l'éditeur.\nAppliquer quand même ?"));
        EXPECT_TRUE(f->isVisible());
        // a band row leads to its line
        QCoreApplication::processEvents();
        f->Bande()->setCurrentRow(1);
        const int ligne = TFEditeurCode::EtiquetteBande(f->Bande(), 1) / 8;
        EXPECT_EQ(ligne, 7);
        const QPoint rang = f->Bande()->visualItemRect(f->Bande()->item(1)).center();
        QTest::mouseClick(f->Bande()->viewport(), Qt::LeftButton, {}, rang);
        QTest::mouseDClick(f->Bande()->viewport(), Qt::LeftButton, {}, rang);
        // The caret line counts from 0, the line in the tag from 1.
        EXPECT_EQ(f->LigneCaret(), ligne - 1);
        // The text differs from the model's script, so Annuler asks before it drops the changes;
        // Yes lets the window close.
        FReponses = {mrYes};
        QTest::mouseClick(f->BoutonAnnuler(), Qt::LeftButton);
    });
    EXPECT_FALSE(applique);
    EXPECT_EQ(C.Modele()->Script, avant);
}

TEST_F(EditeurCodeEssai, BlocPerduQuestionNonLeGarde)
{
    const bool applique = Script([&](TFEditeurCode* f) {
        // Pied is no longer printed, which makes it the block to remove.
        Charger(f, U("Imprimer Entete\nImprimer Ligne"));
        FReponses = {mrNo};
        // Ctrl+Entrée in the editor validates like the button.
        QTest::keyClick(f->Editeur(), Qt::Key_Return, Qt::ControlModifier);
        EXPECT_FALSE(f->isVisible());
    });
    // The No concerns the block only: the script is applied and the window closes, and Pied stays
    // in the model without being printed. This differs from the question about warnings, where No
    // applies nothing.
    EXPECT_TRUE(applique);
    ASSERT_EQ(FQuestions.size(), 1);
    EXPECT_EQ(FQuestions[0], U("Attention, le bloc Pied va être supprimé !\nConfirmez les modifications du script."));
    EXPECT_TRUE(MemeScript(C.Modele()->Script, U("Imprimer Entete\r\nImprimer Ligne"))) << C.Modele()->Script.toStdString();
    EXPECT_EQ(C.Modele()->Blocs.size(), 3u);
    // no factory script: never a marker
    EXPECT_FALSE(xCommenceParMarque(C.Modele()->Script));
}

TEST_F(EditeurCodeEssai, NouvelleFormuleFautivePuisCorrigee)
{
    // Block 1 is Ligne. The count taken before shows that a refused formula adds no zone and an
    // accepted one adds exactly one.
    const size_t avant = C.Modele()->Blocs[1]->Zones.size();
    FEtape = [&](TFEditeurCode* f) {
        EXPECT_EQ(f->Titre(), U("Formule de calcul"));
        EXPECT_EQ(f->SousTitre(), U("Clients  ·  Sans nom  ·  bloc Ligne"));
        EXPECT_FALSE(f->BoutonOrigine()->isVisible());
        // An operand is missing. Unlike a warning, which can be applied after a question, an error
        // blocks the validation without asking.
        QTest::keyClicks(f->Editeur(), U("1 +"));
        QTest::mouseClick(f->BoutonValider(), Qt::LeftButton);
        EXPECT_TRUE(f->isVisible());
        EXPECT_EQ(f->Etat().Sorte, smErreur);
        EXPECT_EQ(f->Bande()->count(), 1);
        EXPECT_EQ(C.Modele()->Blocs[1]->Zones.size(), avant);
        // Puts the caret back behind "1 +" wherever the refused validation left it, so the
        // correction reads "1 + 2".
        QTest::keyClick(f->Editeur(), Qt::Key_End);
        QTest::keyClicks(f->Editeur(), U(" 2"));
        QTest::mouseClick(f->BoutonValider(), Qt::LeftButton);
        EXPECT_FALSE(f->isVisible());
    };
    EXPECT_TRUE(TFEditeurCode::PoserFormule(&C, 1, 20, 0, Dictionnaire()));
    FEtape = nullptr;
    ASSERT_EQ(C.Modele()->Blocs[1]->Zones.size(), avant + 1);
    // The new zone is appended, so it is read at the end of the list.
    EXPECT_EQ(C.Modele()->Blocs[1]->Zones.back()->Formule, U("1 + 2"));
}

TEST_F(EditeurCodeEssai, AbandonSeulementApresUnVraiChangement)
{
    // trailing blanks only: closes without a question
    EXPECT_FALSE(Script([&](TFEditeurCode* f) {
        QTest::keyClick(f->Editeur(), Qt::Key_End);
        QTest::keyClicks(f->Editeur(), U("   "));
        QTest::keyClick(f->Editeur(), Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    }));
    // Blanks at the end don't count as a change, so Échap closed the window at once.
    EXPECT_TRUE(FQuestions.isEmpty());

    // a changed formula: asked, "Non" keeps the window
    FEtape = [&](TFEditeurCode* f) {
        EXPECT_EQ(f->Editeur()->toPlainText(), U("1 + 1"));
        QTest::keyClick(f->Editeur(), Qt::Key_End);
        QTest::keyClicks(f->Editeur(), U(" + 1"));
        FReponses = {mrNo};
        QTest::keyClick(f->Editeur(), Qt::Key_Escape);
        EXPECT_TRUE(f->isVisible());
        // Closing the window goes through the same question as Échap; this time the answer lets it
        // close.
        FReponses = {mrYes};
        f->close();
        EXPECT_FALSE(f->isVisible());
    };
    // Zone 0 of block 1 is the formula "1 + 1" of the sample model. An abandoned edit returns
    // false and leaves it as it was.
    EXPECT_FALSE(TFEditeurCode::ModifierFormule(&C, TxRefZone::Creer(1, 0), Dictionnaire()));
    FEtape = nullptr;
    // One question per attempt to leave, the refused one included.
    ASSERT_EQ(FQuestions.size(), 2);
    EXPECT_EQ(FQuestions[0], U("Abandonner les modifications de la formule ?"));
    EXPECT_EQ(C.Modele()->Blocs[1]->Zones[0]->Formule, U("1 + 1"));
}

TEST_F(EditeurCodeEssai, BandeEtLigneDuJournal)
{
    QStringList lignes;
    for (int i = 1; i <= 30; ++i)
        lignes << QStringLiteral("x%1 = %1").arg(i);
    C.Modele()->Script = lignes.join(u'\n');
    Script(
        [&](TFEditeurCode* f) {
            QCoreApplication::processEvents();
            // The last argument of the call, 12, is the line to show on opening. It is selected
            // whole.
            EXPECT_EQ(f->Editeur()->textCursor().selectedText(), U("x12 = 12"));
            EXPECT_EQ(f->Etat().Message, U("Ligne 12 : la ligne choisie dans le journal de l'aperçu."));
            EXPECT_EQ(f->Etat().Sorte, smInfo);
            // "x12 = 12" has eight characters and the caret sits after them, hence column 9
            // counting from 1.
            EXPECT_EQ(xTexteBarreEtat(f->Etat()), U("Ligne 12, colonne 9   ·   30 lignes"));
            f->MontrerBande({U("a"), U("b"), U("c"), U("d"), U("e"), U("Ligne 5 : x")}, smErreur);
            // Six rows are given but the height stops at four; the rest is reached by scrolling.
            // The height of a row is scaled and rounded before it is multiplied, and the expected
            // value must round in the same order.
            EXPECT_EQ(f->Bande()->height(), qRound(24 * EchelleControle(f)) * 4 + 4);
            // The line is read from the message itself: row 5 says "Ligne 5", so its tag is 5 x 8
            // plus the kind.
            EXPECT_EQ(TFEditeurCode::EtiquetteBande(f->Bande(), 5), 5 * 8 + smErreur);
            f->CacherBande();
            EXPECT_FALSE(f->Bande()->isVisible());
            // a journal line past the text: nothing
            f->PoserMessage({}, smAucun);
            // The script has 30 lines. The status was emptied just before, so it would show a
            // message if the call had set one.
            f->MontrerLigneDuJournal(40);
            EXPECT_EQ(f->Etat().Sorte, smAucun);
            // the status bar leads to the error
            Charger(f, U("A = 1\nB = [abc"));
            f->VerifierTexte();
            // A double-click on the bar selects the faulty text, not just its line.
            QTest::mouseDClick(f->BarreEtat(), Qt::LeftButton);
            EXPECT_EQ(f->Editeur()->textCursor().selectedText(), U("[abc"));
            // Another text was loaded over the script, so closing asks.
            FReponses = {mrYes};
            f->close();
        },
        12);
}

TEST_F(EditeurCodeEssai, CadreDuDictionnaire)
{
    Script([&](TFEditeurCode* f) {
        TFCadreDictionnaire* c = f->Cadre();
        ASSERT_EQ(c->Vue().size(), 3);
        EXPECT_EQ(c->RacineChoisie(), 0);
        c->ChoisirRacine(1);
        EXPECT_EQ(c->ArbreChamps()->count(), 2);
        // the chosen root filtered out: the first shown becomes chosen
        c->SetFiltre(U("societe"));
        // Root 1 was chosen and doesn't match, so root 0, the only one left, takes its place.
        EXPECT_EQ(c->RacineChoisie(), 0);
        EXPECT_EQ(c->ArbreTables()->count(), 1);
        c->SetFiltre(U(" NUM "));
        EXPECT_EQ(c->RacineChoisie(), 1);
        ASSERT_EQ(c->ArbreChamps()->count(), 1);
        EXPECT_EQ(c->ArbreChamps()->item(0)->text(), U("Numéro"));
        // Échap with the filter focused clears it, then closes
        c->AllerAuFiltre();
        // The key is sent to the inner line edit, which holds the focus. The first Échap is used
        // up by the filter and doesn't reach the cancelling of the window.
        QTest::keyClick(c->SaisieFiltre()->Edit(), Qt::Key_Escape);
        EXPECT_EQ(c->Filtre(), QString());
        EXPECT_TRUE(f->isVisible());
        // Clearing the filter brings the other roots back without moving the choice to the first
        // one.
        EXPECT_EQ(c->RacineChoisie(), 1);
        // a double-click inserts the field's script text at the caret
        Charger(f, U("x = "));
        Caret(f, 4);
        QCoreApplication::processEvents();
        // A click outside the visible part of the list would reach no row, and the insertion check
        // would then fail for an unrelated reason.
        ASSERT_TRUE(c->ArbreChamps()->viewport()->rect().contains(
            c->ArbreChamps()->visualItemRect(c->ArbreChamps()->item(1)).center()));
        const QPoint champ = c->ArbreChamps()->visualItemRect(c->ArbreChamps()->item(1)).center();
        QTest::mouseClick(c->ArbreChamps()->viewport(), Qt::LeftButton, {}, champ);
        QTest::mouseDClick(c->ArbreChamps()->viewport(), Qt::LeftButton, {}, champ);
        // Row 1 inserts the leaf's script text, "Fac.DATE_PIECE", not the label "Date" shown in
        // the list.
        EXPECT_EQ(f->Editeur()->toPlainText(), U("x = Fac.DATE_PIECE"));
        // the header's switch shows the references
        f->BasculeVue()->SetChoix(1);
        EXPECT_TRUE(c->VueReferences());
        EXPECT_EQ(c->ArbreChamps()->item(0)->text(), U("NUMERO"));
        FReponses = {mrYes};
        c->AllerAuFiltre();
        // The filter is empty now, so the same key cancels the window, which asks because the text
        // was changed.
        QTest::keyClick(c->SaisieFiltre()->Edit(), Qt::Key_Escape);
        EXPECT_FALSE(f->isVisible());
    });
    // Only the second Échap asked; the one that cleared the filter did not.
    EXPECT_EQ(FQuestions.size(), 1);

    TxInterrupteur s;
    int changes = 0;
    s.OnChange = [&] { ++changes; };
    s.DefinirLibelles({U("a"), U("b"), U("c")});
    // Going from 0 to 2 notifies once. Repeating the same choice does nothing, and 5 is ignored
    // because there are only three labels.
    s.SetChoix(2);
    s.SetChoix(2);
    s.SetChoix(5);
    EXPECT_EQ(changes, 1);
    s.DefinirLibelles({U("a"), U("b")});
    // With two labels left, choice 2 no longer exists and falls back to 0. This reset is silent:
    // OnChange isn't called.
    EXPECT_EQ(s.Choix(), 0);
    EXPECT_EQ(changes, 1);
}

TEST_F(EditeurCodeEssai, PlacementParMode)
{
    // The step ends without validating or cancelling, so hiding the window is enough for its
    // placement to be kept.
    Script([&](TFEditeurCode* f) { f->showMaximized(); });
    // Scripts and formulas keep separate placements: the maximised script window has no effect on
    // the formula window, and is found again at the next script.
    FEtape = [&](TFEditeurCode* f) { EXPECT_FALSE(f->windowState() & Qt::WindowMaximized); };
    TFEditeurCode::ModifierFormule(&C, TxRefZone::Creer(1, 0), Dictionnaire());
    Script([&](TFEditeurCode* f) { EXPECT_TRUE(f->windowState() & Qt::WindowMaximized); });
}

// ----- Gutter, Entrée, completion, find, dictionary ----------------------------------------

TEST(ReglesEditeurCode, GouttiereLargeurEtPeinture)
{
    QFont f(QStringLiteral("DejaVu Sans Mono"));
    f.setPixelSize(14);
    const QFontMetrics m(f);
    // The gutter has room for at least three digits, so 9 and 999 lines give the same width and it
    // only grows at 1000. The fixed 28 pixels come on top of the digits.
    EXPECT_EQ(xLargeurGouttiere(9, m), m.horizontalAdvance(U("000")) + 28);
    EXPECT_EQ(xLargeurGouttiere(999, m), m.horizontalAdvance(U("000")) + 28);
    EXPECT_EQ(xLargeurGouttiere(1000, m), m.horizontalAdvance(U("0000")) + 28);

    // Twelve rows of 20 pixels fill the height of 240. The state counts lines from 1, so row n
    // covers y from (n - 1) x 20: row 7 has its middle at 130.
    QImage image(60, 240, QImage::Format_RGB32);
    image.fill(Qt::white);
    TxEtatGouttiere e;
    e.NbLignes = 12;
    e.HauteurLigne = 20;
    e.LigneDuCaret = 2;
    e.LigneErreur = 7;
    e.DebutStructure = 3;
    e.FinStructure = 9;
    {
        // The painter ends with this scope, before the pixels are read.
        QPainter p(&image);
        p.setFont(f);
        xPeindreGouttiere(p, image.rect(), e);
    }
    const auto pixel = [&](int x, int y) { return QColor(image.pixel(x, y)); };
    EXPECT_EQ(pixel(7, 6 * 20 + 10), QColor(0xC9, 0x28, 0x28));  // the dot of row 7
    EXPECT_NE(pixel(7, 5 * 20 + 10), QColor(0xC9, 0x28, 0x28));  // none on row 6
    // The bar stands 4 pixels in from the right edge, at x = 55. It covers rows 3 to 9 inclusive:
    // the middles at 50 and 170 have its colour, and the one at 190, in row 10, doesn't.
    EXPECT_EQ(pixel(59 - 4, 2 * 20 + 10), QColor(0x1F, 0x6F, 0xC4)); // the bar from row 3
    EXPECT_EQ(pixel(59 - 4, 8 * 20 + 10), QColor(0x1F, 0x6F, 0xC4)); // to row 9
    EXPECT_NE(pixel(59 - 4, 9 * 20 + 10), QColor(0x1F, 0x6F, 0xC4));
    // Read near the left edge, away from the digits, the dot and the bar, so that only the
    // background counts. Row 2 has the caret's tint and row 1 the plain one.
    EXPECT_EQ(pixel(2, 20 + 2), QColor(0xF4, 0xF8, 0xFD)); // the caret row
    EXPECT_EQ(pixel(2, 2), QColor(0xFA, 0xFB, 0xFC));
    // The last column of pixels is the separator from the text.
    EXPECT_EQ(pixel(59, 50), QColor(0xE4, 0xE8, 0xED));
}

TEST(ReglesEditeurCode, Recherche)
{
    struct Cas {
        const char* Texte;
        const char* Mot;
        bool Casse, Mot_;
        const char* Attendu;
    };
    // Matches may overlap, so "aa" is found at 0 and 1 in "aaa". For whole words an underscore
    // belongs to the word, which rules out Lit_2 and leaves only 18. Ignoring case doesn't bring É
    // and é together. An empty text or an empty word gives nothing.
    for (const Cas& c : {Cas{"aaa", "aa", false, false, "0 1"}, Cas{"LitSuivant Lit_2 (Lit)", "Lit", false, true, "18"},
                         Cas{"LitSuivant (Lit)", "Lit", false, false, "0 12"}, Cas{"x LIT", "lit", false, false, "2"},
                         Cas{"x LIT", "lit", true, false, ""}, Cas{"É", "é", false, false, ""}, Cas{"", "a", false, false, ""},
                         Cas{"abc", "", false, false, ""}}) {
        QStringList t;
        for (int i : xOccurrences(U(c.Texte), U(c.Mot), c.Casse, c.Mot_))
            t << QString::number(i);
        EXPECT_EQ(t.join(u' '), U(c.Attendu)) << c.Texte << " / " << c.Mot;
    }
    // The word stands at 0, 6 and 12. Forward from 1 gives 6; from 13 the search wraps to 0;
    // backward from 0 it wraps to 12. A word not found gives -1, and a negative position is
    // refused instead of being read.
    const QString t = U("Lit a Lit b Lit");
    EXPECT_EQ(xOccurrenceSuivante(t, U("Lit"), 1, true, false, false), 6);
    EXPECT_EQ(xOccurrenceSuivante(t, U("Lit"), 13, true, false, false), 0);
    EXPECT_EQ(xOccurrenceSuivante(t, U("Lit"), 0, false, false, false), 12);
    EXPECT_EQ(xOccurrenceSuivante(t, U("zz"), 0, true, false, false), -1);
    EXPECT_FALSE(xOccurrenceA(t, U("Lit"), -1, false, false));
}

TEST_F(EditeurCodeEssai, GouttiereTeinteEtRepere)
{
    Script([&](TFEditeurCode* f) {
        Charger(f, U("A = 1\nB = 2"));
        EXPECT_EQ(f->Gouttiere()->width(), xLargeurGouttiere(2, QFontMetrics(f->Gouttiere()->font())));
        // Finds the caret line by its full-width property and then compares its colour, so an
        // underline or a paired word isn't taken for it.
        const auto teinte = [f] {
            for (const QTextEdit::ExtraSelection& x : f->Editeur()->extraSelections())
                if (x.format.property(QTextFormat::FullWidthSelection).toBool())
                    return x.format.background().color() == QColor(0xF4, 0xF8, 0xFD);
            return false;
        };
        EXPECT_TRUE(teinte());
        // A selection hides the tint of the line; a plain caret brings it back.
        Caret(f, 3, 0);
        EXPECT_FALSE(teinte());
        Caret(f, 7);
        EXPECT_TRUE(teinte());
        EXPECT_EQ(f->EtatGouttiere().LigneDuCaret, 2);
        // the guide at column 80 follows horizontal scrolling
        Charger(f, U("x = \"") + QString(300, u'a') + U("\""));
        QCoreApplication::processEvents();
        const int avant = f->XRepere();
        // -1 means that the guide isn't visible. The subtraction below makes sense only from a
        // visible position.
        ASSERT_GE(avant, 0);
        QScrollBar* h = f->Editeur()->horizontalScrollBar();
        h->setValue(50);
        QCoreApplication::processEvents();
        EXPECT_EQ(f->XRepere(), avant - 50);
        h->setValue(h->maximum());
        QCoreApplication::processEvents();
        // At the far end of a line of more than 300 characters, column 80 has gone out on the
        // left, so the guide is not drawn instead of getting a negative position.
        EXPECT_EQ(f->XRepere(), -1);
        // an error and a structure reach the gutter
        Charger(f, U("x = 1\nSi a Alors\n  y = 2\nFinSi\nz = [abc"));
        f->VerifierTexte();
        Caret(f, 7);
        const TxEtatGouttiere e = f->EtatGouttiere();
        EXPECT_EQ(e.LigneErreur, 5);
        EXPECT_EQ(e.DebutStructure, 2);
        EXPECT_EQ(e.FinStructure, 4);
    });
}

TEST_F(EditeurCodeEssai, EntreeIndenteEnUnSeulPas)
{
    Script([&](TFEditeurCode* f) {
        QPlainTextEdit* e = f->Editeur();
        const auto ligne = [e](int n) { return e->document()->findBlockByNumber(n).text(); };
        Charger(f, U("Si a Alors"));
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->document()->blockCount(), 2);
        EXPECT_FALSE(ligne(1).isEmpty());
        EXPECT_TRUE(ligne(1).trimmed().isEmpty());
        // The indentation step is measured, not assumed, so the test holds for another step size.
        const int pas = int(ligne(1).size());
        // "Si a Alors" has 10 characters and the break makes 11; the caret must stand after the
        // inserted blanks.
        EXPECT_EQ(e->textCursor().position(), 11 + pas);
        QTest::keyClicks(e, U("x = 1"));
        QTest::keyClick(e, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(e, U("FinSi"));
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(ligne(2), U("FinSi")); // back to its opening's indentation
        EXPECT_EQ(ligne(3), QString());
        // one undo step for the last Entrée
        QTest::keyClick(e, Qt::Key_Z, Qt::ControlModifier);
        // Entrée did two things, breaking the line and moving FinSi back. One Ctrl+Z undoes both,
        // which leaves three lines with FinSi indented as typed.
        EXPECT_EQ(e->document()->blockCount(), 3);
        EXPECT_EQ(ligne(2), QString(pas, u' ') + U("FinSi"));
        // blanks after the caret swallowed, a selection replaced
        Charger(f, U("x = 1   y = 2"));
        Caret(f, 5);
        // The caret is right after "x = 1". The three blanks that follow would otherwise become an
        // unwanted indentation of the new line.
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->toPlainText(), U("x = 1\ny = 2"));
        Charger(f, U("x = 1 ; y = 2"));
        Caret(f, 8, 5);
        // The selection from 5 to 8 is " ; ", and the break takes its place.
        QTest::keyClick(e, Qt::Key_Return);
        EXPECT_EQ(e->toPlainText(), U("x = 1\ny = 2"));
    });
}

TEST_F(EditeurCodeEssai, ListeDeCompletion)
{
    Script([&](TFEditeurCode* f) {
        QPlainTextEdit* e = f->Editeur();
        // The apostrophe opens a comment, where nothing is proposed: the request only leaves a
        // message.
        Charger(f, U("x = 1 ' "));
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(f->Etat().Message, U("Aucune proposition ici"));
        EXPECT_FALSE(f->ListeVisible());
        Charger(f, U("x = "));
        e->moveCursor(QTextCursor::End);
        QTest::keyClicks(e, U("zzz"));
        QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
        EXPECT_EQ(f->Etat().Message, U("Aucune proposition pour « zzz »"));
        EXPECT_FALSE(f->ListeVisible());

        Charger(f, U("x = Fac."));
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(f->ListeVisible());
        // The prefix "Fac." narrows the proposals to the two fields of that root.
        EXPECT_EQ(f->Propositions().size(), 2);
        const int rang = qRound(26 * EchelleControle(f));
        // The frame fits its two rows, plus a border and a scaled margin. The row height is
        // rounded before it is multiplied.
        EXPECT_EQ(f->CadreListe()->height(), rang * 2 + 2 + qRound(4 * EchelleControle(f)));
        EXPECT_FALSE(f->Liste()->hasFocus());
        // The focus never leaves the editor, so the keys that drive the list are sent to the
        // editor and typing goes on as usual.
        EXPECT_TRUE(e->hasFocus());
        QTest::keyClick(e, Qt::Key_Up);
        // Haut on the first row stays there instead of wrapping to the last.
        EXPECT_EQ(f->Liste()->currentRow(), 0);
        QTest::keyClick(e, Qt::Key_PageDown);
        EXPECT_EQ(f->Liste()->currentRow(), 1);
        // Kept before typing, because the list of proposals is worked out again at the next key
        // and the row may change.
        const QString choisi = f->Propositions()[1].Insertion;
        // typing keeps the same proposal while it is proposed
        QTest::keyClicks(e, choisi.left(1));
        ASSERT_TRUE(f->ListeVisible());
        EXPECT_EQ(f->Propositions()[f->Liste()->currentRow()].Insertion, choisi);
        QTest::keyClick(e, Qt::Key_Tab);
        EXPECT_FALSE(f->ListeVisible());
        // Tab replaces the letter already typed, so it doesn't appear twice in the result.
        EXPECT_EQ(e->toPlainText(), U("x = Fac.") + choisi);
        // out of the word, the list closes
        Charger(f, U("x = Fac."));
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(f->ListeVisible());
        // Home takes the caret out of the word being completed.
        QTest::keyClick(e, Qt::Key_Home);
        EXPECT_FALSE(f->ListeVisible());
    });
}

TEST_F(EditeurCodeEssai, BulleDUnChamp)
{
    Script([&](TFEditeurCode* f) {
        QPlainTextEdit* e = f->Editeur();
        Charger(f, U("x = Fac.NUMERO"));
        QCoreApplication::processEvents();
        QTextCursor c(e->document());
        // Position 10 is inside NUMERO, which starts at 8, so the point is well over the field.
        c.setPosition(10);
        const QPoint sur = e->cursorRect(c).center();
        // Sends the tooltip event straight to the viewport, which avoids depending on the mouse
        // and the hover delay.
        const auto survoler = [&](const QPoint& p) {
            QHelpEvent h(QEvent::ToolTip, p, e->viewport()->mapToGlobal(p));
            QCoreApplication::sendEvent(e->viewport(), &h);
        };
        survoler(sur);
        EXPECT_FALSE(f->TexteBulle().isEmpty());
        // The rectangle is in viewport coordinates, like the point it is compared with.
        EXPECT_TRUE(f->RectBulle().contains(sur));
        survoler(sur + QPoint(400, 0));
        EXPECT_TRUE(f->TexteBulle().isEmpty());
        e->moveCursor(QTextCursor::End);
        QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
        // Same point as the first time, but completion has just been requested, and no bubble
        // comes up with it.
        survoler(sur);
        EXPECT_TRUE(f->TexteBulle().isEmpty());
    });
}

TEST_F(EditeurCodeEssai, RechercheDansLaFenetre)
{
    Script([&](TFEditeurCode* f) {
        QPlainTextEdit* e = f->Editeur();
        // Mixed breaks on purpose. In the document each break counts for one character, so the
        // four occurrences stand at 0, 8, 16 and 20.
        Charger(f, U("Lit\nx = Lit\r\ny = Lit\nLit"));
        // F3 with nothing searched opens the bar
        QTest::keyClick(e, Qt::Key_F3);
        EXPECT_TRUE(f->BarreRecherche()->isVisible());
        Caret(f, 0);
        // The search runs while typing and starts from the caret, set to 0 just before, hence the
        // first of the four.
        QTest::keyClicks(f->SaisieRecherche()->Edit(), U("Lit"));
        EXPECT_EQ(e->textCursor().selectionStart(), 0);
        EXPECT_EQ(f->Etat().Message, U("« Lit » : 1 sur 4"));
        QTest::keyClick(e, Qt::Key_F3);
        EXPECT_EQ(e->textCursor().selectionStart(), 8); // one character per break
        EXPECT_EQ(e->textCursor().selectedText(), U("Lit"));
        QTest::keyClick(e, Qt::Key_F3);
        QTest::keyClick(e, Qt::Key_F3);
        EXPECT_EQ(f->Etat().Message, U("« Lit » : 4 sur 4"));
        // From the last match the search goes back to the first, and Maj+F3 goes the other way
        // round.
        QTest::keyClick(e, Qt::Key_F3);
        EXPECT_EQ(f->Etat().Message, U("« Lit » : 1 sur 4"));
        QTest::keyClick(e, Qt::Key_F3, Qt::ShiftModifier);
        EXPECT_EQ(f->Etat().Message, U("« Lit » : 4 sur 4"));
        // a badge toggled searches again
        f->SaisieRecherche()->SetTexte(U("LIT")); // from the selection's start: the same match
        EXPECT_EQ(f->Etat().Message, U("« LIT » : 4 sur 4"));
        const int avant = e->textCursor().selectionStart();
        // With case respected, "LIT" isn't in the text. The message turns into a warning and the
        // selection stays on the last match.
        f->PastilleCasse()->SetCoche(true);
        EXPECT_EQ(f->Etat().Message, U("Introuvable : « LIT »"));
        EXPECT_EQ(f->Etat().Sorte, smAvertissement);
        EXPECT_EQ(e->textCursor().selectionStart(), avant);
        // Échap in the box closes the bar
        f->SaisieRecherche()->Edit()->setFocus();
        QTest::keyClick(f->SaisieRecherche()->Edit(), Qt::Key_Escape);
        EXPECT_FALSE(f->BarreRecherche()->isVisible());
        EXPECT_TRUE(f->isVisible());
        // Ctrl+F takes a short one-line selection, not a longer one
        Caret(f, 6, 4);
        QTest::keyClick(e, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(f->SaisieRecherche()->Texte(), U("x "));
        // This selection runs over a line break, so it isn't taken and the box keeps its previous
        // word.
        Caret(f, 10, 0);
        QTest::keyClick(e, Qt::Key_F, Qt::ControlModifier);
        EXPECT_EQ(f->SaisieRecherche()->Texte(), U("x "));
        FReponses = {mrYes};
        f->close();
    });
}

TEST_F(EditeurCodeEssai, DictionnaireTenuAuPasDesListes)
{
    int appels = 0;
    // Counts the rebuilds. A rebuild is expected only when the lists used by the script change or
    // when the script becomes right again, not at each check.
    const TxRebatirDictionnaire rebatir = [&](const QString&) {
        ++appels;
        return Dictionnaire();
    };
    // "Si" has no "FinSi", so the script opens in error, although its list can already be read.
    C.Modele()->Script = U("A = Liste \"CLIENTS\"\nSi a Alors");
    Script(
        [&](TFEditeurCode* f) {
            f->VerifierTexte(); // wrong at opening: rebuilt at the first check
            EXPECT_EQ(appels, 1);
            QTest::keyClicks(f->Editeur(), U(" "));
            f->VerifierTexte(); // still wrong, same lists
            EXPECT_EQ(appels, 1);
            f->ChargerTexte(U("A = Liste \"CLIENTS\"\nSi a Alors\nFinSi"));
            f->VerifierTexte(); // right again
            // The lists haven't changed since the first rebuild: going from wrong to right is
            // enough to cause one.
            EXPECT_EQ(appels, 2);
            f->ChargerTexte(U("a = Liste \"clients\"\nSi a Alors\nFinSi"));
            f->VerifierTexte(); // case only
            // Names are compared without case, so "clients" and "a" bring no new list.
            EXPECT_EQ(appels, 2);
            f->ChargerTexte(U("A = Liste \"CLIENTS\"\nB = Liste \"FACTURES\""));
            f->VerifierTexte();
            // A second list, FACTURES, is new, so the dictionary is rebuilt.
            EXPECT_EQ(appels, 3);
            EXPECT_EQ(f->Reconstructions(), 3);
            FReponses = {mrYes};
            f->close();
        },
        0, rebatir);
    // a formula keeps the dictionary given
    FEtape = [&](TFEditeurCode* f) {
        f->VerifierTexte();
        EXPECT_EQ(f->Reconstructions(), 0);
        EXPECT_EQ(f->Cadre()->Dictionnaire().Racines.size(), 3);
    };
    TFEditeurCode::ModifierFormule(&C, TxRefZone::Creer(1, 0), Dictionnaire());
    FEtape = nullptr;
}

TEST_F(EditeurCodeEssai, ChampGlisseDuCadreSeulement)
{
    Script([&](TFEditeurCode* f) {
        TFCadreDictionnaire* c = f->Cadre();
        c->ChoisirRacine(1);
        QCoreApplication::processEvents();
        Charger(f, U("x = \ny = 2"));
        QWidget* v = f->Editeur()->viewport();
        QTextCursor fin(f->Editeur()->document());
        // The end of "x = ", on the first line. The point is moved one pixel to the right of the
        // caret position.
        fin.setPosition(4);
        const QPoint depot = f->Editeur()->cursorRect(fin).center() + QPoint(1, 0);
        // Sends the enter and the drop directly to the viewport, without a real drag, and returns
        // whether the enter was accepted. The drop is sent even after a refusal, which shows that
        // it then changes nothing.
        const auto deposer = [&](QMimeData* m) {
            QDragEnterEvent entre(depot, Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(v, &entre);
            QDropEvent pose(QPointF(depot), Qt::CopyAction, m, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(v, &pose);
            return entre.isAccepted();
        };
        // text from anywhere else is refused
        QMimeData texte;
        texte.setText(U("ailleurs"));
        EXPECT_FALSE(deposer(&texte));
        EXPECT_EQ(f->Editeur()->toPlainText(), U("x = \ny = 2"));
        // a field pressed in the list, then dropped at the point
        const QPoint champ = c->ArbreChamps()->visualItemRect(c->ArbreChamps()->item(0)).center();
        // Pressing is enough for the frame to remember the field's text; releasing at the same
        // point starts no drag.
        QTest::mousePress(c->ArbreChamps()->viewport(), Qt::LeftButton, {}, champ);
        QTest::mouseRelease(c->ArbreChamps()->viewport(), Qt::LeftButton, {}, champ);
        EXPECT_EQ(c->TexteGlisse(), U("Fac.NUMERO"));
        QMimeData du;
        // The data is empty: the type only marks the drag as coming from the frame, and the text
        // inserted is the one the frame remembered.
        du.setData(TFCadreDictionnaire::TypeMime(), {});
        // The caret is put on the second line, away from the drop, to show that the field goes
        // where it is dropped and not at the caret.
        Caret(f, 9);
        EXPECT_TRUE(deposer(&du));
        EXPECT_EQ(f->Editeur()->toPlainText(), U("x = Fac.NUMERO\ny = 2"));
        FReponses = {mrYes};
        f->close();
    });
}

TEST_F(EditeurCodeEssai, ListeDeDixRangsTenueDansLaFenetre)
{
    Script([&](TFEditeurCode* f) {
        // Twenty-three fields added to the two of root 1 make 25 proposals after "Fac.", well over
        // the ten rows the list can show.
        TxDictionnaire d = Dictionnaire();
        for (int i = 0; i < 23; ++i)
            d.Racines[1].Feuilles << TxFeuille{QStringLiteral("CHAMP_%1").arg(i, 2, 10, QChar(u'0')), {}, scTexte,
                                               QStringLiteral("Fac.CHAMP_%1").arg(i, 2, 10, QChar(u'0'))};
        // Loading the frame is enough to change what completion proposes after "Fac.".
        f->Cadre()->Charger(d);
        QPlainTextEdit* e = f->Editeur();
        QStringList lignes;
        for (int i = 0; i < 80; ++i)
            lignes << QStringLiteral("x%1 = 1").arg(i);
        // near the bottom and far right: above the word, inside the window
        Charger(f, lignes.join(u'\n') + u'\n' + QString(60, u' ') + U("y = Fac."));
        e->moveCursor(QTextCursor::End);
        e->ensureCursorVisible();
        QCoreApplication::processEvents();
        QTest::keyClick(e, Qt::Key_Space, Qt::ControlModifier);
        ASSERT_TRUE(f->ListeVisible());
        ASSERT_GE(f->Propositions().size(), 25);
        const double s = EchelleControle(f);
        // The height stops at ten rows, with the same border and margin as the short list.
        EXPECT_EQ(f->CadreListe()->height(), qRound(26 * s) * 10 + 2 + qRound(4 * s));
        // The caret is converted to window coordinates, the ones used by the list frame's
        // geometry.
        const QPoint mot = e->viewport()->mapTo(f, e->cursorRect().topLeft());
        // There is no room under the last line, so the list goes above the word without covering
        // it.
        EXPECT_LT(f->CadreListe()->geometry().bottom(), mot.y());
        EXPECT_LE(f->CadreListe()->geometry().right(), f->width() - 1);
        EXPECT_GE(f->CadreListe()->x(), 0);
        // Page suivante stops on the last row, Haut on the first
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(e, Qt::Key_PageDown);
        // Five pages go past the 25 rows, so this checks that the movement stops at the end.
        EXPECT_EQ(f->Liste()->currentRow(), f->Liste()->count() - 1);
        for (int i = 0; i < 5; ++i)
            QTest::keyClick(e, Qt::Key_PageUp);
        QTest::keyClick(e, Qt::Key_Up);
        EXPECT_EQ(f->Liste()->currentRow(), 0);
        QTest::keyClick(e, Qt::Key_Escape);
        // Échap closes the list first, and the window stays open.
        EXPECT_FALSE(f->ListeVisible());
        EXPECT_TRUE(f->isVisible());
    });
}

} // namespace
