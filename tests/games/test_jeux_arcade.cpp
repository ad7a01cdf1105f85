// The rules of the maze chase, the pool table, the barrels, the gold runner,
// the sliding tiles and the mine sweeper, each checked on its state after
// chosen steps, and their place in the rotation.
#include "core/Connexion.h"
#include "games/Billard.h"
#include "games/Demineur.h"
#include "games/Donkey.h"
#include "games/Jeu2048.h"
#include "games/Jeux.h"
#include "games/Lode.h"
#include "games/Pacman.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/games/Tirages.h"
#include "ui/foundation/Dessin.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>

using namespace zov;
using zov::test::CTirageBas;
using zov::test::CTirageHaut;
using zov::test::TxTirages;

namespace {

// The image is filled with this colour and it is also handed to Dessiner, so the picture has one
// known backdrop.
const TColor CFond = Hex(0x202830);

// Draws the game in its current state, without a step, into an image of the game's own size. RGB32
// holds opaque pixels, so the tests can compare a pixel with VersQColor by plain equality.
QImage Peindre(TxJeuDemo& jeu)
{
    QImage image(jeu.Largeur(), jeu.Hauteur(), QImage::Format_RGB32);
    image.fill(VersQColor(CFond));
    QPainter p(&image);
    jeu.Dessiner(p, 0, 0, CFond);
    return image;
}

// Counts exact matches only: pixels that smoothing blends with the background are left out. The
// zone must lie inside the image. QRect::bottom() and right() are the last row and column of the
// zone, hence the <= in both loops.
int Pixels(const QImage& image, const QRect& zone, TColor c)
{
    int n = 0;
    for (int y = zone.top(); y <= zone.bottom(); ++y)
        for (int x = zone.left(); x <= zone.right(); ++x)
            n += image.pixelColor(x, y) == VersQColor(c) ? 1 : 0;
    return n;
}

// On a matrix of 0 and 1 the sum is the number of marked cells, which is how the mine sweeper
// tests count mines, flags and open cells.
int Somme(const TxMatrice& m)
{
    int n = 0;
    for (const auto& ligne : m)
        for (int v : ligne)
            n += v;
    return n;
}

// Fills the grid row by row from the top left; g{} leaves the cells not listed at 0. Index 5 is
// row 1, column 1, so {0, 0, 0, 0, 0, 8} puts an 8 there. The list must not be longer than the
// grid, since std::copy checks no bound.
TGrille2048 Grille(std::initializer_list<int> valeurs)
{
    TGrille2048 g{};
    std::copy(valeurs.begin(), valeurs.end(), g.begin());
    return g;
}

} // namespace

TEST(Labyrinthe, MesuresEtCasesDuMangeur)
{
    TxJeuPacman j(120, 120);
    // At this small size both offsets are negative: the maze starts above and to the left of the
    // drawing area.
    EXPECT_EQ(j.FCell, 10);
    EXPECT_EQ(j.FOx, -15);
    EXPECT_EQ(j.FOy, -5);
    EXPECT_EQ(j.Nom(), QStringLiteral("Pac-Man"));
    EXPECT_EQ(j.Intervalle(), 30);
    EXPECT_TRUE(j.Etat().isEmpty());
    // The eater's disc, radius 9, reaches into the cell below its own.
    const QImage image = Peindre(j);
    // Centre of cell (1, 1): x is -15 + 10 + 5 = 0 and y is -5 + 10 + 5 = 10. The sampled pixel
    // (0, 17) lies past y = 15, where row 2 begins, so it has the eater's colour only if the disc
    // is not cut at its cell.
    const int cx = j.FOx + j.FCell + j.FCell / 2, cy = j.FOy + j.FCell + j.FCell / 2;
    EXPECT_EQ(image.pixelColor(cx, cy + 7), VersQColor(Hex(0xFFE066)));
    EXPECT_GE(cy + 7, j.FOy + 2 * j.FCell);
}

TEST(Labyrinthe, UneCaptureOuLeDernierPointRemetLeLabyrinthe)
{
    // Dots in an untouched maze, the number each reset has to bring back.
    const int points = TxJeuPacman(328, 338).PointsRestants();
    struct TxCas {
        const char* Nom;
        int Tick;
        QPoint Pac, Fantome;
    };
    // Draws at 0: the ghosts chase, the eater keeps its way.
    const TxCas cas[] = {
        {"le fantome arrive", 7, {3, 1}, {2, 1}},
        {"le mangeur y va", 5, {3, 1}, {4, 1}},
    };
    for (const TxCas& c : cas) {
        // Declared before the game so that the draws made while it is built are fixed as well.
        TxTirages tirages({CTirageBas});
        TxJeuPacman j(328, 338);
        // The starting tick decides who moves in the single step below: from 7 the ghost steps
        // onto the eater, from 5 the eater steps onto the ghost.
        j.FTick = c.Tick;
        j.FPac.X = c.Pac.x();
        j.FPac.Y = c.Pac.y();
        j.FFantomes[0].X = c.Fantome.x();
        j.FFantomes[0].Y = c.Fantome.y();
        // One dot is removed and the score set to 50, so a full count and a score of 0 can only
        // come from a reset. FPoints is indexed by column, then row.
        j.FPoints[5][1] = false;
        j.FScore = 50;
        // Unlike the score, the dots and the positions, this field has to come through the capture
        // unchanged.
        const int bouche = j.FBouche;
        j.Pas();
        EXPECT_EQ(j.Score(), 0) << c.Nom;
        EXPECT_EQ(QPoint(j.FPac.X, j.FPac.Y), QPoint(1, 1)) << c.Nom;
        EXPECT_EQ(QPoint(j.FFantomes[1].X, j.FFantomes[1].Y), QPoint(13, 13)) << c.Nom;
        EXPECT_EQ(j.PointsRestants(), points) << c.Nom;
        EXPECT_EQ(j.FBouche, bouche) << c.Nom;
    }

    TxTirages tirages({CTirageBas});
    TxJeuPacman j(328, 338);
    for (auto& colonne : j.FPoints)
        colonne.fill(false);
    // The only dot left is beside the eater's start at (1, 1), so one move clears the maze. The 90
    // points are lost, just as after a capture.
    j.FPoints[2][1] = true;
    j.FScore = 90;
    j.FTick = 5;
    j.Pas();
    EXPECT_EQ(j.Score(), 0);
    EXPECT_EQ(j.PointsRestants(), points);
    EXPECT_EQ(QPoint(j.FPac.X, j.FPac.Y), QPoint(1, 1));
}

