// The property grid on its own (sizes, read-only rows, keys, list and
// number edits, the wheel) and the preferences form built on it: rights,
// what a save writes and what it leaves, the depots rule and Escape.
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/GrilleProprietes.h"
#include "screens/29-settings/Preferences.h"
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/catalogue/Depots.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Arbre.h"
#include "ui/foundation/CrochetPreferences.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Popups.h"
#include "ui/foundation/Theme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QWheelEvent>

#include <memory>
#include <optional>

using namespace zov;
using namespace zov::test;

namespace {

// The key doubles as the label, and OUI comes first: from a list opened on OUI, one Down lands on
// NON, which the key test relies on.
TxDefinitionPreference Choix(const char* cle, const char* defaut)
{
    TxDefinitionPreference d;
    d.Cle = U(cle);
    d.Libelle = U(cle);
    d.Choix = {{U("OUI"), U("Oui")}, {U("NON"), U("Non")}};
    d.Defaut = U(defaut);
    return d;
}

// A number row bounded to 0..100 with two decimals, which leaves room for the 12,5 typed in
// NombreTapeEtMolette. The default is text, since the grid holds its values as strings.
TxDefinitionPreference Nombre(const char* cle)
{
    TxDefinitionPreference d;
    d.Cle = U(cle);
    d.Libelle = U(cle);
    d.Nombre = true;
    d.Minimum = 0;
    d.Maximum = 100;
    d.Decimales = 2;
    d.Unite = U("%");
    d.Defaut = U("0");
    return d;
}

// Sent by hand: whether the grid took the key.
bool Touche(QWidget* w, int touche)
{
    // Qt creates events already accepted, so the flag is cleared before sending; otherwise a
    // handler that returned without touching the event would count as having taken the key. Qt
    // also offers an ignored key to the parent widgets in turn, so false means that no ancestor
    // took it either.
    QKeyEvent e(QEvent::KeyPress, touche, Qt::NoModifier);
    e.setAccepted(false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

// Hosts one grid inside a scroll area, with no database. The scroll area is a child of the
// window's view and takes ownership of the grid, so both raw pointers belong to the current
// window: use them only after the latest call to Creer, which replaces them.
class Grille : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    QScrollArea* FBoite = nullptr;
    TxGrilleProprietes* FGrille = nullptr;
    // Creer resets neither counter, so a test that calls it several times must zero the one it
    // compares.
    int FSelections = 0, FChangements = 0;

    void SetUp() override
    {
        // At 96 the header is 32 and a row 28; at 144 both grow by half, to 48 and 42. A test that
        // changes the density has to put 96 back before it uses unscaled positions.
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
    }
    void TearDown() override
    {
        // The window goes while the forced work area still stands, so nothing on screen sees the
        // area change.
        FFenetre.reset();
        ForcerZoneDeTravail(QRect());
    }
    void Creer(const QVector<TxLignePreference>& lignes)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(520, 200);
        TxVue* vue = FFenetre->Vue();
        FBoite = new QScrollArea(vue);
        // The box is deliberately shorter than its content: six rows ask for 32 + 6 * 28 + 2 = 202
        // against 100 here, which leaves the wheel test enough range to scroll by 84.
        FBoite->setGeometry(0, 0, 500, 100);
        FGrille = new TxGrilleProprietes;
        FBoite->setWidget(FGrille);
        FGrille->resize(480, 10);
        // Both callbacks are set before Definir, because TaillesEtSelection expects the single
        // selection notice that comes out of this set-up, even for an empty grid.
        FGrille->OnSelection = [this](QObject*) { ++FSelections; };
        FGrille->OnChange = [this](QObject*) { ++FChangements; };
        FBoite->show();
        FGrille->Definir(lignes);
        FGrille->setFocus();
        QCoreApplication::processEvents();
    }
    // Row 1 is the number row, holding 10; the others are lists set on OUI. Those lists share the
    // key CHOIX, so the tests address rows by index and not by key.
    static QVector<TxLignePreference> Lignes(int n, bool lectureSeule = false)
    {
        QVector<TxLignePreference> r;
        for (int i = 0; i < n; ++i)
            r.push_back({i == 1 ? Nombre("NOMBRE") : Choix("CHOIX", "OUI"), i == 1 ? U("10") : U("OUI"), lectureSeule});
        return r;
    }
};

TEST_F(Grille, TaillesEtSelection)
{
    // The height is header + rows * row height + 2, where the 2 does not grow with the density: 32
    // + 3 * 28 + 2 = 118 at 96, 48 + 2 * 42 + 2 = 134 at 144, and 32 + 2 = 34 with no rows. An
    // empty grid still gives one selection notice, with index -1.
    const struct {
        int Dpi, Lignes, Entete, Rangee, Hauteur, Selections, Index;
    } cas[] = {{96, 0, 32, 28, 34, 1, -1}, {96, 3, 32, 28, 32 + 3 * 28 + 2, 1, 0}, {144, 2, 48, 42, 48 + 2 * 42 + 2, 1, 0}};
    for (const auto& c : cas) {
        ForcerPixelsParPouce(c.Dpi);
        FSelections = 0;
        Creer(Lignes(c.Lignes));
        EXPECT_EQ(FGrille->HauteurEntete(), c.Entete) << c.Dpi;
        EXPECT_EQ(FGrille->HauteurRangee(), c.Rangee) << c.Dpi;
        EXPECT_EQ(FGrille->HauteurSouhaitee(), c.Hauteur) << c.Dpi << " " << c.Lignes;
        EXPECT_EQ(FSelections, c.Selections) << c.Dpi << " " << c.Lignes;
        EXPECT_EQ(FGrille->Index(), c.Index);
    }
    ForcerPixelsParPouce(96);
    Creer(Lignes(3));
    // Row 0 covers y 32 to 59 and row 1 starts at 60, so 61 falls on row 1. The header (10) and
    // the margin under the last row (117) both answer -1.
    EXPECT_EQ(FGrille->LigneEn(10), -1);
    EXPECT_EQ(FGrille->LigneEn(32 + 28 + 1), 1);
    EXPECT_EQ(FGrille->LigneEn(32 + 3 * 28 + 1), -1);
    // Out of range is tolerated: reading row 7 of three gives an empty row, and SetIndex(9) clears
    // the selection instead of clamping it to the last row.
    EXPECT_TRUE(FGrille->Ligne(7).Def.Cle.isEmpty());
    FGrille->SetIndex(9);
    EXPECT_EQ(FGrille->Index(), -1);
}

TEST_F(Grille, Touches)
{
    Creer(Lignes(3));
    // Up on row 0 and Down on the last: consumed, the selection kept.
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Up));
    EXPECT_EQ(FGrille->Index(), 0);
    EXPECT_TRUE(Touche(FGrille, Qt::Key_End));
    EXPECT_EQ(FGrille->Index(), 2);
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Down));
    EXPECT_EQ(FGrille->Index(), 2);
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Home));
    EXPECT_EQ(FGrille->Index(), 0);
    // With no list open, Escape is left unaccepted, so that whatever hosts the grid can still act
    // on it.
    EXPECT_FALSE(Touche(FGrille, Qt::Key_Escape));

    // The list: the same value chosen again changes nothing.
    EXPECT_TRUE(Touche(FGrille, Qt::Key_F4));
    // The list opens on the current value, so Return straight away chooses OUI again and the
    // change counter stays at 0.
    ASSERT_TRUE(FGrille->Popup()->Ouvert());
    EXPECT_TRUE(FGrille->EstDeroule());
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Return));
    EXPECT_FALSE(FGrille->Popup()->Ouvert());
    EXPECT_EQ(FChangements, 0);
    // Space opens the list as F4 does. Down moves from OUI to NON inside the list, not to the next
    // row, and only Return writes the value and raises the one expected change.
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Space));
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Down));
    EXPECT_TRUE(Touche(FGrille, Qt::Key_Return));
    EXPECT_EQ(FGrille->Ligne(0).Valeur, U("NON"));
    EXPECT_EQ(FChangements, 1);
    // Row 0 already holds NON: the same word in lower case must not count as a change.
    FGrille->PoserValeur(0, U("non"));
    EXPECT_EQ(FChangements, 1);
}

