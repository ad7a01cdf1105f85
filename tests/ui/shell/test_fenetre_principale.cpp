#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "core/Versions.h"
#include "platform/rtl/Exception.h"
#include "ui/forms/EnvoiCourriels.h"
#include "ui/foundation/APropos.h"
#include "tests/support/Attente.h"
#include "tests/ui/shell/FenetrePrincipaleEssai.h"
#include "ui/foundation/Popups.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/OngletsOuverts.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Palette.h"
#include "ui/shell/Rail.h"

#include <QFile>
#include <QFrame>
#include <QLineEdit>
#include <QListWidget>
#include <QAction>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>
#include <stdexcept>
#include <vector>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// ----- Sizes, placement, versions and colours ---------------------------------

TEST(FenetreSeparee, TailleSelonLeSouhaitEtLaZone)
{
    const struct {
        bool Souhait;
        int L, H, Dpi;
        QRect Zone;
        QSize Attendue;
    } cas[] = {
        {true, 2000, 1500, 96, QRect(0, 0, 1920, 1040), QSize(1880, 980)},
        {false, 0, 0, 96, QRect(0, 0, 1920, 1040), QSize(1040, 680)},
        {false, 0, 0, 120, QRect(0, 0, 1920, 1040), QSize(1300, 850)},
        {true, 300, 200, 96, QRect(0, 0, 1920, 1040), QSize(560, 360)},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TailleClientFenetre(c.Souhait, c.L, c.H, c.Dpi, c.Zone), c.Attendue) << c.L << "x" << c.H << " @" << c.Dpi;
    EXPECT_EQ(TailleMinimaleFenetre(96), QSize(560, 360));
}

TEST(Placement, RectangleRestaureOuRemplace)
{
    const QVector<QRect> zones = {QRect(0, 0, 1920, 1040)};
    const QRect connexion(0, 0, 1920, 1040);
    const struct {
        const char* Rectangle;
        const char* Maximise;
        QRect Attendu;
        bool Maximiser;
    } cas[] = {
        {"100,100,900,700", "0", QRect(100, 100, 800, 600), false},
        // A fifth on screen: dropped for the default size, centred.
        {"1760,100,2560,700", "0", QRect(280, 90, 1360, 860), false},
        {"", "0", QRect(280, 90, 1360, 860), true},
        {"100,100,900", "0", QRect(280, 90, 1360, 860), true},
        {"a,b,c,d", "0", QRect(280, 90, 1360, 860), false},
        {"900,700,100,100", "0", QRect(280, 90, 1360, 860), false},
        {"900,700,100,100", "", QRect(280, 90, 1360, 860), true},
        {"100,100,900,700", "1", QRect(100, 100, 800, 600), true},
    };
    for (const auto& c : cas) {
        bool maximiser = false;
        EXPECT_EQ(PlacementRestaure(QString::fromLatin1(c.Rectangle), QString::fromLatin1(c.Maximise), zones, connexion, maximiser), c.Attendu)
            << c.Rectangle;
        EXPECT_EQ(maximiser, c.Maximiser) << c.Rectangle;
    }
    // Saved on a bigger screen: within the laptop's work area, its title bar
    // counted, instead of 120 pixels beyond its right edge.
    ForcerPixelsParPouce(96);
    const QRect portable(0, 0, 1360, 728);
    for (const auto& [rectangle, attendu] : {std::pair{"120,70,1480,930", QRect(8, 30, 1344, 690)},
                                             std::pair{"400,300,1200,900", QRect(400, 120, 800, 600)},
                                             std::pair{"-50,10,750,610", QRect(8, 30, 800, 600)}}) {
        bool maximiser = true;
        EXPECT_EQ(PlacementRestaure(QString::fromLatin1(rectangle), QStringLiteral("0"), {portable}, portable, maximiser), attendu)
            << rectangle;
        EXPECT_FALSE(maximiser);
    }
    ForcerPixelsParPouce(0);
    // No zone at all: maximised with no rectangle.
    bool maximiser = false;
    EXPECT_TRUE(PlacementRestaure(QStringLiteral("5000,5000,5100,5100"), QStringLiteral("0"), zones, QRect(), maximiser).isEmpty());
    EXPECT_TRUE(maximiser);
    EXPECT_EQ(RectangleParDefaut(QRect(0, 0, 1280, 720)).size(), QSize(1200, 640));
}

TEST(Placement, ZoneQuiMontreLePlus)
{
    const QVector<QRect> deux = {QRect(0, 0, 1920, 1040), QRect(1920, 0, 1280, 1000)};
    EXPECT_EQ(ZoneDeTravailVisibleParmi(QRect(1800, 0, 400, 300), deux), deux[1]);
    // Exactly a quarter still counts, less does not.
    EXPECT_EQ(ZoneDeTravailVisibleParmi(QRect(3100, 0, 400, 100), deux), deux[1]);
    EXPECT_TRUE(ZoneDeTravailVisibleParmi(QRect(3120, 0, 400, 100), deux).isEmpty());
    EXPECT_TRUE(ZoneDeTravailVisibleParmi(QRect(9000, 0, 10, 10), deux).isEmpty());
}

