/*
 * Drives the migration window as a user does, through its buttons and fields, and checks the
 * labels, summary and target database that result. Each test builds a Fenetre, which joins a
 * Reprise (old bases in memory, target dossier, fixed clock) to a window whose process-wide
 * dialogs are replaced by prepared answers. Changes to the steps are made in the Reprise and must
 * be copied to the window's Deroulement before a run. A click starts a run, and the test waits for
 * its end with the event loop turning, which lets it look at the window midway.
 */
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "migration/fenetre/DialoguesMigration.h"
#include "migration/fenetre/FenetreMigration.h"
#include "data/payments/Reglements.h"
#include "tests/migration/Pieces.h"
#include "tests/migration/Reprise.h"
#include "tests/support/Texte.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <stdexcept>

using namespace zov;
using namespace zov::test;

namespace {

const QString Titre = QStringLiteral("Zov Rorade Migration");
// EssaiTermine is looked for inside the summary, while the texts after it are compared whole with
// the state label of a page, so a change of wording in the window must be made here too.
const QString EssaiTermine = QStringLiteral("Essai terminé : tout a été annulé, le dossier est resté vide.");
const QString EssaiReussi = QStringLiteral("Essai réussi : vous pouvez passer à la reprise.");
const QString EssaiBloque = QStringLiteral("L'essai a rencontré un point bloquant : rien n'a été gardé. Voir le résumé et le journal.");
const QString RepriseFaite = QStringLiteral("La reprise est faite. Ouvrez le dossier dans Zov Rorade.");
const QString RepriseArretee = QStringLiteral("La reprise s'est arrêtée sur un point bloquant : rien n'a été gardé.");
// An ending of its own: the data was committed before the failure, so neither RepriseFaite nor
// RepriseArretee would be true.
const QString EntretienEchoue = QStringLiteral("La reprise est gardée dans le dossier, mais l'entretien qui la suit a échoué : voir le résumé et le "
                                               "journal avant d'ouvrir le dossier.");

// The window on a machine of its own, its system dialogs answered by the
// test: what they were asked is kept.
struct Fenetre {
    // Declared before the window so that the settings file and the bases exist when it is made.
    // The base factory in its Deroulement also points back at this object, which therefore has to
    // outlive the window.
    Reprise R;
    // Copied while the members are initialised, before the constructor replaces the dialogs, so
    // that the destructor can put them back.
    TxDialoguesMigration Avant = DialoguesMigration();
    QStringList Dossiers;   // answers of the folder picker, in order
    QStringList Saisies;    // answers of the input boxes; "<annule>" cancels
    bool Oui = false;       // answer of the question
    QStringList Questions, Informations, Erreurs;
    QList<QUrl> Ouverts;
    std::unique_ptr<TxFenetreMigration> F;

    Fenetre()
    {
        TxDialoguesMigration& d = DialoguesMigration();
        // Each call uses up one answer; once the list is empty the picker returns an empty path.
        d.ChoisirDossier = [this](QWidget*, const QString&, const QString&) { return Dossiers.isEmpty() ? QString() : Dossiers.takeFirst(); };
        d.Saisir = [this](QWidget*, const QString& titre, const QString&, QString& reponse) {
            EXPECT_EQ(titre, QStringLiteral("Créer un dossier neuf"));
            // Creating a dossier asks twice under the same title, first the code and then the
            // name, so the answers are taken in that order. A cancel, or an empty list, returns
            // false and leaves the reply untouched: with NEUF1 then <annule>, the code is given
            // and the name refused.
            const QString r = Saisies.isEmpty() ? QStringLiteral("<annule>") : Saisies.takeFirst();
            if (r == QStringLiteral("<annule>"))
                return false;
            reponse = r;
            return true;
        };
        d.Demander = [this](QWidget*, const QString&, const TxMessageBoite& q) {
            // Kept before answering, so that a refused question can be checked as well as an
            // accepted one.
            Questions << q.Texte();
            return Oui;
        };
        d.Informer = [this](QWidget*, const QString&, const TxMessageBoite& t) { Informations << t.Texte(); };
        d.Erreur = [this](QWidget*, const QString&, const TxMessageBoite& t) { Erreurs << t.Texte(); };
        d.OuvrirUrl = [this](const QUrl& u) {
            Ouverts << u;
            return true;
        };
        F = std::make_unique<TxFenetreMigration>();
        // R.Deroulement can change after this point, when a test replaces or completes steps; the
        // window sees those changes only once it is assigned again.
        F->Deroulement = R.Deroulement;
    }
    ~Fenetre()
    {
        // The window goes first, while the prepared dialogs are still in place. They must not stay
        // beyond this object either, since their lambdas capture it and the set is shared by the
        // whole process.
        F.reset();
        DialoguesMigration() = Avant;
    }

    void Cliquer(QPushButton* b) { QTest::mouseClick(b, Qt::LeftButton); }
    // The old folder and the target dossier chosen, then page n.
    void Preparer(int page)
    {
        F->ChampGestion->setText(R.Gestion);
        F->Montrer(2);
        // Selects each dossier in turn until the options drawn from the window name the target.
        // With the target at index 1, index 0 is selected, found wrong, then index 1 is selected
        // and the loop ends. A target already selected stops it at once.
        for (int i = 0; i < F->ListeDossiers->count() && F->OptionsDeLaFenetre(3).Base != R.Cible; ++i)
            F->ListeDossiers->setCurrentIndex(i);
        // A failed ASSERT leaves this helper only, not the test that called it; the same goes for
        // Executer.
        ASSERT_EQ(F->OptionsDeLaFenetre(3).Base, R.Cible);
        F->Montrer(page);
    }
    // A run from its page's button, to its end.
    void Executer(int page)
    {
        // Copied at each run, so that steps replaced since the last one take effect without the
        // test having to think of it.
        F->Deroulement = R.Deroulement;
        F->Montrer(page);
        // The button of page 4 asks a question first, and with a No the run would not start. Oui
        // stays true for the rest of the test.
        if (page == 4)
            Oui = true;
        Cliquer(F->PageReprise(page).Action);
        // EnCours is already true when the click returns, so the wait cannot end before the run
        // has begun. It turns the event loop, which the run needs to report its progress and its
        // end, and gives up after two minutes.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !F->EnCours(); }, 120000));
    }
    QString Resume(int page) const { return F->PageReprise(page).Resume->toPlainText(); }
};

// geometry() counts from the direct parent; this gives the place in the whole window, whatever
// panels lie between. The second widget must be an ancestor of the first.
QRect Dans(QWidget* w, QWidget* fenetre) { return QRect(w->mapTo(fenetre, QPoint(0, 0)), w->size()); }

} // namespace

