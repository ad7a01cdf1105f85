// The record-form base driven through its real widgets: DPI placement,
// banner and column layout, the states of a new and a loaded record, rights,
// the keys, the footer at several widths and the save protocol.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "core/Postes.h"
#include "core/Preferences.h"
#include "core/Verrous.h"
#include "tests/support/Attente.h"
#include "core/Session.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/forms/support/FicheEssai.h"
#include "ui/forms/FenetreFiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Checks that placement is given in units of 96 pixels per inch and scaled once. At 144 the factor
// is 1.5, so (0, 10, 200, 72) becomes (0, 15, 300, 108) and the banner's 56 becomes 84. Back at 96
// the same numbers come out unchanged.
TEST(FichePlacement, EchelleEtHauteurs)
{
    TxEtatUi etat;
    ForcerPixelsParPouce(144);
    QWidget parent;
    // Declared after parent, so it is destroyed first and leaves the parent's child list by
    // itself. In the other order, parent's destructor would delete an object living on the stack.
    QWidget c;
    c.resize(40, 33);
    xPlacer(&c, &parent, 0, 10, 200, 72);
    EXPECT_EQ(c.geometry(), QRect(0, 15, 300, 108));
    EXPECT_EQ(c.parentWidget(), &parent);
    // The widget already has 108 pixels of height from the call above. Only x and width are scaled
    // here: 4 gives 6, 10 gives 15.
    xPlacer(&c, &parent, 4, 0, 10, 0);
    EXPECT_EQ(c.geometry(), QRect(6, 0, 15, 108)); // height 0: the pixel height stays
    EXPECT_EQ(TxBandeauFiche::HauteurStandard(144), 84);
    ForcerPixelsParPouce(96);
    xPlacer(&c, nullptr, 0, 10, 200, 72);
    EXPECT_EQ(c.geometry(), QRect(0, 10, 200, 72));
    EXPECT_EQ(TxBandeauFiche::HauteurStandard(96), 56);
}

// Checks the arithmetic of the columns, then how widgets move each column's row and the block's
// bottom. The bottom follows placed widgets, not titles, so a group title alone leaves it at 24.
TEST(FicheBlocs, ColonnesEtBas)
{
    TxEtatUi etat;
    ForcerPixelsParPouce(96);
    QWidget page;
    {
        // Two columns in 640: 20 off each side and a gap of 20 leave 580, so 290 each, at 20 and
        // 20 + 290 + 20 = 330. With a label of 64 plus 8, the field starts at 20 + 72 = 92 and
        // keeps 290 - 72 = 218.
        TxBlocs b(&page, &page, 2, 640, 64);
        const auto& c = b.Colonnes();
        ASSERT_EQ(c.size(), 2);
        EXPECT_EQ(c[0].X, 20);
        EXPECT_EQ(c[1].X, 330);
        EXPECT_EQ(c[0].Largeur, 290);
        EXPECT_EQ(c[1].Largeur, 290);
        EXPECT_EQ(c[0].XChamp, 92);
        EXPECT_EQ(c[1].XChamp, 402);
        EXPECT_EQ(c[0].LargeurChamp, 218);
        EXPECT_EQ(c[1].LargeurChamp, 218);
        EXPECT_EQ(b.Bas(), 24); // empty
        b.Groupe(0, QStringLiteral("Identité"));
        EXPECT_EQ(b.Bas(), 24);
        // The group title has already taken column 0 down to 44, where the field lands. Its 24 of
        // height then brings the bottom to 68, while the check box in the other column ends higher
        // and does not count.
        TZov_Champ* ch = b.Champ(0, QStringLiteral("Marque"), 60, true);
        EXPECT_EQ(ch->geometry(), QRect(92, 44, 218, 24));
        EXPECT_TRUE(ch->Compact());
        EXPECT_EQ(ch->LongueurMax(), 60);
        TZov_Case* cs = b.Case_(7, QStringLiteral("Marque active")); // out of range: the last column
        EXPECT_EQ(cs->geometry(), QRect(330, 16, 290, 22));
        EXPECT_TRUE(cs->CocheADroite());
        EXPECT_EQ(b.Bas(), 44 + 24);
        b.Poser(1, new QWidget(&page), QString(), false);
        EXPECT_EQ(b.Colonnes()[1].Y, 44);
        // Brings the columns to the lowest row among them. Column 0 is at 74, its field's 44 plus
        // a step of 30, so column 1 goes from 44 to 74.
        b.Aligner();
        EXPECT_EQ(b.Colonnes()[1].Y, 74);
        // A negative step moves back up. Column 0 was at 74, so it is now at 70.
        b.Descendre(-4);
        EXPECT_EQ(b.Colonnes()[0].Y, 70);
    }
    // Three columns in 700: two margins and two gaps of 20 leave 620, which 3 does not divide. The
    // first two take 206 and the last takes the 2 left over, 208, so that it ends at 472 + 208 =
    // 680, exactly one margin from the edge.
    TxBlocs b3(&page, &page, 3, 700, 100);
    const auto& c = b3.Colonnes();
    ASSERT_EQ(c.size(), 3);
    EXPECT_EQ(c[0].X, 20);
    EXPECT_EQ(c[1].X, 246);
    EXPECT_EQ(c[2].X, 472);
    EXPECT_EQ(c[0].Largeur, 206);
    EXPECT_EQ(c[1].Largeur, 206);
    EXPECT_EQ(c[2].Largeur, 208);
    EXPECT_EQ(c[2].LargeurChamp, 100);
    // A count of zero still gives one column, so code that indexes the first column has one to
    // find.
    EXPECT_EQ(TxBlocs(&page, &page, 0, 640, 64).Colonnes().size(), 1);
}