TEST(APropos, VersionEtCouleurDuLogo)
{
    EXPECT_EQ(VersionAfficheeDe(QStringLiteral("1.3.2")), QStringLiteral("1.3.2"));
    EXPECT_EQ(VersionAfficheeDe(QStringLiteral("1.3.0")), QStringLiteral("1.3"));
    EXPECT_EQ(VersionAfficheeDe(QStringLiteral("1.3")), QStringLiteral("1.3"));
    EXPECT_EQ(VersionAfficheeDe(QStringLiteral("2")), QStringLiteral("2"));
    EXPECT_EQ(CouleurLogo(PaletteDuTheme(ThemeDeCle(QStringLiteral("VAMPIRE"))).Fond), Hex(0xF2F2F2));
    EXPECT_EQ(CouleurLogo(PaletteDuTheme(0).Fond), Hex(0x002060));
}

TEST(DescriptionDuServeur, LocalOuReseau)
{
    for (const char* s : {"", "  ", "LOCALHOST", "localhost", "127.0.0.1"})
        EXPECT_EQ(SuffixeServeur(QString::fromLatin1(s)), QStringLiteral(", local")) << s;
    for (const char* s : {"serveur", "192.168.1.10"})
        EXPECT_EQ(SuffixeServeur(QString::fromLatin1(s)), QStringLiteral(", reseau")) << s;
}

// ----- The window ------------------------------------------------------------

class FenetrePrincipale : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    TxEnvironnementShell FEnv;
    std::unique_ptr<TxSessionEssai> FSession = std::make_unique<TxSessionEssai>();
    std::unique_ptr<TfrmShell> FShell;

    void SetUp() override
    {
        ForcerZonesEcrans({QRect(0, 0, 1920, 1040)});
        ForcerZoneDeTravail(QRect(0, 0, 1920, 1040));
        FShell = std::make_unique<TfrmShell>();
        FShell->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FShell.get()));
        FShell->activateWindow();
    }
    void TearDown() override
    {
        FShell.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    TxOnglets* Bande() const { return FShell->onglets; }
    QString Cle(int i) const { return Bande()->Onglet(i)->Cle; }
    TxVueEssai* Vue(int i) const { return dynamic_cast<TxVueEssai*>(Bande()->Onglet(i)->Vue.data()); }
};

TEST_F(FenetrePrincipale, LeMenuDeLAvatarParleUnFrancaisAccentue)
{
    QStringList textes;
    for (const QAction* a : FShell->mnuUtilisateur->actions())
        if (!a->isSeparator())
            textes << a->text();
    EXPECT_EQ(textes, (QStringList{QStringLiteral("Changer de dossier..."), QStringLiteral("Modifier mon mot de passe..."),
                                   QStringLiteral("Envois de courriels..."), QStringLiteral("Thème"),
                                   QStringLiteral("À propos de Zov Rorade..."), QStringLiteral("Se déconnecter"),
                                   QStringLiteral("Quitter")}));
    // The sends of the session reopen from there, never modal.
    for (QAction* a : FShell->mnuUtilisateur->actions())
        if (a->text() == QStringLiteral("Envois de courriels..."))
            a->trigger();
    ASSERT_TRUE(PanneauEnvois());
    EXPECT_TRUE(PanneauEnvois()->isVisible());
    EXPECT_FALSE(PanneauEnvois()->isModal());
    PanneauEnvois()->hide();
}

TEST_F(FenetrePrincipale, LOngletApercuSertAuxEcransSuccessifs)
{
    FShell->Ouvrir(ClesEssai[0]);
    FShell->Ouvrir(ClesEssai[1], true); // Ctrl held: a tab of its own
    FShell->Ouvrir(ClesEssai[2]);
    FShell->Ouvrir(ClesEssai[3]);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_EQ(Bande()->Nombre(), 2);
    EXPECT_EQ(Cle(0), ClesEssai[3]);
    EXPECT_TRUE(Bande()->Onglet(0)->Apercu);
    EXPECT_EQ(Cle(1), ClesEssai[1]);
    EXPECT_FALSE(Bande()->Onglet(1)->Apercu);
    EXPECT_EQ(Bande()->IndexActif(), 0);
    EXPECT_TRUE(Vue(0)->isVisible());
    EXPECT_FALSE(Vue(1)->isVisible());
    EXPECT_EQ(FShell->railNav->CleActive(), ClesEssai[3]);
    EXPECT_EQ(FShell->entete->Titre(), Navigation().Trouver(ClesEssai[3])->Texte());
}

// The window grown (maximised once shown) or shrunk: the view shown fills
// its host again, the hidden one takes the size at its turn.
TEST_F(FenetrePrincipale, LaVueSuitLaTailleDeLaFenetre)
{
    FShell->Ouvrir(ClesEssai[0]);
    FShell->Ouvrir(ClesEssai[1], true);
    ASSERT_EQ(Bande()->Nombre(), 2);
    for (const QSize taille : {QSize(1600, 1000), QSize(1100, 700)}) {
        FShell->resize(taille);
        QCoreApplication::processEvents();
        EXPECT_EQ(Vue(1)->geometry(), FShell->pnlHote->rect()) << taille.width();
    }
    Bande()->Activer(0);
    EXPECT_EQ(Vue(0)->geometry(), FShell->pnlHote->rect());
}

