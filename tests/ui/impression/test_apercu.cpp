// The preview window over a print request of the test dossier: pages,
// pointer, stop, errors, variants, printing, PDF, questions and batches.
#include "core/Connexion.h"
#include "platform/rtl/JournalErreurs.h"
#include "report/preview/Apercu.h"
#include "report/preview/Peintre.h"
#include "report/sources/SourceMemoire.h"
#include "report/templates/Destinations.h"
#include "report/templates/EditionGroupee.h"
#include "tests/report/output/OutilsPdf.h"
#include "report/templates/Catalogue.h"
#include "tests/report/preview/ReglagesEssai.h"
#include "tests/support/Attente.h"
#include "tests/report/templates/EssaiImpression.h"
#include "tests/support/JeuEditions.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/impression/CupsEssai.h"
#include "tests/ui/impression/ImprimantesEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/Formulaire.h"
#include "ui/impression/PasserelleImpression.h"
#include "ui/impression/VueApercu.h"

#include <QApplication>
#include <QBackingStore>
#include <QElapsedTimer>
#include <QLayout>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// The markers are filled in by Poser: %1 the number, %2 the label, %3 the script. With 10 mm
// margins an A4 portrait page has 277 mm of height to fill, and one Entete (30) with one Corps
// (40) takes 70, so in these tests pages come from EjectePage in the script and not from overflow.
const char* const EnTete = "modele\n  type FACTURE\n  numero %1\n  libelle \"%2\"\n  page A4 portrait\n"
                           "  marges 10 10 10 10\nfin\n"
                           "bloc Entete\n  hauteur 30\n  texte 0 0 100 8 \"En-tête\"\nfin\n"
                           "bloc Corps\n  hauteur 40\n  champ 0 0 150 8 Texte\nfin\n"
                           "script\n%3\nfin\n";

// Every message box the code shows: its texts, answered OK.
struct TxBoites {
    QStringList Textes;
    TxBoites()
    {
        // The hook takes the place of showing the dialog: it reads the labels and returns a result
        // at once, so no test waits for a user. The lambda holds this object's address, so the
        // object must stay where it was built and live as long as the hook is set.
        SurMontrerModal = [this](QDialog* d) {
            QString t;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                t += e->Texte() + u'\n';
            Textes.append(t);
            return mrOk;
        };
    }
    // The hook is emptied, not put back to what it was before. Two of these alive together, or one
    // built over a test's own SurMontrerModal, would leave no hook once the first goes.
    ~TxBoites() { SurMontrerModal = nullptr; }
};

// Each test starts with an edition dossier, fake printers, the print and preview hooks installed,
// and one FACTURE template of two pages. A test usually rewrites that template with Poser, opens a
// window with Ouvrir, acts on it through its buttons and keys, then reads its texts back. Tests
// that need a callback or a batch skip Ouvrir and build the context themselves. The hooks and
// windows are shared by the whole process, which is why TearDown clears them after every test.
class ApercuEssai : public test::JeuEditions {
protected:
    // The order matters: D comes from FReglages, and Poser writes below D. The script gives page 1
    // "première" and page 2 "deuxième", two different words by which the tests can tell in a
    // printed file which page went out.
    void SetUp() override
    {
        test::JeuEditions::SetUp();
        FReglages = std::make_unique<test::TxReglagesEssai>();
        D = FReglages->Modeles();
        FImprimantes = std::make_unique<test::TxImprimantesEssai>();
        InstallerImpression();
        InstallerApercu();
        Poser("1 Facture.modele", 1, "Facture",
              "Texte = \"première\"\nImprimer Entete\nImprimer Corps\nEjectePage\nTexte = \"deuxième\"\n"
              "Imprimer Entete\nImprimer Corps");
    }
    // Windows go first, while the fakes and hooks they were opened with still exist; the rest is
    // then undone in the reverse order of SetUp. The static hooks must be emptied here because
    // tests fill them with lambdas that refer to their local variables, which are gone by now.
    void TearDown() override
    {
        // Deleting one window can delete another that it owns. A QPointer turns null when that
        // happens, and deleting null does nothing, so no window is deleted twice.
        QList<QPointer<QWidget>> fenetres;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (dynamic_cast<TFApercu*>(w))
                fenetres.append(w);
        for (const QPointer<QWidget>& w : fenetres)
            delete w.data();
        TFApercu::SurPage = nullptr;
        TFApercu::SurDemanderFichierPdf = nullptr;
        SurMontrerModal = nullptr;
        RetirerApercu();
        RetirerImpression();
        FImprimantes.reset();
        FReglages.reset();
        test::JeuEditions::TearDown();
    }
    // Writes a template into the FACTURE folder of the dossier and returns its path. The same file
    // name replaces what was there: a test that passes "1 Facture.modele" swaps the template of
    // SetUp for its own. The number is given apart from the file name, so the two must be kept in
    // step by the caller.
    QString Poser(const char* nom, int numero, const char* libelle, const QString& script)
    {
        const QString f = D + U("/FACTURE/") + U(nom);
        QDir().mkpath(QFileInfo(f).path());
        // Written as the designer writes it: the dossier takes it.
        report::RemplacerOctets(f, U(EnTete).arg(numero).arg(U(libelle), script).toUtf8());
        return f;
    }
    // The document travels as its identifier written in digits, taken from the FACCLI entry of the
    // dossier. No owner is set; the test that needs a parent window adds it.
    TxDemandeImpression Demande() const
    {
        TxDemandeImpression d;
        d.TypeEdition = U("FACTURE");
        d.Titre = U("Facture FA000001");
        d.Document = QString::number(FPieces.value(U("FACCLI")));
        return d;
    }
    // Only a visible window counts: one that was closed but is not yet deleted is passed over, so
    // a test can close a preview and open the next without waiting. The order of the top-level
    // widgets is not fixed, so at most one preview should be visible when this is called.
    static TFApercu* Ouverte()
    {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* f = dynamic_cast<TFApercu*>(w); f && f->isVisible())
                return f;
        return nullptr;
    }
    // Goes the way of a screen's print request and comes back once the layout is over. The check
    // here is an EXPECT because a gtest ASSERT cannot be used in a function that returns a value;
    // the caller must therefore ASSERT the pointer before using it.
    TFApercu* Ouvrir()
    {
        ImprimerListe(Demande());
        TFApercu* f = Ouverte();
        EXPECT_TRUE(f);
        return f;
    }
    // Sends the move straight to the viewport, without touching the real pointer, and with no
    // button held, as for a plain hover. The event is handled before sendEvent returns, so the
    // status text can be read on the next line.
    static void Survoler(TxVueApercu* v, QPoint p)
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), QPointF(v->viewport()->mapToGlobal(p)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(v->viewport(), &e);
    }
    // Opens the journal through its button when it is hidden, and leaves it open. Clicking without
    // the test would close a journal already open.
    static QStringList LignesJournal(TFApercu* f)
    {
        if (f->Journal()->isHidden())
            QTest::mouseClick(f->Bouton(U("journal")), Qt::LeftButton);
        QStringList r;
        for (int i = 0; i < f->Journal()->count(); ++i)
            r.append(f->Journal()->item(i)->text());
        return r;
    }
    // Finds the first placing of a block on a page and returns a copy of the event. When there is
    // none, the failure is recorded with the block's name and an empty event comes back, so the
    // test goes on with zero positions instead of stopping here.
    const TxEvenement Pose(TFApercu* f, const char* bloc, int page) const
    {
        const TxJournalExecution& j = f->Document()->Journal();
        for (int i = 0; i < j.Nombre(); ++i)
            if (j.Evenements(i).Sorte == sePose && j.Evenements(i).Bloc == U(bloc) && j.Evenements(i).Page == page)
                return j.Evenements(i);
        ADD_FAILURE() << bloc;
        return {};
    }

    test::TxEtatUi FEtat;
    // Both fakes are built in SetUp and released in TearDown, before the base class closes the
    // dossier, rather than being left to the destructor, which runs later.
    std::unique_ptr<test::TxReglagesEssai> FReglages;
    std::unique_ptr<test::TxImprimantesEssai> FImprimantes;
    QString D;
};