// Checks the calls that place a widget relative to a column's current row without moving that row.
// Columns are given in unscaled units and the geometry comes out in pixels, here at 1.5, so both
// kinds of number appear side by side below.
TEST(FicheBlocs, PoseEnBlocSansAvancer)
{
    TxEtatUi etat;
    ForcerPixelsParPouce(144);
    QWidget page;
    // Explicit columns in place of computed ones, each with its own starting row, so an offset
    // taken from the wrong column would show.
    TxBlocs b(&page, &page, {{.X = 20, .Largeur = 300, .Y = 12}, {.X = 340, .Largeur = 200, .Y = 40}}, 0);
    // Its own height, the column's width unless given, `decalage` below the row.
    QWidget* w = b.PoserEnBloc(0, new QWidget, 40);
    EXPECT_EQ(w->parentWidget(), &page);
    EXPECT_EQ(w->geometry(), QRect(30, 18, 450, 60));
    // The arguments after the widget are height 16, width 380 and offset 56. The row is 40 + 56 =
    // 96, so y is 144 pixels; the width 380 replaces the column's 200 and gives 570.
    EXPECT_EQ(b.PoserEnBloc(1, new QWidget, 16, 380, 56)->geometry(), QRect(510, 144, 570, 24));
    TZov_Champ* ch = b.TitreEnBloc(1, new TZov_Champ, "Marque", QStringLiteral("Marque"));
    EXPECT_EQ(ch->geometry(), QRect(510, 60, 300, Echelle(HauteurChampTitre, 144)));
    EXPECT_EQ(ch->objectName(), QStringLiteral("Marque"));
    EXPECT_EQ(ch->Titre(), QStringLiteral("Marque"));
    EXPECT_FALSE(ch->Compact());
    // Buttons from the column's left, `ecart` apart; one alone the same.
    TxRangeeBoutons r = b.RangeeBoutons(1, 10, 4);
    TZov_Bouton* b1 = r.Ajouter("Un", QStringLiteral("Un"), 100, TxGenreBouton::gbDiscret, GlypheAjouter);
    EXPECT_EQ(r.XSuivant(), 450);
    EXPECT_EQ(r.Y(), 44);
    TZov_Bouton* b2 = r.Ajouter("Deux", QStringLiteral("Deux"), 60, TxGenreBouton::gbDanger, GlypheSupprimer);
    const int h = Echelle(Mesures().HauteurBouton, 144);
    EXPECT_EQ(b1->geometry(), QRect(510, 66, 150, h));
    EXPECT_EQ(b2->geometry(), QRect(675, 66, 90, h));
    EXPECT_EQ(b2->objectName(), QStringLiteral("Deux"));
    EXPECT_EQ(b2->Genre(), TxGenreBouton::gbDanger);
    EXPECT_EQ(b2->Glyphe(), GlypheSupprimer);
    // Column 0 is at 12 and the offset is 2, so y is 14 unscaled and 21 in pixels; the width 92
    // gives 138.
    TZov_Bouton* seul = b.Bouton(0, "Seul", QStringLiteral("Seul"), 92, TxGenreBouton::gbDiscret, GlypheAjouter, 2);
    EXPECT_EQ(seul->geometry(), QRect(30, 21, 138, h));
    EXPECT_EQ(seul->Libelle(), QStringLiteral("Seul"));
    // Nothing placed this way moves a row or the bottom.
    EXPECT_EQ(b.Colonnes()[0].Y, 12);
    EXPECT_EQ(b.Colonnes()[1].Y, 40);
    EXPECT_EQ(b.Bas(), 24);
    ForcerPixelsParPouce(96);
}