TEST_F(FenetrePrincipale, UnApercuQuiRefuseGardeSonOnglet)
{
    FShell->Ouvrir(ClesEssai[0]);
    Vue(0)->Refuse = true;
    FShell->Ouvrir(ClesEssai[1]);
    ASSERT_EQ(Bande()->Nombre(), 2);
    EXPECT_EQ(Cle(0), ClesEssai[0]);
    EXPECT_EQ(Cle(1), ClesEssai[1]);
    EXPECT_TRUE(Bande()->Onglet(1)->Apercu);
    EXPECT_EQ(Bande()->IndexActif(), 1);
}

TEST_F(FenetrePrincipale, AccueilJamaisApercuNiFermable)
{
    FShell->Ouvrir(QStringLiteral("accueil"));
    FShell->Ouvrir(ClesEssai[0]);
    ASSERT_EQ(Bande()->Nombre(), 2);
    EXPECT_EQ(Cle(0), QStringLiteral("ACCUEIL"));
    EXPECT_FALSE(Bande()->Onglet(0)->Apercu);
    EXPECT_FALSE(Bande()->Onglet(0)->Fermable);
    Bande()->Activer(0);
    QTest::keyClick(FShell.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Bande()->Nombre(), 2);
    // Ctrl+W closes a closable one; the placeholder serves a key without a class.
    Bande()->Activer(1);
    QTest::keyClick(FShell.get(), Qt::Key_W, Qt::ControlModifier);
    EXPECT_EQ(Bande()->Nombre(), 1);
}

TEST_F(FenetrePrincipale, SansDroitUnAvertissement)
{
    FSession.reset();
    FSession = std::make_unique<TxSessionEssai>(QStringList{QStringLiteral("ACCUEIL")});
    FShell->Ouvrir(ClesEssai[1]);
    EXPECT_EQ(Bande()->Nombre(), 0);
    ASSERT_EQ(FEnv.Boites.size(), 1);
    // The one refusal: the screen by its title, never its key, and the remedy.
    EXPECT_TRUE(FEnv.Boites[0].contains(TexteRefusDroit(ClesEssai[1], dVoir))) << FEnv.Boites[0].toStdString();
    EXPECT_TRUE(FEnv.Boites[0].contains(QStringLiteral("« ") + Navigation().Trouver(ClesEssai[1])->Texte() + QStringLiteral(" »")))
        << FEnv.Boites[0].toStdString();
    EXPECT_FALSE(FEnv.Boites[0].contains(ClesEssai[1])) << FEnv.Boites[0].toStdString();
    // An unknown key does nothing at all.
    FShell->Ouvrir(QStringLiteral("PAS.UN.ECRAN"));
    EXPECT_EQ(FEnv.Boites.size(), 1);
}

TEST_F(FenetrePrincipale, FichesNouvellesEtFicheExistante)
{
    FShell->OuvrirFiche(CleFiche, {});
    FShell->OuvrirFiche(CleFiche, {});
    EXPECT_EQ(TxFenetreFiche::Toutes().size(), 2);
    FShell->OuvrirFiche(CleFiche, QStringLiteral("42"));
    FShell->OuvrirFiche(CleFiche, QStringLiteral("42"));
    EXPECT_EQ(TxFenetreFiche::Toutes().size(), 3);
    EXPECT_EQ(Journal().count(QStringLiteral("ouvrir 42")), 1);
    // A class that is no record form opens nothing and says nothing.
    FShell->OuvrirFiche(ClesEssai[0], QStringLiteral("1"));
    EXPECT_EQ(TxFenetreFiche::Toutes().size(), 3);
    EXPECT_EQ(Bande()->Nombre(), 0);
    EXPECT_TRUE(FEnv.Boites.isEmpty());
    // In tabs: a tab per record, titled by the form.
    FShell->SetFichesEnOnglet(true);
    FShell->OuvrirFiche(CleFiche, QStringLiteral("7"));
    ASSERT_EQ(Bande()->Nombre(), 1);
    EXPECT_EQ(Cle(0), CleFiche + QStringLiteral("#7"));
    EXPECT_FALSE(Bande()->Onglet(0)->Apercu);
}

