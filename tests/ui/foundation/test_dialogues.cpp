// Message boxes, input boxes and the progress window, driven as a person
// would: keys and clicks on the real dialogs, shown through the modal hook
// (and once through the real modal loop).
#include "core/Types.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Memo.h"

#include <QApplication>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <QTextEdit>
#include <QPointer>
#include <QTimer>

#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

// What a box showed, and the hand of the person in front of it.
struct TxTemoin {
    QString Titre;
    QSize Taille;
    QStringList Boutons; // right to left, as placed
    // Read while the box is shown: it is gone once the call returns.
    QVector<TxGenreBouton> Genres;
    // Index i names the same button in Boutons, Genres, Gauches and Widgets, so a position found
    // by label in one list serves in the others.
    QVector<int> Gauches;
    // Guarded pointers, as the buttons belong to the box: one that has been deleted reads as null
    // instead of dangling.
    QVector<QPointer<TZov_Bouton>> Widgets;
    // Counts the runs of the hook and is not reset between boxes, so 0 proves that no window was
    // asked for.
    int Appels = 0;
};

// Each test sets FMain, then calls the function under test. The hook installed by SetUp shows the
// box, notes it in FVu, lets FMain act on it and gives the box's result back to the caller.
class Dialogues : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxTemoin FVu;
    // Has to close the box itself: the hook runs no modal loop and reads the result as soon as
    // this returns. Left empty, the box is only recorded.
    std::function<void(TxFenetreDialogue*)> FMain;

    void SetUp() override
    {
        // Captures the fixture, so it must not outlive it; TearDown takes it out again.
        SurMontrerModal = [this](QDialog* d) {
            auto* f = qobject_cast<TxFenetreDialogue*>(d);
            ++FVu.Appels;
            FVu.Titre = d->windowTitle();
            FVu.Taille = d->size();
            // show() and not exec(): control comes straight back, and FMain can press keys and
            // check widgets in plain sequence.
            d->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(d));
            // One test often opens several boxes in turn. Without this the buttons of the earlier
            // ones would stay in the lists and the exact comparisons would fail.
            FVu.Boutons.clear();
            FVu.Widgets.clear();
            FVu.Genres.clear();
            FVu.Gauches.clear();
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>()) {
                FVu.Boutons << b->Libelle();
                FVu.Genres << b->Genre();
                FVu.Gauches << b->x();
                FVu.Widgets << b;
            }
            if (FMain)
                FMain(f);
            // Key presses and clicks from QTest are delivered before they return, so the answer is
            // already stored here.
            return d->result();
        };
    }
    void TearDown() override
    {
        // These hooks are global and their lambdas refer to the fixture or to locals of a test;
        // left in place, the next box shown would call into dead objects.
        SurMontrerModal = nullptr;
        SurSignalerIncident = nullptr;
        ConfigurerIncidents({});
    }

    static void Touche(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // Finds a button of the last box shown by its exact label, null when there is none. Usable
    // from FMain, while the box is still there.
    TZov_Bouton* Bouton(const QString& libelle) const
    {
        for (const QPointer<TZov_Bouton>& b : FVu.Widgets)
            if (b && b->Libelle() == libelle)
                return b;
        return nullptr;
    }
};

TEST_F(Dialogues, InformerSansTitrePrendLeTitreDuGenre)
{
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Return); };
    // No title is passed, so the one seen below comes from the kind of box; the last call of this
    // test passes one, and it wins.
    EXPECT_EQ(Informer(TxPhrase::DuProgramme(QStringLiteral("Le dossier est à jour."))), mrOk);
    EXPECT_EQ(FVu.Titre, QStringLiteral("Information"));
    EXPECT_EQ(FVu.Boutons, QStringList{QStringLiteral("OK")});
    // A one-line message: a text area of 40 px.
    EXPECT_EQ(FVu.Taille, QSize(440, 40 + Mesures().HauteurBouton + 68));
    Alerter(TxPhrase::DuProgramme(QStringLiteral("x")));
    EXPECT_EQ(FVu.Titre, QStringLiteral("Attention"));
    AfficherErreur(TxPhrase::DuProgramme(QStringLiteral("x")));
    EXPECT_EQ(FVu.Titre, QStringLiteral("Erreur"));
    Informer(TxPhrase::DuProgramme(QStringLiteral("x")), QStringLiteral("Mon titre"));
    EXPECT_EQ(FVu.Titre, QStringLiteral("Mon titre"));
}

TEST_F(Dialogues, UnLongMessageAgranditLaFenetre)
{
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Escape); };
    Informer(TxPhrase::DuProgramme(QStringLiteral("Une ligne.")));
    const int court = FVu.Taille.height();
    const QString huit = QStringLiteral("Ligne\nLigne\nLigne\nLigne\nLigne\nLigne\nLigne\nLigne");
    Informer(TxPhrase::DuProgramme(huit));
    // The area is 40 px for one line, so the box grows by the text's height less those 40: a text
    // of 160 px would add 120. The width of 340 is the one the text wraps at.
    EXPECT_EQ(FVu.Taille.height() - court, HauteurTexte(huit, 340) - 40);
    // Keeps the check above meaningful: eight lines must really exceed the one-line area, or two
    // equal boxes would satisfy it.
    EXPECT_GT(HauteurTexte(huit, 340), 100);
}