// Base of the form tests: an embedded database, an open session and hooks that record what the
// form asks of the application. Modal boxes never wait for a user, since their answers are read
// from a queue that the test fills beforehand.
class Fiche : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Refers to the form shown in FFenetre and is replaced at each Monter. It must not be used
    // once FFenetre has been reset.
    TxFicheEssai* FFiche = nullptr;
    // One entry per box, its label texts joined by a bar. It keeps growing through a test, so a
    // search also finds boxes shown earlier.
    QStringList FMessages;
    // Button labels to press, one taken per box in order. An answer queued for a box that never
    // opens stays there for the next one.
    QStringList FReponses;
    QStringList FDefauts; // the highlighted button of each box
    QVector<QObject*> FFermees;
    QStringList FChangees;

    void SetUp() override
    {
        // The base comes first, as the session and the forms opened later work on its database.
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        // An administrator by default; tests about rights open a second session over this one.
        SessionAvec(true, {});
        SurMontrerModal = [this](QDialog* d) {
            QStringList textes;
            for (TZov_Etiquette* e : d->findChildren<TZov_Etiquette*>())
                textes << e->Texte();
            FMessages << textes.join(u'|');
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Genre() == TxGenreBouton::gbPrimaire)
                    FDefauts << b->Libelle();
            // With no answer queued the box gets "OK". If it has no button with the wanted label,
            // the result is mrCancel, so a mistyped answer acts as a cancel instead of failing by
            // itself.
            const QString voulu = FReponses.isEmpty() ? QStringLiteral("OK") : FReponses.takeFirst();
            for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
                if (b->Libelle() == voulu)
                    return b->ModalResult();
            return mrCancel;
        };
        // Only notes the request. The form is not destroyed, so a test can go on using it after it
        // has asked to close.
        SurFermerVue = [this](QObject* v) { FFermees << v; };
        SurDonneesChangees = [this](const QString& cle) { FChangees << cle; };
        DernierEnregistrement() = {};
    }
    void TearDown() override
    {
        // The form goes first, while the session and the database are still there: closing it
        // releases its record lock, which is a write to the VERROUS table.
        FFenetre.reset();
        // The hooks are global and capture this test object, so they are emptied before it
        // disappears.
        SurMontrerModal = nullptr;
        SurFermerVue = nullptr;
        SurDonneesChangees = nullptr;
        SurOuvrirFiche = nullptr;
        SurImprimer = nullptr;
        // Back to the value 0, as the heartbeat setting is shared by the whole class and one test
        // changes it.
        TxVueFiche::DefinirBattementVerrou(0);
        Session().Fermer();
        Session().DefinirDroits({});
        TestBaseEmbarquee::TearDown();
    }
    // Opens a session for user 1 with the given rights. A form already open does not follow by
    // itself in these tests: they call MajBoutons or build a new form afterwards.
    void SessionAvec(bool admin, const TxDictionnaireDroits& droits)
    {
        TxUtilisateur u;
        u.Id = 1;
        u.Code = QStringLiteral("CAMILLE");
        u.Nom = QStringLiteral("Camille Martin");
        u.EstAdmin = admin;
        Session().Ouvrir(u);
        Session().DefinirDroits(droits);
    }
    // Shows a form in a new window and opens a record in it; an empty key means a new record. The
    // table and history id are set before Ouvrir so that they are known when the record loads.
    // Without a table the id is 0; otherwise it is the key as a number.
    void Monter(const QString& cle, int largeur = 1000, const QString& table = QString())
    {
        // The new window is built before the assignment destroys the old one, so for a moment both
        // forms exist. From the next line on, FFiche designates the new form.
        FFenetre = std::make_unique<TxFenetreEssai>(largeur, 640);
        FFiche = new TxFicheEssai();
        FFiche->Table = table;
        FFiche->IdHistorique = table.isEmpty() ? 0 : cle.toLongLong();
        FFenetre->Montrer(FFiche);
        FFiche->Ouvrir(cle);
        // Lets the posted show and layout events run, so that sizes and visibility are settled
        // before the test reads them.
        QCoreApplication::processEvents();
    }
    bool DansMessages(const QString& texte) const
    {
        for (const QString& m : FMessages)
            if (m.contains(texte))
                return true;
        return false;
    }
};

// Sets apart two notions: the form's own modified state, which allows saving, and what the banner
// displays. A new untouched record is modified for the form but only new for the banner; a loaded
// one is neither until someone types.
TEST_F(Fiche, NouvelleEtChargement)
{
    Monter(QString());
    EXPECT_TRUE(FFiche->Modifiee());
    // Untouched, a new record says « nouvelle », not « modifiée », and can be saved at once.
    EXPECT_FALSE(FFiche->Bandeau()->Modifiee());
    EXPECT_TRUE(FFiche->Bandeau()->Nouvelle());
    EXPECT_TRUE(FFiche->BtnEnregistrer()->isEnabled());
    EXPECT_FALSE(FFiche->BtnSupprimer()->isEnabled());
    EXPECT_TRUE(FFiche->BtnAnnuler()->isHidden());
    EXPECT_TRUE(FFiche->BtnHistorique()->isHidden());
    EXPECT_EQ(FFiche->TailleNaturelle(), QSize(1000, 640));
    EXPECT_EQ(FFiche->Bandeau()->height(), 56);
    // Typed into, it is « modifiée ».
    FFiche->Nom->Focaliser();
    Taper(FFiche->Nom->Edit(), QStringLiteral("x"));
    EXPECT_TRUE(FFiche->Bandeau()->Modifiee());
    EXPECT_FALSE(FFiche->Bandeau()->Nouvelle());

    Monter(QStringLiteral("12"));
    EXPECT_FALSE(FFiche->Bandeau()->Modifiee());
    EXPECT_FALSE(FFiche->Bandeau()->Nouvelle());
    EXPECT_FALSE(FFiche->Modifiee());
    EXPECT_EQ(FFiche->Nom->Texte(), QStringLiteral("Client 12"));
    EXPECT_EQ(FFiche->Bandeau()->Titre(), QStringLiteral("Client 12"));
    EXPECT_TRUE(FFiche->BtnSupprimer()->isEnabled());
    // Text set inside this call counts as loading, so the form stays unmodified. The typing that
    // follows goes through the real line edit and does mark it.
    FFiche->ExecuterEnChargement([&] { FFiche->Nom->SetTexte(QStringLiteral("Autre")); });
    EXPECT_FALSE(FFiche->Modifiee());
    FFiche->Nom->Focaliser();
    Taper(FFiche->Nom->Edit(), QStringLiteral("x"));
    EXPECT_TRUE(FFiche->Modifiee());
    EXPECT_TRUE(FFiche->Saisie());
    EXPECT_FALSE(FFiche->BtnAnnuler()->isHidden());
    EXPECT_EQ(FFiche->BtnAnnuler()->Libelle(), QStringLiteral("Annuler les modifications"));
}