TEST_F(ApercuEssai, DeuxPagesFeuilletees)
{
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->windowTitle(), U("Facture FA000001"));
    EXPECT_EQ(f->TextePage(), U("Page 1 / 2"));
    EXPECT_TRUE(f->Vue()->AjusteALaLargeur());
    EXPECT_EQ(f->TexteBandeau(), QString());
    // The steps are one sequence, each starting from the page the step before left: 1 to 2, then 2
    // again since there is no page 3, then 1, 2 and 1. The pixels read afterwards are therefore
    // those of page 1.
    const struct {
        Qt::Key Touche;
        const char* Page;
    } pas[] = {{Qt::Key_PageDown, "Page 2 / 2"}, {Qt::Key_PageDown, "Page 2 / 2"}, {Qt::Key_Home, "Page 1 / 2"},
               {Qt::Key_End, "Page 2 / 2"}, {Qt::Key_PageUp, "Page 1 / 2"}};
    for (const auto& p : pas) {
        QTest::keyClick(f->Vue(), p.Touche);
        EXPECT_EQ(f->TextePage(), U(p.Page)) << p.Touche;
    }
    // the sheet on white, its shadow darker than the background
    const QImage image = f->Vue()->viewport()->grab().toImage();
    const QPoint coin = f->Vue()->PointDe(0, 0);
    // The mask drops the alpha byte and keeps red, green and blue. One pixel in from the corner is
    // surely on the sheet, whatever the rounding of its edge.
    EXPECT_EQ(image.pixel(coin + QPoint(1, 1)) & 0xFFFFFF, 0xFFFFFFu);
    // An A4 sheet is 210 mm wide, so this point lies on its right edge and two pixels further
    // falls in the shadow. The background is sampled two pixels from the left of the view at
    // mid-height, away from the sheet.
    const QPoint droite = f->Vue()->PointDe(210, 20);
    const int fond = qGray(image.pixel(2, image.height() / 2));
    EXPECT_LT(qGray(image.pixel(droite + QPoint(2, 0))), fond);
}

TEST_F(ApercuEssai, LeBlocSousLePointeur)
{
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    TxVueApercu* v = f->Vue();
    // four pixels a millimetre: the border between the blocks falls on a pixel
    v->SetZoom(4 * 25.4 / PixelsParPouce(v));
    ASSERT_NEAR(v->Echelle(), 4.0, 1e-9);
    const TxEvenement entete = Pose(f, "Entete", 1), corps = Pose(f, "Corps", 1);
    ASSERT_NEAR(corps.Y, entete.Y + entete.Hauteur, 1e-6);
    // At four pixels a millimetre, 0.25 mm is exactly one pixel. The last two cases stand on
    // either side of the border: the pixel at corps.Y already belongs to Corps, the one just above
    // still to Entete. This needs the two blocks to touch, which the check before it makes sure
    // of.
    const struct {
        double X, Y;
        QString Attendu;
    } cas[] = {
        {50, entete.Y + 5, DescriptionEvenement(entete)},
        {5, 5, U("Aucun bloc à cet endroit (entre deux blocs, dans une marge ou sous le dernier bloc).")},
        {50, corps.Y, DescriptionEvenement(corps)},
        {50, corps.Y - 0.25, DescriptionEvenement(entete)},
    };
    for (const auto& c : cas) {
        Survoler(v, v->PointDe(c.X, c.Y));
        EXPECT_EQ(f->TexteStatut(), c.Attendu) << c.X << " " << c.Y;
    }
    // The loop compares the status with DescriptionEvenement itself, so it would pass whatever
    // that wrote. This line checks the wording apart: the last case left the pointer on Entete,
    // and its name must be in the text.
    EXPECT_TRUE(f->TexteStatut().contains(U(" : Entete, "))) << f->TexteStatut().toStdString();
}

// A preview's status label comes with its first text, first in the footer;
// the footer keeps its height with or without it.
TEST_F(ApercuEssai, EtatBatiAvecSonPremierTexte)
{
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    TxVueApercu* v = f->Vue();
    // The label is looked up again at each call, because it does not exist until the first text is
    // shown; a pointer kept from the start would stay null.
    const auto etiquette = [f] { return f->findChild<TZov_Etiquette*>(U("statut")); };
    EXPECT_FALSE(etiquette());
    EXPECT_EQ(f->TexteStatut(), QString());
    const QRect vue = v->geometry();
    const int ppp = PixelsParPouce(f);
    const struct {
        double X, Y; // millimetres; negative: the pointer leaves the view
        bool Visible;
    } pas[] = {{50, 20, true}, {-1, -1, false}, {5, 5, true}};
    for (const auto& p : pas) {
        if (p.X < 0) {
            // The leave event goes to the view itself, while Survoler sends its moves to the
            // viewport.
            QEvent e(QEvent::Leave);
            QApplication::sendEvent(v, &e);
        } else {
            Survoler(v, v->PointDe(p.X, p.Y));
        }
        // Lets pending layout requests run, so that the geometry compared below is the settled
        // one.
        QApplication::processEvents();
        TZov_Etiquette* e = etiquette();
        // Once built the label stays: on the second step it must still be found, only hidden and
        // with an empty text. The third step shows the same one again, which the count after the
        // loop confirms.
        ASSERT_TRUE(e) << p.X;
        EXPECT_EQ(e->isVisible(), p.Visible) << p.X;
        EXPECT_EQ(f->TexteStatut().isEmpty(), !p.Visible) << p.X;
        EXPECT_EQ(v->geometry(), vue) << p.X;
        // The label starts 4 units under the view, is 22 high and leaves 10 on each side, all
        // scaled to the screen. The "+ 1" is there because QRect::bottom() gives the last row
        // inside the rectangle, one less than y plus height.
        if (p.Visible)
            EXPECT_EQ(e->geometry(), QRect(Echelle(10, ppp), vue.bottom() + 1 + Echelle(4, ppp),
                                           f->width() - 2 * Echelle(10, ppp), Echelle(22, ppp)))
                << p.X;
    }
    EXPECT_EQ(f->findChildren<TZov_Etiquette*>(U("statut")).size(), 1);
}