// A message taller than the screen leaves (a hundred closures named one by
// one) reads in a field that scrolls: the box fits the work area, its
// buttons in sight, with or without a detail.
TEST_F(Dialogues, UnMessagePlusHautQueLEcranDefileDansLaBoite)
{
    // Pins the work area, so that the outcome does not hang on the screen of the machine running
    // this.
    ForcerZoneDeTravail(QRect(0, 0, 1360, 740));
    QString lu;
    QRect ok;
    FMain = [&](TxFenetreDialogue* d) {
        // Keeps the first field that holds text, which is the message; the detail's field comes
        // after it and must not overwrite it.
        for (TZov_Memo* m : d->findChildren<TZov_Memo*>())
            if (lu.isEmpty())
                lu = m->Texte();
        if (TZov_Bouton* b = d->findChild<TZov_Bouton*>())
            ok = b->geometry();
        Touche(d, Qt::Key_Return);
    };
    QStringList mois;
    // 130 clauses of about 37 characters with their comma, some 4800 characters in all, which wrap
    // to far more than the 740 px available.
    for (int i = 0; i < 130; ++i)
        mois << QStringLiteral("les règlements du mois %1 sont clos").arg(i);
    const QString texte = mois.join(QStringLiteral(", ")) + u'.';
    // If the text fitted on the screen, the height checks in the loop would prove nothing about
    // scrolling.
    ASSERT_GT(HauteurTexte(texte, 340), 1000);
    for (const QString& detail : {QString(), QStringLiteral("Détail de la boîte")}) {
        // FMain fills this only while it is empty, so the second pass would otherwise check the
        // text of the first.
        lu.clear();
        EXPECT_EQ(Informer({TxPhrase::DuProgramme(texte), {}, detail}), mrOk);
        // Leaves 80 px of the work area free: the box may be 660 px high at most.
        EXPECT_LE(FVu.Taille.height() + 80, 740) << detail.toStdString();
        EXPECT_EQ(lu, texte) << detail.toStdString();
        EXPECT_LE(ok.bottom(), FVu.Taille.height()) << detail.toStdString();
    }
    // TearDown does not touch the work area, so the test hands back an empty rectangle itself
    // before the next one opens a box.
    ForcerZoneDeTravail(QRect());
}

// A box opens on its default button; the keyboard moved to another, Enter
// answers that one, as Space would (a way-out question: « Attendre » by
// Enter, « Fermer quand même » once the person went to it).
TEST_F(Dialogues, EntreeRepondAuBoutonQuiALeClavier)
{
    // First pass: Enter at once, focus on « Attendre », answer 0. Second pass: one Tab first,
    // focus on « Fermer quand même », answer 1.
    for (const bool tabulee : {false, true}) {
        QString focus;
        FMain = [&](TxFenetreDialogue* d) {
            if (tabulee)
                QTest::keyClick(d->focusWidget(), Qt::Key_Tab);
            auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
            focus = b ? b->Libelle() : QString();
            // Sent to the box and not to the focused button, so the box itself has to work out
            // which button answers.
            Touche(d, Qt::Key_Return);
        };
        // The final 0 is the index of the default choice, and the returned number is an index into
        // the same list.
        const int r = ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("L'enregistrement a peut-être abouti. Attendre sa réponse ?")),
                                   {QStringLiteral("Attendre"), QStringLiteral("Fermer quand même")}, TxGenreDialogue::gdQuestion,
                                   {}, 0);
        EXPECT_EQ(focus, tabulee ? QStringLiteral("Fermer quand même") : QStringLiteral("Attendre"));
        EXPECT_EQ(r, tabulee ? 1 : 0);
    }
}