TEST_F(FenetrePrincipale, ClavierDeLaFenetre)
{
    FShell->Ouvrir(ClesEssai[0]);
    auto* edit = new QLineEdit(Vue(0));
    edit->show();
    edit->setFocus();
    QCoreApplication::processEvents();
    // Ctrl+8 carries no screen: the digit reaches the focused control.
    bool vu = false;
    struct Espion : QObject {
        bool* Vu;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_8)
                *Vu = true;
            return false;
        }
    } espion;
    espion.Vu = &vu;
    edit->installEventFilter(&espion);
    QTest::keyClick(edit, Qt::Key_8, Qt::ControlModifier);
    EXPECT_TRUE(vu);
    // F5 refreshes the active view, not while the palette shows.
    QTest::keyClick(edit, Qt::Key_F5);
    EXPECT_EQ(Journal().count(QStringLiteral("rafraichir ") + ClesEssai[0]), 1);
    QTest::keyClick(edit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_TRUE(FShell->palCommandes->isVisible());
    EXPECT_TRUE(edit->text().isEmpty());
    QTest::keyClick(FShell->palCommandes->Edit(), Qt::Key_F5);
    EXPECT_EQ(Journal().count(QStringLiteral("rafraichir ") + ClesEssai[0]), 1);
    FShell->palCommandes->Masquer();
    // Ctrl+1 opens the node carrying that shortcut.
    QTest::keyClick(edit, Qt::Key_1, Qt::ControlModifier);
    EXPECT_EQ(Bande()->Onglet(Bande()->IndexActif())->Cle, QStringLiteral("TIERS.CLIENTS"));
}

TEST_F(FenetrePrincipale, FenetresSepareesRetrouveesEtFermees)
{
    FShell->OuvrirDevant(ClesEssai[0]);
    FShell->OuvrirDevant(ClesEssai[1]);
    FShell->OuvrirDevant(ClesEssai[2]);
    EXPECT_EQ(Bande()->Nombre(), 0);
    ASSERT_EQ(TxFenetreEcran::Toutes().size(), 3);
    TxFenetreEcran* premiere = TxFenetreEcran::Trouver(ClesEssai[0].toLower());
    ASSERT_NE(premiere, nullptr);
    QPointer<TxFenetreEcran> deuxieme = TxFenetreEcran::Trouver(ClesEssai[1]);
    QPointer<TxFenetreEcran> troisieme = TxFenetreEcran::Trouver(ClesEssai[2]);
    // Opening again brings the same window forward.
    FShell->OuvrirDevant(ClesEssai[0]);
    EXPECT_EQ(TxFenetreEcran::Toutes().size(), 3);
    // Escape with Ctrl, or with a popup open, keeps it.
    premiere->activateWindow();
    QTest::qWaitForWindowActive(premiere);
    QTest::keyClick(premiere->Vue(), Qt::Key_Escape, Qt::ControlModifier);
    EXPECT_FALSE(premiere->FermetureAcceptee());
    static_cast<TxVueEssai*>(deuxieme->Vue())->Refuse = true;
    EXPECT_FALSE(TxFenetreEcran::ToutFermer());
    EXPECT_TRUE(deuxieme && !deuxieme->FermetureAcceptee());
    EXPECT_TRUE(troisieme && !troisieme->FermetureAcceptee());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(TxFenetreEcran::Toutes().size(), 2);
    // A settings screen opens in a window of its own.
    FShell->Ouvrir(QStringLiteral("PARAM.SOCIETE"));
    EXPECT_NE(TxFenetreEcran::Trouver(QStringLiteral("param.societe")), nullptr);
    EXPECT_EQ(Bande()->Nombre(), 0);
}

// A window closed while it holds the keyboard hands it back to the main
// window it came from, whose field takes the typing again: without a window
// manager nothing else would, and the keys would go nowhere.
TEST_F(FenetrePrincipale, UneFenetreFermeeRendLeClavierALaFenetreDOu)
{
    QTest::qWaitForWindowActive(FShell.get());
    ASSERT_EQ(QApplication::activeWindow(), FShell.get());
    QWidget* champ = FShell->focusWidget();
    FShell->OuvrirDevant(ClesEssai[0]);
    QPointer<TxFenetreEcran> fenetre = TxFenetreEcran::Trouver(ClesEssai[0]);
    ASSERT_TRUE(fenetre);
    ASSERT_TRUE(Attendre([&] { return QApplication::activeWindow() == fenetre; }));
    fenetre->close();
    EXPECT_TRUE(Attendre([&] { return QApplication::activeWindow() == FShell.get(); })) << "la fenêtre principale reprend le clavier";
    if (champ)
        EXPECT_EQ(QApplication::focusWidget(), champ);
}

// A screen bound for its own window is built where nothing of it shows:
// never a child of the visible main window, drawn over its tabs (a view
// that shows itself while it builds, the update screen, once was).
TEST_F(FenetrePrincipale, UnEcranEnFenetreNeSeDessineJamaisSurLaFenetrePrincipale)
{
    bool surLaFenetre = true;
    TxRegistreVues::Enregistrer(QStringLiteral("ADMIN.MISE_A_JOUR"), [&surLaFenetre](QWidget* p) -> TxVue* {
        auto* v = new TxVueEssai(p);
        v->show();
        surLaFenetre = v->isVisible();
        return v;
    });
    FShell->Ouvrir(QStringLiteral("ADMIN.MISE_A_JOUR"));
    EXPECT_FALSE(surLaFenetre);
    TxFenetreEcran* f = TxFenetreEcran::Trouver(QStringLiteral("ADMIN.MISE_A_JOUR"));
    ASSERT_TRUE(f);
    EXPECT_TRUE(f->Vue()->isVisible());
    EXPECT_EQ(f->Vue()->window(), f);
    TxRegistreVues::Enregistrer(QStringLiteral("ADMIN.MISE_A_JOUR"), TxClasseVue());
}