// Pins the look of the window: its size, colours, fonts and the places of its controls, then the
// state in which it opens. A deliberate change of layout has to be carried into these figures.
TEST(FenetreMigration, Apparence)
{
    Fenetre t;
    TxFenetreMigration& f = *t.F;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Zov Rorade Migration - reprise de l'ancien logiciel Velcor"));
    EXPECT_EQ(f.size(), QSize(760, 560));
    // Equal bounds mean that the user cannot resize the window, which is what allows exact
    // coordinates below.
    EXPECT_EQ(f.minimumSize(), f.maximumSize());
    const QImage image = f.grab().toImage();
    // One point in the dark band at the top, then two on the pale background, at the left edge and
    // near the lower right corner.
    EXPECT_EQ(image.pixelColor(4, 4), QColor(0x00, 0x20, 0x60));
    EXPECT_EQ(image.pixelColor(4, 100), QColor(0xF6, 0xF8, 0xFA));
    EXPECT_EQ(image.pixelColor(750, 540), QColor(0xF6, 0xF8, 0xFA));
    // Three buttons of 120 with 8 between them: 360 + 128 = 488 and 488 + 128 = 616. The last ends
    // at 736, which leaves a margin of 24 in a width of 760.
    EXPECT_EQ(Dans(f.BoutonPrecedent, &f), QRect(360, 517, 120, 30));
    EXPECT_EQ(Dans(f.BoutonSuivant, &f), QRect(488, 517, 120, 30));
    EXPECT_EQ(Dans(f.BoutonFermer, &f), QRect(616, 517, 120, 30));
    // QFontInfo tells which font the system really matched, where font() would only repeat the one
    // asked for.
    EXPECT_EQ(QFontInfo(f.font()).family(), QStringLiteral("Liberation Sans"));
    for (int page : {3, 4}) {
        QPlainTextEdit* resume = f.PageReprise(page).Resume;
        // Starts at 24 and ends at 24 + 712 = 736, in line with the buttons at the foot of the
        // window.
        EXPECT_EQ(resume->geometry(), QRect(24, 154, 712, 260));
        EXPECT_TRUE(resume->isReadOnly());
        EXPECT_EQ(resume->lineWrapMode(), QPlainTextEdit::NoWrap);
        EXPECT_EQ(QFontInfo(resume->font()).family(), QStringLiteral("Liberation Mono"));
        EXPECT_EQ(f.PageReprise(page).Action->geometry(), QRect(24, 90, 180, 30));
        EXPECT_EQ(f.PageReprise(page).Journal->geometry(), QRect(214, 90, 160, 30));
    }
    EXPECT_EQ(f.Page(), 1);
    EXPECT_TRUE(f.PagePanneau(1)->isVisible());
    EXPECT_FALSE(f.PagePanneau(2)->isVisible());
    EXPECT_FALSE(f.BoutonPrecedent->isEnabled());
    // Next is open before any folder is chosen: the page checks its fields when the button is
    // pressed, and stays where it is if they do not do.
    EXPECT_TRUE(f.BoutonSuivant->isEnabled());
    EXPECT_TRUE(f.BoutonFermer->isEnabled());
}