TEST_F(Grille, LectureSeule)
{
    // Either flag alone is enough to lock a row. Each case sets just one of them, so neither can
    // hide a failure of the other.
    const struct {
        bool Grille, Ligne;
    } cas[] = {{true, false}, {false, true}};
    for (const auto& c : cas) {
        Creer(Lignes(2, c.Ligne));
        FGrille->SetLectureSeule(c.Grille);
        EXPECT_FALSE(FGrille->LigneModifiable(0));
        // Whether these keys are accepted is not checked; the rule is that neither they nor a
        // direct call to Derouler opens anything.
        for (int t : {Qt::Key_Return, Qt::Key_Space, Qt::Key_F4})
            Touche(FGrille, t);
        FGrille->Derouler();
        EXPECT_FALSE(FGrille->EstDeroule());
        // A click on a value selects, opens nothing.
        QTest::mouseClick(FGrille, Qt::LeftButton, {}, FGrille->RectValeur(1).center());
        EXPECT_EQ(FGrille->Index(), 1);
        EXPECT_FALSE(FGrille->EstDeroule());
    }
}

TEST_F(Grille, NombreTapeEtMolette)
{
    Creer(Lignes(6));
    // A click on the number's value opens the field over it.
    QTest::mouseClick(FGrille, Qt::LeftButton, {}, FGrille->RectValeur(1).center());
    // EstDeroule covers the number field as well as the list, so it is also the test for an edit
    // in progress.
    ASSERT_TRUE(FGrille->EstDeroule());
    TZov_Nombre* n = FGrille->Editeur();
    ASSERT_NE(n, nullptr);
    EXPECT_TRUE(n->isVisible());
    // Over its cell, inset, and still there once the grid is widened.
    for (int largeur : {480, 560}) {
        // 480 is the width Creer gave, so the first pass checks where the field opened; 560 is a
        // real resize that the field has to follow.
        FGrille->resize(largeur, FGrille->height());
        EXPECT_EQ(n->geometry(), FGrille->RectValeur(1).adjusted(4, 2, -4, -2)) << largeur;
    }
    n->Edit()->selectAll();
    QTest::keyClicks(n->Edit(), U("12,5"));
    // The value is written while typing, before Return. The comma typed on screen becomes a point
    // in the stored text.
    EXPECT_EQ(FGrille->Ligne(1).Valeur, U("12.5"));
    // A minimum and not an exact count: how many of the four keystrokes raise a notice is left
    // open.
    EXPECT_GE(FChangements, 1);
    QTest::keyClick(n->Edit(), Qt::Key_Return);
    EXPECT_FALSE(FGrille->EstDeroule());
    // The field is hidden on closing, not destroyed, so the pointer taken earlier can still be
    // read.
    EXPECT_FALSE(n->isVisible());

    // One notch: three rows.
    FGrille->resize(480, FGrille->HauteurSouhaitee());
    FBoite->verticalScrollBar()->setValue(0);
    const QPointF ici(50, 50);
    // An angle delta of -120 is one notch towards the user. The event goes to the grid, yet the
    // surrounding box has to move: 3 rows * 28 = 84.
    QWheelEvent molette(ici, FGrille->mapToGlobal(ici), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                        Qt::NoScrollPhase, false);
    QApplication::sendEvent(FGrille, &molette);
    EXPECT_EQ(FBoite->verticalScrollBar()->value(), 84);
}