TEST_F(ApercuEssai, ArretApresTroisPages)
{
    // Left alone, this script would make 500 pages before stopping by itself: a stop button that
    // did nothing would give a wrong count, not an endless test.
    Poser("1 Facture.modele", 1, "Facture",
          "n = 0\nFaire\n  Imprimer Entete\n  EjectePage\n  n = n + 1\n  Si n = 500 alors Arrêter\nBoucler");
    int vues = 0;
    // The hook is called during the run, page by page, so the click lands while the layout is
    // still at work. The last number it saw must be 3: after the stop, no other page is announced.
    TFApercu::SurPage = [&vues](TFApercu* f, int32_t page) {
        vues = page;
        EXPECT_TRUE(f->EnCours());
        if (page == 3)
            QTest::mouseClick(f->Bouton(U("arreter")), Qt::LeftButton);
    };
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->EnCours());
    EXPECT_EQ(vues, 3);
    // The page begun before the stop was noticed may be kept or not, hence 3 or 4.
    EXPECT_GE(f->Vue()->NbPages(), 3);
    EXPECT_LE(f->Vue()->NbPages(), 4);
    // A stop asked for by the user is no error: the banner stays empty, the reason goes to the
    // journal, and the pages already made can still be printed. A script error, on the contrary,
    // bars printing.
    EXPECT_EQ(f->TexteBandeau(), QString());
    EXPECT_TRUE(LignesJournal(f).join(u'\n').contains(U("Mise en page arrêtée par l'utilisateur après 3 pages")));
    EXPECT_TRUE(f->Bouton(U("imprimer"))->isEnabled());
}

TEST_F(ApercuEssai, FermerPendantLaMiseEnPageLArreteDAbord)
{
    Poser("1 Facture.modele", 1, "Facture",
          "n = 0\nFaire\n  Imprimer Entete\n  EjectePage\n  n = n + 1\n  Si n = 500 alors Arrêter\nBoucler");
    // The QPointer turns null when the window is deleted, which is how the end of the test sees it
    // go.
    QPointer<TFApercu> fenetre;
    int derniere = 0;
    TFApercu::SurPage = [&](TFApercu* f, int32_t page) {
        derniere = page;
        if (page == 2) {
            fenetre = f;
            f->close();
            EXPECT_TRUE(f->isVisible()); // still there until the run ends
        }
    };
    ImprimerListe(Demande());
    // With a script of 500 pages, 3 at most shows that close() stopped the layout. One page more
    // than the closing one is allowed.
    EXPECT_LE(derniere, 3);
    // The window may be deleted later than the return of the run, so the test lets time pass
    // instead of looking once.
    EXPECT_TRUE(test::Attendre([&] { return fenetre.isNull(); }));
}

TEST_F(ApercuEssai, ErreurDuScriptLigne12)
{
    Poser("1 Facture.modele", 1, "Facture",
          U("Imprimer Entete\n") + U("Rem\n").repeated(10) + U("x = 1 / 0\nImprimer Corps"));
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    // Entete was placed before the error, so its page is kept and shown; the banner warns that it
    // is incomplete.
    EXPECT_EQ(f->Vue()->NbPages(), 1);
    // The sentence of what failed, named; the engine's words go to the error log.
    EXPECT_EQ(f->TexteBandeau(), U("L'aperçu du paramétrage « Facture » n'a pas abouti : son script s'est arrêté sur une erreur "
                                   "à la ligne 12 ; le détail est noté dans le journal des erreurs de ce poste. La page montrée "
                                   "est celle faite avant l'erreur : il lui manque le bas de page, les fins de paire et leurs "
                                   "totaux."))
        << f->TexteBandeau().toStdString();
    QFile journal(CheminJournalErreurs());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QString brut = QString::fromUtf8(journal.readAll());
    EXPECT_TRUE(brut.contains(U("L'aperçu du paramétrage « Facture » n'a pas abouti : ExReport : Ligne 12 : "))) << brut.toStdString();
    bool ligne12 = false;
    // The journal must give both the line number and the text of the failing statement in the same
    // entry, not in two separate ones.
    for (const QString& l : LignesJournal(f))
        ligne12 = ligne12 || (l.startsWith(U("Ligne 12 : ")) && l.contains(U("x = 1 / 0")));
    EXPECT_TRUE(ligne12);
    // The message boxes are caught from here on, so the single text counted below is the refusal
    // to print and not something shown at opening.
    TxBoites boites;
    EXPECT_FALSE(f->Imprimer());
    ASSERT_EQ(boites.Textes.size(), 1);
    EXPECT_TRUE(boites.Textes[0].contains(U("Le document s'est arrêté sur une erreur : il ne s'imprime pas")));
    EXPECT_TRUE(FImprimantes->Travaux.empty());
}

TEST_F(ApercuEssai, ModeleIllisible)
{
    Poser("1 Facture.modele", 1, "Facture", U("Imprimer Entete"));
    // Written by the same function as Poser, so the dossier takes the file as its own and the
    // failure comes from reading it: its last line opens a block with no name and no end.
    report::RemplacerOctets(D + U("/FACTURE/1 Facture.modele"), "modele\n  type FACTURE\n  numero 1\nfin\nbloc\n");
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Vue()->NbPages(), 0);
    // The label cannot be had from a text that does not read, so the banner names the template by
    // its file, "1 Facture", where a script error names it by its label, "Facture".
    EXPECT_TRUE(f->TexteBandeau().startsWith(U("L'aperçu du paramétrage « 1 Facture » n'a pas abouti : son texte ne se lit "
                                               "pas comme un paramétrage")))
        << f->TexteBandeau().toStdString();
    EXPECT_TRUE(f->TexteBandeau().endsWith(U(" ; le détail est noté dans le journal des erreurs de ce poste.")))
        << f->TexteBandeau().toStdString();
    EXPECT_EQ(f->TextePage(), U("Page 0 / 0"));
    // With no page there is nothing to save, but the variants stay within reach, so that the user
    // can go to a template that works.
    EXPECT_FALSE(f->Bouton(U("pdf"))->isEnabled());
    EXPECT_TRUE(f->Bouton(U("variantes"))->isEnabled());
}

// A template edited outside the program: the preview says it in the
// program's own words, what to do included, and shows nothing of it.
TEST_F(ApercuEssai, UnModeleChangeHorsDuProgrammeNeSApercoitPas)
{
    {
        // The inner block closes the file, and so writes the line out, before the preview reads
        // it. Appending through QFile goes round RemplacerOctets, which is what makes this a
        // change from outside; compare the unreadable template above, written through it.
        QFile fichier(D + U("/FACTURE/1 Facture.modele"));
        ASSERT_TRUE(fichier.open(QIODevice::Append));
        fichier.write("; retouché\n");
    }
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Vue()->NbPages(), 0);
    EXPECT_TRUE(f->TexteBandeau().startsWith(U("L'aperçu du paramétrage « 1 Facture » n'a pas abouti : le paramétrage « "
                                               "Facture » (FACTURE/1 Facture.modele) a été changé hors du programme")))
        << f->TexteBandeau().toStdString();
    EXPECT_TRUE(f->TexteBandeau().endsWith(U("il ne s'imprime plus tant qu'un administrateur ne l'a pas accepté dans le "
                                             "concepteur.")))
        << f->TexteBandeau().toStdString();
    EXPECT_FALSE(f->Bouton(U("pdf"))->isEnabled());
}