// Covers page 1: which folders are accepted, what the label says of them, and when Next leads on.
// One letter is enough in each file, as the cases here turn on the names of the files and not on
// what they hold.
TEST(FenetreMigration, LesBasesDeLAncienLogiciel)
{
    Fenetre t;
    TxFenetreMigration& f = *t.F;
    const QString racine = t.R.Racine.path() + QStringLiteral("/anciens");
    const QString gestion = racine + QStringLiteral("/Velcor"), financier = racine + QStringLiteral("/Tralmo");
    ConfigDeTest::Ecrire(gestion + QStringLiteral("/GestMra.mdb"), "g");
    ConfigDeTest::Ecrire(financier + QStringLiteral("/FINANCE.mdb"), "f");
    ConfigDeTest::Ecrire(racine + QStringLiteral("/Agent/GestAgt.mdb"), "a");
    ConfigDeTest::Ecrire(racine + QStringLiteral("/Agent/biblio.MDB"), "b");
    // The odd case of the name matters: the folder must be recognised all the same, and the label
    // must give the usual spelling, GestMra.mdb.
    ConfigDeTest::Ecrire(racine + QStringLiteral("/Minuscules/gestmra.MDB"), "g");
    QDir().mkpath(racine + QStringLiteral("/Vide"));

    // The sibling holding the financial database fills the empty field.
    t.Dossiers = {gestion};
    t.Cliquer(f.ParcourirGestion);
    EXPECT_EQ(f.ChampGestion->text(), gestion);
    EXPECT_EQ(f.ChampFinancier->text(), financier);
    EXPECT_EQ(f.EtiquetteSource->text(), QStringLiteral("Base de gestion trouvée : GestMra.mdb (réparateur)\n"
                                                        "Pas de bibliothèque (Biblio.mdb) : les pièces et la main-d'œuvre seront lues dans "
                                                        "la base de gestion, s'il y en a.\n"
                                                        "Financier trouvé : FINANCE.mdb"));
    // A filled field is left alone; a financial folder without its database
    // keeps the page.
    t.Dossiers = {racine + QStringLiteral("/Vide")};
    t.Cliquer(f.ParcourirFinancier);
    // The same management folder is picked again, this time with the financial field filled. Its
    // sibling Tralmo would suit, yet the field has to keep the empty folder.
    t.Dossiers = {gestion};
    t.Cliquer(f.ParcourirGestion);
    EXPECT_EQ(f.ChampFinancier->text(), racine + QStringLiteral("/Vide"));
    EXPECT_EQ(f.EtiquetteSource->text(), QStringLiteral("Le dossier du financier n'a pas FINANCE.mdb."));
    t.Cliquer(f.BoutonSuivant);
    EXPECT_EQ(f.Page(), 1);

    // Typed fields are read again when they lose the focus.
    struct Cas {
        QString Gestion, Financier, Texte;
    };
    // In order: a management base with no financial folder, an agent's base with a blank one, a
    // folder without any management base, and a blank management field. The third has a good
    // financial folder and is refused all the same; the fourth shows no text at all. Fields
    // holding only spaces count as empty.
    const QVector<Cas> cas = {
        {racine + QStringLiteral("/Minuscules"), QString(),
         QStringLiteral("Base de gestion trouvée : GestMra.mdb (réparateur)\nPas de bibliothèque (Biblio.mdb) : les pièces et la main-d'œuvre "
                        "seront lues dans la base de gestion, s'il y en a.\nPas de financier désigné : toutes les factures resteront dues.")},
        {racine + QStringLiteral("/Agent"), QStringLiteral("  "),
         QStringLiteral("Base de gestion trouvée : GestAgt.mdb (agent)\nPas de financier désigné : toutes les factures resteront dues.")},
        {racine + QStringLiteral("/Vide"), financier,
         QStringLiteral("Ce dossier n'est pas un dossier de gestion de l'ancien logiciel (ni GestMra.mdb ni GestAgt.mdb).")},
        {QStringLiteral("  "), financier, QString()},
    };
    for (const Cas& c : cas) {
        f.ChampGestion->setText(c.Gestion);
        f.ChampFinancier->setText(c.Financier);
        QFocusEvent sortie(QEvent::FocusOut, Qt::OtherFocusReason);
        // setText does not move the focus, so the event is sent by hand. Leaving the financial
        // field is enough to have both fields read again.
        QCoreApplication::sendEvent(f.ChampFinancier, &sortie);
        EXPECT_EQ(f.EtiquetteSource->text(), c.Texte) << c.Gestion.toStdString();
        t.Cliquer(f.BoutonSuivant);
        // The expected page follows from the expected text: the two cases that found a management
        // base reach page 2, the other two stay on page 1.
        EXPECT_EQ(f.Page(), c.Texte.startsWith(QStringLiteral("Base de gestion trouvée")) ? 2 : 1) << c.Gestion.toStdString();
        f.Montrer(1);
    }
}