// Adds what the form needs to the embedded database: a stored account, an open session, the
// settings screens and a recorder for message boxes.
class FichePreferences : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    std::unique_ptr<TxBoites> FBoites;
    int32_t FId = 0;
    // Empty until the save hook runs, which lets a test tell a refused save (no call) from a save
    // that reports a single depot (false).
    std::optional<bool> FMultiDepot;

    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        // A real account is created because personal settings are stored under its id. Session
        // copies FId, so it has to come after this line.
        FId = TxUtilisateurs::Creer(QStringLiteral("camille"), QStringLiteral("Camille Martin"), {},
                                    QStringLiteral("Camille-mdp-2026"), true, false);
        Session(true);
        InstallerEcransParametres();
        FBoites = std::make_unique<TxBoites>();
        SurPreferencesEnregistrees = [this](bool multi) { FMultiDepot = multi; };
    }
    void TearDown() override
    {
        FFenetre.reset();
        FBoites.reset();
        // The hook captures this fixture; left in place, a later save would write into a destroyed
        // object.
        SurPreferencesEnregistrees = nullptr;
        zov::Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TestBaseEmbarquee::TearDown();
    }
    // Opens the session again on the same account with other rights; the tests call it before
    // Ouvrir. Inside the fixture this member hides zov::Session, hence the qualified calls.
    void Session(bool admin, const TxDictionnaireDroits& droits = {})
    {
        TxUtilisateur u;
        u.Id = FId;
        u.Code = QStringLiteral("camille");
        u.EstAdmin = admin;
        zov::Session().Ouvrir(u);
        zov::Session().DefinirDroits(droits);
    }
    // Each call replaces the window, so a form returned by an earlier call must no longer be used.
    TxVuePreferences* Ouvrir()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(960, 640);
        auto* f = new TxVuePreferences;
        f->SetCle(QStringLiteral("PARAM.PREFERENCES"));
        FFenetre->Montrer(f);
        f->Activer();
        QCoreApplication::processEvents();
        return f;
    }
    // Selects the row of the key in its theme.
    static int Ligne(TxVuePreferences* f, const QString& cle)
    {
        // The grid's rows follow the theme chosen in the tree, so the theme is looked up in the
        // catalogue and chosen before the rows are searched. The index returned holds only until
        // another theme is chosen.
        for (const TxDefinitionPreference& d : TxPreferences::Catalogue())
            if (d.Cle == cle)
                f->Arbre()->Choisir(d.Theme);
        for (int i = 0; i < f->Grille()->NbLignes(); ++i)
            if (f->Grille()->Ligne(i).Def.Cle == cle) {
                f->Grille()->SetIndex(i);
                return i;
            }
        // ADD_FAILURE does not stop the test: the caller receives -1 and must not use it as a row,
        // which Choisir checks at once.
        ADD_FAILURE() << "pas de ligne " << qPrintable(cle);
        return -1;
    }
    // Chooses the code in the row's list, as a person does.
    static void Choisir(TxVuePreferences* f, const char* cle, const char* code)
    {
        const int i = Ligne(f, U(cle));
        // An ASSERT in a helper leaves the helper only; the calling test goes on after it.
        ASSERT_GE(i, 0);
        f->Grille()->Derouler();
        ASSERT_TRUE(f->Grille()->Popup()->Ouvert()) << cle;
        const auto& choix = f->Grille()->Ligne(i).Def.Choix;
        // Pointer only highlights an entry; Fermer(true) is what validates it. A code that is not
        // in the list leaves the highlight where opening put it.
        for (int k = 0; k < choix.size(); ++k)
            if (choix[k].Code == U(code))
                f->Grille()->Popup()->Pointer(k);
        f->Grille()->Popup()->Fermer(true);
    }
    static QString Stockee(const char* cle)
    {
        // The fallback text marks a key with no row at all, which a stored value, even one equal
        // to the default, would not give.
        return Connexion().ScalaireChaine(QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = ?"), {U(cle)}, U("(aucune)"));
    }
    int NbLignesUtilisateur(const char* cle) const
    {
        return Connexion().ScalaireEntier(
            QStringLiteral("SELECT COUNT(*) FROM PARAMETRES_UTILISATEURS WHERE ID_UTILISATEUR = ? AND CLE = ?"), {FId, U(cle)}, 0);
    }
};