// A « Oui » that deletes is never the default: the question opens with
// « Non » focused, Enter and Space answer it; only a click says « Oui ».
TEST_F(Dialogues, ConfirmerDangerEntreeNonEchapNon)
{
    QString focus;
    FMain = [this, &focus](TxFenetreDialogue* d) {
        TZov_Bouton* oui = Bouton(QStringLiteral("Oui"));
        // An ASSERT in a lambda leaves only the lambda: the box stays unanswered and the hook goes
        // on to return its result.
        ASSERT_TRUE(oui);
        EXPECT_EQ(oui->Genre(), TxGenreBouton::gbDanger);
        // The pointer away from the button: its colour at rest.
        QTest::mouseMove(d, QPoint(2, 2));
        // The move may not have brought a Leave event with it; one is sent by hand, since a
        // hovered button could be painted in another colour than the one read below.
        if (oui->Survol())
            QCoreApplication::sendEvent(oui, new QEvent(QEvent::Leave));
        EXPECT_FALSE(oui->Survol());
        // Samples near the left edge at half height, and compares with a tolerance, as a rendered
        // pixel need not match to the last unit.
        EXPECT_TRUE(Proche(Pixel(Capture(oui), 14, oui->height() / 2), Hex(0xC92828)));
        auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
        focus = b ? b->Libelle() : QString();
        Touche(d, Qt::Key_Return);
    };
    EXPECT_FALSE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?")), {}, TxGenreBouton::gbDanger));
    EXPECT_EQ(focus, QStringLiteral("Non"));
    EXPECT_EQ(FVu.Titre, QStringLiteral("Confirmation"));
    // The list runs from right to left: « Oui » is the rightmost button although « Non » has the
    // focus.
    EXPECT_EQ(FVu.Boutons, (QStringList{QStringLiteral("Oui"), QStringLiteral("Non")}));
    FMain = [](TxFenetreDialogue* d) {
        // Space goes to the focused button itself, unlike Enter, which the other cases send to the
        // box.
        if (auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget()))
            QTest::keyClick(b, Qt::Key_Space);
    };
    EXPECT_FALSE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?")), {}, TxGenreBouton::gbDanger));
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Escape); };
    EXPECT_FALSE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?")), {}, TxGenreBouton::gbDanger));
    FMain = [this](TxFenetreDialogue*) { QTest::mouseClick(Bouton(QStringLiteral("Oui")), Qt::LeftButton); };
    EXPECT_TRUE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?")), {}, TxGenreBouton::gbDanger));
    // A question that loses nothing keeps « Oui » on Enter.
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Return); };
    EXPECT_TRUE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Ouvrir le dossier ?")), {}, TxGenreBouton::gbPrimaire));
    // The kind of the « Oui » button only moves the default; an explicit click on « Non » still
    // refuses.
    FMain = [this](TxFenetreDialogue*) { QTest::mouseClick(Bouton(QStringLiteral("Non")), Qt::LeftButton); };
    EXPECT_FALSE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?")), {}, TxGenreBouton::gbPrimaire));
    // Unsaid, a question opens on « Non », which Enter answers.
    focus.clear();
    FMain = [&focus](TxFenetreDialogue* d) {
        auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
        focus = b ? b->Libelle() : QString();
        Touche(d, Qt::Key_Return);
    };
    EXPECT_FALSE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Supprimer la facture ?"))));
    EXPECT_EQ(focus, QStringLiteral("Non"));
}

// A box's detail is read in a read-only field under its heading and explanation.
TEST_F(Dialogues, LeDetailDUneBoiteSeLitSousSonTexte)
{
    QString texte, detail;
    bool lectureSeule = false;
    FMain = [&](TxFenetreDialogue* d) {
        // Alerter's plain box has no such field, so detail stays empty on the first call. On the
        // second, the loop picks up the text of the detail.
        for (TZov_Memo* m : d->findChildren<TZov_Memo*>()) {
            detail = m->Texte();
            lectureSeule = m->LectureSeule();
        }
        Touche(d, Qt::Key_Return);
    };
    Alerter(TxPhrase::DuProgramme(QStringLiteral("Le fichier ne se lit pas.")));
    // Height without explanation or detail, the base the fuller box is compared with at the end.
    const int sans = FVu.Taille.height();
    EXPECT_TRUE(detail.isEmpty());
    Alerter({TxPhrase::DuProgramme(QStringLiteral("Le fichier ne se lit pas.")),
             TxPhrase::DuProgramme(QStringLiteral("Vérifiez qu'il est à sa place.")), QStringLiteral("No such file or directory")});
    EXPECT_EQ(detail, QStringLiteral("No such file or directory"));
    EXPECT_TRUE(lectureSeule);
    EXPECT_GT(FVu.Taille.height(), sans);
}

// The signs a French sentence keeps on the line of the word before them:
// the shown form of a text, never the text itself.
TEST(EspacesInsecables, AvantLesSignesDoubles)
{
    const QChar insecable(0x00A0);
    const struct {
        const char *Texte, *Montre;
    } cas[] = {
        {"Reprendre la main ? Ce qu'il a tapé sera perdu !", "Reprendre la main\u00A0? Ce qu'il a tapé sera perdu\u00A0!"},
        {"Échec : le serveur ; réessayez", "Échec\u00A0: le serveur\u00A0; réessayez"},
        {"https://exemple.fr?a=1", "https://exemple.fr?a=1"},
        {"Déjà\u00A0: gardé", "Déjà\u00A0: gardé"},
        {" ?", "\u00A0?"},
        {"", ""},
    };
    for (const auto& c : cas) {
        const QString attendu = QString::fromUtf8(c.Montre);
        EXPECT_EQ(AvecEspacesInsecables(QString::fromUtf8(c.Texte)), attendu) << c.Texte;
    }
    // Looks at both sides: the ordinary blank is gone from before the sign, and a non-breaking one
    // is there in the text.
    EXPECT_FALSE(AvecEspacesInsecables(QStringLiteral("a ? b")).contains(QStringLiteral(" ?")));
    EXPECT_TRUE(AvecEspacesInsecables(QStringLiteral("a ? b")).contains(insecable));
}