TEST(Labyrinthe, PremiersPasDesFantomesEtMangeurCerne)
{
    // Ghost 1 starts at (13, 13) heading left and has two ways out, left to (12, 13) or up to (13,
    // 12). The lowest and highest draws, then eight ordinary seeds, must all lead into one of them
    // and not leave it standing.
    for (const int tirage : {CTirageBas, CTirageHaut}) {
        TxTirages tirages({tirage});
        TxJeuPacman j(328, 338);
        EXPECT_EQ(j.FFantomes[1].Dx, -1);
        j.FTick = 7;
        j.Pas();
        const QPoint g(j.FFantomes[1].X, j.FFantomes[1].Y);
        EXPECT_TRUE(g == QPoint(12, 13) || g == QPoint(13, 12)) << tirage << ": " << g.x() << "," << g.y();
    }
    for (uint32_t graine = 1; graine <= 8; ++graine) {
        SemerHasard(graine);
        TxJeuPacman j(328, 338);
        j.FTick = 7;
        j.Pas();
        const QPoint g(j.FFantomes[1].X, j.FFantomes[1].Y);
        EXPECT_TRUE(g == QPoint(12, 13) || g == QPoint(13, 12)) << graine;
    }

    // Both open cells next to the eater lie within 2 of a ghost: it moves all
    // the same.
    TxTirages tirages({CTirageHaut});
    TxJeuPacman j(328, 338);
    // From (2, 2) the ghost is one cell away from both (2, 1) and (1, 2), so neither exit counts
    // as far enough. The two ASSERT lines confirm this setup before the step is judged.
    j.FFantomes[0].X = 2;
    j.FFantomes[0].Y = 2;
    ASSERT_LT(j.DistanceFantomes(2, 1), 3);
    ASSERT_LT(j.DistanceFantomes(1, 2), 3);
    j.FTick = 5;
    j.Pas();
    const QPoint p(j.FPac.X, j.FPac.Y);
    EXPECT_TRUE(p == QPoint(2, 1) || p == QPoint(1, 2)) << p.x() << "," << p.y();
}

TEST(Billard, TapisPochesEtRangement)
{
    TxJeuBillard j(328, 338);
    // The cloth is 284 by 254, with 22 px left free on each side and 50 px above.
    EXPECT_EQ(QRect(j.FOx, j.FOy, j.FTW, j.FTH), QRect(22, 50, 328 - 44, 338 - 84));
    EXPECT_EQ(j.FR, 7);
    // The corner pockets sit on the corners of the cloth. The middle ones are at half its width,
    // 142, and 2 px outside it: 48 above and 306 below.
    const std::array<QPoint, 6> poches = {QPoint(22, 50),        QPoint(22 + 142, 48),       QPoint(22 + 284, 50),
                                          QPoint(22, 50 + 254), QPoint(22 + 142, 50 + 256), QPoint(22 + 284, 50 + 254)};
    EXPECT_EQ(j.FPoches, poches);
    // The cue ball comes first, then ten coloured balls in rows of 1, 2, 3 and 4. Balls 7 to 10
    // form the last row: three gaps of 14.7 px, a little more than two radii of 7.
    ASSERT_EQ(j.FBoules.size(), 11);
    EXPECT_TRUE(j.FBoules[0].Blanche);
    EXPECT_DOUBLE_EQ(j.FBoules[0].Y, 50 + 0.78 * 254);
    EXPECT_DOUBLE_EQ(j.FBoules[1].Y, 50 + 0.3 * 254);
    EXPECT_DOUBLE_EQ(j.FBoules[10].X - j.FBoules[7].X, 3 * 7 * 2.1);
    EXPECT_EQ(j.FBoules[8].Couleur, Hex(0xFFE066));
}