// With only dVoir the form is read-only, whether the right is held on the form's own key or on its
// parent key TIERS.CLIENTS. Each input is checked, since freezing takes a different form by type:
// most become read-only while the check box is disabled.
TEST_F(Fiche, ConsultationSansDroitDeModifier)
{
    for (const char* cle : {"TIERS.CLIENTS.FICHE", "TIERS.CLIENTS"}) {
        TxDictionnaireDroits droits;
        droits.insert(CleDroitNormalisee(QString::fromLatin1(cle)), TxDroits{dVoir});
        SessionAvec(false, droits);
        Monter(QStringLiteral("12"));
        EXPECT_TRUE(FFiche->Consultation()) << cle;
        EXPECT_TRUE(FFiche->Bandeau()->Consultation());
        EXPECT_TRUE(FFiche->Nom->LectureSeule());
        EXPECT_FALSE(FFiche->Actif->isEnabled());
        EXPECT_TRUE(FFiche->Tableau->LectureSeule());
        EXPECT_TRUE(FFiche->Feuille->LectureSeule());
        EXPECT_FALSE(FFiche->BtnEnregistrer()->isEnabled());
        // F2 and Ctrl+S write nothing in consultation.
        int t = Qt::Key_F2;
        // True means the key was consumed. The save keys are swallowed even when saving is
        // refused; the count of writes shows that nothing went through.
        EXPECT_TRUE(FFiche->TraiterTouche(t, Qt::NoModifier));
        t = Qt::Key_S;
        EXPECT_TRUE(FFiche->TraiterTouche(t, Qt::ControlModifier));
        EXPECT_EQ(FFiche->Ecritures, 0);
    }
}

// The return value tells the window whether the form used the key. Escape goes to an open
// drop-down first and is left to the window only when nothing is unrolled.
TEST_F(Fiche, EchapEtTouches)
{
    Monter(QStringLiteral("12"));
    auto* liste = new TZov_ListeDeroulante(FFiche->Page);
    liste->setGeometry(20, 200, 200, 34);
    liste->Ajouter(QStringLiteral("A"), QStringLiteral("Un"));
    liste->show();
    liste->Focaliser();
    liste->Derouler();
    ASSERT_TRUE(liste->EstDeroule());
    int t = Qt::Key_Escape;
    EXPECT_TRUE(FFiche->TraiterTouche(t, Qt::NoModifier));
    FFiche->Nom->Focaliser();
    QCoreApplication::processEvents();
    // A popup still open here would take the next Escape, and the test would no longer observe the
    // form alone.
    if (TxPopup* p = TxPopup::PopupOuverte())
        p->Fermer(false);
    t = Qt::Key_Escape;
    EXPECT_FALSE(FFiche->TraiterTouche(t, Qt::NoModifier)); // the window closes on it
    t = Qt::Key_S;
    // The save shortcut is exact: adding Shift to Ctrl+S leaves the key unused.
    EXPECT_FALSE(FFiche->TraiterTouche(t, Qt::ControlModifier | Qt::ShiftModifier));
    t = Qt::Key_F3;
    EXPECT_FALSE(FFiche->TraiterTouche(t, Qt::NoModifier)); // no Imprimer button
}

// The footer gives up text in steps as it narrows. At 800 only the cancel button is shortened; at
// 600 the history and print buttons lose their text as well. A shortened button keeps its full
// wording in the tooltip, and widening brings the texts back.
TEST_F(Fiche, PiedEtroitPuisLarge)
{
    Monter(QStringLiteral("12"));
    FFiche->Table = QStringLiteral("CLIENTS");
    FFiche->IdHistorique = 12;
    FFiche->Imprimable = true;
    // Comes after the three settings above, as the footer must reflect them once the form is
    // marked, with no call to MajBoutons.
    FFiche->MarquerModifiee();
    // Hidden buttons would need no room and the width checks would prove nothing, hence the hard
    // stops.
    ASSERT_FALSE(FFiche->BtnAnnuler()->isHidden());
    ASSERT_FALSE(FFiche->BtnHistorique()->isHidden());
    ASSERT_FALSE(FFiche->BtnImprimer()->isHidden());
    auto largeur = [&](int l) {
        FFenetre->resize(l, 640);
        QCoreApplication::processEvents();
    };
    largeur(1000);
    EXPECT_EQ(FFiche->BtnAnnuler()->Libelle(), QStringLiteral("Annuler les modifications"));
    EXPECT_EQ(FFiche->BtnHistorique()->Libelle(), QStringLiteral("Historique"));
    largeur(800);
    EXPECT_EQ(FFiche->BtnAnnuler()->Libelle(), QStringLiteral("Annuler"));
    EXPECT_EQ(FFiche->BtnAnnuler()->toolTip(), QStringLiteral("Annuler les modifications"));
    EXPECT_EQ(FFiche->BtnHistorique()->Libelle(), QStringLiteral("Historique"));
    largeur(600);
    EXPECT_EQ(FFiche->BtnHistorique()->Libelle(), QString());
    EXPECT_EQ(FFiche->BtnHistorique()->toolTip(), QStringLiteral("Historique"));
    EXPECT_EQ(FFiche->BtnImprimer()->toolTip(), QStringLiteral("Imprimer"));
    largeur(1000);
    EXPECT_EQ(FFiche->BtnAnnuler()->Libelle(), QStringLiteral("Annuler les modifications"));
    EXPECT_EQ(FFiche->BtnHistorique()->Libelle(), QStringLiteral("Historique"));
    EXPECT_EQ(FFiche->BtnImprimer()->Libelle(), QStringLiteral("Imprimer"));
}