// Three answers have to stay apart: mrYes, mrNo and mrCancel. Leaving the box by Escape or by
// closing it must give mrCancel, since mrNo would tell the caller to go on without saving.
TEST_F(Dialogues, DemanderEnregistrerParEchapDonneAnnuler)
{
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Escape); };
    EXPECT_EQ(DemanderEnregistrer(TxPhrase::DuProgramme(QStringLiteral("Enregistrer les modifications ?"))), mrCancel);
    EXPECT_EQ(FVu.Boutons,
              (QStringList{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("Annuler")}));
    FMain = [this](TxFenetreDialogue*) { QTest::mouseClick(Bouton(QStringLiteral("Ne pas enregistrer")), Qt::LeftButton); };
    EXPECT_EQ(DemanderEnregistrer(TxPhrase::DuProgramme(QStringLiteral("Enregistrer ?"))), mrNo);
    // Closes the window without choosing a button, the way a title bar or a window manager would.
    FMain = [](TxFenetreDialogue* d) { d->close(); };
    EXPECT_EQ(DemanderEnregistrer(TxPhrase::DuProgramme(QStringLiteral("Enregistrer ?"))), mrCancel) << "closed otherwise";
}

// About an empty new record, Enter does not save it.
TEST_F(Dialogues, DemanderEnregistrerSansDefautParEntreeNEnregistrePas)
{
    // The focus stands on the default as well: Space answers the same.
    QString focus;
    FMain = [&focus](TxFenetreDialogue* d) {
        auto* b = qobject_cast<TZov_Bouton*>(d->focusWidget());
        focus = b ? b->Libelle() : QString();
        // With no button focused nothing is pressed and the box is left unanswered; the check on
        // focus then reports it by an empty label.
        if (b)
            QTest::keyClick(b, Qt::Key_Space);
    };
    EXPECT_EQ(DemanderEnregistrerSansDefaut(TxPhrase::DuProgramme(QStringLiteral("Enregistrer ?"))), mrNo);
    EXPECT_EQ(focus, QStringLiteral("Ne pas enregistrer"));
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Return); };
    EXPECT_EQ(DemanderEnregistrerSansDefaut(TxPhrase::DuProgramme(QStringLiteral("Enregistrer ?"))), mrNo);
    EXPECT_EQ(FVu.Boutons,
              (QStringList{QStringLiteral("Enregistrer"), QStringLiteral("Ne pas enregistrer"), QStringLiteral("Annuler")}));
    // The counterpart: same three buttons and same key, but the ordinary question saves on Enter.
    // Only the default differs between the two functions.
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Return); };
    EXPECT_EQ(DemanderEnregistrer(TxPhrase::DuProgramme(QStringLiteral("Enregistrer ?"))), mrYes);
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Escape); };
    EXPECT_EQ(DemanderEnregistrerSansDefaut(TxPhrase::DuProgramme(QStringLiteral("Enregistrer ?"))), mrCancel);
}

TEST_F(Dialogues, ChoisirParmi)
{
    // With nothing to choose from, the answer is -1 without showing a box. FMain is not set yet,
    // and the call count read next confirms that the hook never ran.
    EXPECT_EQ(ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("Rien")), {}, TxGenreDialogue::gdQuestion, {}, 0), -1);
    EXPECT_EQ(FVu.Appels, 0) << "no window";
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Return); };
    EXPECT_EQ(ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("Quel document ?")), {QStringLiteral("Devis"), QStringLiteral("Facture"), QStringLiteral("Avoir")},
                           TxGenreDialogue::gdQuestion, {}, 0),
              0);
    EXPECT_EQ(FVu.Taille.width(), 560);
    const int devis = FVu.Boutons.indexOf(QStringLiteral("Devis")), avoir = FVu.Boutons.indexOf(QStringLiteral("Avoir"));
    // indexOf gives -1 for a missing label; stopping here keeps that from being used as an index
    // just below.
    ASSERT_GE(devis, 0);
    ASSERT_GE(avoir, 0);
    EXPECT_EQ(FVu.Genres[devis], TxGenreBouton::gbPrimaire);
    EXPECT_GT(FVu.Gauches[devis], FVu.Gauches[avoir]) << "the first is the rightmost";
    FMain = [this](TxFenetreDialogue*) { QTest::mouseClick(Bouton(QStringLiteral("Avoir")), Qt::LeftButton); };
    // The answer follows the order of the list passed in, not the place on screen: « Avoir » is
    // third, hence 2, though it stands to the left of « Devis ».
    EXPECT_EQ(ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("Quel document ?")), {QStringLiteral("Devis"), QStringLiteral("Facture"), QStringLiteral("Avoir")},
                           TxGenreDialogue::gdQuestion, {}, 0),
              2);
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Escape); };
    // Escape gives the same -1 as an empty list, even when there is a single choice, so it cannot
    // be mistaken for choice 0.
    EXPECT_EQ(ChoisirParmi(TxPhrase::DuProgramme(QStringLiteral("?")), {QStringLiteral("Un")}, TxGenreDialogue::gdInfo, {}, 0), -1);
}