// Covers page 2: listing the dossiers, choosing one, creating one, and going on when the list
// cannot be read. The steps build on one another, since the dossier created midway is the one
// whose selection is checked later.
TEST(FenetreMigration, LeDossierQuiRecoitLaReprise)
{
    Fenetre t;
    TxFenetreMigration& f = *t.F;
    t.R.CreerDossier(QStringLiteral("Garage repris"));
    const QVector<TxDossier> connus = TxConnexion::Dossiers();
    // The base that the settings file already names, and the dossier just created.
    ASSERT_EQ(connus.size(), 2);
    f.Montrer(2);
    ASSERT_EQ(f.ListeDossiers->count(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(f.ListeDossiers->itemText(i), connus[i].Code + QStringLiteral(" - ") + connus[i].Nom);
    // Nothing is selected in advance: the dossier that will be written to has to be chosen by
    // hand.
    EXPECT_EQ(f.ListeDossiers->currentIndex(), -1);
    EXPECT_EQ(f.EtiquetteDossier->text(), QStringLiteral("2 dossiers sur ce poste (réglages : %1).").arg(TxConnexion::CheminConfig()));

    t.Cliquer(f.BoutonSuivant);
    EXPECT_EQ(f.Page(), 2);
    EXPECT_EQ(t.Informations, QStringList{QStringLiteral("Choisissez le dossier Zov Rorade qui reçoit la reprise, ou créez-en un.")});

    // The selection is kept across pages.
    f.ListeDossiers->setCurrentIndex(1);
    t.Cliquer(f.BoutonPrecedent);
    f.Montrer(2);
    EXPECT_EQ(f.ListeDossiers->currentIndex(), 1);
    t.Cliquer(f.BoutonSuivant);
    EXPECT_EQ(f.Page(), 3);
    EXPECT_EQ(f.OptionsDeLaFenetre(3).Base, connus[1].Chemin);
    // The work folder is derived from the chosen dossier's own folder, and both pages share the
    // same choice; what differs below is Appliquer, false for the trial and true for the real run.
    EXPECT_EQ(f.OptionsDeLaFenetre(3).Travail, connus[1].Repertoire + QStringLiteral("/Reprise Velcor"));
    EXPECT_FALSE(f.OptionsDeLaFenetre(3).Appliquer);
    EXPECT_TRUE(f.OptionsDeLaFenetre(4).Appliquer);
    f.Montrer(2);

    // Cancelled or blank answers do nothing.
    for (const QStringList& reponses : {QStringList{QStringLiteral("<annule>")}, QStringList{QStringLiteral("   ")},
                                        QStringList{QStringLiteral("NEUF1"), QStringLiteral("<annule>")},
                                        QStringList{QStringLiteral("NEUF1"), QStringLiteral(" ")}}) {
        // The four cases are a cancelled code, a blank code, a cancelled name and a blank name.
        // None may create a dossier, and none is an error to report.
        t.Saisies = reponses;
        t.Cliquer(f.BoutonCreer);
        EXPECT_EQ(f.ListeDossiers->count(), 2);
        EXPECT_TRUE(t.Erreurs.isEmpty());
    }
    // The code trimmed and upper-cased, the new dossier selected.
    t.Saisies = {QStringLiteral("  neuf1 "), QStringLiteral(" Garage neuf ")};
    t.Cliquer(f.BoutonCreer);
    ASSERT_EQ(f.ListeDossiers->count(), 3);
    EXPECT_EQ(f.ListeDossiers->currentText(), QStringLiteral("NEUF1 - Garage neuf"));
    // The folder lies under the data root that CreerDossier wrote in the settings at the start of
    // the test, and takes the code in its upper-case form.
    const QString dossier = t.R.Racine.path() + QStringLiteral("/donnees/NEUF1");
    EXPECT_EQ(f.EtiquetteDossier->text(), QStringLiteral("Dossier créé : NEUF1\n") + dossier);
    EXPECT_TRUE(QFileInfo::exists(dossier + QStringLiteral("/NEUF1.FDB")));
    // A refused code: the box, and the window as it was.
    t.Saisies = {QStringLiteral("neuf1"), QStringLiteral("Encore")};
    t.Cliquer(f.BoutonCreer);
    // The code typed in lower case meets the existing NEUF1, so it is put in upper case before it
    // is compared. The reason follows a colon and therefore begins with a small letter.
    EXPECT_EQ(t.Erreurs, QStringList{QStringLiteral("Le dossier n'a pas pu être créé : le dossier NEUF1 existe déjà.")});
    EXPECT_EQ(f.ListeDossiers->count(), 3);
    EXPECT_EQ(f.ListeDossiers->currentText(), QStringLiteral("NEUF1 - Garage neuf"));

    // Only dossiers with a database path are offered.
    f.LireDossiers = [&] {
        QVector<TxDossier> l = TxConnexion::Dossiers();
        TxDossier sansBase;
        sansBase.Code = QStringLiteral("VIDE");
        sansBase.Nom = QStringLiteral("Sans base");
        sansBase.Chemin = QStringLiteral("  ");
        // Put at the head of the list, it shifts the place of all the others. The selection must
        // still be NEUF1, and the count must stay at 3 because the blank path leaves this one out.
        l.insert(0, sansBase);
        return l;
    };
    f.Montrer(2);
    EXPECT_EQ(f.ListeDossiers->count(), 3);
    EXPECT_EQ(f.ListeDossiers->currentText(), QStringLiteral("NEUF1 - Garage neuf"));
    EXPECT_EQ(f.ListeDossiers->findText(QStringLiteral("VIDE - Sans base")), -1);

    // Dossiers that cannot be read: said on the page, the window still usable.
    f.LireDossiers = []() -> QVector<TxDossier> { throw EZov(QStringLiteral("Le fichier de configuration est illisible.")); };
    f.Montrer(2);
    EXPECT_EQ(f.EtiquetteDossier->text(), QStringLiteral("Les dossiers de ce poste ne se lisent pas : le fichier de configuration est illisible.\n"
                                                         "L'outil se lance depuis le dossier de Zov Rorade, sur un poste où Zov Rorade est installé."));
    EXPECT_EQ(f.ListeDossiers->count(), 0);
    t.Cliquer(f.BoutonPrecedent);
    EXPECT_EQ(f.Page(), 1);
}

// During a run nothing can be pressed, left or closed; progress reaches the
// state label; the end tells the page's state and opens its journal.
TEST(FenetreMigration, PendantEtApresUnEssai)
{
    Fenetre t;
    t.R.PreparerParametres();
    // Without this, the tables absent from the old bases would be counted as missing and the trial
    // would end on another text than EssaiReussi.
    t.R.CompleterBases();
    // Both start at zero, so the step stops at each acquire until the test releases it. This holds
    // the run still while the window is examined, which works because the step does not run on the
    // thread that turns the event loop.
    QSemaphore etape, detail;
    t.R.Remplacer(QStringLiteral("Clients"), [&](TxContexte& c) {
        c.Rapport.Etape(QStringLiteral("Clients"));
        etape.acquire();
        c.Rapport.Avancer(QStringLiteral("150 clients"), true);
        detail.acquire();
    });
    // Needed here because this run is started by a direct click and not by Executer, which would
    // have copied the steps.
    t.F->Deroulement = t.R.Deroulement;
    TxFenetreMigration& f = *t.F;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    t.Preparer(3);
    // No trial has been made yet: there is no journal to open and no way to the real run.
    EXPECT_FALSE(f.BoutonSuivant->isEnabled());
    EXPECT_FALSE(f.PageReprise(3).Journal->isEnabled());
    EXPECT_FALSE(f.PageReprise(4).Action->isEnabled());

    t.Cliquer(f.PageReprise(3).Action);
    EXPECT_TRUE(f.EnCours());
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.PageReprise(3).Etat->text() == QStringLiteral("Clients"); }, 60000))
        << f.PageReprise(3).Etat->text().toStdString();
    for (QPushButton* b : {f.BoutonPrecedent, f.BoutonSuivant, f.BoutonFermer, f.PageReprise(3).Action, f.PageReprise(3).Journal})
        EXPECT_FALSE(b->isEnabled()) << b->text().toStdString();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    // Three ways of leaving are tried, the close button's, the Escape key and a direct reject,
    // since each could get past a guard placed on another.
    EXPECT_FALSE(f.close());
    QTest::keyClick(&f, Qt::Key_Escape);
    f.reject();
    EXPECT_TRUE(f.isVisible());
    etape.release();
    // The label joins the title of the step and the detail last reported.
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.PageReprise(3).Etat->text() == QStringLiteral("Clients : 150 clients"); }, 60000));
    detail.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.EnCours(); }, 120000));

    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(f.PageReprise(3).Etat->text(), EssaiReussi);
    EXPECT_TRUE(t.Resume(3).contains(EssaiTermine)) << t.Resume(3).toStdString();
    // The date and time in the name come from the fixed clock, 15/03/2025 14:03:27, and the folder
    // is the one beside the target database.
    EXPECT_EQ(f.FichierJournal(3), QFileInfo(t.R.Cible).absolutePath() + QStringLiteral("/Reprise Velcor/rapport_essai_20250315_140327.txt"));
    for (QPushButton* b : {f.BoutonPrecedent, f.BoutonSuivant, f.BoutonFermer, f.PageReprise(3).Action, f.PageReprise(3).Journal})
        EXPECT_TRUE(b->isEnabled()) << b->text().toStdString();
    t.Cliquer(f.PageReprise(3).Journal);
    EXPECT_EQ(t.Ouverts, QList<QUrl>{QUrl::fromLocalFile(f.FichierJournal(3))});
    // Going back keeps the trial.
    f.Montrer(1);
    f.Montrer(3);
    EXPECT_TRUE(f.BoutonSuivant->isEnabled());

    // A failed trial keeps the way on closed.
    t.R.Remplacer(QStringLiteral("Clients"), [](TxContexte&) { throw EBloquant(QStringLiteral("table Client illisible")); });
    t.F->Deroulement = t.R.Deroulement;
    t.Cliquer(f.PageReprise(3).Action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.EnCours(); }, 120000));
    EXPECT_EQ(f.PageReprise(3).Etat->text(), EssaiBloque);
    EXPECT_TRUE(t.Resume(3).contains(QStringLiteral("  BLOQUANT  table Client illisible")));
    // The first trial had succeeded: a later failure takes that success back, and with it the way
    // to page 4.
    EXPECT_FALSE(f.EssaiReussi());
    EXPECT_FALSE(f.BoutonSuivant->isEnabled());
    EXPECT_TRUE(f.PageReprise(3).Action->isEnabled());
    // An exception outside the program's family ends the run the same way.
    t.R.Remplacer(QStringLiteral("Clients"), [](TxContexte&) { throw std::runtime_error("imprevu"); });
    t.F->Deroulement = t.R.Deroulement;
    t.Cliquer(f.PageReprise(3).Action);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.EnCours(); }, 120000));
    EXPECT_EQ(f.PageReprise(3).Etat->text(), EssaiBloque);
    // Said in French, its own text kept for the error log.
    EXPECT_TRUE(t.Resume(3).endsWith(QStringLiteral("  BLOQUANT  Une erreur inattendue a arrêté l'opération. Le détail technique est "
                                                    "noté dans le journal des erreurs de ce poste.")))
        << t.Resume(3).toStdString();
    EXPECT_TRUE(f.PageReprise(3).Journal->isEnabled());
    // Page 4 is shown directly, past the disabled Next button, to check that its own button is
    // closed as well.
    f.Montrer(4);
    EXPECT_FALSE(f.PageReprise(4).Action->isEnabled());
    // Closing is possible again.
    EXPECT_TRUE(f.close());
}