TEST_F(ApercuEssai, VariantesDuType)
{
    Poser("2 Détaillée.modele", 2, "Détaillée", U("Texte = \"détail\"\nImprimer Corps"));
    // This file has no readable number or label. It must not hide the two good templates: it comes
    // after them, in a line that names the files that cannot be read.
    QFile casse(D + U("/FACTURE/Casse.modele"));
    ASSERT_TRUE(casse.open(QIODevice::WriteOnly));
    casse.write("ceci n'est pas un modèle\n");
    casse.close();
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->Bouton(U("variantes")), Qt::LeftButton);
    const QStringList v = f->Variantes();
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0], U("1 - Facture"));
    EXPECT_EQ(v[1], U("2 - Détaillée"));
    EXPECT_TRUE(v[2].startsWith(U("Modèles illisibles : "))) << v[2].toStdString();
    EXPECT_TRUE(v[2].contains(U("Casse.modele")));
    f->ChoisirVariante(2);
    EXPECT_TRUE(f->FichierModele().endsWith(U("2 Détaillée.modele")));
    EXPECT_EQ(f->TextePage(), U("Page 1 / 1"));
    // The choice is kept by edition type, and the next preview of a FACTURE opens with it. The
    // first window is closed before, so that Ouverte finds the second.
    EXPECT_EQ(TxConnexion::LireReglage(U("Editions"), U("Dernier.FACTURE")), U("2"));
    f->close();
    TFApercu* g = Ouvrir();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->FichierModele().endsWith(U("2 Détaillée.modele")));
}

TEST_F(ApercuEssai, ImprimerDeuxExemplairesDeLaPage2)
{
    EXIGER_OUTIL("pdftotext");
    // A printer that makes no copies itself has to receive them in the file. Page 2 in two copies
    // must thus give a file of two pages, both with "deuxième" and neither with "première".
    FImprimantes->FaitLesCopies = false;
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->Bouton(U("imprimer")), Qt::LeftButton);
    EXPECT_EQ(f->ImprimanteChoisie(), U("Bureau")); // the default one
    f->ReglerImpression(U("Atelier"), 2, 2, 2);
    ASSERT_TRUE(f->Imprimer());
    ASSERT_EQ(FImprimantes->Travaux.size(), 1u);
    const test::TxTravailEssai& t = *FImprimantes->Travaux[0];
    EXPECT_EQ(t.Imprimante, U("Atelier"));
    EXPECT_EQ(t.Titre, U("Facture FA000001"));
    const test::TxSortieOutil texte = test::Lancer(U("pdftotext"), {t.Fichier, U("-")});
    ASSERT_EQ(texte.Code, 0);
    const QString s = QString::fromUtf8(texte.Sortie);
    EXPECT_EQ(s.count(U("deuxième")), 2);
    EXPECT_EQ(s.count(U("première")), 0);
    // pdftotext ends each page with a form feed, so their count is the number of pages in the
    // file.
    EXPECT_EQ(s.count(u'\f'), 2);
    EXPECT_EQ(TxConnexion::LireReglage(U("Editions"), U("Imprimante.FACTURE")), U("Atelier"));
    // the status line says the job left; the pointer over a block names it,
    // off the page the job comes back
    const QString parti = U("1 page envoyée à l'imprimante Atelier, 2 exemplaires.");
    EXPECT_EQ(f->TexteStatut(), parti);
    TxVueApercu* v = f->Vue();
    // Takes the page the view is showing, which printing page 2 need not have changed.
    const TxEvenement entete = Pose(f, "Entete", v->FPage);
    Survoler(v, v->PointDe(50, entete.Y + 2));
    EXPECT_EQ(f->TexteStatut(), DescriptionEvenement(entete));
    // Thirty millimetres above and to the left of the sheet no block can lie, so the status falls
    // back on the message of the sent job instead of going blank.
    Survoler(v, v->PointDe(-30, -30));
    EXPECT_EQ(f->TexteStatut(), parti);
    f->close();
    // the printer of the type comes first next time
    TFApercu* g = Ouvrir();
    ASSERT_TRUE(g);
    QTest::mouseClick(g->Bouton(U("imprimer")), Qt::LeftButton);
    EXPECT_EQ(g->ImprimanteChoisie(), U("Atelier"));
}

// The panel says why it offers no printer: none installed, or a print
// service that does not answer (the window waits for it a few seconds at
// most, and once only).
TEST_F(ApercuEssai, PanneauSansImprimanteDitPourquoi)
{
    FImprimantes->Noms.clear();
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    QTest::mouseClick(f->Bouton(U("imprimer")), Qt::LeftButton);
    EXPECT_EQ(f->TexteStatut(), TexteAucuneImprimante());
    f->close();

    // The fake printers are withdrawn so that the next window turns to the print service, here one
    // that listens and does not answer. The reset in TearDown then finds an empty pointer and does
    // nothing.
    FImprimantes.reset();
    test::TxServiceMuet muet;
    ASSERT_TRUE(muet.Ecoute());
    DefinirImprimantes({});
    TFApercu* g = Ouvrir();
    ASSERT_TRUE(g);
    QElapsedTimer t;
    t.start();
    QTest::mouseClick(g->Bouton(U("imprimer")), Qt::LeftButton);
    // The limit is wide, ten delays, because only an endless wait matters here; the narrower limit
    // comes with the second attempt.
    EXPECT_LT(t.elapsed(), 10 * DelaiServiceImpressionMs);
    const QString muette = TexteServiceMuet(U("CUPS, ") + muet.Adresse());
    EXPECT_EQ(g->TexteStatut(), muette);
    EXPECT_TRUE(g->ImprimanteChoisie().isEmpty());
    TxBoites boites;
    t.restart();
    // Printing is refused in less than one delay, with the same sentence as the panel: the first
    // failure is remembered and the service is not waited for again.
    EXPECT_FALSE(g->Imprimer());
    // Waiting again would take the delay once more.
    EXPECT_LT(t.elapsed(), DelaiServiceImpressionMs);
    ASSERT_EQ(boites.Textes.size(), 1);
    EXPECT_TRUE(boites.Textes[0].contains(muette)) << boites.Textes[0].toStdString();
    DefinirImprimantes({});
}

TEST_F(ApercuEssai, ImpressionRefuseeMontreLErreur)
{
    FImprimantes->Refuser = true;
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    TxBoites boites;
    EXPECT_FALSE(f->Imprimer());
    ASSERT_EQ(boites.Textes.size(), 1);
    EXPECT_TRUE(boites.Textes[0].contains(U("refuse le travail"))) << boites.Textes[0].toStdString();
    // The printer of a type is written down after a job has left, not before, so a refused one
    // does not become the choice of the next preview.
    EXPECT_EQ(TxConnexion::LireReglage(U("Editions"), U("Imprimante.FACTURE")), QString());
}

TEST_F(ApercuEssai, EnregistrerEnPdf)
{
    EXIGER_OUTIL("qpdf");
    QTemporaryDir dossier;
    QString propose;
    const QString fichier = dossier.filePath(U("sortie.pdf"));
    // Stands in for the file dialog: it receives the proposed name, made of the title and ".pdf",
    // and returns the path to write to.
    TFApercu::SurDemanderFichierPdf = [&](QWidget*, const QString& p) {
        propose = p;
        return fichier;
    };
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Bouton(U("courriel"))->isHidden());
    QTest::mouseClick(f->Bouton(U("pdf")), Qt::LeftButton);
    EXPECT_EQ(propose, U("Facture FA000001.pdf"));
    ASSERT_TRUE(QFileInfo::exists(fichier));
    EXPECT_EQ(test::Lancer(U("qpdf"), {U("--check"), fichier}).Code, 0);

    // a save that fails says so and leaves nothing
    TxBoites boites;
    // The folder "absent" does not exist, so the file cannot be created. One message is expected,
    // a false result, and no file at that path.
    const QString ailleurs = dossier.filePath(U("absent/sortie.pdf"));
    TFApercu::SurDemanderFichierPdf = [&](QWidget*, const QString&) { return ailleurs; };
    EXPECT_FALSE(f->EnregistrerPdf());
    EXPECT_EQ(boites.Textes.size(), 1);
    EXPECT_FALSE(QFileInfo::exists(ailleurs));
}