// The variable is both the starting text and the result: written only when the box is accepted,
// and trimmed then.
TEST_F(Dialogues, SaisirTexteRogneEtAnnulerGardeLaVariable)
{
    QString texte = QStringLiteral("ancien");
    FMain = [](TxFenetreDialogue* d) {
        auto* edit = d->findChild<QLineEdit*>();
        ASSERT_TRUE(edit);
        // The old value comes up selected, so that typing replaces it.
        EXPECT_EQ(edit->selectedText(), QStringLiteral("ancien"));
        edit->setFocus();
        // Two blanks at each end are typed on purpose. They are gone from the result, while the
        // one inside the name stays.
        Taper(edit, QStringLiteral("  Garage Dupré  "));
        // Enter in the field validates, as the key preview decides.
        Touche(edit, Qt::Key_Return);
    };
    EXPECT_TRUE(SaisirTexte(QStringLiteral("Renommer"), QStringLiteral("Nom"), texte));
    EXPECT_EQ(texte, QStringLiteral("Garage Dupré"));
    FMain = [this](TxFenetreDialogue* d) {
        // Changes the field before cancelling; without that edit, an unchanged variable would
        // prove nothing.
        Taper(d->findChild<QLineEdit*>(), QStringLiteral("autre"));
        QTest::mouseClick(Bouton(QStringLiteral("Annuler")), Qt::LeftButton);
    };
    EXPECT_FALSE(SaisirTexte(QStringLiteral("Renommer"), QStringLiteral("Nom"), texte));
    EXPECT_EQ(texte, QStringLiteral("Garage Dupré"));
    EXPECT_EQ(FVu.Titre, QStringLiteral("Renommer"));
}

// A prompt longer than the field goes whole above it: nothing cut, nothing
// covered, the buttons below the field.
TEST_F(Dialogues, SaisirTexteMontreSonInviteEntiere)
{
    const QString invite = QStringLiteral("Retapez le code pour confirmer - le dossier sera déplacé dans _Supprimes, pas détruit");
    QString texte;
    FMain = [&invite](TxFenetreDialogue* d) {
        d->show();
        // Lets pending layout events run, as positions and heights are compared below.
        QCoreApplication::processEvents();
        // Looked up by object name, because the box may hold other labels.
        auto* eti = d->findChild<TZov_Etiquette*>(QStringLiteral("Invite"));
        ASSERT_TRUE(eti);
        EXPECT_EQ(eti->Texte(), invite);
        EXPECT_TRUE(eti->Multiligne());
        auto* champ = d->findChild<TZov_Champ*>();
        ASSERT_TRUE(champ);
        // The prompt stands in its own label, so the field must not carry it a second time as its
        // title.
        EXPECT_TRUE(champ->Titre().isEmpty());
        // The label may reach at most 21 px, scaled to the screen's density, past the top of the
        // field's widget.
        EXPECT_LE(eti->geometry().bottom(), champ->geometry().top() + Echelle(21, PixelsParPouce(d)));
        QFontMetrics fm(eti->PoliceRole());
        // Measures the prompt again in the label's own font and width. The 10000 is only a height
        // large enough not to limit the wrapped text.
        EXPECT_GE(eti->height(), fm.boundingRect(QRect(0, 0, eti->width(), 10000), Qt::TextWordWrap, invite).height());
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            EXPECT_GE(b->y(), champ->geometry().bottom() - Echelle(16, PixelsParPouce(d))) << b->Libelle().toStdString();
        EXPECT_LE(champ->geometry().bottom(), d->height());
        Touche(d, Qt::Key_Escape);
    };
    EXPECT_FALSE(SaisirTexte(QStringLiteral("Supprimer le dossier ATELIER"), invite, texte, 20));
}

