/*
 * Drives the tab strip of the shell with real mouse events in a test window, then checks its tabs,
 * their places and its pixels. The fixture builds a strip 1000 wide and counts the calls of
 * OnChangement; tests add tabs, activate, pin or close them and read back the index, the key and
 * the zones. Indexes shift when a tab is removed, so they are read again after each removal. The
 * last test compares partial repaints with whole ones through a chain of states, each starting
 * from the one before.
 */
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/shell/RepeintsEssai.h"
#include "ui/shell/Onglets.h"

#include <QApplication>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace zov;
using namespace zov::test;

namespace {

// The members are built in the order written and destroyed in reverse, so FEtat is there before
// the window and outlasts it.
class Onglets : public ::testing::Test {
protected:
    TxEtatUi FEtat;
    // The widths expected in the tests are worked out from this 1000.
    TxFenetreEssai FFenetre{1000, 200};
    TxOnglets* FBande = nullptr;
    int FChangements = 0;

    void SetUp() override
    {
        // The view is the Qt parent and deletes the strip, so there is no delete here.
        FBande = new TxOnglets(FFenetre.Vue());
        FBande->setGeometry(0, 0, 1000, FBande->height());
        FBande->show();
        // Setup steps such as Activer raise this count too, which is why tests set it back to 0
        // just before the action they measure.
        FBande->OnChangement = [this](QObject*) { ++FChangements; };
    }
    // Numbering restarts at CLE.0 on each call, so a second call repeats keys. The strip accepts
    // that, but such tabs must then be told apart by index and not by key.
    void Ajouter(int n)
    {
        for (int i = 0; i < n; ++i)
            FBande->Ajouter(QStringLiteral("CLE.%1").arg(i), QStringLiteral("Onglet %1").arg(i), nullptr, true, 0xE7BF, false);
    }
    // The zone is read at the moment of the call, as any added or removed tab may move it.
    QPoint Centre(int i) const { return FBande->Onglet(i)->Zone.center(); }
};

TEST_F(Onglets, UnApercuDoitPouvoirSeFermer)
{
    const int a = FBande->Ajouter(QStringLiteral("ACCUEIL"), QStringLiteral("Accueil"), nullptr, false, 0, true);
    const int b = FBande->Ajouter(QStringLiteral("VENTES.DEVIS"), QStringLiteral("Devis"), nullptr, true, 0, true);
    // The preview was asked for and ignored: a preview gets replaced, which a tab that can't close
    // must not be.
    EXPECT_FALSE(FBande->Onglet(a)->Apercu);
    EXPECT_TRUE(FBande->Onglet(b)->Apercu);
    EXPECT_EQ(FBande->IndexApercu(), b);
    // Adding neither activates the tab nor notifies; that is left to the caller.
    EXPECT_EQ(FBande->IndexActif(), -1);
    EXPECT_EQ(FChangements, 0);
    EXPECT_TRUE(FBande->Onglet(a)->ZoneFermer.isEmpty());
    // A tab that may not close ignores the middle button.
    QTest::mouseClick(FBande, Qt::MiddleButton, {}, Centre(a));
    EXPECT_EQ(FBande->Nombre(), 2);
}

TEST_F(Onglets, FermerUnOngletChoisitLeSuivant)
{
    const struct {
        // Of three tabs: closing the active middle one activates its right neighbour, which slides
        // to index 1; closing the active last one falls back to the left neighbour; closing the
        // first keeps the same tab active, whose index goes from 2 to 1.
        int Actif, Ferme, ActifApres;
    } cas[] = {{1, 1, 1}, {2, 2, 1}, {2, 0, 1}};
    for (const auto& c : cas) {
        // Retirer removes without asking, unlike DemanderFermeture, which goes through
        // OnFermeture.
        while (FBande->Nombre())
            FBande->Retirer(0);
        Ajouter(3);
        FBande->Activer(c.Actif);
        // The expected key is taken before closing, since the indexes no longer mean the same tabs
        // afterwards.
        const QString suivant = c.Ferme == c.Actif ? (c.Ferme + 1 < 3 ? FBande->Onglet(c.Ferme + 1)->Cle : FBande->Onglet(1)->Cle)
                                                   : FBande->Actif()->Cle;
        FChangements = 0;
        FBande->DemanderFermeture(c.Ferme);
        EXPECT_EQ(FBande->IndexActif(), c.ActifApres);
        EXPECT_EQ(FBande->Actif()->Cle, suivant);
        // One call in each case, including the one where the active tab stays and just its index
        // changes.
        EXPECT_EQ(FChangements, 1);
    }
}

TEST_F(Onglets, UnRefusGardeLOnglet)
{
    Ajouter(2);
    FBande->Activer(1);
    FChangements = 0;
    int demandes = 0;
    // The handler answers through the reference; false keeps the tab, and nothing is notified.
    FBande->OnFermeture = [&](QObject*, int index, bool& permettre) {
        ++demandes;
        EXPECT_EQ(index, 1);
        permettre = false;
    };
    QTest::mouseClick(FBande, Qt::LeftButton, {}, FBande->Onglet(1)->ZoneFermer.center());
    EXPECT_EQ(demandes, 1);
    EXPECT_EQ(FBande->Nombre(), 2);
    EXPECT_EQ(FChangements, 0);
}

TEST_F(Onglets, SuivantFaitLeTour)
{
    Ajouter(1);
    FBande->Activer(0);
    FChangements = 0;
    // With a single tab the next one is itself, so there is no change to report.
    FBande->Suivant(1);
    EXPECT_EQ(FChangements, 0);
    Ajouter(2);
    FBande->Activer(2);
    // From the last of three, one step forward wraps to 0, and one step back from there wraps to
    // 2.
    FBande->Suivant(1);
    EXPECT_EQ(FBande->IndexActif(), 0);
    FBande->Suivant(-1);
    EXPECT_EQ(FBande->IndexActif(), 2);
}

TEST_F(Onglets, LeCinquiemeMontreLeBoutonDeListe)
{
    int listes = 0;
    FBande->OnListe = [&](QObject*) { ++listes; };
    Ajouter(4);
    // Four tabs show no list button; the fifth brings it.
    EXPECT_TRUE(FBande->ZoneListe().isEmpty());
    Ajouter(1);
    ASSERT_FALSE(FBande->ZoneListe().isEmpty());
    // 1000 - 8 - 34 over five tabs: the 210 maximum holds.
    EXPECT_EQ(FBande->Onglet(0)->Zone.width(), 191);
    QTest::mouseClick(FBande, Qt::LeftButton, {}, FBande->ZoneListe().center());
    EXPECT_EQ(listes, 1);
    QTest::mouseClick(FBande, Qt::RightButton, {}, FBande->ZoneListe().center());
    EXPECT_EQ(listes, 1);
    Ajouter(10);
    // An equal share for fifteen tabs would be 958 / 15 = 63. The width stops at 132 instead, so
    // the tabs together are wider than the strip.
    EXPECT_EQ(FBande->Onglet(0)->Zone.width(), 132);
    while (FBande->Nombre() > 1)
        FBande->Retirer(0);
    // A lone tab doesn't fill the strip: it stops at the usual maximum.
    EXPECT_EQ(FBande->Onglet(0)->Zone.width(), 210);
}

// A title longer than the usual width widens the tabs, up to a limit, and
// reads whole, active and preview alike; the others keep their places as it
// changes state. Short of room, the equal share comes back.
TEST_F(Onglets, UnLongTitreElargitLesOngletsEtSeLitEntier)
{
    Ajouter(1);
    const int i = FBande->Ajouter(QStringLiteral("VENTES.TRANSFERTS"), QStringLiteral("Transférer des documents"), nullptr, true,
                                  0xE7BF, true);
    FBande->Activer(i);
    EXPECT_GT(FBande->Onglet(0)->Zone.width(), 210);
    EXPECT_LE(FBande->Onglet(0)->Zone.width(), 320);
    // While there is room, the long title widens all the tabs alike, not just its own.
    EXPECT_EQ(FBande->Onglet(0)->Zone.width(), FBande->Onglet(i)->Zone.width());
    QImage image(FBande->size(), QImage::Format_ARGB32);
    // Painting goes through render, and the texts that had to be shortened are returned; none is
    // expected.
    EXPECT_EQ(TextesCoupes(FBande, [&] { FBande->render(&image); }), QStringList());
    const QRect avant = FBande->Onglet(i)->Zone;
    FBande->Epingler(i);
    // Pinning changes the style of the title, but the room was reserved beforehand, so nothing
    // moves under the mouse.
    EXPECT_EQ(FBande->Onglet(i)->Zone, avant);
    Ajouter(8);
    // Short of room: the active tab keeps its whole title, in bold, the
    // others share the rest, no narrower than 100.
    EXPECT_GT(FBande->Onglet(i)->Zone.width(), FBande->Onglet(0)->Zone.width());
    EXPECT_GE(FBande->Onglet(0)->Zone.width(), 100);
    EXPECT_EQ(FBande->Onglet(0)->Zone.width(), FBande->Onglet(9)->Zone.width());
    QStringList coupes = TextesCoupes(FBande, [&] { FBande->render(&image); });
    // Other titles may be shortened at this width; just the active one must read whole.
    EXPECT_FALSE(coupes.contains(QStringLiteral("TxOnglets « Transférer des documents »"))) << coupes.join(u'|').toStdString();
    // Another tab made active takes the room in its turn.
    FBande->Activer(9);
    // The extra room belongs to the active state: once inactive, the tab is back to the common
    // width.
    EXPECT_EQ(FBande->Onglet(i)->Zone.width(), FBande->Onglet(0)->Zone.width());
}

TEST_F(Onglets, UnDoubleClicEpingleLApercu)
{
    FBande->Ajouter(QStringLiteral("A"), QStringLiteral("A"), nullptr, true, 0, false);
    const int b = FBande->Ajouter(QStringLiteral("B"), QStringLiteral("B"), nullptr, true, 0, true);
    FBande->Activer(0);
    // The double click lands on an inactive tab: it must both activate it and pin it.
    QTest::mouseDClick(FBande, Qt::LeftButton, {}, Centre(b));
    EXPECT_FALSE(FBande->Onglet(b)->Apercu);
    EXPECT_EQ(FBande->IndexActif(), b);
    EXPECT_EQ(FBande->IndexApercu(), -1);
}

TEST_F(Onglets, LaCroixEtLeMilieuFerment)
{
    Ajouter(3);
    FBande->Activer(0);
    QTest::mouseClick(FBande, Qt::MiddleButton, {}, Centre(2));
    EXPECT_EQ(FBande->Nombre(), 2);
    // Index 1 is read after the middle click has removed index 2, and its cross is aimed at in its
    // current place.
    QTest::mouseClick(FBande, Qt::LeftButton, {}, FBande->Onglet(1)->ZoneFermer.center());
    EXPECT_EQ(FBande->Nombre(), 1);
    QTest::mouseClick(FBande, Qt::RightButton, {}, Centre(0));
    EXPECT_EQ(FBande->Nombre(), 1);
    // Keys are matched whatever their case, and an unknown key gives -1.
    EXPECT_EQ(FBande->IndexDe(QStringLiteral("cle.0")), 0);
    EXPECT_EQ(FBande->IndexDe(QStringLiteral("CLE.9")), -1);
}

TEST_F(Onglets, LOngletActifRejointLaVue)
{
    Ajouter(2);
    FBande->Activer(1);
    const QImage image = Capture(FBande);
    const QRect z = FBande->Onglet(1)->Zone;
    const int h = FBande->height();
    // On the bottom row the active tab has the colour of the view below it, so no line parts them,
    // while the border goes on just left of the tab. The accent line at the top is allowed a small
    // difference of colour, the other two none.
    EXPECT_TRUE(Proche(Pixel(image, z.left() + 5, h - 1), Couleurs().Surface, 0));
    EXPECT_TRUE(Proche(Pixel(image, z.left() - 1, h - 1), Couleurs().Bordure, 0));
    EXPECT_TRUE(Proche(Pixel(image, z.center().x(), z.top() + 1), Couleurs().Accent, 8));
}

} // namespace