// Follows a save through its outcomes: stay, empty answer, exception, close, and close instead of
// opening a new form. What happens afterwards depends on the preference, and any failure must
// leave the form modified so that the input is not lost.
TEST_F(Fiche, EnregistrerEtSuite)
{
    TxPreferences::Ecrire(QStringLiteral("FICHES.APRES_ENREGISTREMENT"), QStringLiteral("RESTER"));
    Monter(QString());
    EXPECT_TRUE(FFiche->Enregistrer());
    // The form takes over the key returned by the write, here the test form's answer of 57. From
    // then on it is an existing record, though the notice of this save still says creation.
    EXPECT_EQ(FFiche->CleEnreg(), QStringLiteral("57"));
    EXPECT_FALSE(FFiche->Modifiee());
    EXPECT_EQ(DernierEnregistrement().CleVue, QStringLiteral("TIERS.CLIENTS.FICHE"));
    EXPECT_EQ(DernierEnregistrement().CleEnreg, QStringLiteral("57"));
    EXPECT_TRUE(DernierEnregistrement().Creation);
    EXPECT_EQ(FChangees, QStringList{QStringLiteral("TIERS.CLIENTS.FICHE")});
    EXPECT_TRUE(FFermees.isEmpty());

    // An empty answer: still modified, nothing said.
    FFiche->Reponse.clear();
    FFiche->MarquerModifiee();
    EXPECT_FALSE(FFiche->Enregistrer());
    EXPECT_TRUE(FFiche->Modifiee());
    EXPECT_TRUE(FMessages.isEmpty());

    // A refusal of Ecrire: an error box, the form open and modified.
    FFiche->SurEcrire = []() -> QString { throw EZov(QStringLiteral("Refusé par la base.")); };
    EXPECT_FALSE(FFiche->Enregistrer());
    // The search is case sensitive: the exception starts with a capital and the box shows it in
    // lower case, as part of a longer sentence.
    EXPECT_TRUE(DansMessages(QStringLiteral("refusé par la base.")));
    EXPECT_TRUE(FFiche->Modifiee());
    // Both the throwing hook and the emptied answer are undone, otherwise the next save would fail
    // again.
    FFiche->SurEcrire = nullptr;
    FFiche->Reponse = QStringLiteral("57");

    TxPreferences::Supprimer(QStringLiteral("FICHES.APRES_ENREGISTREMENT"));
    EXPECT_TRUE(FFiche->Enregistrer());
    EXPECT_EQ(FFermees.size(), 1); // absent: the form closes

    // "NOUVELLE" without the create right closes without opening another.
    TxPreferences::Ecrire(QStringLiteral("FICHES.APRES_ENREGISTREMENT"), QStringLiteral("NOUVELLE"));
    TxDictionnaireDroits droits;
    // See and modify, but not create: enough to save record 57, not enough to open a blank one.
    droits.insert(CleDroitNormalisee(QStringLiteral("TIERS.CLIENTS")), TxDroits{dVoir, dModifier});
    SessionAvec(false, droits);
    QStringList ouvertes;
    SurOuvrirFiche = [&](const QString& v, const QString&, const QString&) { ouvertes << v; };
    FFermees.clear();
    FFiche->MarquerModifiee();
    EXPECT_TRUE(FFiche->Enregistrer());
    EXPECT_TRUE(ouvertes.isEmpty());
    EXPECT_EQ(FFermees.size(), 1);
}

// No print hook is set by the base class, so F3 is consumed and a message takes the place of the
// printing.
TEST_F(Fiche, ImprimerSansCrochet)
{
    Monter(QStringLiteral("12"));
    FFiche->Imprimable = true;
    FFiche->MajBoutons();
    ASSERT_FALSE(FFiche->BtnImprimer()->isHidden());
    int t = Qt::Key_F3;
    EXPECT_TRUE(FFiche->TraiterTouche(t, Qt::NoModifier));
    EXPECT_TRUE(DansMessages(QStringLiteral("Action « Imprimer » à brancher.")));
}

// What the footer offers, as other screens ask it: the delete and print
// buttons present and shown, following the form's own answers.
TEST_F(Fiche, SuppressionEtImpressionProposees)
{
    Monter(QStringLiteral("12"));
    EXPECT_TRUE(FFiche->SuppressionProposee());
    EXPECT_FALSE(FFiche->ImpressionProposee());
    FFiche->Supprimable = false;
    // These are plain fields of the test form, so the footer only changes at the call to
    // MajBoutons that follows.
    FFiche->Imprimable = true;
    FFiche->MajBoutons();
    EXPECT_FALSE(FFiche->SuppressionProposee());
    EXPECT_TRUE(FFiche->BtnSupprimer()->isHidden());
    EXPECT_TRUE(FFiche->ImpressionProposee());
    // Offered even without the right to delete: the button is shown, disabled.
    SessionAvec(false, {{QStringLiteral("TIERS.CLIENTS.FICHE"), TxDroits{dVoir, dModifier}}});
    FFiche->Supprimable = true;
    FFiche->MajBoutons();
    EXPECT_TRUE(FFiche->SuppressionProposee());
    EXPECT_FALSE(FFiche->BtnSupprimer()->isEnabled());
}

// Closing a modified form depends on the answer: cancelling keeps it open, declining to save lets
// it close. Neither path may write.
TEST_F(Fiche, FermerModifieeDemande)
{
    Monter(QStringLiteral("12"));
    FFiche->MarquerModifiee();
    FReponses = {QStringLiteral("Annuler")};
    EXPECT_FALSE(FFiche->PeutFermer());
    EXPECT_TRUE(DansMessages(QStringLiteral("La fiche du client a été modifiée. Enregistrer avant de fermer ?")));
    FReponses = {QStringLiteral("Ne pas enregistrer")};
    EXPECT_TRUE(FFiche->PeutFermer());
    EXPECT_EQ(FFiche->Ecritures, 0);
}