TEST_F(FichePreferences, ArbreEtAide)
{
    TxVuePreferences* f = Ouvrir();
    const auto& entrees = f->Arbre()->Entrees();
    ASSERT_GE(entrees.size(), 4);
    // Entry 0 is the DOSSIER heading and not a theme, so the form starts on entry 1 with its first
    // row selected.
    EXPECT_TRUE(entrees[0].Branche);
    EXPECT_EQ(entrees[0].Code, U("DOSSIER"));
    EXPECT_EQ(f->Arbre()->Index(), 1);
    EXPECT_GT(f->Grille()->NbLignes(), 0);
    EXPECT_EQ(f->Grille()->Index(), 0);
    EXPECT_TRUE(f->EtiAide()->Texte().endsWith(U("Réglage du dossier, le même pour tous.")));
    EXPECT_TRUE(f->BtDefaut()->isEnabled());
    EXPECT_EQ(f->Bandeau()->Titre(), U("Préférences"));
    // Moving to another theme and row is not an edit: the help changes its closing sentence, and
    // the form stays unmodified.
    Ligne(f, U("COMPTE.INFOBULLES"));
    EXPECT_TRUE(f->EtiAide()->Texte().endsWith(U("Votre réglage, sur ce dossier.")));
    EXPECT_FALSE(f->Modifiee());
}