TEST_F(ApercuEssai, CourrielAvecSonRappel)
{
    const TxContexteEdition base = ContexteDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0);
    TxContexteEdition c = base;
    QString titre, pdf;
    // The button makes a PDF and hands its path and the title over to the callback. The file name
    // starts with the title and a dash; what follows is left open by the test.
    c.RappelCourriel = [&](const QString& fichier, const QString& t) {
        pdf = fichier;
        titre = t;
        return true;
    };
    TFApercu* f = TFApercu::Montrer(c, {U("Facture FA000001"), nullptr});
    ASSERT_TRUE(f);
    ASSERT_FALSE(f->Bouton(U("courriel"))->isHidden());
    QTest::mouseClick(f->Bouton(U("courriel")), Qt::LeftButton);
    EXPECT_EQ(titre, U("Facture FA000001"));
    EXPECT_TRUE(QFileInfo(pdf).fileName().startsWith(U("Facture FA000001-")));
}

// With or without a sender, the e-mail button stands between the journal and
// the PDF buttons, shown only with a sender, enabled like its neighbours.
TEST_F(ApercuEssai, CourrielASaPlace)
{
    for (const bool rappel : {false, true}) {
        TxContexteEdition c = ContexteDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0);
        if (rappel)
            c.RappelCourriel = [](const QString&, const QString&) { return true; };
        TFApercu* f = TFApercu::Montrer(c, {U("Facture FA000001"), nullptr});
        ASSERT_TRUE(f) << rappel;
        TZov_Bouton* courriel = f->Bouton(U("courriel"));
        ASSERT_TRUE(courriel) << rappel;
        EXPECT_EQ(courriel->isHidden(), !rappel);
        // Asking for the button must return the one already in the bar, not build another at each
        // call.
        EXPECT_EQ(f->Bouton(U("courriel")), courriel) << "built once";
        QLayout* barre = courriel->parentWidget()->layout();
        ASSERT_TRUE(barre);
        // The positions are those in the layout, where a hidden button keeps its place: journal,
        // e-mail and PDF must follow one another with and without a sender.
        EXPECT_EQ(barre->indexOf(f->Bouton(U("journal"))) + 1, barre->indexOf(courriel)) << rappel;
        EXPECT_EQ(barre->indexOf(courriel) + 1, barre->indexOf(f->Bouton(U("pdf")))) << rappel;
        EXPECT_EQ(courriel->isEnabled(), f->Bouton(U("pdf"))->isEnabled()) << rappel;
        EXPECT_EQ(courriel->height(), f->Bouton(U("pdf"))->height()) << rappel;
        delete f;
    }
}

// On a 1360 × 768 laptop (its task bar 40 high), the preview and the
// designer's preview open within the screen, every button of their bar
// inside the window, whatever its labels.
TEST_F(ApercuEssai, TientSurUnPortableDe1360x768)
{
    ForcerPixelsParPouce(96);
    // The screen is 768 high and its task bar 40, which leaves 728. The resolution is forced as
    // well, since sizes scaled for another screen would not show whether the window fits here.
    const QRect zone(0, 0, 1360, 728);
    ForcerZoneDeTravail(zone);
    TxContexteEdition c = ContexteDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0);
    // The sender, the right to edit templates and the designer hook are all set so that the
    // optional buttons appear: the bar is tested with the e-mail and edit buttons in it.
    c.RappelCourriel = [](const QString&, const QString&) { return true; };
    c.AutoriserParametrage = true;
    SurConcevoir = [](const TxContexteEdition&, const QString&, const QString&, const QString&, int) { return false; };
    TFApercu* f = TFApercu::Montrer(c, {U("Facture FA000001"), nullptr});
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Bouton(U("courriel")) && !f->Bouton(U("courriel"))->isHidden());
    EXPECT_TRUE(f->Bouton(U("modifier")));
    const QStringList apercu = test::DefautsEcran(f, zone);
    EXPECT_TRUE(apercu.isEmpty()) << apercu.join(u'\n').toStdString();
    delete f;
    SurConcevoir = nullptr;
    QStringList defauts;
    // The designer's preview is measured from inside its hook, while it stands on the screen. The
    // defects are copied to a local variable and checked once MontrerConception has returned.
    TFApercu::SurConception = [&](TFApercu* a) { defauts = test::DefautsEcran(a, zone); };
    QFile modele(D + U("/FACTURE/1 Facture.modele"));
    ASSERT_TRUE(modele.open(QIODevice::ReadOnly));
    const QString texte = QString::fromUtf8(modele.readAll());
    TFApercu::MontrerConception([texte] { return texte; }, c, [](int32_t) { return false; }, nullptr);
    TFApercu::SurConception = nullptr;
    EXPECT_TRUE(defauts.isEmpty()) << defauts.join(u'\n').toStdString();
    // Both forced values belong to the process, not to the window, and TearDown does not mention
    // them, so they are put back here with an empty rectangle and 0.
    ForcerZoneDeTravail(QRect());
    ForcerPixelsParPouce(0);
}

TEST_F(ApercuEssai, LeJournalMontreLeBlocChoisi)
{
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Journal()->isHidden());
    QTest::mouseClick(f->Bouton(U("journal")), Qt::LeftButton);
    EXPECT_FALSE(f->Journal()->isHidden());
    const TxJournalExecution& j = f->Document()->Journal();
    int corps2 = -1;
    // The row in the list is the index of the event in the journal, which the check on the item's
    // text confirms. Choosing that row must bring the view from page 1 to page 2 and highlight the
    // block.
    for (int i = 0; i < j.Nombre(); ++i)
        if (j.Evenements(i).Bloc == U("Corps") && j.Evenements(i).Page == 2 && j.Evenements(i).Sorte == sePose)
            corps2 = i;
    ASSERT_GE(corps2, 0);
    EXPECT_TRUE(f->Journal()->item(corps2)->text().startsWith(DescriptionEvenement(j.Evenements(corps2))));
    f->Journal()->setCurrentRow(corps2);
    EXPECT_EQ(f->TextePage(), U("Page 2 / 2"));
    EXPECT_TRUE(f->Vue()->Surligne());
}

// ----- Questions and Voir ---------------------------------------------------------------