TEST_F(Dialogues, UneFoisParLaVraieBoucleModale)
{
    // Removes the hook that SetUp installed, so that the box goes through its real, blocking modal
    // loop.
    SurMontrerModal = nullptr;
    TxFenetreEssai fenetre;
    fenetre.Vue();
    // Must be queued before Confirmer, which does not return until the box closes. The timer fires
    // once the box's own loop runs, and the box is then the active modal widget.
    QTimer::singleShot(0, [] {
        QWidget* d = QApplication::activeModalWidget();
        ASSERT_TRUE(d);
        QTest::keyClick(d, Qt::Key_Return);
    });
    // When the box has already been answered there is no modal dialog left to find, and this does
    // nothing.
    QTimer::singleShot(8000, [] {
        if (auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
            d->done(99); // never hang the run
    });
    EXPECT_TRUE(Confirmer(TxPhrase::DuProgramme(QStringLiteral("Continuer ?")), {}, TxGenreBouton::gbPrimaire));
}

// ----- Support offer ------------------------------------------------------------

TEST_F(Dialogues, SignalerAuSupportSeulementPourLInattendu)
{
    ConfigurerIncidents({QStringLiteral("ZovRivura"), QStringLiteral("1.3.2")});
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Return); };
    // AfficherErreur is not given the exception: what it offers depends on the one being handled
    // at the time. That is why the calls are made inside the catch blocks, and why the one made
    // outside any handler offers nothing.
    try {
        throw EZov(QStringLiteral("Ce client n'existe plus."));
    } catch (const EZov& e) {
        AfficherErreur(e.PhraseMessage());
    }
    EXPECT_EQ(FVu.Boutons, QStringList{QStringLiteral("OK")}) << "a message of the program";
    try {
        throw EAbandon();
    } catch (...) {
        AfficherErreur(TxPhrase::DuProgramme(QStringLiteral("x")));
    }
    EXPECT_EQ(FVu.Boutons, QStringList{QStringLiteral("OK")});
    AfficherErreur(TxPhrase::DuProgramme(QStringLiteral("Hors de tout gestionnaire")));
    EXPECT_EQ(FVu.Boutons, QStringList{QStringLiteral("OK")});

    TxIncident recu;
    int recus = 0;
    // Takes the place of the real sending and keeps a copy, as the incident is only lent by
    // reference for the length of the call.
    SurSignalerIncident = [&](QWidget*, const TxIncident& i) {
        recu = i;
        ++recus;
    };
    FMain = [this](TxFenetreDialogue*) {
        TZov_Bouton* b = Bouton(QStringLiteral("Signaler au support"));
        ASSERT_TRUE(b);
        QTest::mouseClick(b, Qt::LeftButton);
    };
    int r = 0;
    try {
        throw std::runtime_error("index hors limites");
    } catch (const std::exception&) {
        r = AfficherErreur(TxPhrase::DuProgramme(QStringLiteral("Une erreur inattendue est survenue.")));
    }
    // Choosing to report still ends the box as OK would; the caller sees no third answer.
    EXPECT_EQ(r, mrOk);
    ASSERT_EQ(recus, 1);
    EXPECT_EQ(recu.Genre, TxGenreIncident::giException);
    // The class name comes without its namespace: std::runtime_error is reported as runtime_error.
    EXPECT_EQ(recu.Classe, QStringLiteral("runtime_error"));
    EXPECT_EQ(recu.Message, QStringLiteral("index hors limites"));
    // The text of the exception and the sentence shown to the person differ, so the report carries
    // both: the first as Message, the second here.
    EXPECT_EQ(recu.Contexte.Annexe, QStringLiteral("Message affiche : Une erreur inattendue est survenue."));
    // A question box never offers it; nor does an unconfigured process.
    FMain = [](TxFenetreDialogue* d) { Touche(d, Qt::Key_Escape); };
    try {
        throw std::runtime_error("x");
    } catch (...) {
        Confirmer(TxPhrase::DuProgramme(QStringLiteral("?")), {}, TxGenreBouton::gbPrimaire);
        EXPECT_FALSE(FVu.Boutons.contains(QStringLiteral("Signaler au support")));
        Informer(TxPhrase::DuProgramme(QStringLiteral("?")));
        EXPECT_FALSE(FVu.Boutons.contains(QStringLiteral("Signaler au support")));
        // Still in the same handler, so the configuration is the only thing that changed. The
        // unexpected exception alone is not enough for the button to appear.
        ConfigurerIncidents({});
        Alerter(TxPhrase::DuProgramme(QStringLiteral("?")));
        EXPECT_FALSE(FVu.Boutons.contains(QStringLiteral("Signaler au support")));
    }
}

// ----- Keys ----------------------------------------------------------------------

TEST_F(Dialogues, EntreeDansUneListeOuverteChoisitDansLaListe)
{
    // Built directly and shown without a modal call, so the hook has no part here and the test
    // owns the box.
    std::unique_ptr<TxFenetreDialogue> d(CreerFenetreDialogue(QStringLiteral("Choix"), 400, 200));
    auto* liste = new TZov_ListeDeroulante(d.get());
    liste->move(10, 10);
    liste->Definir({{QStringLiteral("01"), QStringLiteral("Espèces"), 1, {}}, {QStringLiteral("02"), QStringLiteral("Chèque"), 2, {}}});
    // The result that Enter gives when it reaches the box, read again at the end.
    d->SetTag(mrOk);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->activateWindow();
    liste->Focaliser();
    liste->Derouler();
    ASSERT_TRUE(liste->EstDeroule());
    liste->Liste()->Deplacer(1);
    // The same key twice. The first Enter takes the row of the open list and closes only the list;
    // with the list closed, the second one reaches the box and accepts it.
    QTest::keyClick(liste->Edit(), Qt::Key_Return);
    EXPECT_TRUE(d->isVisible()) << "Enter went to the list";
    EXPECT_FALSE(liste->Valeur().isEmpty());
    QTest::keyClick(liste->Edit(), Qt::Key_Return);
    EXPECT_FALSE(d->isVisible());
    EXPECT_EQ(d->result(), mrOk);
}

// A control that claims Enter and nothing else, so that one widget shows both a kept key and one
// left to the box.
class TxVeutEntree : public QWidget, public IxVeutTouche {
public:
    using QWidget::QWidget;
    bool VeutTouche(int touche) const override { return touche == Qt::Key_Return; }
};

TEST_F(Dialogues, UnControleQuiVeutLaToucheLaGarde)
{
    std::unique_ptr<TxFenetreDialogue> d(CreerFenetreDialogue(QStringLiteral("Grille"), 300, 200));
    auto* grille = new TxVeutEntree(d.get());
    // The focused field makes no claim itself; its parent does. The box therefore has to ask the
    // ancestors of the focused widget too.
    auto* edit = new QLineEdit(grille);
    d->SetTag(mrOk);
    d->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(d.get()));
    d->activateWindow();
    edit->setFocus();
    QTest::keyClick(edit, Qt::Key_Return);
    EXPECT_TRUE(d->isVisible());
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_FALSE(d->isVisible()) << "Escape it does not want";
}