// A new record opens "modified" so that it saves at once, yet closing it
// untouched asks nothing; typed into, it asks, and emptied again the default
// answer is not to save.
TEST_F(Fiche, UneFicheNeuveIntacteSeFermeSansQuestion)
{
    Monter(QString());
    ASSERT_TRUE(FFiche->Modifiee());
    EXPECT_TRUE(FFiche->PeutFermer());
    EXPECT_TRUE(FMessages.isEmpty()) << FMessages.join(u'/').toStdString();

    FFiche->Nom->Focaliser();
    Taper(FFiche->Nom->Edit(), QStringLiteral("Garage"));
    FReponses = {QStringLiteral("Annuler")};
    EXPECT_FALSE(FFiche->PeutFermer());
    // A hard stop, because the index used further down assumes one box here and one more after the
    // field is emptied.
    ASSERT_EQ(FMessages.size(), 1);
    EXPECT_EQ(FDefauts, QStringList{QStringLiteral("Enregistrer")});

    // Set outside a loading call, so the form remains modified and still asks. Only the
    // highlighted button changes, from saving to not saving.
    FFiche->Nom->SetTexte(QString());
    FReponses = {QStringLiteral("Annuler")};
    EXPECT_FALSE(FFiche->PeutFermer());
    ASSERT_EQ(FMessages.size(), 2);
    // Read with value(), which gives an empty string if the second box never came, so the test
    // fails on the comparison instead of stopping the program.
    EXPECT_EQ(FDefauts.value(1), QStringLiteral("Ne pas enregistrer"));
    EXPECT_EQ(FFiche->Ecritures, 0);
}

// The lock held by another workstation, forced, taken over, released.
TEST_F(Fiche, VerrouTenuAilleurs)
{
    const QString ecran = QStringLiteral("TIERS.CLIENTS.FICHE");
    auto autre = AutrePoste();
    // The second connection needs its own session context, user 2 on POSTE-2; the lock's holder is
    // told apart by it.
    PoserContexteSession(2, QStringLiteral("POSTE-2"), autre.get());
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(ecran, QStringLiteral("12"), info, autre.get()));
    // Asked from the form's side. It also fills info with the holder, from which the expected
    // banner text and question are built below.
    ASSERT_TRUE(TxVerrous::TenuAilleurs(ecran, QStringLiteral("12"), info));

    Monter(QStringLiteral("12"));
    EXPECT_TRUE(FFiche->Consultation());
    EXPECT_FALSE(FFiche->TientVerrou());
    EXPECT_EQ(FFiche->AvisGenre(), 1);
    EXPECT_EQ(FFiche->Bandeau()->Avis(), QStringLiteral("Ouverte par ") + info.Libelle());
    ASSERT_TRUE(FFiche->Bandeau()->AvisBouton());
    EXPECT_EQ(FFiche->Bandeau()->AvisBouton()->Libelle(), QStringLiteral("Ouvrir quand même"));
    EXPECT_TRUE(FFiche->Nom->LectureSeule());
    EXPECT_TRUE(FFiche->Feuille->LectureSeule());
    EXPECT_FALSE(FFiche->BtnEnregistrer()->isEnabled());
    int t = Qt::Key_F2;
    FFiche->TraiterTouche(t, Qt::NoModifier);
    EXPECT_EQ(FFiche->Ecritures, 0);

    // "Ouvrir quand même" asks first; "Non" leaves the holder its record.
    const QString question = info.Utilisateur + QStringLiteral(" y travaille depuis ") + MomentCourt(info.Depuis)
        + QStringLiteral(" sur ") + info.Poste
        + QStringLiteral(" : reprendre la main ? Ce qu'il n'a pas enregistré sera perdu.");
    FReponses = {QStringLiteral("Non")};
    FFiche->Bandeau()->AvisBouton()->Cliquer();
    EXPECT_TRUE(DansMessages(question)) << FMessages.join(u'/').toStdString();
    EXPECT_TRUE(FFiche->Consultation());
    EXPECT_FALSE(FFiche->TientVerrou());
    EXPECT_TRUE(TxVerrous::TenuAilleurs(ecran, QStringLiteral("12"), info));

    // "Oui" forces it: editable again, what was frozen thawed.
    FReponses = {QStringLiteral("Oui")};
    FFiche->Bandeau()->AvisBouton()->Cliquer();
    EXPECT_TRUE(FFiche->TientVerrou());
    EXPECT_FALSE(FFiche->Consultation());
    EXPECT_EQ(FFiche->AvisGenre(), 0);
    EXPECT_FALSE(FFiche->Nom->LectureSeule());
    EXPECT_TRUE(FFiche->Actif->isEnabled());
    EXPECT_FALSE(FFiche->Tableau->LectureSeule());
    EXPECT_FALSE(FFiche->Feuille->LectureSeule());

    // Taken back elsewhere while unmodified: read-only, "Reprise par".
    TxVerrous::Forcer(ecran, QStringLiteral("12"), autre.get());
    // The test calls the lock event itself after changing the lock through the other connection,
    // so nothing depends on when a real notification would arrive.
    FFiche->VerrouChange();
    EXPECT_FALSE(FFiche->TientVerrou());
    EXPECT_TRUE(FFiche->Consultation());
    EXPECT_TRUE(FFiche->Bandeau()->Avis().startsWith(QStringLiteral("Reprise par ")));
    EXPECT_TRUE(FFiche->Nom->LectureSeule());

    // The holder lets go: the lock event reloads the form, which takes it.
    TxVerrous::Relacher(ecran, QStringLiteral("12"), autre.get());
    // Emptied so that the comparison sees this reload alone and not the first opening of the
    // record.
    FFiche->Journal.clear();
    FFiche->VerrouChange();
    EXPECT_EQ(FFiche->Journal, QStringList{QStringLiteral("charger 12")});
    EXPECT_TRUE(FFiche->TientVerrou());
    EXPECT_FALSE(FFiche->Consultation());
    EXPECT_FALSE(FFiche->Nom->LectureSeule());

    // Taken over while modified: still editable, "Reprendre le verrou".
    FFiche->MarquerModifiee();
    TxVerrous::Forcer(ecran, QStringLiteral("12"), autre.get());
    FFiche->VerrouChange();
    // Freezing the form now would trap what was typed, so it stays editable without the lock.
    // Compare the unmodified case above, which turns read-only.
    EXPECT_EQ(FFiche->AvisGenre(), 3);
    EXPECT_FALSE(FFiche->Consultation());
    EXPECT_FALSE(FFiche->Nom->LectureSeule());
    EXPECT_EQ(FFiche->Bandeau()->AvisBouton()->Libelle(), QStringLiteral("Reprendre le verrou"));
    FReponses = {QStringLiteral("Oui")};
    FFiche->Bandeau()->AvisBouton()->Cliquer();
    EXPECT_TRUE(FFiche->TientVerrou());
    // Taking the lock back does not reload the record: the pending changes are still there.
    EXPECT_TRUE(FFiche->Modifiee());
    // The same question from the other side: for POSTE-2 the record is now held elsewhere, that is
    // by the form.
    EXPECT_TRUE(TxVerrous::TenuAilleurs(ecran, QStringLiteral("12"), info, autre.get()));
    TxVerrous::RelacherTous(autre.get());
}