TEST_F(ApercuEssai, QuestionsSaisies)
{
    // Three kinds of question: a free text limited to ten characters, one with a search, and a
    // choice in a list. The spaces in " Clients " and in the list are there on purpose: the search
    // must be named "Clients", in the tooltip as in the callback.
    QVector<TxDemande> demandes(3);
    demandes[0].Libelle = U("Remise");
    demandes[0].Variable = U("Remise");
    demandes[0].Longueur = 10;
    demandes[1].Libelle = U("Client");
    demandes[1].Recherche = U(" Clients ");
    demandes[2].Libelle = U("Tri");
    demandes[2].Sorte = sdMulti;
    demandes[2].Choix = U("Nom;Code; Ville");
    struct {
        QString Nom, Texte;
        // Starts at true so that the false expected later can only come from the call.
        bool Plusieurs = true;
        int Appels = 0;
    } recherche;
    // The last argument goes both ways: it arrives with what the field holds, "DUP", and leaves
    // with the value found, "C0042". It has to be noted before it is replaced, or the test would
    // read back its own answer.
    const TxRappelRecherche rappel = [&recherche](const QString& nom, bool plusieurs, QString& texte) {
        ++recherche.Appels;
        recherche.Nom = nom;
        recherche.Plusieurs = plusieurs;
        recherche.Texte = texte;
        texte = U("C0042");
        return true;
    };
    QString legende, bulle;
    SurMontrerModal = [&](QDialog* d) {
        legende = d->windowTitle();
        auto* remise = d->findChild<QLineEdit*>(U("demande0"));
        EXPECT_EQ(remise->maxLength(), 10);
        QTest::keyClicks(remise, U("12"));
        d->findChild<QLineEdit*>(U("demande1"))->setText(U("DUP"));
        auto* b = d->findChild<TZov_Bouton*>(U("recherche1"));
        bulle = b->toolTip();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(d->findChild<QLineEdit*>(U("demande1"))->text(), U("C0042"));
        EXPECT_EQ(d->findChild<TZov_Bouton*>(U("recherche0")), nullptr);
        return mrOk;
    };
    TxValeurs valeurs(3);
    // A title made of spaces counts as none, and the default caption is used. The answers come
    // back in the order of the questions; the list, left untouched, gives its first choice, "Nom".
    ASSERT_TRUE(TFFormulaire::Saisir(U("  "), demandes, valeurs, rappel));
    EXPECT_EQ(legende, U("Saisie des paramètres d'édition"));
    EXPECT_EQ(bulle, U("Rechercher dans Clients"));
    EXPECT_EQ(recherche.Appels, 1);
    EXPECT_EQ(recherche.Nom, U("Clients"));
    EXPECT_FALSE(recherche.Plusieurs);
    EXPECT_EQ(recherche.Texte, U("DUP"));
    ASSERT_EQ(valeurs.size(), 3);
    EXPECT_EQ(valeurs[0].Sorte, svTexte);
    EXPECT_EQ(valeurs[0].EnTexte(), U("12"));
    EXPECT_EQ(valeurs[1].EnTexte(), U("C0042"));
    EXPECT_EQ(valeurs[2].EnTexte(), U("Nom"));

    // without a callback, no search button; the given title is the caption
    SurMontrerModal = [&](QDialog* d) {
        legende = d->windowTitle();
        EXPECT_EQ(d->findChild<TZov_Bouton*>(U("recherche1")), nullptr);
        return mrOk;
    };
    // The second question still asks for a search, but without a callback there is nothing to run,
    // so its button is left out.
    EXPECT_TRUE(TFFormulaire::Saisir(U("Paramètres"), demandes, valeurs, nullptr));
    EXPECT_EQ(legende, U("Paramètres"));
}

TEST_F(ApercuEssai, EchapDansLesQuestionsArreteLEdition)
{
    Poser("1 Facture.modele", 1, "Facture",
          "Form \"\"\n  demander \"Remise\", Remise, TEXTE, 10\nFinForm\nImprimer Entete");
    // This hook really shows the dialog and lets Escape close it, then returns the dialog's own
    // result. A fixed answer would not test what the key does.
    SurMontrerModal = [](QDialog* d) {
        d->show();
        QTest::keyClick(d->findChild<QLineEdit*>(U("demande0")), Qt::Key_Escape);
        EXPECT_FALSE(d->isVisible());
        return d->result();
    };
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_TRUE(LignesJournal(f).join(u'\n').contains(U("Formulaire annulé par l'utilisateur")));
    // Cancelling a question ends the run as a user's stop does: a line in the journal and no
    // banner.
    EXPECT_EQ(f->TexteBandeau(), QString());
}

TEST_F(ApercuEssai, VoirArreteLEdition)
{
    Poser("1 Facture.modele", 1, "Facture", "Imprimer Entete\nVoir \"Total : \" & 12\nImprimer Corps");
    QString vu;
    SurMontrerModal = [&vu](QDialog* d) {
        for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
            vu += e->Texte();
        // The button is found by its label, and clicked only if it was found, so a changed label
        // gives a failed check instead of a crash.
        TZov_Bouton* arreter = nullptr;
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == U("Arrêter l'édition"))
                arreter = b;
        EXPECT_TRUE(arreter);
        d->show();
        if (arreter)
            QTest::mouseClick(arreter, Qt::LeftButton);
        return d->result();
    };
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    EXPECT_TRUE(vu.contains(U("Total : 12")));
    // Voir is on the second line of the script, after Entete. That block is already placed, so its
    // page is kept although Corps never comes.
    EXPECT_TRUE(LignesJournal(f).join(u'\n').contains(U("Édition arrêtée par l'utilisateur (Voir, ligne 2)")));
    EXPECT_EQ(f->Vue()->NbPages(), 1);
}

// A question or a message of the script shows over a window in its run:
// the status says so, only the stop button can be used; once the run is over
// the window shows its pages.
TEST_F(ApercuEssai, QuestionOuMessagePendantLaMiseEnPage)
{
    // The question comes before any block is placed, the message after one: the window must be
    // visible and busy in both cases.
    const struct {
        const char* Script;
    } cas[] = {
        {"Form \"\"\n  demander \"Remise\", Remise, TEXTE, 10\nFinForm\nImprimer Entete"},
        {"Imprimer Entete\nVoir \"Total : \" & 12\nImprimer Corps"},
    };
    for (const auto& c : cas) {
        Poser("1 Facture.modele", 1, "Facture", U(c.Script));
        int vus = 0;
        SurMontrerModal = [&](QDialog*) {
            ++vus;
            // Looked up from inside the dialog's hook, in the middle of the run: Ouvrir has not
            // returned yet, so the test has no other way to the window.
            TFApercu* f = Ouverte();
            EXPECT_TRUE(f && f->EnCours()) << c.Script;
            if (f) {
                EXPECT_EQ(f->TexteStatut(), U("Mise en page…")) << c.Script;
                EXPECT_TRUE(f->Bouton(U("arreter"))->isEnabled()) << c.Script;
                EXPECT_FALSE(f->Bouton(U("imprimer"))->isEnabled()) << c.Script;
                EXPECT_FALSE(f->Bouton(U("journal"))->isEnabled()) << c.Script;
            }
            return mrOk;
        };
        TFApercu* f = Ouvrir();
        ASSERT_TRUE(f) << c.Script;
        EXPECT_EQ(vus, 1) << c.Script;
        EXPECT_FALSE(f->EnCours()) << c.Script;
        EXPECT_EQ(f->TexteStatut(), QString()) << c.Script;
        EXPECT_FALSE(f->Bouton(U("arreter"))->isEnabled()) << c.Script;
        EXPECT_TRUE(f->Bouton(U("imprimer"))->isEnabled()) << c.Script;
        EXPECT_TRUE(f->Bouton(U("journal"))->isEnabled()) << c.Script;
        // Deleted before the next case, whose hook would otherwise find this finished window
        // instead of the one in its run.
        delete f;
    }
}