TEST(Billard, ChocsFreinageEtPoches)
{
    TxJeuBillard j(328, 338);
    const QPointF place = j.PlaceBlanche();

    // Two balls on the same centre: neither bounced nor parted.
    TBoule b;
    // With no distance between the centres there is no direction to push the balls in, and
    // dividing by that distance would give NaN. The pair must simply roll on: 100 becomes 101 and
    // the speed 1 becomes 0.985.
    b.X = 100;
    b.Y = 120;
    b.Vx = 1;
    j.FBoules = {j.FBoules[0], b, b};
    j.Pas();
    EXPECT_DOUBLE_EQ(j.FBoules[1].X, 101);
    EXPECT_DOUBLE_EQ(j.FBoules[2].X, 101);
    EXPECT_DOUBLE_EQ(j.FBoules[1].Vx, 0.985);
    EXPECT_DOUBLE_EQ(j.FBoules[2].Vx, 0.985);

    // The cue ball in a pocket goes back to its spot though a ball lies there.
    TBoule surPlace;
    surPlace.X = place.x();
    surPlace.Y = place.y();
    j.FBoules = {j.FBoules[0], surPlace};
    // (29, 57) is 7 px right of and 7 px below the pocket at (22, 50), about 9.9 px from its
    // centre, and that is near enough to fall in.
    j.FBoules[0].X = 29;
    j.FBoules[0].Y = 57;
    j.Pas();
    ASSERT_EQ(j.FBoules.size(), 2);
    EXPECT_TRUE(j.FBoules[0].Blanche);
    EXPECT_EQ(QPointF(j.FBoules[0].X, j.FBoules[0].Y), place);
    EXPECT_EQ(QPointF(j.FBoules[1].X, j.FBoules[1].Y), place);
    // Pocketing the cue ball neither earns nor costs points, and it stays first in the list.
    EXPECT_EQ(j.Score(), 0);

    // A coloured ball in a pocket leaves the table for 10.
    j.FBoules[1].X = 29;
    j.FBoules[1].Y = 57;
    j.Pas();
    EXPECT_EQ(j.FBoules.size(), 1);
    EXPECT_EQ(j.Score(), 10);

    // Speeds on both sides of the stopping limit: 0.05 in either direction ends at exactly 0,
    // while 0.0508 brakes to 0.050038 and rolls on. Without such a stop the speed would only
    // shrink and the table would take very long to come to rest.
    const struct {
        double V, Apres;
    } freins[] = {{0.05, 0}, {-0.05, 0}, {0.0508, 0.0508 * 0.985}, {2, 2 * 0.985}};
    for (const auto& f : freins) {
        TxJeuBillard k(328, 338);
        // The cue ball alone, so no collision can alter the speed being measured.
        k.FBoules.resize(1);
        k.FBoules[0].Vx = f.V;
        k.FBoules[0].Vy = f.V;
        k.Pas();
        EXPECT_DOUBLE_EQ(k.FBoules[0].Vx, f.Apres) << f.V;
        EXPECT_DOUBLE_EQ(k.FBoules[0].Vy, f.Apres) << f.V;
    }
}

TEST(Billard, LeJoueurTireAuRepos)
{
    // 41 steps after the rest, the cue ball is shot; with no coloured ball
    // left, the next shot racks instead and the score stays.
    TxJeuBillard j(328, 338);
    for (int n = 0; n < 41; ++n)
        j.Pas();
    EXPECT_TRUE(j.Immobile());
    j.Pas();
    EXPECT_FALSE(j.Immobile());
    // The length of the speed vector leaves the aim out of the check; only the strength has to
    // fall in the range from 7 to just under 10.
    const double v = std::hypot(j.FBoules[0].Vx, j.FBoules[0].Vy);
    EXPECT_GE(v, 7);
    EXPECT_LT(v, 10);

    TxJeuBillard k(328, 338);
    k.FBoules.resize(1);
    k.FScore = 100;
    // These two fields put the table one step before its next shot, which spares the wait of the
    // first half. The 100 points show that racking again is not a new game.
    k.FRepos = false;
    k.FTick = 40;
    k.Pas();
    EXPECT_EQ(k.FBoules.size(), 11);
    EXPECT_TRUE(k.Immobile());
    EXPECT_EQ(k.Score(), 100);
}

TEST(Tonneaux, PlateformesEtChutes)
{
    TxJeuDonkey j(328, 338);
    // 278 / 5 is an integer division giving 55, so the platforms lie at 308, 253, 198, 143 and 88,
    // counted from the bottom. Their slopes alternate, and the top one starts at 90 instead of 16.
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(j.FPlats[i].Y, 338 - 30 - i * (278 / 5)) << i;
        EXPECT_DOUBLE_EQ(j.FPlats[i].Pente, i % 2 ? -0.06 : 0.06) << i;
        EXPECT_EQ(j.FPlats[i].X1, i == 4 ? 90 : 16) << i;
        EXPECT_EQ(j.FPlats[i].X2, 328 - 16) << i;
    }
    // The climber starts at x = 30, 14 px along a platform that begins at 16, so the slope puts
    // his feet at 308 + 0.84.
    EXPECT_DOUBLE_EQ(j.FMy, j.FPlats[0].Y + 14 * 0.06);

    const int x2 = 328 - 16;
    const struct {
        // A barrel is given as x, platform and direction. At the end of platform 0 it disappears;
        // on a higher one it drops a level and turns round: from 305 on platform 2 going right it
        // goes to 304 on platform 1 going left. Away from the ends it moves 2.4 px a step.
        TTonneau Avant;
        bool Reste;
        TTonneau Apres;
    } cas[] = {
        {{x2 - 7.0, 0, 1}, false, {}},
        {{16 + 7.0, 0, -1}, false, {}},
        {{x2 - 7.0, 2, 1}, true, {x2 - 8.0, 1, -1}},
        {{16 + 7.0, 3, -1}, true, {16 + 8.0, 2, 1}},
        {{200, 2, 1}, true, {202.4, 2, 1}},
    };
    for (const auto& c : cas) {
        TxJeuDonkey k(328, 338);
        k.FTonneaux = {c.Avant};
        k.Pas();
        // ASSERT, because the lines below read the first barrel and must not run on an empty list.
        ASSERT_EQ(k.FTonneaux.size(), c.Reste ? 1 : 0) << c.Avant.X << " " << c.Avant.Plat;
        if (c.Reste) {
            EXPECT_DOUBLE_EQ(k.FTonneaux[0].X, c.Apres.X) << c.Avant.Plat;
            EXPECT_EQ(k.FTonneaux[0].Plat, c.Apres.Plat);
            EXPECT_EQ(k.FTonneaux[0].Dir, c.Apres.Dir);
        }
    }
}