TEST_F(FichePreferences, SansLeDroitDuDossier)
{
    // Seeing and modifying this screen is not enough for the dossier's settings: PeutDossier stays
    // false and those rows are read-only, while the account's own rows remain editable.
    Session(false, {{U("PARAM.PREFERENCES"), TxDroits{dVoir, dModifier}}});
    TxVuePreferences* f = Ouvrir();
    EXPECT_FALSE(f->PeutDossier());
    const int i = Ligne(f, U("AFFICHAGE.ANIMATIONS"));
    EXPECT_TRUE(f->Grille()->Ligne(i).LectureSeule);
    EXPECT_FALSE(f->Grille()->LigneModifiable(i));
    EXPECT_TRUE(f->EtiAide()->Texte().endsWith(U("Seul un administrateur le modifie.")));
    EXPECT_FALSE(f->BtDefaut()->isEnabled());
    f->Grille()->Derouler();
    EXPECT_FALSE(f->Grille()->EstDeroule());
    Choisir(f, "COMPTE.INFOBULLES", "NON");
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxPreferences::LireUtilisateur(FId, U("COMPTE.INFOBULLES"), U("?")), U("NON"));
    // No row was created: the save leaves alone the settings this account cannot change, instead
    // of writing their displayed defaults.
    EXPECT_EQ(Stockee("AFFICHAGE.ANIMATIONS"), U("(aucune)"));
}

// An account given no right at all still keeps its own settings here; the
// dossier's stay an administrator's.
TEST_F(FichePreferences, UnCompteSansAucunDroitGardeSesReglages)
{
    // The session itself grants the view right on this one screen with an empty dictionary. The
    // grant stops there: no deletion, and nothing on the company or administration screens.
    Session(false);
    EXPECT_TRUE(zov::Session().A(U("PARAM.PREFERENCES"), dVoir));
    EXPECT_FALSE(zov::Session().A(U("PARAM.PREFERENCES"), dSupprimer));
    EXPECT_FALSE(zov::Session().A(U("PARAM.SOCIETE"), dVoir));
    EXPECT_FALSE(zov::Session().A(U("ADMIN.PREFERENCES"), dModifier));
    TxVuePreferences* f = Ouvrir();
    EXPECT_FALSE(f->PeutDossier());
    const int i = Ligne(f, U("AFFICHAGE.ANIMATIONS"));
    EXPECT_FALSE(f->Grille()->LigneModifiable(i));
    const int j = Ligne(f, U("COMPTE.INFOBULLES"));
    EXPECT_TRUE(f->Grille()->LigneModifiable(j));
    Choisir(f, "COMPTE.INFOBULLES", "NON");
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxPreferences::LireUtilisateur(FId, U("COMPTE.INFOBULLES"), U("?")), U("NON"));
    EXPECT_EQ(Stockee("AFFICHAGE.ANIMATIONS"), U("(aucune)"));
}