// The question of the real run, its refusal, a run that blocks, and one
// whose upkeep fails after the commit.
TEST(FenetreMigration, LaRepriseEtSesFins)
{
    Fenetre t;
    t.R.PreparerParametres();
    t.R.CompleterBases();
    TxFenetreMigration& f = *t.F;
    t.Preparer(3);
    // A real run is allowed only when no step lacks a routine, so the steps without one get an
    // empty one before the trial.
    t.R.Completer();
    t.Executer(3);
    ASSERT_TRUE(f.EssaiReussi()) << t.Resume(3).toStdString();
    t.Cliquer(f.BoutonSuivant);
    ASSERT_EQ(f.Page(), 4);
    EXPECT_TRUE(f.PageReprise(4).Action->isEnabled());
    EXPECT_FALSE(f.BoutonSuivant->isEnabled());

    t.Oui = false;
    t.Cliquer(f.PageReprise(4).Action);
    // The answer was No: the question has been asked once, no run has started, and so there is no
    // journal for page 4.
    EXPECT_FALSE(f.EnCours());
    ASSERT_EQ(t.Questions.size(), 1);
    EXPECT_EQ(t.Questions[0], QStringLiteral("La reprise va écrire dans le dossier ") + f.ListeDossiers->currentText() +
                                  QStringLiteral(".\n\nL'ancien logiciel est-il fermé sur tous les postes, et personne n'a-t-il saisi "
                                                 "dans l'ancien logiciel depuis l'essai ?"));
    EXPECT_TRUE(f.FichierJournal(4).isEmpty());

    // The system's question: Enter answers No.
    bool repondu = false;
    // The question blocks its caller until it is answered, so the key must come from a timer that
    // fires inside the box's own event loop. It tries every 20 ms until a modal box is there.
    QTimer minuterie;
    QObject::connect(&minuterie, &QTimer::timeout, [&] {
        if (QWidget* boite = QApplication::activeModalWidget()) {
            QTest::keyClick(boite, Qt::Key_Return);
            repondu = true;
        }
    });
    minuterie.start(20);
    // Taken from the system's own set, not from the one replaced by the test, which would answer
    // without showing a box.
    EXPECT_FALSE(DialoguesSysteme().Demander(&f, Titre, TxPhrase::DuProgramme(QStringLiteral("Question ?"))));
    minuterie.stop();
    EXPECT_TRUE(repondu);

    // Blocked: nothing kept, another try allowed.
    t.R.Remplacer(QStringLiteral("Clients"), [](TxContexte&) { throw EBloquant(QStringLiteral("table Client illisible")); });
    // The question is answered Yes from here on, as Executer sets it for page 4.
    t.Executer(4);
    EXPECT_EQ(f.PageReprise(4).Etat->text(), RepriseArretee);
    EXPECT_TRUE(t.Resume(4).contains(QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade.")));
    EXPECT_TRUE(f.PageReprise(4).Action->isEnabled());
    EXPECT_TRUE(f.PageReprise(4).Journal->isEnabled());

    // Kept, but the upkeep after it failed.
    t.R.Remplacer(QStringLiteral("Clients"), [](TxContexte& c) {
        // The step enters a real customer so that there is something to find after the commit. Its
        // tariff type and sales category are those laid down by PreparerParametres, which the end
        // checks ask of every customer.
        TxFicheClient fiche = TxClients::Nouveau();
        fiche.Code = QStringLiteral("C001");
        fiche.Adresses[0].Nom = QStringLiteral("Garage Martin");
        fiche.TypeTarif = QStringLiteral("BASE");
        fiche.CategorieVente = QStringLiteral("CVFR");
        TxClients::Enregistrer(fiche);
    });
    // The upkeep runs once the data is committed, so this failure can no longer undo the run.
    t.R.Deroulement.Entretien = [](TxCible&) { throw EZov(QStringLiteral("Les identités ne se recalent pas.")); };
    t.Executer(4);
    EXPECT_EQ(f.PageReprise(4).Etat->text(), EntretienEchoue);
    // One line, never cut.
    EXPECT_LE(QFontMetrics(f.PageReprise(4).Etat->font()).horizontalAdvance(EntretienEchoue), f.PageReprise(4).Etat->width());
    EXPECT_TRUE(t.Resume(4).contains(QStringLiteral("  BLOQUANT  Les identités ne se recalent pas."))) << t.Resume(4).toStdString();
    EXPECT_FALSE(t.Resume(4).contains(QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade.")));
    // The dossier now holds the data, so a second run is closed and the trial no longer counts,
    // unlike the blocked run above, after which another try was allowed.
    EXPECT_FALSE(f.PageReprise(4).Action->isEnabled());
    EXPECT_FALSE(f.EssaiReussi());
    t.R.Ouvrir();
    // Read from the database itself: the customer entered by the step is there, whatever the
    // window says of the upkeep.
    EXPECT_EQ(t.R.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS WHERE CODE = 'C001'")), 1);
    t.R.Fermer();
}

// An old base that lost a table: the trial and the real run go to their
// end, and the state line says that something is missing, the summary naming it.
TEST(FenetreMigration, UneBaseQuiPerdUneTable)
{
    Fenetre t;
    t.R.PreparerParametres();
    // Every other table that the run looks for is added empty, so exactly one is missing and the
    // counts below can be given as 1.
    t.R.CompleterBases({QStringLiteral("Vehicule")});
    TxFenetreMigration& f = *t.F;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    t.Preparer(3);
    t.Executer(3);
    const QString essai = QStringLiteral("Essai réussi, mais il manque 1 table à l'ancienne base : voyez le résumé avant de passer à la reprise.");
    // Same success as EssaiReussi, but worded with the number of missing tables.
    EXPECT_EQ(f.PageReprise(3).Etat->text(), essai) << t.Resume(3).toStdString();
    EXPECT_LE(QFontMetrics(f.PageReprise(3).Etat->font()).horizontalAdvance(essai), f.PageReprise(3).Etat->width());
    // The line breaks on both sides make sure that this stands as a whole line of the summary.
    EXPECT_TRUE(t.Resume(3).contains(QStringLiteral("\n  Véhicules : pas de table Vehicule dans GestMra.mdb\n"))) << t.Resume(3).toStdString();
    EXPECT_TRUE(t.Resume(3).contains(QStringLiteral("  1 point à regarder dans le journal"))) << t.Resume(3).toStdString();
    // A missing table is reported but does not block: the trial counts as a success and the real
    // run stays open.
    ASSERT_TRUE(f.EssaiReussi());
    t.Cliquer(f.BoutonSuivant);
    ASSERT_EQ(f.Page(), 4);
    t.Executer(4);
    const QString faite = QStringLiteral("La reprise est faite, mais il manque 1 table à l'ancienne base (voir le résumé). Ouvrez le dossier dans Zov Rorade.");
    EXPECT_EQ(f.PageReprise(4).Etat->text(), faite) << t.Resume(4).toStdString();
    EXPECT_LE(QFontMetrics(f.PageReprise(4).Etat->font()).horizontalAdvance(faite), f.PageReprise(4).Etat->width());
    EXPECT_TRUE(t.Resume(4).contains(QStringLiteral("\n  Véhicules : pas de table Vehicule dans GestMra.mdb\n")));
}

// A small old dossier in memory, taken over end to end through the window:
// the dossier created on page 2, a trial that leaves it empty, the real run
// that fills it, then a trial refused since the dossier holds a migration.
TEST(FenetreMigration, DeBoutEnBout)
{
    Fenetre t;
    Reprise& r = t.R;
    TxFenetreMigration& f = *t.F;
    const QString donnees = r.Racine.path() + QStringLiteral("/donnees");
    // Does what Reprise::CreerDossier does before creating, with the data root, the model and the
    // setting, but stops there: the dossier itself is to be created from page 2.
    QDir().mkpath(donnees);
    QFile::copy(BaseDeTest::Modele(), r.Config.ModelePaquet());
    TxConnexion::EcrireReglageDans(r.Ini, QStringLiteral("Donnees"), QStringLiteral("Local"), donnees);

    // The management database: VAT, a workshop, customers, one stocked part,
    // an invoice with its two due dates, the stock.
    TxBaseMemoire& g = r.Bases[QStringLiteral("GestMra.mdb")];
    const QVector<TxColonneAccess> codeNom = {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}};
    g.AjouterTable(QStringLiteral("Tva"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Taux"), caDecimal}}).Ajouter({QStringLiteral("N"), 20.0});
    g.AjouterTable(QStringLiteral("Atelier"), codeNom).Ajouter({QStringLiteral("1"), QStringLiteral("Mécanique")});
    g.AjouterTable(QStringLiteral("Piece"), {{QStringLiteral("Code"), caTexte}, {QStringLiteral("Nom"), caTexte}, {QStringLiteral("PxVenteHT"), caDecimal},
                                             {QStringLiteral("GestionStock"), caBooleen}, {QStringLiteral("CodeTva"), caTexte}})
        .Ajouter({QStringLiteral("P1"), QStringLiteral("Filtre à huile"), 10.0, true, QStringLiteral("N")});
    // The amounts must agree with one another: 100 before tax and 20 of VAT make 120, which the
    // two due dates of 60 below share out and the last checks add up again.
    g.AjouterTable(QStringLiteral("Entete Facture"), ColonnesEntete)
        .Ajouter(Rangee(ColonnesEntete, {{QStringLiteral("Code"), QStringLiteral("1")}, {QStringLiteral("Type"), QStringLiteral("F")},
                                         {QStringLiteral("Date"), QDate(2025, 3, 1)}, {QStringLiteral("Client"), QStringLiteral("C001")},
                                         {QStringLiteral("HT1 Piece"), 100.0}, {QStringLiteral("TVA1 Piece"), 20.0},
                                         {QStringLiteral("TotalTTC"), 120.0}, {QStringLiteral("CalCulTva"), true},
                                         {QStringLiteral("PieceTrans"), true}}));
    g.AjouterTable(QStringLiteral("Ligne Facture"), ColonnesLigne)
        .Ajouter(Rangee(ColonnesLigne, {{QStringLiteral("CodeFacture"), QStringLiteral("1")}, {QStringLiteral("NumeroLigne"), 1},
                                        {QStringLiteral("TypeLigne"), QStringLiteral("R")}, {QStringLiteral("TotalLigneHT"), 100.0},
                                        {QStringLiteral("TauxTVA"), 20.0}}));
    // Tied to the invoice by the type F and the number 1.
    g.AjouterTable(QStringLiteral("EcheancierDocument"), {{QStringLiteral("TypeDoc"), caTexte}, {QStringLiteral("NumeroDoc"), caTexte},
                                                          {QStringLiteral("NLigne"), caEntier}, {QStringLiteral("MontantEcheance"), caDecimal},
                                                          {QStringLiteral("DateEcheance"), caDate}})
        .Ajouter({QStringLiteral("F"), QStringLiteral("1"), 1, 60.0, QDate(2025, 4, 1)})
        .Ajouter({QStringLiteral("F"), QStringLiteral("1"), 2, 60.0, QDate(2025, 5, 1)});
    // Five of P1 in depot 1, the code of the workshop entered above; the same five are looked for
    // after the real run.
    g.AjouterTable(QStringLiteral("Stock"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeDepot"), caTexte},
                                             {QStringLiteral("StockPhy"), caDecimal}})
        .Ajouter({QStringLiteral("P1"), QStringLiteral("1"), 5.0});
    // The financial database beside it: the invoice still due, and one
    // payment that settles nothing.
    const QString tralmo = r.Racine.path() + QStringLiteral("/Tralmo");
    ConfigDeTest::Ecrire(tralmo + QStringLiteral("/FINANCE.mdb"), "financier");
    // Adding a base to the hash can move those already in it, so g must not be used from here on.
    TxBaseMemoire& fin = r.Bases[QStringLiteral("FINANCE.mdb")];
    fin.AjouterTable(QStringLiteral("Echeance"), {{QStringLiteral("NumEch"), caEntier}, {QStringLiteral("DateE"), caDate},
                                                  {QStringLiteral("MontantDev"), caDecimal}, {QStringLiteral("MontantSolde"), caDecimal},
                                                  {QStringLiteral("RefDoc"), caTexte}, {QStringLiteral("TypeTiers"), caTexte}})
        .Ajouter({1, QDate(2025, 4, 1), 60.0, 60.0, QStringLiteral("1"), QStringLiteral("C")})
        .Ajouter({2, QDate(2025, 5, 1), 60.0, 60.0, QStringLiteral("1"), QStringLiteral("C")});
    fin.AjouterTable(QStringLiteral("Lien"), {{QStringLiteral("DatePoint"), caDate}, {QStringLiteral("NumEch"), caEntier}, {QStringLiteral("NumRgl"), caEntier}});
    // The payment is of 10 with 0 allocated, and names no document, so it belongs to customer C001
    // without settling the invoice.
    fin.AjouterTable(QStringLiteral("Reglement"),
                     {{QStringLiteral("TypeTiers"), caTexte}, {QStringLiteral("NumRgl"), caEntier}, {QStringLiteral("MontantDev"), caDecimal},
                      {QStringLiteral("MontantPointe"), caDecimal}, {QStringLiteral("FlAvoir"), caBooleen}, {QStringLiteral("RefDoc"), caTexte},
                      {QStringLiteral("FlImpaye"), caBooleen}, {QStringLiteral("DateR"), caDate}, {QStringLiteral("DateE"), caDate},
                      {QStringLiteral("DateA"), caDate}, {QStringLiteral("Code"), caTexte}, {QStringLiteral("Cheque"), caTexte},
                      {QStringLiteral("ModeP"), caTexte}, {QStringLiteral("Journal"), caTexte}, {QStringLiteral("FlTransfert"), caBooleen}})
        .Ajouter({QStringLiteral("C"), 1, 10.0, 0.0, false, QString(), false, QDate(2025, 3, 3), QVariant(), QVariant(), QStringLiteral("C001"),
                  QStringLiteral("CHQ1"), QStringLiteral("CHQ"), QString(), true});
    // Comes after the tables above because it only adds those still absent, in the management base
    // and in the financial one alike.
    r.CompleterBases();
    f.Deroulement = r.Deroulement;
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));

    // Page 1: the management folder; the financial one is its sibling.
    t.Dossiers = {r.Gestion};
    t.Cliquer(f.ParcourirGestion);
    EXPECT_EQ(f.ChampFinancier->text(), tralmo);
    t.Cliquer(f.BoutonSuivant);
    ASSERT_EQ(f.Page(), 2);
    // Page 2: the new dossier, then what the steps ask of it: the main
    // depot, the zero-rate VAT code, a tariff type and the sales category
    // of France.
    t.Saisies = {QStringLiteral("repris"), QStringLiteral("Garage repris")};
    t.Cliquer(f.BoutonCreer);
    ASSERT_TRUE(t.Erreurs.isEmpty()) << t.Erreurs.join(u' ').toStdString();
    EXPECT_EQ(f.ListeDossiers->currentText(), QStringLiteral("REPRIS - Garage repris"));
    // The Reprise still points at its first base; from here its connection and its counts must
    // look at the dossier that the window has just created.
    r.Cible = f.OptionsDeLaFenetre(3).Base;
    r.Ouvrir();
    Connexion().DansTransaction([] {
        MarquerLotAudit();
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TVA (CODE, LIBELLE, TAUX, ACTIF) VALUES ('EXO', 'Exonéré', 0, TRUE) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO TYPES_TARIF (CODE, LIBELLE, ORDRE) VALUES ('BASE', 'Base', 1) MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('PRINC', 'Principal', TRUE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO PAYS (CODE, NOM, ZONE) VALUES ('FR', 'France', 'FRANCE') MATCHING (CODE)"));
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO CATEGORIES_VENTE (CODE, LIBELLE, ZONE) VALUES ('CVFR', 'France', 'FRANCE') MATCHING (CODE)"));
    });
    QHash<QString, int64_t> avant;
    // Counted after the rows laid above, so that these belong to the starting state and are not
    // taken for leftovers of the trial.
    for (const QString& table : TablesControlees())
        avant.insert(table, r.Compter(QStringLiteral("SELECT COUNT(*) FROM ") + table));
    // The test's own connection is closed before the window works on the same database, here and
    // after each look at it below.
    r.Fermer();
    t.Cliquer(f.BoutonSuivant);
    ASSERT_EQ(f.Page(), 3);

    // The trial.
    t.Executer(3);
    ASSERT_EQ(f.PageReprise(3).Etat->text(), EssaiReussi) << t.Resume(3).toStdString();
    EXPECT_TRUE(t.Resume(3).contains(EssaiTermine));
    r.Ouvrir();
    // Each table must be back at its count from before the trial, which shows in the data that
    // everything was cancelled.
    for (const QString& table : TablesControlees())
        EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM ") + table), avant.value(table)) << table.toStdString();
    r.Fermer();

    // The real run.
    t.Cliquer(f.BoutonSuivant);
    ASSERT_EQ(f.Page(), 4);
    t.Executer(4);
    ASSERT_EQ(f.PageReprise(4).Etat->text(), RepriseFaite) << t.Resume(4).toStdString();
    EXPECT_TRUE(t.Resume(4).contains(QStringLiteral("Reprise appliquée.")));
    EXPECT_FALSE(f.PageReprise(4).Action->isEnabled());
    // The journal begins with the UTF-8 byte order mark, the three bytes EF BB BF.
    EXPECT_TRUE(ConfigDeTest::Lire(f.FichierJournal(4)).startsWith("\xEF\xBB\xBF"));
    r.Ouvrir();
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM TIERS_CLIENT")), 2);
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE WHERE TYPE_PIECE = 'FACCLI' AND REPRISE = 'VELCOR'")), 1);
    // Selects the invoice only if its amount due equals the sum of its instalments, here 120
    // against 60 + 60; the count falls to 0 if an instalment is lost or altered.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT COUNT(*) FROM PIECES_VENTE P WHERE P.TYPE_PIECE = 'FACCLI' AND P.NET_A_PAYER = "
                                       "(SELECT SUM(E.MONTANT) FROM PIECES_VENTE_ECHEANCES E WHERE E.ID_PIECE = P.ID_PIECE)")),
              1);
    // Cast because Compter reads an integer, whereas the sum of the stock may be a decimal.
    EXPECT_EQ(r.Compter(QStringLiteral("SELECT CAST(SUM(S.STOCK_PHYSIQUE) AS INTEGER) FROM STOCK S JOIN ARTICLES A ON A.ID_ARTICLE = S.ID_ARTICLE "
                                       "WHERE A.CODE = 'P1'")),
              5);
    // At least one, for the unallocated payment of 10.
    EXPECT_GE(r.Compter(QStringLiteral("SELECT COUNT(*) FROM REGLEMENTS_CLIENTS")), 1);
    EXPECT_TRUE(TxReglements::VerifierChaine().Intacte());
    r.Fermer();

    // The dossier now refuses another trial, first for the data it holds
    // (the target's checks come in that order; emptied, its batch audit
    // rows refuse it still, as the engine's own cases show).
    f.Montrer(3);
    // The page had succeeded before; the refusal must replace its summary and its state with those
    // of a blocked trial.
    t.Executer(3);
    EXPECT_TRUE(t.Resume(3).contains(QStringLiteral("  BLOQUANT  Ce dossier porte déjà des documents de vente : la reprise ne se fait "
                                                    "que dans un dossier vide, jamais dans un dossier en service. Créez un dossier neuf.")))
        << t.Resume(3).toStdString();
    EXPECT_TRUE(t.Resume(3).contains(QStringLiteral("Rien n'a été gardé dans le dossier Zov Rorade.")));
    EXPECT_EQ(f.PageReprise(3).Etat->text(), EssaiBloque);
}