TEST(Tonneaux, SautsChocsEtLancers)
{
    // A barrel moving away within 9 px: hit unless the counter is 4 to 15
    // once this step has lowered it.
    const struct {
        int Saut;
        bool Touche;
    } sauts[] = {{4, true}, {5, false}, {16, false}, {17, true}};
    // The counter goes down before the hit is judged: 4 becomes 3 and is hit, 5 becomes 4 and is
    // clear, 16 becomes 15 and is clear, 17 becomes 16 and is hit. A hit empties the barrels and
    // takes the score to 0.
    for (const auto& s : sauts) {
        TxJeuDonkey j(328, 338);
        j.FScore = 500;
        j.FMSaut = s.Saut;
        // The barrel rolls from 35 to 37.4 while the climber starts at 30, so the two stay within
        // the 9 px whether or not he walks on.
        j.FTonneaux = {{35, 0, 1}};
        j.Pas();
        EXPECT_EQ(j.FTonneaux.isEmpty(), s.Touche) << s.Saut;
        EXPECT_EQ(j.Score(), s.Touche ? 0 : 500) << s.Saut;
    }
    // A barrel coming head-on: the jump starts at 18, still vulnerable.
    TxJeuDonkey d(328, 338);
    d.FScore = 500;
    // After the step the barrel is at 35 and the climber at 31.2, only 3.8 px apart, and a counter
    // of 18 does not protect him yet.
    d.FTonneaux = {{37.4, 0, -1}};
    d.Pas();
    EXPECT_TRUE(d.FTonneaux.isEmpty());
    EXPECT_EQ(d.Score(), 0);
    // Further off it is jumped while walking.
    TxJeuDonkey e(328, 338);
    // Here the barrel ends at 57.6, some 26 px away: close enough to set off the jump, too far to
    // hit.
    e.FTonneaux = {{60, 0, -1}};
    e.Pas();
    EXPECT_EQ(e.FMSaut, 18);
    EXPECT_FALSE(e.FSautSurPlace);
    EXPECT_DOUBLE_EQ(e.FMx, 31.2);

    TxJeuDonkey l(328, 338);
    // The first throw comes with step 80. The new barrel starts at 102 on the top platform and
    // already rolls in that same step, hence 104.4.
    for (int n = 0; n < 79; ++n)
        l.Pas();
    EXPECT_TRUE(l.FTonneaux.isEmpty());
    l.Pas();
    ASSERT_EQ(l.FTonneaux.size(), 1);
    EXPECT_EQ(l.FTonneaux[0].Plat, 4);
    EXPECT_DOUBLE_EQ(l.FTonneaux[0].X, 90 + 12 + 2.4);

    // The arms go up with each throw and stay up for ten ticks: 80 to 89, then 160 to 169. The
    // values tested are the edges of these spans.
    const struct {
        int Tick;
        bool Bras;
    } bras[] = {{79, false}, {80, true}, {89, true}, {90, false}, {160, true}, {169, true}, {170, false}};
    for (const auto& b : bras) {
        TxJeuDonkey k(328, 338);
        // One less than the tick wanted, since the step advances the counter before using it.
        k.FTick = b.Tick - 1;
        k.Pas();
        EXPECT_EQ(k.FBras, b.Bras) << b.Tick;
    }
}

TEST(Tonneaux, EchellesEtArrivee)
{
    // At the foot of the first ladder the climber takes it, climbs and turns
    // towards the next one.
    TxJeuDonkey j(328, 338);
    // 3.5 px short of the ladder at 268 is near enough: the climber is set exactly on its x, not
    // left at the end of a normal 1.2 px stride.
    j.FMx = 328 - 60 - 3.5;
    j.Pas();
    EXPECT_TRUE(j.FGrimpe);
    EXPECT_DOUBLE_EQ(j.FMx, 328 - 60);
    // A barrel at the foot of the ladder just as the climb begins; the climb must still end on
    // platform 1.
    j.FTonneaux = {{328 - 60, 0, 1}};
    // The limit of 200 steps ends the loop even if the climb never finishes, and the checks below
    // then fail instead of the test hanging.
    for (int n = 0; n < 200 && j.FGrimpe; ++n)
        j.Pas();
    EXPECT_EQ(j.FMPlat, 1);
    EXPECT_EQ(j.FMDir, -1);
    EXPECT_EQ(j.Score(), 0);

    // Left of 110 on the top platform: +500 and the score kept.
    TxJeuDonkey k(328, 338);
    k.FMPlat = 4;
    // One stride of 1.2 px brings him to 109.3, just past the limit of 110. He starts again at the
    // bottom, but with 1000 + 500 points, whereas a hit would leave 0.
    k.FMx = 110.5;
    k.FMDir = -1;
    k.FScore = 1000;
    k.Pas();
    EXPECT_EQ(k.Score(), 1500);
    EXPECT_EQ(k.FMPlat, 0);
    EXPECT_DOUBLE_EQ(k.FMx, 30);
}

TEST(Chercheur, CarteChutesEtChemins)
{
    TxJeuLode j(328, 338);
    EXPECT_EQ(j.Lingots(), 9);
    EXPECT_FALSE(TxJeuLode::EstSoutenu(14, 6));
    EXPECT_EQ(TxJeuLode::Chute(14, 7), QPoint(14, 10));
    // A neighbour is the cell where a move comes to rest, not always the one next door. Left of
    // (12, 7) there is support at (11, 7); on the right, column 13 is open and the move ends at
    // (13, 10).
    EXPECT_EQ(TxJeuLode::Voisins({12, 7}), QVector<QPoint>({{11, 7}, {13, 10}}));
    // Columns outside the map count as wall and never as ladder, so a lookup past the edge gives
    // an answer that stops a move.
    EXPECT_TRUE(TxJeuLode::EstMur(-1, 3));
    EXPECT_FALSE(TxJeuLode::EstEchelle(-1, 3));

    // The way to the nearest gold, each cell one move from the one before.
    const QVector<QPoint> chemin = j.Chemin(j.FCoureur);
    // Reading the last cell of an empty path would be invalid, hence ASSERT.
    ASSERT_FALSE(chemin.isEmpty());
    EXPECT_TRUE(j.FLingots[chemin.last().x()][chemin.last().y()]);
    // The path leaves out the starting cell: its first entry must already be a neighbour of the
    // runner. That is also why the path from a cell to itself is empty.
    QPoint avant = j.FCoureur;
    for (const QPoint& c : chemin) {
        EXPECT_TRUE(TxJeuLode::Voisins(avant).contains(c)) << c.x() << "," << c.y();
        avant = c;
    }
    EXPECT_TRUE(j.Chemin(j.FCoureur, j.FCoureur).isEmpty());

    // Guard 1 starts in the air: chasing or wandering, it lands on row 10.
    for (const int tirage : {CTirageBas, CTirageHaut}) {
        TxTirages tirages({tirage});
        TxJeuLode k(328, 338);
        k.FTick = 10;
        k.Pas();
        EXPECT_EQ(k.FGardiens[1].y(), 10) << tirage;
    }
}