// Checks that an open form keeps renewing the last-seen time of its lock, and that destroying the
// form removes the lock row.
TEST_F(Fiche, BattementRafraichitVuLe)
{
    // Set before the form opens and takes its lock, so that the short interval already applies to
    // it.
    TxVueFiche::DefinirBattementVerrou(100);
    Monter(QStringLiteral("12"));
    ASSERT_TRUE(FFiche->TientVerrou());
    // The time is read as text, because the test only needs to know whether it changed, not by how
    // much.
    auto vuLe = [] {
        return Connexion().ScalaireChaine(
            QStringLiteral("SELECT CAST(VU_LE AS VARCHAR(30)) FROM VERROUS WHERE ECRAN = 'TIERS.CLIENTS.FICHE' AND CLE = '12'"),
            {}, QString());
    };
    const QString avant = vuLe();
    ASSERT_FALSE(avant.isEmpty());
    QTest::qWait(20);
    EXPECT_TRUE(Attendre([&] { return vuLe() != avant; }));
    // Closing the form lets the lock go.
    FFenetre.reset();
    // The fallback is -1, so a query giving no value cannot pass for zero locks.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VERROUS"), {}, -1), 0);
}

class FicheJournal : public Fiche {
protected:
    // Adds an audit row for record 12 of TIERS, in its own transaction. User 0 and an empty
    // workstation are stored as NULL. The time is constant, which makes the expected 09:41
    // predictable and also means that it cannot tell older rows from newer ones.
    void Ligne(int32_t utilisateur, const QString& poste, const char* action = "MODIF")
    {
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (ID_UTILISATEUR, POSTE, ACTION, TABLE_CIBLE, ID_CIBLE, "
                                                "HORODATAGE) VALUES (?, ?, ?, 'TIERS', 12, '2026-03-04 09:41:00')"),
                                 {utilisateur ? QVariant(utilisateur) : QVariant(), poste.isEmpty() ? QVariant() : QVariant(poste),
                                  QString::fromLatin1(action)});
        });
    }
};

// The form remembers the last audit row it has seen and looks only at later ones. Rows from its
// own user and workstation move the mark silently; a row from elsewhere raises notice 2, which
// then stays unchanged until the record is reloaded.
TEST_F(FicheJournal, ModifieeAilleursUneFois)
{
    // User 2 must exist with a name, as the notice shows the name and not the id.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM) VALUES (2, 'DOM', "
                                            "'Dominique Petit') MATCHING (ID_UTILISATEUR)"));
    });
    // Written before the form opens, so the starting mark already covers it and it must not be
    // announced.
    Ligne(9, QStringLiteral("AVANT"));
    Monter(QStringLiteral("12"), 1000, QStringLiteral("TIERS"));
    const qint64 mark = FFiche->DernierJournal();
    EXPECT_GT(mark, 0);
    // The form's own saves say nothing and move the mark past them all.
    Ligne(Session().Utilisateur().Id, Session().Poste());
    Ligne(Session().Utilisateur().Id, Session().Poste(), "CREAT");
    Ligne(Session().Utilisateur().Id, Session().Poste());
    // The table name comes in lower case on purpose. The mark moving forward proves that the event
    // was accepted, which the absence of a notice alone would not show.
    FFiche->TableChangeeAilleurs(QStringLiteral("tiers"));
    EXPECT_EQ(FFiche->AvisGenre(), 0);
    EXPECT_GT(FFiche->DernierJournal(), mark);
    // Two own rows then one from elsewhere: the one from elsewhere is told.
    Ligne(Session().Utilisateur().Id, Session().Poste());
    Ligne(Session().Utilisateur().Id, Session().Poste());
    Ligne(2, QStringLiteral("POSTE-2"));
    FFiche->TableChangeeAilleurs(QStringLiteral("TIERS"));
    EXPECT_EQ(FFiche->AvisGenre(), 2);
    EXPECT_EQ(FFiche->Bandeau()->Avis(), QStringLiteral("Modifiée ailleurs par Dominique Petit sur POSTE-2 à 09:41"));
    EXPECT_EQ(FFiche->Bandeau()->AvisBouton()->Libelle(), QStringLiteral("Recharger"));
    // Once only.
    Ligne(0, QString());
    FFiche->TableChangeeAilleurs(QStringLiteral("TIERS"));
    EXPECT_EQ(FFiche->Bandeau()->Avis(), QStringLiteral("Modifiée ailleurs par Dominique Petit sur POSTE-2 à 09:41"));

    // "Recharger" on a modified form asks first.
    FFiche->MarquerModifiee();
    FReponses = {QStringLiteral("Non")};
    FFiche->Journal.clear();
    FFiche->Bandeau()->AvisBouton()->Cliquer();
    EXPECT_TRUE(DansMessages(QStringLiteral("La fiche du client a été modifiée. Recharger et perdre les modifications ?")));
    EXPECT_TRUE(FFiche->Journal.isEmpty());
    FReponses = {QStringLiteral("Oui")};
    FFiche->Bandeau()->AvisBouton()->Cliquer();
    EXPECT_EQ(FFiche->Journal, QStringList{QStringLiteral("charger 12")});
    // The reload clears the notice, and with it the once-only rule: the next foreign row is
    // announced again.
    EXPECT_EQ(FFiche->AvisGenre(), 0);

    // No name, no workstation.
    Ligne(0, QString());
    FFiche->TableChangeeAilleurs(QStringLiteral("TIERS"));
    EXPECT_EQ(FFiche->Bandeau()->Avis(), QStringLiteral("Modifiée ailleurs par un autre utilisateur sur un autre poste à 09:41"));
}

} // namespace