TEST_F(FenetrePrincipale, EchapFermeSansPopup)
{
    TxRegistreVues::Enregistrer(ClesEssai[4], [](QWidget* p) -> TxVue* {
        auto* v = new TxVueEssai(p);
        v->Largeur = 2000;
        v->Hauteur = 1500;
        return v;
    });
    FShell->OuvrirDevant(ClesEssai[4]);
    QPointer<TxFenetreEcran> f = TxFenetreEcran::Trouver(ClesEssai[4]);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->size(), QSize(1880, 980));
    QTest::keyClick(f->Vue(), Qt::Key_Escape);
    EXPECT_TRUE(!f || f->FermetureAcceptee());
}

TEST_F(FenetrePrincipale, ThemesEnBoucleEtChoixCourantSansEcriture)
{
    const QString ini = FEnv.Reglages() + QStringLiteral("/ZovRivura.ini");
    FShell->AppliquerThemeChoisi(ThemeCourant());
    AttendreThemeEcrit();
    EXPECT_FALSE(QFile::exists(ini));
    FShell->AppliquerThemeChoisi(5);
    AttendreThemeEcrit();
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme")), CleTheme(5));
    FShell->BasculerTheme(+1);
    EXPECT_EQ(ThemeCourant(), 0);
    FShell->BasculerTheme(-1);
    EXPECT_EQ(ThemeCourant(), 5);
    // Quick choices are written in their order: the last one stays.
    for (int i = 0; i < 13; ++i)
        FShell->BasculerTheme(+1);
    EXPECT_EQ(ThemeCourant(), 0);
    AttendreThemeEcrit();
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme")), CleTheme(0));
    FShell->BasculerTheme(-1);
    AttendreThemeEcrit();
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("Theme")), CleTheme(5));
    int coches = 0;
    for (QAction* a : FShell->miTheme->actions())
        if (a->isChecked()) {
            ++coches;
            EXPECT_EQ(a->data().toInt(), 5);
        }
    EXPECT_EQ(coches, 1);
    EXPECT_EQ(FShell->palette().color(QPalette::Window), VersQColor(Couleurs().FondEspace));
    EXPECT_TRUE(DernieresActions().last().endsWith(QStringLiteral("  theme ") + CleTheme(5)));
}

// A view that notes, at each paint, whether it and its panel already had the
// theme's colours, and how many times it was told of a theme.
class TxVueTeintee : public TxVue {
public:
    explicit TxVueTeintee(QWidget* parent) : TxVue(parent), Panneau(new QFrame(this))
    {
        Panneau->setAutoFillBackground(true);
        Panneau->setGeometry(10, 10, 60, 40);
    }
    void MajTheme() override { ++Themes; }
    QFrame* Panneau;
    int Themes = 0;
    int Peintures = 0;
    bool PeinteHorsTheme = false;

protected:
    void paintEvent(QPaintEvent* e) override
    {
        ++Peintures;
        const QColor fond = VersQColor(Couleurs().Fond);
        if (palette().color(QPalette::Window) != fond || Panneau->palette().color(QPalette::Window) != fond)
            PeinteHorsTheme = true;
        TxVue::paintEvent(e);
    }
};