TEST_F(FichePreferences, CeQuUnEnregistrementEcrit)
{
    // Stored in lower case, to check that the comparison ignores case and that a save does not
    // rewrite an untouched value in the list's own spelling.
    TxPreferences::Ecrire(U("AFFICHAGE.ANIMATIONS"), U("non"));
    TxPreferences::EcrireUtilisateur(FId, U("COMPTE.INFOBULLES"), U("NON"));
    TxVuePreferences* f = Ouvrir();
    // "NON" chosen where "non" is stored: unchanged.
    Choisir(f, "AFFICHAGE.ANIMATIONS", "NON");
    EXPECT_FALSE(f->Modifiee());
    // Two themes changed, one save; the user's default deletes its row.
    Choisir(f, "STOCK.NEGATIF_PHYSIQUE", "AUTORISE");
    Ligne(f, U("COMPTE.INFOBULLES"));
    // RevenirAuDefaut takes no key and acts on the selected row, so Ligne has to come just before
    // it.
    f->RevenirAuDefaut();
    EXPECT_TRUE(f->Modifiee());
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Stockee("STOCK.NEGATIF_PHYSIQUE"), U("AUTORISE"));
    EXPECT_EQ(Stockee("AFFICHAGE.ANIMATIONS"), U("non"));
    EXPECT_EQ(NbLignesUtilisateur("COMPTE.INFOBULLES"), 0);
    ASSERT_TRUE(FMultiDepot.has_value());
    EXPECT_FALSE(*FMultiDepot);
    // A second save writes nothing: what another workstation wrote stays.
    TxPreferences::Ecrire(U("STOCK.NEGATIF_PHYSIQUE"), U("INTERDIT"));
    // Raises the flag without changing a value. The form still shows AUTORISE, so a save that
    // rewrote every row would overwrite the INTERDIT put in the database meanwhile.
    f->MarquerModifiee();
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Stockee("STOCK.NEGATIF_PHYSIQUE"), U("INTERDIT"));
}

TEST_F(FichePreferences, RetourAUnSeulDepot)
{
    // Written before the form opens, so that it loads OUI and the later NON is a real change.
    TxPreferences::Ecrire(U("STOCK.MULTI_DEPOT"), U("OUI"));
    TxDepot d;
    d.Code = U("ANNEXE");
    d.Libelle = U("Annexe");
    TxDepots::Enregistrer(d);
    TxVuePreferences* f = Ouvrir();
    Choisir(f, "STOCK.MULTI_DEPOT", "NON");
    FBoites->Vues.clear();
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    EXPECT_EQ(FBoites->Vues[0].Texte, U("Plusieurs dépôts sont actifs : désactivez d'abord les autres dépôts avant de revenir à "
                                        "un seul (un dépôt qui a du stock ne se désactive pas)."));
    EXPECT_EQ(Stockee("STOCK.MULTI_DEPOT"), U("OUI"));
    // A refused save does not call the hook, so nobody is told of a setting that was not stored.
    EXPECT_FALSE(FMultiDepot.has_value());
    d.Actif = false;
    TxDepots::Enregistrer(d);
    // The refusal kept the pending NON in the form: once the second depot is inactive, the same
    // save passes without choosing again.
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(Stockee("STOCK.MULTI_DEPOT"), U("NON"));
    ASSERT_TRUE(FMultiDepot.has_value());
    EXPECT_FALSE(*FMultiDepot);
}

TEST_F(FichePreferences, EchapFermeLaListe)
{
    TxVuePreferences* f = Ouvrir();
    Ligne(f, U("AFFICHAGE.ANIMATIONS"));
    f->Grille()->Derouler();
    ASSERT_TRUE(f->Grille()->EstDeroule());
    // The key is passed by reference and comes back as 0 once used, which keeps a later handler
    // from also treating Escape as a request to close the form.
    int touche = Qt::Key_Escape;
    EXPECT_TRUE(f->TraiterTouche(touche, Qt::NoModifier));
    EXPECT_EQ(touche, 0);
    EXPECT_FALSE(f->Grille()->EstDeroule());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->Grille()->Ligne(f->Grille()->Index()).Valeur, U("OUI"));
}

} // namespace