TEST(Chercheur, PasDuCoureurEtOrDesGardiens)
{
    // No gold within reach: the runner waits.
    TxJeuLode j(328, 338);
    for (auto& colonne : j.FLingots)
        colonne.fill(false);
    // The one ingot left is in a place no path leads to, so the search returns nothing and the
    // runner stays at (7, 10).
    j.FLingots[0][11] = true;
    j.FTick = 6;
    j.Pas();
    EXPECT_EQ(j.FCoureur, QPoint(7, 10));
    EXPECT_TRUE(j.FChemin.isEmpty());

    // Three rows lower in the next column: sideways, then row by row.
    TxJeuLode c(328, 338);
    c.FCoureur = {12, 7};
    // One path entry can take several moves. (13, 10) stays in the list while the runner passes
    // through rows 7, 8 and 9, and is removed only on arrival.
    c.FChemin = {{13, 10}};
    const QPoint etapes[] = {{13, 7}, {13, 8}, {13, 9}, {13, 10}};
    for (const QPoint& e : etapes) {
        ASSERT_FALSE(c.FChemin.isEmpty());
        // Set again before each step so that every one of them is the runner's turn.
        c.FTick = 6;
        c.Pas();
        EXPECT_EQ(c.FCoureur, e);
    }
    EXPECT_TRUE(c.FChemin.isEmpty());

    // A guard walks over gold and leaves it.
    TxTirages tirages({CTirageBas});
    TxJeuLode g(328, 338);
    // One cell left of the ingot at (1, 10). The low draw makes the guard chase, so his step goes
    // right, onto the gold.
    g.FGardiens[0] = {0, 10};
    g.FTick = 10;
    g.Pas();
    EXPECT_EQ(g.FGardiens[0], QPoint(1, 10));
    EXPECT_TRUE(g.FLingots[1][10]);
    EXPECT_EQ(g.Score(), 0);

    // The ninth gold: the level again, the score plus 200.
    TxJeuLode f(328, 338);
    for (auto& colonne : f.FLingots)
        colonne.fill(false);
    f.FLingots[6][10] = true;
    f.FChemin = {{6, 10}};
    f.FCoureur = {7, 10};
    // 400 points, 50 for the ingot itself and 200 for the finished level make 650. The ingots, the
    // runner and the guards go back to their starting places.
    f.FScore = 400;
    f.FTick = 6;
    f.Pas();
    EXPECT_EQ(f.Score(), 650);
    EXPECT_EQ(f.Lingots(), 9);
    EXPECT_EQ(f.FCoureur, QPoint(7, 10));
    EXPECT_EQ(f.FGardiens[1], QPoint(14, 6));

    // A guard on the runner: the level again with score 0.
    TxJeuLode p(328, 338);
    p.FGardiens[0] = {6, 10};
    p.FScore = 300;
    p.FTick = 10;
    p.Pas();
    EXPECT_EQ(p.Score(), 0);
    EXPECT_EQ(p.Lingots(), 9);
}

TEST(Tuiles, GlisserUneLigne)
{
    const struct {
        TGrille2048 Avant;
        int Sens;
        TGrille2048 Apres;
        // The gain is the sum of the tiles made by merging. 0 means tiles slid without merging and
        // -1 that nothing moved, so a caller can tell a valid move without gain from no move. A
        // merged tile does not merge again: 2 2 2 2 gives 4 4, not 8. With three equal tiles the
        // pair nearest the wall joins.
        int Gain;
    } cas[] = {
        {Grille({2, 2, 2, 2}), sGauche, Grille({4, 4, 0, 0}), 8},
        {Grille({4, 0, 0, 4}), sGauche, Grille({8, 0, 0, 0}), 8},
        {Grille({2, 2, 4, 0}), sGauche, Grille({4, 4, 0, 0}), 4},
        {Grille({0, 2, 0, 4}), sGauche, Grille({2, 4, 0, 0}), 0},
        {Grille({2, 4, 8, 16}), sGauche, Grille({2, 4, 8, 16}), -1},
        {Grille({2, 2, 2, 0}), sDroite, Grille({0, 0, 2, 4}), 4},
        {Grille({2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 4}), sHaut, Grille({4, 0, 0, 0, 8}), 12},
        {Grille({2, 0, 0, 0, 2, 0, 0, 0, 2}), sBas, Grille({0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0, 4}), 4},
    };
    for (const auto& c : cas) {
        // Glisser changes the grid it is given, so each case works on a copy.
        TGrille2048 g = c.Avant;
        EXPECT_EQ(TxJeu2048::Glisser(g, c.Sens), c.Gain) << c.Sens << " " << c.Avant[0] << c.Avant[1];
        EXPECT_EQ(g, c.Apres) << c.Sens << " " << c.Avant[0] << c.Avant[1];
    }
}