TEST_F(Dialogues, EntreeDansLesDetailsNeFermePas)
{
    FMain = [this](TxFenetreDialogue* d) {
        auto* memo = d->findChild<TZov_Memo*>();
        ASSERT_TRUE(memo);
        EXPECT_TRUE(memo->LectureSeule());
        // The text was passed with a bare line feed and comes back from the field with CR LF.
        EXPECT_EQ(memo->Texte(), QStringLiteral("ligne 1\r\nligne 2"));
        // Focus goes to the inner editor, the widget that would receive a person's keys.
        memo->Memo()->setFocus();
        QTest::keyClick(memo->Memo(), Qt::Key_Return);
        EXPECT_TRUE(d->isVisible());
        QTest::mouseClick(Bouton(QStringLiteral("OK")), Qt::LeftButton);
        EXPECT_FALSE(d->isVisible());
    };
    AfficherDetails(QStringLiteral("Journal"), {TxPhrase::DuProgramme(QStringLiteral("La mise à niveau a réussi.")), {}, QStringLiteral("ligne 1\nligne 2")});
    EXPECT_EQ(FVu.Titre, QStringLiteral("Journal"));
    EXPECT_EQ(FVu.Taille.width(), 600);
}

// ----- Search and rights ---------------------------------------------------------

TEST(Recherche, ContientTexte)
{
    struct Cas {
        const char* Texte;
        const char* Recherche;
        bool Trouve;
    };
    // Case, accents and blanks are ignored on both sides: « ab 123 » becomes « ab123 » and is
    // found in « ab123cd ». A search of blanks alone becomes empty and matches. « Œ » is a letter
    // of its own with no accent to strip, so « oe » does not find it.
    const Cas cas[] = {
        {"Réparation", "   ", true},
        {"Réparation", "REPAR", true},
        {"AB123CD", "ab 123", true},
        {"Garage du Centre", "centre", true},
        {"ÉLÉGANT", "elegant", true},
        {"Œuvre", "oeuvre", false},
        // Only blanks go: a hyphenated plate is not found by a search with blanks.
        {"AB-123-CD", "ab 123", false},
        {"Vidange", "pneu", false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(ContientTexte(QString::fromUtf8(c.Texte), QString::fromUtf8(c.Recherche)), c.Trouve) << c.Texte << " / " << c.Recherche;
    // The ordinary, non-breaking and narrow non-breaking blanks all go, accent and capitals are
    // folded, and the punctuation stays.
    EXPECT_EQ(NormaliserRecherche(QStringLiteral("À l\u00A0Heure\u202F!")), QStringLiteral("alheure!"));
}

TEST(Droits, SansSessionToutEstPermis)
{
    EXPECT_TRUE(Autorise(QStringLiteral("VENTES.FACTURES"), dSupprimer));
    EXPECT_TRUE(ExigerDroit(QString(), dSupprimer));
    EXPECT_TRUE(ExigerDroit(QStringLiteral("ADMIN.DOSSIERS"), dVoir));
}

// ----- Progress of background work -------------------------------------------------

class Suivi : public Dialogues {
protected:
    // Belongs to the box and is valid only while the box lives: use it from the hook or from
    // FPendant, not after the call.
    TxSuiviTravail* FSuivi = nullptr;
    QString FEtapeFinale;
    bool FCurseurOccupe = false;
    // Optional actions played while the work is still running. Unlike FMain it need not close the
    // box, which ends with the work.
    std::function<void(TxFenetreDialogue*)> FPendant;

    void SetUp() override
    {
        // The base comes first: called after, it would put back its own hook, which runs no loop
        // and would return before the work is done.
        Dialogues::SetUp();
        SurMontrerModal = [this](QDialog* d) {
            FSuivi = d->findChild<TxSuiviTravail*>();
            // Has to be read here, as the cursor is given back before ExecuterAvecSuivi returns.
            FCurseurOccupe = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::BusyCursor;
            FVu.Titre = d->windowTitle();
            FVu.Taille = d->size();
            // The box is the timer's context, so the timer goes with it when the work ends in
            // time.
            QTimer::singleShot(20000, d, [d] {
                ADD_FAILURE() << "le travail n'a pas fini";
                // A box at work refuses to be closed; without lifting that refusal, the reject()
                // below would have no effect.
                static_cast<TxFenetreDialogue*>(d)->OnPeutFermer = nullptr;
                d->reject();
            });
            if (FPendant) {
                d->show();
                QTest::qWaitForWindowExposed(d);
                FPendant(static_cast<TxFenetreDialogue*>(d));
            }
            // The work may already have ended and closed the box during FPendant. Running exec()
            // then would show it again with nothing left to close it, so its stored result is
            // taken instead.
            const int r = d->isVisible() || !FSuivi->Fini ? d->exec() : d->result();
            // Copied now, since the label goes with the box.
            FEtapeFinale = FSuivi->EtiEtape->Texte();
            return r;
        };
    }
    void TearDown() override
    {
        // A test's clock refers to its locals, so it is dropped before anything else can ask the
        // time.
        HorlogeSuivi = nullptr;
        Dialogues::TearDown();
    }
};

TEST_F(Suivi, LeJournalEtLEtapeArriventAvantLaFin)
{
    ASSERT_FALSE(QApplication::overrideCursor());
    QString journal, erreur;
    const bool ok = ExecuterAvecSuivi(
        QStringLiteral("Mise à niveau du dossier"), QStringLiteral("Le dossier est mis à niveau."),
        [](const TxDireAvancement& ligne, const TxDireAvancement& etape) {
            etape(QStringLiteral("Préparation des tables"));
            ligne(QStringLiteral("a"));
            ligne(QStringLiteral("b"));
        },
        nullptr, journal, erreur);
    EXPECT_TRUE(ok);
    EXPECT_EQ(journal, QStringLiteral("a\r\nb\r\n"));
    EXPECT_TRUE(erreur.isEmpty());
    // A log line also becomes the current step: « Préparation des tables » was replaced by « a »,
    // then by « b ».
    EXPECT_EQ(FEtapeFinale, QStringLiteral("b"));
    EXPECT_EQ(FVu.Titre, QStringLiteral("Mise à niveau du dossier"));
    EXPECT_EQ(FVu.Taille.width(), 620);
    EXPECT_TRUE(FCurseurOccupe);
    EXPECT_FALSE(QApplication::overrideCursor()) << "cursor given back";
    // Steps only: an empty log.
    EXPECT_TRUE(ExecuterAvecSuivi({}, {}, [](const TxDireAvancement&, const TxDireAvancement& e) { e(QStringLiteral("x")); },
                                  nullptr, journal, erreur));
    EXPECT_TRUE(journal.isEmpty());
}

TEST_F(Suivi, UnEchecRendLeMessageEtLeJournalEcrit)
{
    // Starts with old content to show that the log is replaced and not appended to.
    QString journal = QStringLiteral("vieux"), erreur;
    const bool ok = ExecuterAvecSuivi(
        QStringLiteral("Travail"), QStringLiteral("…"),
        [](const TxDireAvancement& ligne, const TxDireAvancement&) {
            ligne(QStringLiteral("début"));
            // Thrown in the work, it must not escape from ExecuterAvecSuivi: it comes back as
            // false and a message, with the lines written before it kept.
            throw EZov(QStringLiteral("La table CLIENTS est verrouillée."));
        },
        nullptr, journal, erreur);
    EXPECT_FALSE(ok);
    EXPECT_EQ(erreur, QStringLiteral("La table CLIENTS est verrouillée."));
    EXPECT_EQ(journal, QStringLiteral("début\r\n"));
    EXPECT_FALSE(QApplication::overrideCursor()) << "cursor given back after a failure";
    // Through the translator, and for anything thrown.
    EXPECT_FALSE(ExecuterAvecSuivi(
        {}, {}, [](const TxDireAvancement&, const TxDireAvancement&) { throw std::runtime_error("bas niveau"); },
        [](const std::exception& e) { return QStringLiteral("Traduit : ") + QString::fromUtf8(e.what()); }, journal, erreur));
    EXPECT_EQ(erreur, QStringLiteral("Traduit : bas niveau"));
    // An int is not a std::exception, so there is nothing to read a message from and a fixed
    // sentence is given.
    EXPECT_FALSE(ExecuterAvecSuivi({}, {}, [](const TxDireAvancement&, const TxDireAvancement&) { throw 42; }, nullptr, journal,
                                   erreur));
    EXPECT_EQ(erreur, QStringLiteral("Erreur inattendue."));
}

TEST_F(Suivi, EchapEtFermerRefusesPendantLeTravail)
{
    // Starts at zero and holds the work in acquire(), so the checks in FPendant surely run before
    // it ends.
    QSemaphore feu;
    qint64 horloge = 1000000;
    // A clock moved by hand, in milliseconds: adding 75000 makes 75 s, shown as 1 min 15 s, with
    // no real waiting.
    HorlogeSuivi = [&] { return horloge; };
    FPendant = [&](TxFenetreDialogue* d) {
        QTest::keyClick(d, Qt::Key_Escape);
        EXPECT_TRUE(d->isVisible());
        d->close();
        EXPECT_TRUE(d->isVisible());
        EXPECT_FALSE(d->windowFlags() & Qt::WindowCloseButtonHint);
        EXPECT_EQ(FSuivi->EtiDuree->Texte(), QStringLiteral("En cours depuis 0 s"));
        horloge += 75000;
        // Refreshes the label at once instead of waiting for the next tick.
        FSuivi->Tic();
        EXPECT_EQ(FSuivi->EtiDuree->Texte(), QStringLiteral("En cours depuis 1 min 15 s"));
        // Comes last: before it the work cannot end, after it the box may close at any moment.
        feu.release();
    };
    QString journal, erreur;
    EXPECT_TRUE(ExecuterAvecSuivi({}, {}, [&](const TxDireAvancement&, const TxDireAvancement&) { feu.acquire(); }, nullptr,
                                  journal, erreur));
}

TEST(SuiviDuree, Textes)
{
    // Under a minute only the seconds are shown. From 60 on, they are what remains after the
    // minutes, padded to two digits: 60 gives 1 min 00 s.
    EXPECT_EQ(TxSuiviTravail::TexteDuree(9), QStringLiteral("En cours depuis 9 s"));
    EXPECT_EQ(TxSuiviTravail::TexteDuree(60), QStringLiteral("En cours depuis 1 min 00 s"));
    EXPECT_EQ(TxSuiviTravail::TexteDuree(75), QStringLiteral("En cours depuis 1 min 15 s"));
}

} // namespace