// A tab in the back takes a new theme when it is shown again, whichever way,
// before its first paint; the one shown takes it at once.
TEST_F(FenetrePrincipale, OngletCacheTeintAvantSaPremierePeinture)
{
    struct TxCas {
        const char* Nom;
        std::function<void(TfrmShell*, TxVue*)> Montrer;
    };
    const auto indexDe = [](TfrmShell* s, TxVue* v) {
        for (int i = 0; i < s->onglets->Nombre(); ++i)
            if (s->onglets->Onglet(i)->Vue == v)
                return i;
        return -1;
    };
    const std::vector<TxCas> cas = {
        {"onglet choisi", [&](TfrmShell* s, TxVue* v) { s->onglets->Activer(indexDe(s, v)); }},
        {"onglet courant fermé", [](TfrmShell* s, TxVue*) { s->FermerVue(s->onglets->Actif()->Vue.data()); }},
        {"rouvert du rail", [](TfrmShell* s, TxVue*) { s->railNav->OnSelection(s->railNav, Navigation().Trouver(ClesEssai[0])); }},
        {"fenêtre séparée",
         [&](TfrmShell* s, TxVue* v) {
             s->onglets->Retirer(indexDe(s, v));
             TxFenetreEcran::CreerPour(v, ClesEssai[0])->MontrerDevant();
         }},
        {"fenêtre montrée",
         [&](TfrmShell* s, TxVue* v) {
             s->hide();
             s->onglets->Activer(indexDe(s, v));
             QCoreApplication::processEvents();
             EXPECT_EQ(static_cast<TxVueTeintee*>(v)->Themes, 0);
             s->show();
         }},
    };
    for (const QString& c : ClesEssai)
        TxRegistreVues::Enregistrer<TxVueTeintee>(c);
    for (const TxCas& k : cas) {
        SCOPED_TRACE(k.Nom);
        FShell->Ouvrir(ClesEssai[0], true);
        FShell->Ouvrir(ClesEssai[1], true);
        QCoreApplication::processEvents();
        auto* cachee = static_cast<TxVueTeintee*>(Bande()->Onglet(Bande()->IndexDe(ClesEssai[0]))->Vue.data());
        auto* montree = static_cast<TxVueTeintee*>(Bande()->Actif()->Vue.data());
        ASSERT_TRUE(cachee->isHidden());
        FShell->AppliquerThemeChoisi((ThemeCourant() + 1) % 6);
        QCoreApplication::processEvents();
        // The shown tab at once; nothing yet of the one in the back.
        EXPECT_EQ(montree->Themes, 1);
        EXPECT_EQ(montree->Panneau->palette().color(QPalette::Window), VersQColor(Couleurs().Fond));
        EXPECT_EQ(cachee->Themes, 0);
        cachee->Peintures = 0;
        k.Montrer(FShell.get(), cachee);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(cachee->window()));
        QCoreApplication::processEvents();
        EXPECT_TRUE(cachee->isVisible());
        EXPECT_EQ(cachee->Themes, 1);
        EXPECT_GT(cachee->Peintures, 0);
        EXPECT_FALSE(cachee->PeinteHorsTheme);
        EXPECT_EQ(Pixel(Capture(cachee), 30, 30), Couleurs().Fond);
        // The roles it does not set are inherited again, in the new colours,
        // and it holds as its own the very roles the view shown at once holds.
        EXPECT_EQ(cachee->palette().resolveMask(), montree->palette().resolveMask());
        EXPECT_EQ(cachee->palette().color(QPalette::Text), VersQColor(Couleurs().Texte));
        EXPECT_EQ(cachee->Panneau->palette().color(QPalette::WindowText), VersQColor(Couleurs().Texte));
        EXPECT_EQ(cachee->palette().color(QPalette::Disabled, QPalette::Text), VersQColor(Couleurs().TexteFaible));
        // Shown again later, it is not themed twice.
        const int fois = cachee->Themes;
        cachee->hide();
        cachee->show();
        EXPECT_EQ(cachee->Themes, fois);
        if (TxFenetreEcran* f = TxFenetreEcran::De(cachee))
            delete f;
        while (Bande()->Nombre() > 0)
            FShell->FermerVue(Bande()->Onglet(0)->Vue.data());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

// Quick choices are written once, the last one; a choice still to write for
// another settings folder is written there, not into the new one.
TEST_F(FenetrePrincipale, ThemeEcritDansLeDossierDeSonChoix)
{
    QTemporaryDir autre;
    // Another program folder with its settings file beside it.
    {
        QFile ini(autre.filePath(QStringLiteral("ZovRivura.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    }
    const QString premier = TxConnexion::FichierDuReglage(QStringLiteral("Poste"));
    for (int tour = 0; tour < 3; ++tour) {
        const int avant = (tour + 1) % 6, apres = (tour + 3) % 6;
        TxConnexion::DefinirDossierProgramme(FEnv.Reglages());
        FShell->AppliquerThemeChoisi(avant == ThemeCourant() ? (avant + 1) % 6 : avant);
        const int ecrit = ThemeCourant();
        TxConnexion::DefinirDossierProgramme(autre.path());
        const QString second = TxConnexion::FichierDuReglage(QStringLiteral("Poste"));
        ASSERT_NE(second, premier);
        FShell->AppliquerThemeChoisi(apres == ThemeCourant() ? (apres + 1) % 6 : apres);
        FShell->BasculerTheme(+1);
        AttendreThemeEcrit();
        EXPECT_EQ(TxConnexion::LireReglageDans(premier, QString(), QStringLiteral("Poste"), QStringLiteral("Theme"), QString()), CleTheme(ecrit));
        EXPECT_EQ(TxConnexion::LireReglageDans(second, QString(), QStringLiteral("Poste"), QStringLiteral("Theme"), QString()),
                  CleTheme(ThemeCourant()));
    }
    TxConnexion::DefinirDossierProgramme(FEnv.Reglages());
    // Left alone, the last choice reaches its file without anyone waiting.
    FShell->BasculerTheme(+1);
    const QString cle = CleTheme(ThemeCourant());
    EXPECT_TRUE(test::Attendre([&] {
        return TxConnexion::LireReglageDans(premier, QString(), QStringLiteral("Poste"), QStringLiteral("Theme"), QString()) == cle;
    }));
}

TEST_F(FenetrePrincipale, PlacementEnregistrePuisRestaure)
{
    TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle"), QStringLiteral("100,100,900,700"));
    TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Maximise"), QStringLiteral("0"));
    FShell = std::make_unique<TfrmShell>();
    EXPECT_FALSE(FShell->Maximiser());
    EXPECT_EQ(FShell->geometry(), QRect(100, 100, 800, 600));
    FShell->show();
    FShell->setGeometry(150, 120, 900, 640);
    QCoreApplication::processEvents();
    EXPECT_TRUE(FShell->close());
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle")), QStringLiteral("150,120,1050,760"));
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Ecran"), QStringLiteral("Maximise")), QStringLiteral("0"));
    // A malformed rectangle: the window still opens, maximised on the default size.
    TxConnexion::EcrireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle"), QStringLiteral("x,,"));
    FShell = std::make_unique<TfrmShell>();
    EXPECT_TRUE(FShell->Maximiser());
}

TEST_F(FenetrePrincipale, RafaleDEvenementsUneDistribution)
{
    FShell->Ouvrir(ClesEssai[0]);
    FShell->OuvrirFiche(CleFiche, QStringLiteral("3"));
    FShell->EcouterEnDirect();
    ASSERT_NE(FShell->MinuteurEvenements(), nullptr);
    const int pause = FShell->MinuteurEvenements()->interval();
    // A coarse timer may fire a twentieth early.
    const int pauseAuPlusTot = pause * 95 / 100;
    // Each dispatch within a guard of ten times its pause.
    const int garde = 10 * pause;
    // Events closer than the pause wait together. A dispatch may only come
    // once a whole pause has passed since the last event: a machine that
    // stalls that long dispatches rightly, and the events start again.
    QElapsedTimer depuis;
    const auto distribueTot = [&](const char* quoi) {
        if (Journal().isEmpty())
            return false;
        EXPECT_GE(depuis.elapsed(), pauseAuPlusTot) << quoi;
        Journal().clear();
        return true;
    };
    bool rafale = false;
    for (int essai = 0; essai < 5 && !rafale && !HasFailure(); ++essai) {
        Journal().clear();
        FShell->Evenement(QStringLiteral("TIERS"));
        depuis.start();
        QTest::qWait(40);
        if (distribueTot("rafale"))
            continue;
        FShell->Evenement(QStringLiteral("VERROUS"));
        depuis.start();
        QTest::qWait(40);
        if (distribueTot("rafale"))
            continue;
        FShell->Evenement(QStringLiteral("TIERS"));
        depuis.start();
        rafale = true;
    }
    ASSERT_TRUE(rafale);
    EXPECT_EQ(FShell->TablesEnAttente(), (QStringList{QStringLiteral("TIERS"), QStringLiteral("VERROUS")}));
    ASSERT_TRUE(Attendre([] { return !Journal().isEmpty(); }, garde));
    EXPECT_GE(depuis.elapsed(), pauseAuPlusTot);
    EXPECT_EQ(Journal(), (QStringList{QStringLiteral("rafraichir ") + ClesEssai[0], QStringLiteral("donnees "),
                                      QStringLiteral("verrou"), QStringLiteral("table TIERS")}));
    // Locks alone refresh nothing.
    Journal().clear();
    FShell->Evenement(QStringLiteral("VERROUS"));
    ASSERT_TRUE(Attendre([] { return !Journal().isEmpty(); }, garde));
    EXPECT_EQ(Journal(), QStringList{QStringLiteral("verrou")});
    // A stream without a pause delays the dispatch: each event starts the
    // pause again (20 ms between them, a twentieth of it), over twice the
    // pause without a dispatch.
    bool flot = false;
    for (int essai = 0; essai < 5 && !flot && !HasFailure(); ++essai) {
        Journal().clear();
        QElapsedTimer duree;
        duree.start();
        flot = true;
        for (int i = 0; duree.elapsed() < 2 * pause; ++i) {
            FShell->Evenement(QStringLiteral("TIERS"));
            depuis.start();
            EXPECT_GT(FShell->MinuteurEvenements()->remainingTime() + depuis.elapsed(), pause / 2) << i;
            QTest::qWait(20);
            if (distribueTot("flot")) {
                flot = false;
                break;
            }
        }
    }
    ASSERT_TRUE(flot);
    ASSERT_TRUE(Attendre([] { return !Journal().isEmpty(); }, garde));
    EXPECT_GE(depuis.elapsed(), pauseAuPlusTot);
}

TEST_F(FenetrePrincipale, HistoriqueDemandeDeuxFoisUneFenetre)
{
    SurOuvrirHistorique(QStringLiteral("TIERS"), 12, QStringLiteral("Garage Martin"));
    SurOuvrirHistorique(QStringLiteral("tiers"), 12, QStringLiteral("Garage Martin"));
    ASSERT_EQ(TxFenetreEcran::Toutes().size(), 1);
    EXPECT_EQ(TxFenetreEcran::Toutes()[0]->Cle(), QStringLiteral("HISTORIQUE#TIERS#12"));
}

TEST_F(FenetrePrincipale, DeconnexionEtFermetureRefusees)
{
    FShell->OuvrirFiche(CleFiche, QStringLiteral("5"));
    auto* fiche = static_cast<TxFicheEssai*>(TxFenetreFiche::Toutes().value(0)->Fiche());
    fiche->Refuse = true;
    FShell->Deconnecter({});
    EXPECT_TRUE(Session().EstOuverte());
    EXPECT_FALSE(FShell->close());
    fiche->Refuse = false;
    // An unsaved view in a tab: brought forward, the window stays, the placement saved.
    FShell->Ouvrir(ClesEssai[0]);
    FShell->Ouvrir(ClesEssai[1], true);
    Vue(0)->Refuse = true;
    EXPECT_EQ(Bande()->IndexActif(), 1);
    EXPECT_FALSE(FShell->close());
    EXPECT_EQ(Bande()->IndexActif(), 0);
    EXPECT_FALSE(TxConnexion::LireReglage(QStringLiteral("Ecran"), QStringLiteral("Rectangle")).isEmpty());
    // Logging out with nothing refusing: every view closed, the login asked.
    Vue(0)->Refuse = false;
    QString titre = QStringLiteral("?");
    SurConnexion = [&titre](const QString& t) {
        titre = t;
        return false;
    };
    FShell->ChangerDeDossier();
    SurConnexion = nullptr;
    EXPECT_EQ(titre, QStringLiteral("Changer de dossier"));
    EXPECT_FALSE(Session().EstOuverte());
    EXPECT_EQ(Bande()->Nombre(), 0);
    EXPECT_FALSE(FShell->isVisible());
}

TEST_F(FenetrePrincipale, ListeDesOngletsParRubrique)
{
    FShell->Ouvrir(QStringLiteral("TIERS.CLIENTS"), true);
    FShell->Ouvrir(QStringLiteral("ACCUEIL"));
    FShell->Ouvrir(QStringLiteral("TIERS.FOURNISSEURS"), true);
    FShell->Ouvrir(QStringLiteral("VENTES.FACTURES"), true);
    QStringList lignes, filtrees;
    QVector<int> indices;
    int selection = -2;
    bool fermee = false;
    SurListeOnglets = [&](TxFenetreDialogue* d, TxPiloteOnglets* p) {
        for (int i = 0; i < p->Liste()->count(); ++i)
            lignes << p->Liste()->item(i)->text();
        indices = p->Indices();
        p->Filtre()->SetTexte(Navigation().Trouver(QStringLiteral("TIERS"))->Texte().toLower());
        p->Remplir();
        for (int i = 0; i < p->Liste()->count(); ++i)
            filtrees << p->Liste()->item(i)->text();
        // Closing every listed tab: the selection never on a header, then the dialog closes.
        p->Liste()->setCurrentRow(p->Liste()->count() - 1);
        p->FermerOnglet();
        selection = p->Liste()->currentRow();
        EXPECT_GE(p->Indices().value(selection, -1), 0);
        p->FermerOnglet();
        fermee = d->result() == mrCancel;
    };
    SurMontrerModal = [](QDialog* d) { return d->result(); };
    QTest::keyClick(FShell.get(), Qt::Key_O, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(lignes.size(), 8) << lignes.join(u'\n').toStdString();
    EXPECT_EQ(indices, (QVector<int>{-1, 0, -1, 1, -1, 2, -1, 3}));
    EXPECT_EQ(lignes[0], lignes[4]); // the rubric of the customers, twice
    EXPECT_EQ(filtrees.size(), 3) << filtrees.join(u'\n').toStdString();
    EXPECT_TRUE(fermee);
    EXPECT_EQ(Bande()->Nombre(), 2);
}

} // namespace

namespace {

TEST_F(FenetrePrincipale, AProposVersionEtCredits)
{
    TxDonneesAPropos vu;
    QTimer::singleShot(0, [&vu] {
        auto* f = qobject_cast<TxFenetreAPropos*>(QApplication::activeModalWidget());
        ASSERT_NE(f, nullptr);
        vu = f->Donnees();
        f->reject();
    });
    FShell->Ouvrir(QStringLiteral("SYS.APROPOS"));
    EXPECT_EQ(vu.VersionAffichee, VersionAfficheeDe(QString::fromLatin1(VersionProgramme)));
    EXPECT_TRUE(vu.AvecRapport);
    EXPECT_EQ(vu.Composants.size(), 6);
    // The towns file is credited to what it was written from, with their licences.
    QStringList credits;
    for (const TxComposantLibre& c : vu.Composants)
        credits << c.Nom + u'|' + c.Licence;
    EXPECT_TRUE(credits.contains(QStringLiteral("codes-postaux 4.1.2 (Base Adresse Nationale)|MIT"))) << credits.join(u'\n').toStdString();
    EXPECT_TRUE(credits.contains(QStringLiteral("Code officiel géographique (INSEE) et FIMOCT (DGFiP)|Licence Ouverte")));
    EXPECT_FALSE(vu.Support.isEmpty());
    EXPECT_EQ(vu.InformationsSysteme.size(), 6); // a user signed in
}

TEST_F(FenetrePrincipale, ExceptionsSelonLeurSorte)
{
    FShell->TraiterException(EAbandon(), QString());
    EXPECT_TRUE(FEnv.Boites.isEmpty());
    FShell->TraiterException(EZov(QStringLiteral("Montant refusé.")), QStringLiteral("Montant refusé."));
    ASSERT_EQ(FEnv.Boites.size(), 1);
    EXPECT_TRUE(FEnv.Boites[0].contains(QStringLiteral("Montant refusé.")));
    // An unexpected one goes to the incident window (the error box for now).
    FShell->TraiterException(std::runtime_error("panne"), QStringLiteral("panne"));
    EXPECT_EQ(FEnv.Boites.size(), 2);
}

} // namespace