TEST(Tuiles, NouvellesTuiles)
{
    // 201 draws on taken cells: no tile, and no value drawn.
    int tirages = 0;
    {
        // Each draw returns 0 and so always points at the top left cell, which is taken. Each try
        // draws a row and a column, which makes 2 * 201 = 402 draws before the method gives up.
        TxTirages suite([&tirages](int) {
            ++tirages;
            return 0;
        });
        TxJeu2048 j(328, 338);
        // Fifteen values leave the last cell empty: the board has room, yet no tile appears
        // because that cell is never drawn.
        j.FG = Grille({2, 4, 8, 16, 32, 64, 128, 256, 2, 4, 8, 16, 32, 64, 128});
        const TGrille2048 avant = j.FG;
        // Building the game has already used some draws; only those of AjouterTuile are to be
        // counted.
        tirages = 0;
        j.AjouterTuile();
        EXPECT_EQ(j.FG, avant);
        EXPECT_EQ(tirages, 2 * 201);
    }
    for (uint32_t graine : {1u, 2u, 3u, 20261218u}) {
        SemerHasard(graine);
        const QStringList valeurs = TxJeu2048(328, 338).Etat().split(u' ');
        ASSERT_EQ(valeurs.size(), 16);
        // Counts whole entries of the list, so the 0 within a larger number would not match.
        // Fourteen empty cells and two tiles of 2 or 4 make up the 16.
        EXPECT_EQ(valeurs.count(QStringLiteral("0")), 14) << graine;
        EXPECT_EQ(valeurs.count(QStringLiteral("2")) + valeurs.count(QStringLiteral("4")), 2) << graine;
    }
    EXPECT_EQ(TxJeu2048(120, 120).FCell, 20);
    TxJeu2048 j(328, 338);
    EXPECT_EQ(j.FCell, 73);
    // Four cells of 73 take 292 px, which leaves 18 px on each side.
    EXPECT_EQ(j.FOx, (328 - 4 * 73) / 2);
}

TEST(Tuiles, LeJoueurAutomatique)
{
    const struct {
        TGrille2048 Grille;
        int Sens;
    } cas[] = {
        {Grille({0, 0, 0, 0, 0, 2}), sGauche},               // slides only: left and up tie, left first
        {Grille({2}), sDroite},                              // right and down tie
        {Grille({2, 0, 0, 0, 2, 0, 0, 0, 4, 0, 0, 0, 4}), sHaut}, // merges count
        {Grille({2, 4, 8, 16, 4, 8, 16, 32}), sBas},         // the one move left
        {Grille({2, 4, 2, 4, 4, 2, 4, 2, 2, 4, 2, 4, 4, 2, 4, 2}), -1},
    };
    // The expected directions also fix the order of choice between equal moves: left before up,
    // right before down and up before down. -1 means that no direction moves a tile.
    for (const auto& c : cas) {
        TxJeu2048 j(328, 338);
        j.FG = c.Grille;
        EXPECT_EQ(j.MeilleurSens(), c.Sens) << c.Grille[0];
    }

    // One move every third step.
    TxJeu2048 j(328, 338);
    j.FG = Grille({0, 0, 0, 0, 0, 8});
    j.Pas();
    j.Pas();
    EXPECT_EQ(j.FG[5], 8);
    j.Pas();
    EXPECT_EQ(j.FG[4], 8);

    // A blocked board: a new game in the demonstration, kept once the
    // player has taken over.
    const TGrille2048 bloquee = cas[4].Grille;
    TxJeu2048 d(328, 338);
    d.FG = bloquee;
    d.FScore = 100;
    // The counter stands one step before the automatic move, so a single step finds the board
    // blocked.
    d.FTick = 2;
    d.Pas();
    EXPECT_EQ(d.Score(), 0);
    EXPECT_EQ(TxJeu2048::CasesVides(d.FG), 14);

    TxJeu2048 h(328, 338);
    h.FG = bloquee;
    h.FScore = 100;
    // Any of these keys hands the game to the player, and none can move a tile here. The six steps
    // that follow cover two turns of the automatic player, which must no longer act.
    for (int touche : {int(tjEspace), int(tjGauche), int(tjHaut), int(tjDroite), int(tjBas)})
        h.Touche(touche);
    for (int n = 0; n < 6; ++n)
        h.Pas();
    EXPECT_EQ(h.FG, bloquee);
    EXPECT_EQ(h.Score(), 100);
}

