/*
 * Tests the navigation rail in a real window: its layout, clicks, wheel, folding, revealing of a
 * key and painting. The fixture holds a session, a window and the rail inside it, and its
 * callbacks record the chosen nodes and count the folds. Tests build the rail with a given height,
 * act on it through mouse events or its own methods, then compare item zones, navigation state and
 * captured pixels. A session or navigation entries that differ from the default are put in place
 * before the rail is built.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/shell/RepeintsEssai.h"
#include "tests/ui/shell/SessionDeTest.h"
#include "ui/foundation/Dessin.h"
#include "ui/shell/Bandeaux.h"
#include "ui/shell/Rail.h"

#include <QApplication>
#include <QPainter>
#include <QPaintEvent>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

using namespace zov;
using namespace zov::test;

namespace {

// Members are declared so that the window is destroyed before the session, and the session before
// the interface state. Creer must run before a helper uses FRail.
class Rail : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxSessionEssai> FSession = std::make_unique<TxSessionEssai>();
    std::unique_ptr<TxFenetreEssai> FFenetre;
    // Not owned here: the rail goes with the window it was built in, so the pointer is stale once
    // FFenetre is reset and until Creer runs again.
    TxRail* FRail = nullptr;
    // Nodes in the order they were chosen. Creer does not empty the list, nor set FBascules back
    // to zero.
    QVector<TxNoeudNav*> FChoisis;
    // Counts folding and unfolding alike.
    int FBascules = 0;

    // May be called several times in a test: the new window is built first, then the assignment
    // destroys the previous one with its rail.
    void Creer(int hauteur)
    {
        FFenetre = std::make_unique<TxFenetreEssai>(600, hauteur);
        FRail = new TxRail(FFenetre->Vue());
        FRail->move(0, 0);
        // Only the height is imposed; the width stays the one the rail gave itself, which other
        // tests check.
        FRail->resize(FRail->width(), hauteur);
        FRail->show();
        FRail->OnSelection = [this](QObject*, TxNoeudNav* n) { FChoisis << n; };
        FRail->OnBasculeReduit = [this](QObject*) { ++FBascules; };
    }
    void TearDown() override
    {
        // The window goes first, so that the rail does not outlive the session it was built under.
        FFenetre.reset();
        FSession.reset();
    }
    // Gives -1 when the rail does not currently list the key, which is how tests see that a
    // section is closed. The scan reads the node of each item up to the match, so none of those
    // may be null.
    int IndexDe(const QString& cle) const
    {
        for (int i = 0; i < FRail->Items().size(); ++i)
            if (FRail->Items()[i].Noeud->Cle == cle)
                return i;
        return -1;
    }
    // The key must be listed, since an index of -1 is out of range. This zone is in menu
    // coordinates, before scrolling; ZoneDe gives the place on the widget, which is what a click
    // needs.
    QRect Zone(const QString& cle) const { return FRail->Items()[IndexDe(cle)].Zone; }
    void Cliquer(const QString& cle) { QTest::mouseClick(FRail, Qt::LeftButton, {}, FRail->ZoneDe(cle).center()); }
    // Sends one vertical wheel event straight to the rail and returns once it is handled. Qt
    // counts 120 units for a usual notch; a negative delta moves down the menu and makes OffsetY
    // grow.
    void Molette(int delta)
    {
        const QPointF p(20, FRail->height() / 2);
        QWheelEvent e(p, FRail->mapToGlobal(p), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(FRail, &e);
    }
};

TEST_F(Rail, LePiedPerdChangerDeDossierSansLeDroit)
{
    Creer(900);
    ASSERT_EQ(FRail->Pied().size(), 4);
    const int hauteur = FRail->HauteurPied();
    // The window is destroyed before its session is replaced, the same order as in TearDown.
    FFenetre.reset();
    FSession = std::make_unique<TxSessionEssai>(QStringList{"VENTES"});
    Creer(900);
    ASSERT_EQ(FRail->Pied().size(), 3);
    // One foot entry fewer takes exactly its 30 pixels off the foot.
    EXPECT_EQ(FRail->HauteurPied(), hauteur - 30);
    for (const TxItemRail& i : FRail->Pied())
        EXPECT_NE(i.Noeud->Cle, QStringLiteral("ADMIN.DOSSIERS"));
    // The last foot entry ends E(2) above the version line.
    EXPECT_EQ(Bas(FRail->Pied().last().Zone), FRail->height() - 30);
    // Foot zones are already in widget coordinates, so their centre can be clicked without ZoneDe.
    // With the first entry gone, this one takes index 0.
    QTest::mouseClick(FRail, Qt::LeftButton, {}, FRail->Pied()[0].Zone.center());
    ASSERT_EQ(FChoisis.size(), 1);
    EXPECT_EQ(FChoisis[0]->Cle, QStringLiteral("SYS.APROPOS"));
    EXPECT_EQ(FChoisis[0]->Libelle, QStringLiteral("À propos"));
}

TEST_F(Rail, NiSeparateurEnTeteNiSeparateurDouble)
{
    // The last field marks a separator. The list reads separator, T1, two separators, T2,
    // separator: the leading one must go, the pair become one, and the trailing one stay, which
    // leaves four items.
    Navigation().DefinirTraitements({{{}, {}, {}, {}, {}, {}, true},
                                     {QStringLiteral("TRAIT.T1"), QStringLiteral("Un"), QStringLiteral("ECRAN"), QStringLiteral("VENTES.DEVIS"), {}, {}, false},
                                     {{}, {}, {}, {}, {}, {}, true},
                                     {{}, {}, {}, {}, {}, {}, true},
                                     {QStringLiteral("TRAIT.T2"), QStringLiteral("Deux"), QStringLiteral("ECRAN"), QStringLiteral("VENTES.OR"), {}, {}, false},
                                     {{}, {}, {}, {}, {}, {}, true}});
    Creer(900);
    Cliquer(QStringLiteral("TRAIT"));
    const int t = IndexDe(QStringLiteral("TRAIT"));
    ASSERT_GE(t, 0);
    QVector<TxGenreItem> genres;
    // Collects what follows the heading and stops at the next one, so other sections do not count.
    for (int i = t + 1; i < FRail->Items().size() && FRail->Items()[i].Genre != giRubrique; ++i)
        genres << FRail->Items()[i].Genre;
    EXPECT_EQ(genres, (QVector<TxGenreItem>{giEntree, giSeparateur, giEntree, giSeparateur}));
}

// A sub-entry right under its entry, in a lower box of its own: no
// highlight box lies over a neighbour's.
TEST_F(Rail, UneSousEntreeSousSonEntreeSansChevauchement)
{
    Creer(1400);
    Cliquer(QStringLiteral("TIERS"));
    const QRect clients = Zone(QStringLiteral("TIERS.CLIENTS"));
    const QRect familles = Zone(QStringLiteral("TIERS.FAMILLES"));
    const QRect fournisseurs = Zone(QStringLiteral("TIERS.FOURNISSEURS"));
    EXPECT_EQ(clients.height(), 32);
    EXPECT_EQ(familles.height(), 18);
    // Bas is the first row below a zone, one more than QRect::bottom(). With clients at 100,
    // familles would start at 132 and end at 150, and fournisseurs would start at 154.
    EXPECT_EQ(familles.top(), Bas(clients));
    EXPECT_EQ(fournisseurs.top(), Bas(familles) + 4);
    // The heading just above the entries.
    EXPECT_EQ(clients.top(), Bas(Zone(QStringLiteral("TIERS"))) + 2);
    const QVector<TxItemRail>& items = FRail->Items();
    // Compares each pair once, headings included, as two boxes sharing a row would paint over each
    // other.
    for (int i = 0; i < items.size(); ++i)
        for (int j = i + 1; j < items.size(); ++j)
            EXPECT_FALSE(items[i].Zone.intersects(items[j].Zone)) << i << " / " << j;
}

TEST_F(Rail, UneRubriqueDuRailReduitLeDeplieEtOuvreSaSection)
{
    Creer(1400);
    FRail->SetReduit(true);
    // The callback follows a real change of state; the same call repeated below must not raise the
    // count.
    EXPECT_EQ(FBascules, 1);
    EXPECT_EQ(FRail->width(), Mesures().LargeurRailReduite);
    FRail->SetReduit(true);
    EXPECT_EQ(FBascules, 1);
    EXPECT_EQ(IndexDe(QStringLiteral("VENTES.DEVIS")), -1);
    Cliquer(QStringLiteral("VENTES"));
    // The click on the folded rail does two things, unfolding it and opening the section, yet
    // reports no selection, as the empty FChoisis confirms.
    EXPECT_FALSE(FRail->Reduit());
    EXPECT_EQ(FBascules, 2);
    EXPECT_EQ(FRail->width(), Mesures().LargeurRail);
    EXPECT_TRUE(Navigation().Trouver(QStringLiteral("VENTES"))->Deplie);
    EXPECT_GE(IndexDe(QStringLiteral("VENTES.DEVIS")), 0);
    EXPECT_TRUE(FChoisis.isEmpty());
    // A second click closes it; another heading takes its place.
    Cliquer(QStringLiteral("VENTES"));
    EXPECT_EQ(IndexDe(QStringLiteral("VENTES.DEVIS")), -1);
    // One section at a time: opening TIERS has to close STOCKS and take its entries out of the
    // list.
    Cliquer(QStringLiteral("STOCKS"));
    Cliquer(QStringLiteral("TIERS"));
    EXPECT_FALSE(Navigation().Trouver(QStringLiteral("STOCKS"))->Deplie);
    EXPECT_EQ(IndexDe(QStringLiteral("STOCKS.SITUATION")), -1);
}

TEST_F(Rail, UneRubriqueFeuilleSeChoisit)
{
    Creer(1400);
    Cliquer(QStringLiteral("TIERS"));
    Cliquer(QStringLiteral("ACCUEIL"));
    ASSERT_EQ(FChoisis.size(), 1);
    EXPECT_EQ(FChoisis[0]->Cle, QStringLiteral("ACCUEIL"));
    // Choosing a heading without entries also closes the section that was open.
    EXPECT_FALSE(Navigation().Trouver(QStringLiteral("TIERS"))->Deplie);
    // An empty Traitements heading is a leaf too: the main window answers it.
    Cliquer(QStringLiteral("TRAIT"));
    ASSERT_EQ(FChoisis.size(), 2);
    EXPECT_EQ(FChoisis[1]->Cle, QStringLiteral("TRAIT"));
    Cliquer(QStringLiteral("ACCUEIL"));
    // Tells how the latest click was made: the plain click just before gives false, the one with
    // Control gives true.
    EXPECT_FALSE(FRail->CtrlAuClic());
    QTest::mouseClick(FRail, Qt::LeftButton, Qt::ControlModifier, FRail->ZoneDe(QStringLiteral("ACCUEIL")).center());
    EXPECT_TRUE(FRail->CtrlAuClic());
}

TEST_F(Rail, UnPasDeMoletteSousCentVingtNeDefilePas)
{
    Creer(420);
    // The open section makes the menu taller than a rail of 420 pixels; without that overflow, the
    // wheel would have nothing to move.
    Cliquer(QStringLiteral("ADMIN"));
    ASSERT_TRUE(FRail->Depasse());
    const int depart = FRail->OffsetY();
    Molette(-60);
    EXPECT_EQ(FRail->OffsetY(), depart);
    // Opening the section may have scrolled the menu, and the offsets expected below are absolute.
    FRail->SetOffsetY(0);
    Molette(-120);
    // A notch is worth 48 pixels. From 0, -120 gives 48, -360 adds three times 48 for 192, and
    // +120 comes back to 144.
    EXPECT_EQ(FRail->OffsetY(), 48);
    Molette(-360);
    EXPECT_EQ(FRail->OffsetY(), 48 + 144);
    Molette(120);
    EXPECT_EQ(FRail->OffsetY(), 144);
    // The thumb keeps its minimum; the items leave room for the bar.
    EXPECT_GE(FRail->ZoneCurseur().height(), std::min(FRail->ZoneBarre().height(), 24));
    EXPECT_LE(Droite(Zone(QStringLiteral("ADMIN"))), FRail->width() - 14 - 1 - 2);
}

TEST_F(Rail, RevelerOuvreLaSectionDeLaCle)
{
    Creer(420);
    // No click here: the call alone has to open the section, make the key active and scroll until
    // the entry lies entirely inside the menu zone, in a rail too short to show everything.
    FRail->Reveler(QStringLiteral("ADMIN.MISE_A_JOUR"));
    EXPECT_TRUE(Navigation().Trouver(QStringLiteral("ADMIN"))->Deplie);
    EXPECT_EQ(FRail->CleActive(), QStringLiteral("ADMIN.MISE_A_JOUR"));
    const QRect z = FRail->ZoneDe(QStringLiteral("ADMIN.MISE_A_JOUR"));
    EXPECT_GE(z.top(), FRail->ZoneMenu().top());
    EXPECT_LE(Bas(z), Bas(FRail->ZoneMenu()));
    const int offset = FRail->OffsetY();
    // An unknown key must change nothing: the active key, the offset and the open section all
    // stay.
    FRail->Reveler(QStringLiteral("FOO.BAR"));
    EXPECT_EQ(FRail->CleActive(), QStringLiteral("ADMIN.MISE_A_JOUR"));
    EXPECT_EQ(FRail->OffsetY(), offset);
    EXPECT_TRUE(Navigation().Trouver(QStringLiteral("ADMIN"))->Deplie);
}

TEST_F(Rail, UneEntreeSeChoisitEtSAllume)
{
    Creer(1400);
    Cliquer(QStringLiteral("VENTES"));
    Cliquer(QStringLiteral("VENTES.FACTURES"));
    ASSERT_EQ(FChoisis.size(), 1);
    EXPECT_EQ(FChoisis[0]->Cle, QStringLiteral("VENTES.FACTURES"));
    // The key is lit by hand; the test does not expect the click to have done it.
    FRail->SetCleActive(QStringLiteral("VENTES.FACTURES"));
    const QRect z = FRail->ZoneDe(QStringLiteral("VENTES.FACTURES"));
    const QImage image = Capture(FRail);
    // The selected entry: a gradient to the accent on its right.
    const TColor droite = Pixel(image, Droite(z) - 6, z.center().y());
    // Both samples lie on the middle row, 6 pixels inside the entry's edges. They must differ by
    // more than the tolerance of 6, which a flat fill would not do.
    const TColor gauche = Pixel(image, z.left() + 6, z.center().y());
    EXPECT_FALSE(Proche(droite, gauche, 6));
}

TEST_F(Rail, UneOuvertureDansLaSectionNeRepeintQueLesEntreesQuiChangent)
{
    Creer(1400);
    FRail->Reveler(QStringLiteral("VENTES.FACTURES"));
    // Lets the paints already pending happen before the filter is installed, so that it records
    // those of the next call alone.
    QApplication::processEvents();
    TxReleveRepeints releve;
    FRail->installEventFilter(&releve);

    FRail->Reveler(QStringLiteral("VENTES.DEVIS"));
    // Updates are queued and merged by Qt; the recorded region is complete once the events have
    // been processed.
    QApplication::processEvents();
    EXPECT_EQ(FRail->CleActive(), QStringLiteral("VENTES.DEVIS"));
    // The old highlight goes, the new one comes; the rest keeps its pixels.
    EXPECT_TRUE(releve.Repeint.contains(FRail->ZoneDe(QStringLiteral("VENTES.FACTURES"))));
    EXPECT_TRUE(releve.Repeint.contains(FRail->ZoneDe(QStringLiteral("VENTES.DEVIS"))));
    // An entry of the same section that is neither the old nor the new highlight, and the top
    // strip of the foot, must stay out of the repainted region.
    EXPECT_FALSE(releve.Repeint.intersects(FRail->ZoneDe(QStringLiteral("VENTES.BL"))));
    EXPECT_FALSE(releve.Repeint.intersects(QRect(0, FRail->height() - FRail->HauteurPied(), FRail->width(), 10)));

    // Another section moves every item: all of it again.
    releve.Repeint = QRegion();
    FRail->Reveler(QStringLiteral("TIERS.CLIENTS"));
    QApplication::processEvents();
    EXPECT_TRUE(releve.Repeint.contains(FRail->rect()));
    FRail->removeEventFilter(&releve);
}

// The rail's background as the raster engine paints its gradient and two
// halos on an RGB32 image.
QImage FondDuRail(int w, int h)
{
    // Builds the reference from the current theme, so the caller chooses the theme first.
    const TxCouleursTheme& c = Couleurs();
    QImage image(w, h, QImage::Format_RGB32);
    QPainter p(&image);
    const QRect tout(0, 0, w, h);
    DegradeVertical(p, tout, c.RailDegradeHaut, c.RailDegradeBas);
    // Sizes follow the rail through integer divisions, and the rounding counts in an exact
    // comparison. For 240 by 1200, this halo gets the point (30, 1100) with 300 and 600; the next
    // gets (264, 85), past the right edge, with 180 and 300.
    Halo(p, tout, QPoint(w / 8, h - h / 12), w + w / 4, h / 2, c.RailAccent, 64);
    Halo(p, tout, QPoint(w + w / 10, h / 14), w - w / 4, h / 4, Melanger(c.RailAccent, c.RailTexte, 0.35f), 34);
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

// Between the last entry and the foot the rail shows its background alone:
// in every theme, wide and folded, short and tall, the pixels the gradient
// and halos painted afresh give, though the rail only recolours them.
TEST_F(Rail, SonFondDansChaqueThemeCommeLeDegradeEtSesHalosPeints)
{
    const struct {
        int Hauteur;
        bool Reduit;
    } cas[] = {{1400, false}, {1400, true}, {900, false}, {900, true}};
    for (const auto& c : cas) {
        Creer(c.Hauteur);
        FRail->SetReduit(c.Reduit);
        QApplication::processEvents();
        // Finds the bare band: from the lowest item, with scrolling taken off, down to the top of
        // the foot. The assertion on 40 pixels keeps the comparison from passing on an empty band,
        // since 4 rows are left out at each end.
        int haut = 0;
        for (const TxItemRail& i : FRail->Items())
            haut = std::max(haut, i.Zone.bottom() + 1 - FRail->OffsetY());
        const int bas = FRail->height() - FRail->HauteurPied();
        ASSERT_GT(bas - haut, 40) << c.Hauteur;
        // Themes 2 and 0 come back after the others, so a background kept from an earlier theme
        // would show. Ending on 0 also starts the next case from the same theme.
        for (int theme : {0, 1, 2, 3, 4, 5, 2, 0}) {
            ChoisirTheme(theme);
            const QImage vue = Capture(FRail);
            const QImage attendue = FondDuRail(FRail->width(), FRail->height());
            int differents = 0, canal = 0;
            // (The last column is the rail's edge line.)
            for (int y = haut + 4; y < bas - 4; ++y)
                for (int x = 0; x < FRail->width() - 1; ++x) {
                    // differents counts the unequal pixels and must be 0. canal keeps the widest
                    // gap in blue, green or red, so a failure tells a rounding of one step from a
                    // wrong colour.
                    const QRgb a = attendue.pixel(x, y), b = vue.pixel(x, y);
                    differents += a != b ? 1 : 0;
                    for (int decalage : {0, 8, 16})
                        canal = std::max(canal, std::abs(int((a >> decalage) & 0xFF) - int((b >> decalage) & 0xFF)));
                }
            EXPECT_EQ(differents, 0) << "theme " << theme << " hauteur " << c.Hauteur << " reduit " << c.Reduit;
            EXPECT_LE(canal, 1) << "theme " << theme << " hauteur " << c.Hauteur << " reduit " << c.Reduit;
        }
    }
}

// A repaint of what the rail asks for after a change gives the pixels of
// one that draws everything again.
TEST_F(Rail, UnRepeintPartielDonneLesPixelsDuRepeintEntier)
{
    // One named change to the rail, run on the state the previous cases left behind.
    struct Cas {
        const char* Nom;
        std::function<void()> Changer;
        bool Partiel = true; // false: the rail grows, no earlier pixels to start from
    };
    // The order is part of the test. The shorter height comes before the scrolled cases, the
    // folding before the unfolding, and the change to 144 points before the cases that reveal keys
    // at that scale. Moving a line changes what the following ones start from.
    const std::vector<Cas> cas = {
        {"meme section", [this] { FRail->Reveler(QStringLiteral("VENTES.DEVIS")); }},
        {"sous-entree", [this] { FRail->Reveler(QStringLiteral("TIERS.FAMILLES")); }},
        {"retour", [this] { FRail->Reveler(QStringLiteral("VENTES.FACTURES")); }},
        {"theme", [this] { AppliquerTheme(4); FRail->update(); }},
        {"theme d'avant", [this] { AppliquerTheme(0); FRail->update(); }},
        {"survol", [this] { QTest::mouseMove(FRail, FRail->ZoneDe(QStringLiteral("VENTES.BL")).center()); }},
        {"survol du pied", [this] { QTest::mouseMove(FRail, FRail->Pied()[1].Zone.center()); }},
        {"hauteur", [this] { FRail->resize(FRail->width(), 500); }},
        {"defilement", [this] { FRail->SetOffsetY(FRail->OffsetY() + 40); }},
        {"autre section, defilee", [this] { FRail->Reveler(QStringLiteral("TIERS.TRANSPORTEURS")); }},
        {"meme section, defilee", [this] { FRail->Reveler(QStringLiteral("TIERS.CLIENTS")); }},
        {"section voisine, defilee", [this] { FRail->Reveler(QStringLiteral("VEHICULES.MARQUES")); }},
        {"accueil", [this] { FRail->Reveler(QStringLiteral("ACCUEIL")); }},
        {"reduit", [this] { FRail->SetReduit(true); }},
        {"deplie", [this] { FRail->SetReduit(false); FRail->Reveler(QStringLiteral("STOCKS.SITUATION")); }, false},
        {"144 points", [this] { ForcerPixelsParPouce(144); FRail->Reconstruire(); }},
        {"144 points, meme section", [this] { FRail->Reveler(QStringLiteral("STOCKS.MOUVEMENTS")); }},
        {"144 points, autre section", [this] { FRail->Reveler(QStringLiteral("ACHATS.FACTURES")); }},
        {"144 points, sous-entree", [this] { FRail->Reveler(QStringLiteral("PARAM.COMMISSIONS.BAREMES")); }},
    };
    Creer(1000);
    // Opens the VENTES section first, so that the first case is a move inside one section.
    FRail->Reveler(QStringLiteral("VENTES.FACTURES"));
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        // The helper runs the change itself and gives the point (-1, -1) when the partial and the
        // full repaint agree. A case that is not partial still runs, since the next ones need the
        // unfolded rail it leaves.
        if (c.Partiel)
            EXPECT_EQ(PremierEcartApresRepeint(FRail, c.Changer), QPoint(-1, -1));
        else
            c.Changer();
    }
}

TEST_F(Rail, A144Points)
{
    // Set before the rail is built, so its measures are taken at one and a half times the usual 96
    // points: an entry of 32 pixels becomes 48.
    ForcerPixelsParPouce(144);
    Creer(1400);
    EXPECT_EQ(FRail->width(), 354);
    Cliquer(QStringLiteral("TIERS"));
    EXPECT_EQ(Zone(QStringLiteral("TIERS.CLIENTS")).height(), 48);
    // The four foot entries go from 30 to 45 pixels, which gives 15 + 180 + 42 = 237 in all.
    EXPECT_EQ(FRail->HauteurPied(), 15 + 4 * 45 + 42);
}

} // namespace