namespace {

// A small form whose natural size is smaller than what its page holds: a
// page of 600 x 400 and a field placed below it.
class TxFichePetite : public TxVueFiche {
public:
    // Kept so that the test can measure whether the lowest field is really visible.
    TZov_Champ* Bas = nullptr;
    TxFichePetite()
    {
        QWidget* p = AjouterPage(this, QStringLiteral("Général"), 600, 400, 0);
        xPlacer(new TZov_Champ, p, 20, 420, 200, 52);
        Bas = xPlacer(new TZov_Champ, p, 20, 480, 200, 52);
        DefinirTailleNaturelle(500, 300);
    }

protected:
    // Nothing to load or save: the tests using this form look only at its size.
    void Charger(const QString&) override {}
    QString Ecrire() override { return {}; }
    QString TitreFiche() override { return QStringLiteral("Petite"); }
};

// Its window is as large as its content, within the work area: no scroll
// bar, the last field in view.
TEST(FicheFenetre, TailleDuContenu)
{
    TxEtatUi etat;
    QWidget fenetre;
    // Created on the heap because the window becomes its parent and deletes it.
    auto* f = new TxFichePetite;
    f->setParent(&fenetre);
    const QSize besoin = f->TailleContenu();
    EXPECT_GE(besoin.width(), 600);
    // The field's end at 532 plus 56 for the banner above and 56 for the footer below, so at least
    // 644.
    EXPECT_GE(besoin.height(), 56 + 480 + 52 + 56);
    const QSize taille = TailleClientFiche(*f, 96, QRect(0, 0, 1920, 1040));
    EXPECT_EQ(taille, besoin);
    // The work area still bounds it.
    EXPECT_EQ(TailleClientFiche(*f, 96, QRect(0, 0, 540, 400)), QSize(500, 340));
    fenetre.resize(taille);
    f->setGeometry(QRect(QPoint(0, 0), taille));
    fenetre.show();
    QCoreApplication::processEvents();
    auto* page = qobject_cast<QScrollArea*>(f->Sections()->GetRubrique(0).Page.data());
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->verticalScrollBar()->isVisible());
    EXPECT_FALSE(page->horizontalScrollBar()->isVisible());
    // The field's lower edge, converted to the viewport's coordinates, must not go past the
    // visible height. This checks the result itself, beyond the absence of scroll bars.
    EXPECT_LE(f->Bas->mapTo(page->viewport(), QPoint(0, f->Bas->height())).y(), page->viewport()->height());
}

// Checks both directions of the stored "x;y;width;height" text: reading it with limits applied,
// then writing it from a live window.
TEST(FicheFenetre, PlacementMemorise)
{
    TxEtatUi etat;
    ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
    QRect g;
    EXPECT_FALSE(LirePlacementFiche(QStringLiteral("10;20;900"), QSize(700, 400), g)); // three parts: ignored
    EXPECT_FALSE(LirePlacementFiche(QString(), QSize(700, 400), g));
    // The last part is not a number and counts as 0, yet the text has its four parts and is
    // accepted. The minimum then raises 500 to 700 and 0 to 400.
    ASSERT_TRUE(LirePlacementFiche(QStringLiteral("10;20;500;x"), QSize(700, 400), g));
    EXPECT_EQ(g, QRect(10, 20, 700, 400)); // never below the minimum, a bad number is 0
    // The size is kept and the position moves back: 1920 - 800 = 1120 and 1040 - 600 = 440.
    ASSERT_TRUE(LirePlacementFiche(QStringLiteral("1800;900;800;600"), QSize(700, 400), g));
    EXPECT_EQ(g, QRect(1120, 440, 800, 600)); // kept within the work area
    ForcerZoneDeTravail(QRect());

    QWidget w;
    w.setGeometry(30, 40, 600, 400);
    w.show();
    // Compared with the geometry the window really has, since the window system may not honour the
    // requested 30, 40.
    EXPECT_EQ(ValeurPlacementFiche(&w), QStringLiteral("%1;%2;%3;%4").arg(w.geometry().x()).arg(w.geometry().y()).arg(w.width()).arg(w.height()));
    w.showMaximized();
    QCoreApplication::processEvents();
    // A maximized window yields no text, so the full-screen size is not taken for a placement to
    // restore.
    EXPECT_TRUE(ValeurPlacementFiche(&w).isEmpty());
}

} // namespace