TEST(Tuiles, LesFlechesJouentEtLaBarreNePrendQueLaMain)
{
    const struct {
        // The 8 starts at index 5, in row 1 and column 1: left takes it to 4, up to 1, right to 7
        // and down to 13. The space bar leaves it in place.
        int Touche, Case;
    } cas[] = {{tjGauche, 4}, {tjHaut, 1}, {tjDroite, 7}, {tjBas, 13}, {tjEspace, 5}};
    for (const auto& c : cas) {
        TxJeu2048 j(328, 338);
        j.FG = Grille({0, 0, 0, 0, 0, 8});
        j.Touche(c.Touche);
        EXPECT_TRUE(j.Humain()) << c.Touche;
        EXPECT_EQ(j.FG[c.Case], 8) << c.Touche;
        // An arrow that moves something also adds a tile, so 14 cells are empty; the space bar
        // adds none and 15 remain.
        EXPECT_EQ(TxJeu2048::CasesVides(j.FG), c.Touche == tjEspace ? 15 : 14) << c.Touche;
        // Three steps are one automatic turn; the 8 must not move, since the player now has the
        // game.
        for (int n = 0; n < 3; ++n)
            j.Pas();
        EXPECT_EQ(j.FG[c.Case], 8) << c.Touche;
    }

    // In the frame: the arrow plays and the frame repaints at once.
    struct TxPeintures : QObject {
        int N = 0;
        bool eventFilter(QObject*, QEvent* e) override
        {
            // Counts the paint events and returns false so that the frame still receives them and
            // really paints.
            N += e->type() == QEvent::Paint ? 1 : 0;
            return false;
        }
    } peintures;
    TxCadreJeu cadre;
    cadre.resize(328, 364);
    cadre.SetJouable(true);
    cadre.show();
    // A window that is not exposed gets no paint events, and the count further down would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
    cadre.Lancer(ClasseJeu<TxJeu2048>(), QStringLiteral("2048"));
    // Stops the running game and then handles the events still waiting, so that neither a timed
    // step nor an earlier paint is counted with the key press.
    cadre.Arreter();
    QCoreApplication::processEvents();
    // The cast holds because the frame was launched with this very class just above.
    auto* jeu = static_cast<TxJeu2048*>(cadre.Jeu());
    jeu->FG = Grille({0, 0, 0, 0, 0, 8});
    EXPECT_TRUE(cadre.IndiceVisible());
    cadre.installEventFilter(&peintures);
    QKeyEvent e(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // sendEvent returns once the key is handled, and no event loop runs before the count is read.
    // The one paint must therefore happen inside the handling of the key, not in a later update.
    QCoreApplication::sendEvent(&cadre, &e);
    cadre.removeEventFilter(&peintures);
    EXPECT_TRUE(e.isAccepted());
    EXPECT_EQ(peintures.N, 1);
    EXPECT_EQ(jeu->FG[4], 8);
    EXPECT_FALSE(cadre.IndiceVisible());
}

TEST(Tuiles, ChiffresSombresSurLesDeuxTuilesClaires)
{
    ChoisirTheme(0);
    TxJeu2048 j(328, 338);
    j.FG = Grille({2, 4, 8, 1024, 512});
    const QImage image = Peindre(j);
    // The cell less 2 px on each side, a square of 69 px, so that the rim of the tile is not
    // counted with the digits.
    const auto interieur = [&j](int i) {
        return QRect(j.FOx + (i % 4) * j.FCell + 2, j.FOy + (i / 4) * j.FCell + 2, j.FCell - 4, j.FCell - 4);
    };
    const TColor sombre = Hex(0x111111), blanc = Hex(0xFFFFFF);
    for (int i : {0, 1}) {
        // At least 21 pixels of the pure colour show that digits are drawn, and none of the other
        // colour shows that the choice is strict.
        EXPECT_GT(Pixels(image, interieur(i), sombre), 20) << j.FG[i];
        EXPECT_EQ(Pixels(image, interieur(i), blanc), 0) << j.FG[i];
    }
    for (int i : {2, 3, 4}) {
        EXPECT_GT(Pixels(image, interieur(i), blanc), 20) << j.FG[i];
        EXPECT_EQ(Pixels(image, interieur(i), sombre), 0) << j.FG[i];
    }
    // Integer divisions: 146 / 5 gives 29 px up to 999, and 146 / 7 gives 20 px from 1000, where a
    // fourth digit has to fit.
    EXPECT_EQ(j.HauteurTexte(999), 2 * 73 / 5);
    EXPECT_EQ(j.HauteurTexte(1000), 2 * 73 / 7);
    // The smaller size shows: the digits of 1024 stand lower than those of 512.
    const auto hauteur = [&](int i) {
        const QRect r = interieur(i);
        // The bounds start crossed over, so the first white pixel sets both. A tile without white
        // would give a negative height.
        int haut = r.bottom(), bas = r.top();
        for (int y = r.top(); y <= r.bottom(); ++y)
            for (int x = r.left(); x <= r.right(); ++x)
                if (image.pixelColor(x, y) == VersQColor(blanc)) {
                    haut = std::min(haut, y);
                    bas = std::max(bas, y);
                }
        return bas - haut;
    };
    EXPECT_LT(hauteur(3), hauteur(4));
}

TEST(Demineur, PlateauEtInondation)
{
    TxJeuDemineur j(120, 120);
    EXPECT_EQ(j.FCols, 11);
    EXPECT_EQ(j.FRows, 8);
    EXPECT_EQ(j.FCell, 10);
    EXPECT_EQ(j.FNbMines, 12);
    EXPECT_EQ(Somme(j.FMine), 12);
    // 11 by 8 cells less 12 mines leave 76 safe ones. A new board may already have cells open, so
    // these are taken off instead of expecting 76.
    EXPECT_EQ(j.Etat(), QStringLiteral("%1 cases sures restantes, 12 mines").arg(76 - Somme(j.FVue)));
    EXPECT_EQ(j.Nom(), QStringLiteral("Démineur"));

    // A zero cell opens its neighbours, and theirs: all but the mine.
    TxJeuDemineur k(120, 120);
    // A board set by hand: the matrices are indexed by row, then column, whereas Decouvrir takes
    // the column first. With one mine in a corner, 88 - 1 = 87 cells are safe, and opening the
    // opposite corner must reach them all.
    k.FMine = TxMatrice(8, QVector<int>(11, 0));
    k.FVue = k.FMine;
    k.FDrap = k.FMine;
    k.FMine[0][0] = 1;
    k.FDrap[5][5] = 1;
    k.FNbMines = 1;
    k.FRestantes = 87;
    k.Decouvrir(10, 7);
    EXPECT_EQ(k.FRestantes, 0);
    EXPECT_EQ(Somme(k.FVue), 87);
    EXPECT_EQ(k.FVue[0][0], 0);
    // The wrong flag at (5, 5) neither stops the spread nor stays on the opened cell.
    EXPECT_EQ(Somme(k.FDrap), 0);
    EXPECT_EQ(k.Etat(), QStringLiteral("0 cases sures restantes, 1 mines"));
}

TEST(Demineur, LeJoueurNeSeTrompeJamaisEtMarqueSesPlateaux)
{
    // A fixed seed gives the same boards on each run, so a failure at step n can be repeated.
    SemerHasard(7);
    TxJeuDemineur j(120, 120);
    int resolus = 0;
    for (int n = 0; n < 1500; ++n) {
        const int fini = j.FFini;
        j.Pas();
        // FFini is read before and after the step: only the change from 0 to 14 marks a solved
        // board, so one board is not counted again while it stays on show.
        if (j.FFini == 14 && fini == 0)
            ++resolus;
        for (int r = 0; r < j.FRows; ++r)
            for (int c = 0; c < j.FCols; ++c) {
                // Checked after each step over the whole board: a flag stands only on a mine, and
                // an open cell is never one.
                ASSERT_FALSE(j.FDrap[r][c] && !j.FMine[r][c]) << n;
                ASSERT_FALSE(j.FVue[r][c] && j.FMine[r][c]) << n;
            }
    }
    EXPECT_GT(resolus, 1);
    EXPECT_EQ(j.Score(), 100 * resolus);

    // The last reveal; flags and +100 at the next even step; then 14 steps.
    TxJeuDemineur k(120, 120);
    k.FMine = TxMatrice(8, QVector<int>(11, 0));
    k.FDrap = k.FMine;
    // All cells are open except the mine and its neighbour (0, 1), the one safe cell left. From
    // tick 1 the first step opens it, the second does nothing and the third places the flag and
    // pays the 100.
    k.FVue = TxMatrice(8, QVector<int>(11, 1));
    k.FMine[0][0] = 1;
    k.FVue[0][0] = 0;
    k.FVue[0][1] = 0;
    k.FNbMines = 1;
    k.FRestantes = 1;
    k.FTick = 1;
    k.Pas();
    EXPECT_EQ(k.FRestantes, 0);
    EXPECT_EQ(k.FDrap[0][0], 0);
    k.Pas();
    EXPECT_EQ(k.Score(), 0);
    k.Pas();
    EXPECT_EQ(k.FDrap[0][0], 1);
    EXPECT_EQ(k.Score(), 100);
    EXPECT_EQ(k.FFini, 14);
    for (int n = 0; n < 13; ++n)
        k.Pas();
    // The single mine identifies the board set by hand: it is still there after 13 steps, and the
    // 14th replaces it with an ordinary one of 12 mines. The score carries over.
    EXPECT_EQ(k.FNbMines, 1);
    k.Pas();
    EXPECT_EQ(k.FNbMines, 12);
    EXPECT_EQ(k.FFini, 0);
    EXPECT_EQ(k.Score(), 100);
}

TEST(Demineur, SansOuvertureLePremierCoupEstUnPari)
{
    // Twelve mines along row 0 and at (0, 1); then every draw hits (0, 0).
    QVector<int> valeurs;
    for (int c = 0; c < 11; ++c)
        valeurs << c << 0;
    valeurs << 0 << 1;
    int i = 0;
    // Past the end of the list each draw is 0, so the search for an opening cell keeps landing on
    // the mine at (0, 0) and the board starts fully closed. The list and its index are held by
    // reference and must outlive this object.
    TxTirages suite([&](int) { return i < valeurs.size() ? valeurs[i++] : 0; });
    TxJeuDemineur j(120, 120);
    EXPECT_EQ(Somme(j.FMine), 12);
    EXPECT_EQ(Somme(j.FVue), 0);
    EXPECT_EQ(j.Etat(), QStringLiteral("76 cases sures restantes, 12 mines"));
    j.FTick = 1;
    j.Pas();
    // The first safe cell in reading order, since row 0 and the start of row 1 are mined. It
    // touches four mines, so it opens alone and the count falls by just one, from 76 to 75.
    EXPECT_EQ(j.FVue[1][1], 1);
    EXPECT_EQ(j.Etat(), QStringLiteral("75 cases sures restantes, 12 mines"));
}

TEST(RotationJeux, LesSixDerniersJeuxOntLeurClasse)
{
    const struct {
        // The mixed capitals are deliberate input: a key must find its class whatever the case of
        // its letters.
        const char* Cle;
        const TxClasseJeu* Classe;
        const char* Nom;
        int Intervalle;
        bool Jouable;
    } cas[] = {
        {"pacman", ClasseJeu<TxJeuPacman>(), "Pac-Man", 30, false},
        {"Billard", ClasseJeu<TxJeuBillard>(), "Billard", 16, false},
        {"DonKey", ClasseJeu<TxJeuDonkey>(), "Donkey Kong", 24, false},
        {"lodeRunner", ClasseJeu<TxJeuLode>(), "Lode Runner", 30, false},
        {"2048", ClasseJeu<TxJeu2048>(), "2048", 100, true},
        {"demineur", ClasseJeu<TxJeuDemineur>(), "Démineur", 160, false},
    };
    for (const auto& c : cas) {
        const TxClasseJeu* classe = ClasseDeJeu(QString::fromLatin1(c.Cle));
        // Compares addresses: a lookup by key must return the same class object as ClasseJeu, not
        // an equal one.
        EXPECT_EQ(classe, c.Classe) << c.Cle;
        EXPECT_TRUE(classe->AvecEntete) << c.Cle;
        EXPECT_EQ(classe->Jouable, c.Jouable) << c.Cle;
        const auto jeu = classe->Creer(320, 338);
        EXPECT_EQ(jeu->Nom(), QString::fromUtf8(c.Nom)) << c.Cle;
        EXPECT_EQ(jeu->Intervalle(), c.Intervalle) << c.Cle;
    }

    test::ConfigDeTest config;
    QStringList autres = ClesJeux();
    autres.removeAll(QStringLiteral("2048"));
    ASSERT_EQ(autres.size(), 10);
    // With the ten other games marked as seen, 2048 is the only one left for the rotation, so
    // Lancer without arguments has a single possible result. Launching it then adds its key to the
    // end of the stored list.
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), autres.join(u';'));
    TxCadreJeu cadre;
    cadre.Lancer();
    EXPECT_EQ(cadre.Cle(), QStringLiteral("2048"));
    EXPECT_EQ(cadre.ClasseCourante(), ClasseJeu<TxJeu2048>());
    // The timer of the frame takes the interval of the chosen game, 100 for this one.
    EXPECT_EQ(cadre.Minuterie()->interval(), 100);
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")),
              autres.join(u';') + QStringLiteral(";2048"));
}