// A screen opened in the preview tab repaints that tab only; another active
// tab repaints the two. Either gives a whole repaint's pixels, the active tab's
// shapes copied from their picture or drawn again.
TEST_F(Onglets, UnRepeintPartielDonneLesPixelsDuRepeintEntier)
{
    FBande->Ajouter(QStringLiteral("ACCUEIL"), QStringLiteral("Accueil"), nullptr, false, 0xE80F, false);
    FBande->Ajouter(QStringLiteral("VENTES.DEVIS"), QStringLiteral("Devis"), nullptr, true, 0xE7BF, true);
    FBande->Activer(1);
    // Builds a step that is run later: the preview is looked up when the step runs, because its
    // index changes along the chain. A preview must exist at that moment, so none of these steps
    // may directly follow one that pins it.
    const auto remplacer = [this](const char* titre, int glyphe) {
        return [this, titre, glyphe] {
            FBande->Remplacer(FBande->IndexApercu(), QStringLiteral("X.%1").arg(QLatin1String(titre)), QString::fromUtf8(titre), nullptr, glyphe);
            FBande->Activer(FBande->IndexApercu());
        };
    };
    struct Cas {
        const char* Nom;
        std::function<void()> Changer;
        bool Partiel = true; // false: the strip grows, no earlier pixels to start from
    };
    // The order matters: each case starts from the state left by the one before. The preview
    // pinned by "epingle" is made anew by "nouvel apercu", the dark theme is undone two cases
    // later, and "liste" brings the strip to six tabs, enough for the list button.
    const std::vector<Cas> cas = {
        {"apercu", remplacer("Factures du mois", 0xE7BF)},
        {"apercu, meme taille", remplacer("Avoirs du mois", 0xE7BF)},
        {"sans glyphe", remplacer("Règlements reçus à remettre en banque cette semaine", 0)},
        {"accueil", [this] { FBande->Activer(0); }},
        {"apercu depuis l'accueil", [this] { FBande->Activer(1); }},
        {"epingle", [this] { FBande->Epingler(1); }},
        {"epingle, renomme", [this] { FBande->Renommer(1, QStringLiteral("Devis à relancer")); }},
        {"nouvel apercu", [this] {
             FBande->Activer(FBande->Ajouter(QStringLiteral("STOCKS.SITUATION"), QStringLiteral("Situation"), nullptr, true, 0xE7B8, true));
         }},
        {"apercu suivant", remplacer("Mouvements", 0xE7B8)},
        {"theme sombre", [this] { AppliquerTheme(4); FBande->update(); }},
        {"theme sombre, apercu", remplacer("Inventaires", 0xE7B8)},
        {"theme d'avant", [this] { AppliquerTheme(0); FBande->update(); }},
        {"survol d'un autre", [this] { QTest::mouseMove(FBande, Centre(0)); }},
        {"survol, apercu", remplacer("Emplacements", 0xE7B8)},
        {"survol de l'actif", [this] { QTest::mouseMove(FBande, Centre(FBande->IndexApercu())); }},
        {"survol de l'actif, apercu", remplacer("Transferts", 0xE7B8)},
        {"sans survol", [this] { QTest::mouseMove(FBande, QPoint(FBande->width() - 2, 2)); }},
        {"liste", [this] { Ajouter(3); }},
        {"liste, apercu", remplacer("Articles", 0xE7B8)},
        {"144 points", [this] { ForcerPixelsParPouce(144); FBande->setFixedHeight(60); }, false},
        {"144 points, apercu", remplacer("Familles", 0xE7B8)},
        {"144 points, apercu suivant", remplacer("Sous-familles", 0xE7B8)},
    };
    FBande->OnListe = [](QObject*) {};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        if (c.Partiel) {
            // The point (-1, -1) stands for no differing pixel.
            EXPECT_EQ(PremierEcartApresRepeint(FBande, c.Changer), QPoint(-1, -1));
        } else {
            c.Changer();
            // Lets the resized strip paint itself in full, so the next partial case has settled
            // pixels to start from.
            QApplication::processEvents();
        }
    }
    // The forced density is shared by the process; 0 gives the real one back before the last check
    // and the tests that follow.
    ForcerPixelsParPouce(0);
    // From a short title to another (the active tab needing no more room
    // than the others): only that tab is painted again.
    remplacer("Familles", 0xE7BF)();
    // Paints the first short title now, so the region collected below comes from the second change
    // alone.
    QApplication::processEvents();
    QRegion repeint;
    PremierEcartApresRepeint(FBande, remplacer("Factures", 0xE7BF), {}, &repeint);
    EXPECT_FALSE(repeint.isEmpty());
    // The region must not be empty either, otherwise a strip that repaints nothing would pass this
    // check.
    EXPECT_FALSE(repeint.intersects(FBande->Onglet(0)->Zone));
}