TEST_F(ApercuEssai, LotDeTroisFactures)
{
    // One page per document, so three documents make three pages and each PageDown goes on to the
    // next document.
    Poser("1 Facture.modele", 1, "Facture", U("Imprimer Entete\nImprimer Corps"));
    TxDemandeApercuGroupe g;
    g.Contexte = ContexteDocument(U("FACTURE"), FPieces.value(U("FACCLI")), 0);
    for (const char* code : {"FA000001", "FA000002", "FA000003"})
        g.Documents.append(DocumentDuGroupe(g.Contexte, U(code)));
    ASSERT_TRUE(xRappelApercuGroupe);
    xRappelApercuGroupe(g);
    TFApercu* f = Ouverte();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->TextePage(), U("Page 1 / 3"));
    EXPECT_EQ(f->TexteDocument(), U("Document 1 sur 3 (FA000001)"));
    QTest::keyClick(f->Vue(), Qt::Key_PageDown);
    EXPECT_EQ(f->TexteDocument(), U("Document 2 sur 3 (FA000002)"));
    // A batch has no choice of variant, although a lone preview keeps that button enabled even
    // when its template does not read.
    EXPECT_FALSE(f->Bouton(U("variantes"))->isEnabled());
    // a batch's status is there from the start, before the document's label
    const auto* statut = f->findChild<TZov_Etiquette*>(U("statut"));
    const auto* document = f->findChild<TZov_Etiquette*>(U("document"));
    ASSERT_TRUE(statut && document);
    EXPECT_TRUE(statut->isVisible());
    // The status must end strictly before the document's label begins: both share the footer, and
    // an overlap would hide one of the texts.
    EXPECT_LT(statut->geometry().right(), document->x());
}

} // namespace

namespace {

// A screen's print request through the installed hook, twice: the second
// preview comes with the variant and the printer of the first.
TEST_F(ApercuEssai, DeuxDemandesParSurImprimer)
{
    Poser("2 Détaillée.modele", 2, "Détaillée", U("Texte = \"détail\"\nImprimer Entete\nImprimer Corps"));
    test::TxFenetreEssai ecran;
    ecran.Montrer(new TxVue);
    TxDemandeImpression d = Demande();
    // The screen becomes the parent of the preview, which remains a window of its own and is still
    // found among the top-level ones. As a local variable, the screen takes its previews with it
    // at the end of the test, before TearDown looks for any.
    d.Proprietaire = &ecran;
    ASSERT_TRUE(SurImprimer);
    SurImprimer(d);
    TFApercu* f = Ouverte();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->parentWidget(), &ecran);
    EXPECT_EQ(f->TextePage(), U("Page 1 / 2"));
    QTest::keyClick(f->Vue(), Qt::Key_PageDown);
    EXPECT_EQ(f->TextePage(), U("Page 2 / 2"));
    f->ChoisirVariante(2);
    f->ReglerImpression(U("Atelier"), 1, 1, 1);
    ASSERT_TRUE(f->Imprimer());
    ASSERT_EQ(FImprimantes->Travaux.size(), 1u);
    EXPECT_EQ(FImprimantes->Travaux[0]->Imprimante, U("Atelier"));
    QPointer<TFApercu> premiere(f);
    f->close();
    // Waits until the first preview is really deleted, so that what the second one shows must come
    // from the saved settings and not from a window still there.
    EXPECT_TRUE(test::Attendre([&] { return premiere.isNull(); }));

    SurImprimer(d);
    TFApercu* g = Ouverte();
    ASSERT_TRUE(g);
    EXPECT_TRUE(g->FichierModele().endsWith(U("2 Détaillée.modele")));
    QTest::mouseClick(g->Bouton(U("imprimer")), Qt::LeftButton);
    EXPECT_EQ(g->ImprimanteChoisie(), U("Atelier"));
}

// The page number the bar paints has the pixels of the label that stood
// between the two page buttons, a spacing from each.
TEST_F(ApercuEssai, NumeroDePageCommeUneEtiquette)
{
    TFApercu* f = Ouvrir();
    ASSERT_TRUE(f);
    // The window's image is read directly below, so the page has to be painted first; an earlier
    // copy could hold a half-drawn window.
    ASSERT_TRUE(test::Attendre([&] { return f->Vue()->PagePeinte(); }));
    QPaintDevice* d = f->backingStore() ? f->backingStore()->paintDevice() : nullptr;
    // The cast on the next line is valid only if the backing store draws into a QImage, hence the
    // check on the device type. The copy keeps the pixels apart from any later painting.
    ASSERT_TRUE(d && d->devType() == QInternal::Image);
    const QImage fenetre = static_cast<QImage*>(d)->copy();
    const TZov_Bouton* avant = f->Bouton(U("precedente"));
    const TZov_Bouton* apres = f->Bouton(U("suivante"));
    ASSERT_TRUE(avant && apres);
    const int largeur = Echelle(110, PixelsParPouce(f));
    // What is left between the buttons once the number's width is taken off, split in two. With
    // the first button ending at 99, the second starting at 234 and a width of 110: 234 - 99 - 1 -
    // 110 = 24, so 12 on each side, and the number starts at 112.
    const int ecart = (apres->x() - avant->geometry().right() - 1 - largeur) / 2;
    EXPECT_GT(ecart, 0);
    const QRect place(avant->geometry().right() + 1 + ecart, avant->y(), largeur, avant->height());
    TZov_Etiquette etiquette;
    etiquette.SetAlignement(Qt::AlignCenter);
    etiquette.SetTexte(f->TextePage());
    etiquette.setFixedSize(place.size());
    // The format is that of the window, because images of different formats do not compare as
    // equal. The empty render flags leave out the label's background, so the surface colour is
    // filled in beforehand.
    QImage image(place.size(), fenetre.format());
    image.fill(VersQColor(Couleurs().Surface));
    etiquette.render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    EXPECT_EQ(f->TextePage(), U("Page 1 / 2"));
    EXPECT_EQ(fenetre.copy(QRect(avant->parentWidget()->mapTo(f, place.topLeft()), place.size())), image);
}

} // namespace

namespace {

// The fixture invoice with 60 lines, rendered for the preview.
std::unique_ptr<report::TxDocumentRendu> FactureRendue()
{
    report::TxSourceMemoire source;
    test::RemplirFacture(source, 60);
    const report::TxContexteEdition c = report::ContexteEdition(source.Source(), nullptr, test::FixtureFactureComplete(),
                                                                {}, QStringLiteral("FACTURE"));
    return report::RendreDocument(c, report::rdApercu);
}

// What the view shows of a page is what the painter draws in a picture of
// the page, pixel for pixel: at its first showing (painted straight on the
// view, what lies out of sight skipped), shown again (from the kept
// picture) and scrolled.
TEST(VueApercu, CommeLePeintre)
{
    test::TxEtatUi etat;
    // The view receives a bare pointer to the document. Declared before the view, the document is
    // destroyed after it.
    const auto d = FactureRendue();
    ASSERT_GE(d->NbPages(), 2);
    TxVueApercu v;
    v.resize(700, 500);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    // Draws the whole page apart from the view, at the same scale and with its size rounded to
    // whole pixels. Both pictures are turned to RGB32 before they are compared, so that the alpha
    // channel plays no part.
    const auto attendue = [&](int32_t page) {
        const double e = v.Echelle();
        QImage image(int(std::lround(d->LargeurPage * e)), int(std::lround(d->HauteurPage * e)),
                     QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        report::TxOptionsPeintre o;
        o.Document = d.get();
        report::PeindrePage(&p, d->Pages[size_t(page - 1)].get(), e, {}, {}, o);
        p.end();
        return image.convertToFormat(QImage::Format_RGB32);
    };
    const auto comparer = [&](const char* cas) {
        const QImage vue = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage page = attendue(v.FPage);
        const QPoint coin = v.PointDe(0, 0);
        // Only the part of the page in sight can be compared. Once scrolled, the corner is
        // negative: with coin.y() at -100, row 0 of the view is row 100 of the page. The check
        // that follows refuses an empty part, where no difference could be found.
        const QRect visible = QRect(coin, page.size()) & vue.rect();
        ASSERT_FALSE(visible.isEmpty()) << cas;
        int differents = 0;
        for (int y = visible.top(); y <= visible.bottom(); ++y)
            for (int x = visible.left(); x <= visible.right(); ++x)
                differents += vue.pixel(x, y) != page.pixel(x - coin.x(), y - coin.y());
        EXPECT_EQ(differents, 0) << cas;
    };
    for (int32_t page = 1; page <= 2; ++page) {
        // The three comparisons depend on their order: the first grab paints the page for the
        // first time, the second uses the picture kept from it, the third scrolls.
        v.DefinirDocument(d.get(), page);
        comparer("première peinture");
        EXPECT_TRUE(v.PagePeinte());
        comparer("image gardée");
        v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum() / 2);
        comparer("défilée");
    }
    // a new scale while scrolled: its first showing starts inside the page
    v.SetZoom(1.3);
    v.verticalScrollBar()->setValue(v.verticalScrollBar()->maximum() / 3);
    comparer("autre échelle, défilée");
    comparer("autre échelle, image gardée");
}

// Around the page, the view shows the background and the shadow rings as
// painted on a plain picture, pixel for pixel: at a size's first showing,
// shown again, scrolled to the top, the middle and the bottom (the strips
// above and below the sheet in and out of sight), at other sizes and scales.
TEST(VueApercu, OmbreCommeDessinee)
{
    test::TxEtatUi etat;
    const auto d = FactureRendue();
    ASSERT_GE(d->NbPages(), 1);
    struct TxCas {
        QSize Taille;
        double Zoom; // 0: fitted to the width
        const char* Nom;
    };
    // Each case builds a new view. The second repeats the first one's size, so anything kept from
    // one view to the next is put to use as well.
    const TxCas cas[] = {{{700, 500}, 0, "700 x 500, largeur"},
                         {{700, 500}, 0, "700 x 500, largeur, de nouveau"},
                         {{900, 420}, 0, "900 x 420, largeur"},
                         {{900, 420}, 0.4, "900 x 420, 40 %"},
                         {{640, 700}, 0.7, "640 x 700, 70 %"}};
    for (const TxCas& k : cas) {
        TxVueApercu v;
        v.resize(k.Taille);
        v.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&v)) << k.Nom;
        v.DefinirDocument(d.get(), 1);
        if (k.Zoom > 0)
            v.SetZoom(k.Zoom);
        QScrollBar* barre = v.verticalScrollBar();
        // The three positions are worked out after the document and the zoom are set, since the
        // bar's maximum depends on both. When the page fits in height, the maximum is 0 and they
        // are the same.
        for (const int position : {0, barre->maximum() / 2, barre->maximum()}) {
            barre->setValue(position);
            const QImage vue = v.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const double e = v.Echelle();
            const QRect page(v.PointDe(0, 0),
                             QSize(int(std::lround(d->LargeurPage * e)), int(std::lround(d->HauteurPage * e))));
            QImage attendue(vue.size(), QImage::Format_RGB32);
            attendue.fill(VersQColor(Couleurs().FondEspace));
            QPainter p(&attendue);
            OmbrePage(&p, page, Couleurs().FondEspace, e);
            p.end();
            int differents = 0, ombre = 0;
            for (int y = 0; y < vue.height(); ++y)
                for (int x = 0; x < vue.width(); ++x)
                    if (!page.contains(x, y)) {
                        differents += vue.pixel(x, y) != attendue.pixel(x, y);
                        // Counts the pixels of the expected picture that differ from its corner,
                        // which is plain background. Without a shadow there, the comparison would
                        // pass on two flat surfaces and prove nothing.
                        ombre += attendue.pixel(x, y) != attendue.pixel(0, 0);
                    }
            EXPECT_EQ(differents, 0) << k.Nom << ", position " << position;
            EXPECT_GT(ombre, 0) << k.Nom << ", position " << position;
        }
    }
}

// The view alone: clicks and double-clicks in millimetres of the page, the
// document forgotten, the zoom kept within its bounds.
TEST(VueApercu, ClicsEnMillimetres)
{
    test::TxEtatUi etat;
    const auto d = test::Document(3);
    TxVueApercu v;
    v.resize(600, 500);
    v.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&v));
    int changements = 0;
    v.FOnChange = [&] { ++changements; };
    v.DefinirDocument(d.get(), 2);
    EXPECT_EQ(v.FPage, 2);
    EXPECT_EQ(v.NbPages(), 3);
    EXPECT_GE(changements, 1);
    v.SetZoom(4 * 25.4 / PixelsParPouce(&v));
    // Sorte is 0 for no report, 1 for a click and 2 for a double-click. Each callback overwrites
    // the whole, so the checks see the last report.
    struct {
        int Sorte = 0, Page = 0;
        double X = 0, Y = 0;
    } vu;
    v.FOnClicPage = [&](int32_t page, double x, double y) { vu = {1, page, x, y}; };
    v.FOnDoubleClicPage = [&](int32_t page, double x, double y) { vu = {2, page, x, y}; };
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, v.PointDe(20, 30));
    EXPECT_EQ(vu.Sorte, 1);
    EXPECT_EQ(vu.Page, 2);
    // At four pixels a millimetre one pixel is 0.25 mm, the closest a click can be located.
    EXPECT_NEAR(vu.X, 20, 0.25);
    EXPECT_NEAR(vu.Y, 30, 0.25);
    QTest::mouseDClick(v.viewport(), Qt::LeftButton, {}, v.PointDe(100, 50));
    EXPECT_EQ(vu.Sorte, 2);
    EXPECT_NEAR(vu.X, 100, 0.25);
    // outside the sheet: nothing
    vu = {};
    QTest::mouseClick(v.viewport(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(vu.Sorte, 0);
    // A zoom beyond the bound is brought back to FZoomMax, not refused.
    v.SetZoom(1000);
    EXPECT_DOUBLE_EQ(v.Zoom(), v.FZoomMax);
    // Page 0 stands for no page: the view forgets the document and its page together, and a page
    // asked for afterwards is ignored.
    v.Detacher();
    EXPECT_EQ(v.Document(), nullptr);
    EXPECT_EQ(v.FPage, 0);
    EXPECT_EQ(v.NbPages(), 0);
    v.SetPage(2); // without a document: nothing
    EXPECT_EQ(v.FPage, 0);
}

} // namespace
