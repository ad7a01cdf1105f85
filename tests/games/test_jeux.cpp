// The login panel's games: the rotation kept in the user's settings, the
// frame (sizes, keys, resize, a failing game), the slides' timeline and the
// rules of the falling blocks, shooting games, brick-breaker and snake, each
// checked on its state after chosen steps.
#include "core/Connexion.h"
#include "games/Arkanoid.h"
#include "games/Invaders.h"
#include "games/Jeux.h"
#include "games/Promo.h"
#include "games/Snake.h"
#include "games/Tetris.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/games/Tirages.h"
#include "ui/foundation/Dessin.h"

#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

using namespace zov;
using zov::test::TxTirages;

namespace {

// Forces the pixel density for a scope; the destructor passes 0, so the forced value does not leak
// into the next test.
struct TxDpi {
    explicit TxDpi(int dpi) { ForcerPixelsParPouce(dpi); }
    ~TxDpi() { ForcerPixelsParPouce(0); }
};

// The list JeuSuivant reads and rewrites, joined by semicolons. Tests that use it hold a
// ConfigDeTest.
QString Vus() { return TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")); }
void PoserVus(const QString& v) { TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), v); }

// Throws from its step, to show that the frame catches the exception.
class TxJeuPanne : public TxJeuDemo {
public:
    using TxJeuDemo::TxJeuDemo;
    void Pas() override { throw std::runtime_error("panne"); }
    QString Nom() const override { return QStringLiteral("Panne"); }
    int Intervalle() const override { return 50; }
    static bool AvecEntete() { return true; }
    static bool Jouable() { return true; }
    int Dessins = 0;

protected:
    void DessinerJeu() override { ++Dessins; }
};

// Counts the frame's paints.
struct TxPeintures : QObject {
    int N = 0;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint)
            ++N;
        // Returning false lets the event go on to the frame, so counting does not stop the paint.
        return false;
    }
};

} // namespace

TEST(RotationJeux, ChaqueJeuUneFoisParCycleEtLesEntreesEtrangeresGardees)
{
    test::ConfigDeTest config;
    TxTirages tirages({5, 2, 7, 0, 3});
    PoserVus(QString());
    QStringList vus;
    for (int i = 0; i < 11; ++i)
        vus << JeuSuivant();
    // Sorted copies compare the keys whatever their order; a game drawn twice or missed in the
    // eleven draws would make them differ.
    QStringList tries = vus;
    QStringList cles = ClesJeux();
    tries.sort();
    cles.sort();
    EXPECT_EQ(tries, cles);
    EXPECT_EQ(Vus(), vus.join(u';'));
    // All games have been seen by now, so the list starts again with this key alone.
    const QString douzieme = JeuSuivant();
    EXPECT_EQ(Vus(), douzieme);

    // Stored keys may have spaces, another case or empty entries. Spaces and empties go, the
    // user's spelling stays, and matching ignores case.
    PoserVus(QStringLiteral(" snake ; Tetris ;;"));
    const QString suivant = JeuSuivant();
    EXPECT_NE(suivant, QStringLiteral("SNAKE"));
    EXPECT_NE(suivant, QStringLiteral("TETRIS"));
    EXPECT_EQ(Vus(), QStringLiteral("snake;Tetris;") + suivant);

    TxChoixJeu c = ChoisirJeu({QStringLiteral("xyz"), QStringLiteral("TETRIS")});
    EXPECT_EQ(c.Vus.mid(0, 2), QStringList({QStringLiteral("xyz"), QStringLiteral("TETRIS")}));
    EXPECT_EQ(c.Vus.size(), 3);
    // An unknown key is kept during a cycle but goes when the cycle ends: the new list holds just
    // the game chosen.
    c = ChoisirJeu(QStringList{QStringLiteral("xyz")} + ClesJeux());
    EXPECT_EQ(c.Vus, QStringList{c.Cle});
    // An unknown key falls back to Tetris.
    EXPECT_EQ(ClasseDeJeu(QStringLiteral("xyz")), ClasseJeu<TxJeuTetris>());
    EXPECT_EQ(ClasseDeJeu(QStringLiteral("snake")), ClasseJeu<TxJeuSnake>());
    EXPECT_EQ(ClasseDeJeu(QStringLiteral("Galaga")), ClasseJeu<TxJeuGalaga>());
}

TEST(CadreJeu, AireEnteteEtPanneauAuxMesures)
{
    ChoisirTheme(0);
    {
        TxDpi dpi(96);
        TxCadreJeu cadre;
        // Margins and header would leave less than 120 each way (100 - 8 = 92 wide), so the game
        // gets the minimum of 120.
        cadre.resize(100, 140);
        cadre.Lancer(ClasseJeu<TxJeuSnake>(), QStringLiteral("SNAKE"));
        EXPECT_EQ(cadre.Jeu()->Largeur(), 120);
        EXPECT_EQ(cadre.Jeu()->Hauteur(), 120);
        // The panel alone: no parent, so the gradient's top colour is the
        // brand panel's own.
        TxCadreJeu vide;
        const QImage image = vide.grab().toImage();
        const TColor attendu = Melanger(Hex(0x161E28), Hex(0x111111), 0.22f);
        const QColor pixel = image.pixelColor(image.width() / 2, image.height() / 2);
        // A tolerance of 1 absorbs the rounding of the gradient.
        EXPECT_NEAR(pixel.red(), Rouge(attendu), 1);
        EXPECT_NEAR(pixel.green(), Vert(attendu), 1);
        EXPECT_NEAR(pixel.blue(), Bleu(attendu), 1);
    }
    TxDpi dpi(144);
    TxCadreJeu cadre;
    cadre.resize(328, 364);
    cadre.Lancer(ClasseJeu<TxJeuSnake>(), QStringLiteral("SNAKE"));
    // At 144 dpi lengths grow by 1.5: the 30 taken from the height becomes 45, and the 8 from the
    // width 12.
    EXPECT_EQ(cadre.Jeu()->Hauteur(), 364 - 45);
    EXPECT_EQ(cadre.Jeu()->Largeur(), 328 - 12);
    cadre.Lancer(ClasseJeu<TxJeuPromo>(), QStringLiteral("PROMO"));
    // Slides have no header, so the height loses just the 12 of margin.
    EXPECT_EQ(cadre.Jeu()->Hauteur(), 364 - 12);
}

TEST(CadreJeu, LesTouchesNeVontQuAuJeuJouableEtAuxCinqTouches)
{
    TxDpi dpi(96);
    TxCadreJeu cadre;
    cadre.resize(328, 364);
    cadre.show();
    // Paint events come once the window is exposed; without this wait the counts below would mean
    // nothing.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
    TxPeintures peintures;
    cadre.installEventFilter(&peintures);

    cadre.Lancer(ClasseJeu<TxJeuSnake>(), QStringLiteral("SNAKE"));
    cadre.Arreter();
    // With the timer stopped, this flushes paints still pending so they are not counted against a
    // key.
    QCoreApplication::processEvents();
    auto* snake = static_cast<TxJeuSnake*>(cadre.Jeu());
    const QString avant = snake->Etat();
    QTest::keyClick(&cadre, Qt::Key_Up);
    EXPECT_EQ(snake->Etat(), avant);
    EXPECT_FALSE(snake->Humain());
    EXPECT_FALSE(cadre.IndiceVisible());

    cadre.SetJouable(true);
    EXPECT_EQ(cadre.focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(cadre.IndiceVisible());
    // Sent straight to the frame: only the repaint a key makes can count.
    const auto envoyer = [&](int cle) {
        QKeyEvent e(QEvent::KeyPress, cle, Qt::NoModifier);
        const int avant = peintures.N;
        // sendEvent returns after the handler has run, so the difference holds only paints made
        // inside it. A repaint put off to the event loop would count as 0.
        QCoreApplication::sendEvent(&cadre, &e);
        return std::make_pair(e.isAccepted(), peintures.N - avant);
    };
    // Keys outside the game's five are left unaccepted, so Qt can offer them to a parent widget,
    // and they must not hand the snake to the player.
    for (int cle : {int(Qt::Key_A), int(Qt::Key_Return), int(Qt::Key_Escape)}) {
        const auto [acceptee, peintes] = envoyer(cle);
        EXPECT_FALSE(acceptee) << cle;
        EXPECT_EQ(peintes, 0) << cle;
    }
    EXPECT_FALSE(snake->Humain());
    // The first key taken does three things at once: the player takes over, the snake turns up and
    // the hint goes.
    const auto [acceptee, peintes] = envoyer(Qt::Key_Up);
    EXPECT_TRUE(acceptee);
    EXPECT_EQ(peintes, 1);
    EXPECT_TRUE(snake->Humain());
    EXPECT_EQ(snake->FVy, -1);
    EXPECT_FALSE(cadre.IndiceVisible());

    // A game that takes no keys gets none, nor a repaint.
    cadre.Lancer(ClasseJeu<TxJeuInvaders>(), QStringLiteral("INVADERS"));
    // The frame is still set as playable here; it is the game's class that turns the keys away.
    cadre.Arreter();
    for (int cle : {int(Qt::Key_Left), int(Qt::Key_Space)}) {
        const auto [prise, peinte] = envoyer(cle);
        EXPECT_FALSE(prise) << cle;
        EXPECT_EQ(peinte, 0) << cle;
    }
    EXPECT_FALSE(cadre.Jeu()->Humain());
    EXPECT_FALSE(cadre.IndiceVisible());

    // A step that raises freezes the game, silently.
    cadre.Lancer(ClasseJeu<TxJeuPanne>(), QStringLiteral("PANNE"));
    EXPECT_TRUE(cadre.Minuterie()->isActive());
    // Tic must catch the exception and stop the timer, or the same step would throw again at each
    // tick.
    EXPECT_NO_THROW(cadre.Tic());
    EXPECT_FALSE(cadre.Minuterie()->isActive());
    cadre.removeEventFilter(&peintures);
}

TEST(CadreJeu, UnRedimensionnementRelanceLeMemeJeuSansAvancerLeTour)
{
    TxTirages tirages({8}); // SNAKE, ninth of the table
    TxDpi dpi(96);
    test::ConfigDeTest config;
    // With nothing seen yet, draw 8 indexes the full table; keys already seen would shift it to
    // another game.
    PoserVus(QString());
    TxCadreJeu cadre;
    cadre.resize(328, 364);
    cadre.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cadre));
    cadre.Lancer();
    ASSERT_EQ(cadre.Cle(), QStringLiteral("SNAKE"));
    EXPECT_EQ(Vus(), QStringLiteral("SNAKE"));
    for (int i = 0; i < 40; ++i)
        cadre.Tic();
    // A fresh snake has length 4 and score 0. A sum above 4 shows the game has moved on, without
    // which the reset checked below would prove nothing.
    ASSERT_GT(static_cast<TxJeuSnake*>(cadre.Jeu())->FCorps.size() + cadre.Jeu()->Score(), 4);
    cadre.resize(300, 340);
    EXPECT_EQ(cadre.Cle(), QStringLiteral("SNAKE"));
    // At 96 dpi the margins take 8: 300 - 8 = 292.
    EXPECT_EQ(cadre.Jeu()->Largeur(), 292);
    EXPECT_EQ(cadre.Jeu()->Score(), 0);
    EXPECT_EQ(static_cast<TxJeuSnake*>(cadre.Jeu())->FCorps.size(), 4);
    // The restart goes by the key already held and draws no new game, so the stored list does not
    // grow.
    EXPECT_EQ(Vus(), QStringLiteral("SNAKE"));
}

TEST(Presentation, LeDerouleLesPhasesEtLesImagesFixes)
{
    ImagesFixes() = false;
    TxJeuPromo promo(328, 352);
    EXPECT_EQ(promo.Intervalle(), 30);
    // The opening lasts 125 ticks and each of the ten slides 175, 1875 in all. Slide 10 starts at
    // 125 + 9 * 175 = 1700 and ends at 1874, after which a step goes back to 0.
    const struct {
        int Tick, Phase;
    } phases[] = {{0, 0}, {124, 0}, {125, 1}, {299, 1}, {300, 2}, {1700, 10}, {1874, 10}};
    for (const auto& c : phases) {
        promo.DefinirTick(c.Tick);
        EXPECT_EQ(promo.Phase(), c.Phase) << c.Tick;
    }
    promo.DefinirTick(1874);
    promo.Pas();
    EXPECT_EQ(promo.Tick(), 0);

    // Must be set before the game is built, as its first tick depends on it.
    ImagesFixes() = true;
    TxJeuPromo fixe(328, 352);
    EXPECT_EQ(fixe.Intervalle(), 2000);
    EXPECT_EQ(fixe.Tick(), 99);
    QVector<int> vus;
    for (int k = 0; k < 11; ++k) {
        // With fixed images a step jumps to the next phase, to tick 175 * k + 104 for slide k:
        // 279, 454, up to 1854. The eleventh step returns to the opening's 99.
        fixe.Pas();
        vus << fixe.Tick();
    }
    EXPECT_EQ(vus.mid(0, 3), QVector<int>({279, 454, 629}));
    EXPECT_EQ(vus[9], 175 * 10 + 104);
    EXPECT_EQ(vus[10], 99);
    // The flag is shared by the whole program, so it is put back for the tests that follow.
    ImagesFixes() = false;

    // 120 by 120 is the smallest area a frame gives a game, so these are the smallest sizes the
    // slides must cope with.
    TxJeuPromo petit(120, 120);
    EXPECT_EQ(petit.CoteGlyphe(), 17);
    EXPECT_EQ(petit.HauteurTitre(), 10);
    EXPECT_EQ(petit.HauteurPhrase(), 8);
    EXPECT_EQ(petit.EcartPoints(), 8);
    EXPECT_EQ(petit.RayonPoints(), 2);
    EXPECT_EQ(petit.NbDiapos(), 10);
    EXPECT_EQ(petit.Diapos()[1].Titre, QStringLiteral("La facture électronique"));
}

TEST(Presentation, LOuvertureApparaitPuisSesMots)
{
    ChoisirTheme(0);
    ImagesFixes() = false;
    TxJeuPromo promo(328, 352);
    ASSERT_FALSE(promo.Icone().isNull());
    const TColor fond = Hex(0x202020);
    // Draws one tick on a flat background, so that a pixel of another colour can only come from
    // the game.
    const auto rendre = [&](int tick) {
        promo.DefinirTick(tick);
        QImage image(328, 352, QImage::Format_RGB32);
        image.fill(VersQColor(fond));
        QPainter p(&image);
        promo.Dessiner(p, 0, 0, fond);
        return image;
    };
    const auto changes = [&](const QImage& image, const QRect& zone) {
        int n = 0;
        for (int y = zone.top(); y <= zone.bottom(); ++y)
            for (int x = zone.left(); x <= zone.right(); ++x)
                if (image.pixelColor(x, y) != VersQColor(fond))
                    ++n;
        return n;
    };
    // The two zones do not meet: the icon's rows end at 232 and the words' start at 176 + 58 =
    // 234, so each appearance is checked by itself.
    const QRect icone(0, 0, 328, 352 / 2 + 352 / 6 - 1);
    const QRect mots(328 / 10, 352 / 2 + 352 / 6, 328 - 2 * 32, 352 / 8);
    EXPECT_EQ(changes(rendre(0), QRect(0, 0, 328, 352)), 0);
    EXPECT_GT(changes(rendre(9), icone), 100);
    // The icon is already visible at tick 9, but no word may show yet at 29; by 40 they have begun
    // to.
    EXPECT_EQ(changes(rendre(29), mots), 0);
    EXPECT_GT(changes(rendre(40), mots), 20);
    // Full from step 50: the brightest pixel of the words is their colour.
    const QImage plein = rendre(50);
    int maxi = 0;
    for (int y = mots.top(); y <= mots.bottom(); ++y)
        for (int x = mots.left(); x <= mots.right(); ++x)
            maxi = std::max(maxi, plein.pixelColor(x, y).green());
    // Smoothed edges blend with the dark background, so the maximum, not a chosen pixel, gives the
    // text's colour.
    EXPECT_NEAR(maxi, Vert(Couleurs().RailTexteFaible), 6);
}

TEST(Tetris, MesuresRangeesPleinesMursEtPiecesDuJoueur)
{
    TxTirages tirages({2});
    EXPECT_EQ(TxJeuTetris(120, 120).FCell, 8);
    TxJeuTetris j(328, 364);
    EXPECT_EQ(j.FCell, 16);
    // Ten columns of 16 centred in 328: (328 - 160) / 2 = 84.
    EXPECT_EQ(j.FOx, 84);

    // Rows 19 and 17 full, 18 not: the square locks above them and both go.
    j.FGrille = TxMatrice(20, QVector<int>(10, 0));
    j.FGrille[19] = QVector<int>(10, 1);
    j.FGrille[17] = QVector<int>(10, 2);
    j.FGrille[18][4] = 3;
    // In the player's hands, and with the target column equal to its own, the piece drops straight
    // down.
    j.FHumain = true;
    j.FPiece = Motif({QStringLiteral("11"), QStringLiteral("11")});
    j.FPx = j.FCibleX = 5;
    // The square fills rows 15 and 16 and rests on full row 17, so it cannot fall. From tick 2 one
    // step is enough to lock it.
    j.FPy = 15;
    j.FTick = 2;
    j.Pas();
    EXPECT_EQ(j.Score(), 200);
    // Row 18 fell to 19, the square (kind 2, written 3) two rows with it.
    EXPECT_EQ(j.FGrille[19][4], 3);
    EXPECT_EQ(j.FGrille[19][5], 0);
    EXPECT_EQ(j.FGrille[18][5], 3);
    EXPECT_EQ(j.FGrille[17][6], 3);

    // A turn that would leave the well is refused.
    j.FPiece = TxJeuTetris::Tourner(Motif({QStringLiteral("1111")}));
    // The standing bar is in the last column; laid flat it would need columns 9 to 12 of a well
    // that ends at 9.
    j.FPx = 9;
    j.FPy = 5;
    const TxMatrice debout = j.FPiece;
    j.Touche(tjHaut);
    EXPECT_EQ(j.FPiece, debout);

    // After the first key the pieces come as drawn, at column 3.
    TxJeuTetris k(328, 364);
    // The key comes first because it makes the game the player's; the piece drawn after it then
    // gets no chosen target.
    k.Touche(tjGauche);
    k.NouvellePiece();
    EXPECT_EQ(k.FPx, 3);
    EXPECT_EQ(k.FCibleX, 3);
    EXPECT_EQ(k.FPiece, Motif({QStringLiteral("010"), QStringLiteral("111")}));
    // A piece two rows high starts at -2, wholly above the well.
    EXPECT_EQ(k.Etat(), QStringLiteral("piece 3,-2"));
}

TEST(Tir, FormationAbrisEtTirs)
{
    TxJeuInvaders j(120, 200);
    // Positions are real numbers: in a narrow area the gap is a fraction, not a whole pixel.
    EXPECT_DOUBLE_EQ(j.FInv[1].X - j.FInv[0].X, 40.0 / 7);
    ASSERT_EQ(j.FBlocs.size(), 72);
    EXPECT_EQ(j.FBlocs[18].X - j.FBlocs[0].X, 15);

    // The formation turns once its outermost invader passes FW - 24.
    for (int limite : {0, 1}) {
        TxJeuInvaders m(300, 300);
        // With the others dead, the one survivor decides where the edge is.
        for (TEnvahisseur& e : m.FInv)
            e.Vivant = false;
        m.FInv[0].Vivant = true;
        // The limit itself does not count: at 276 the formation keeps its way, at 277 it turns and
        // comes down by 6.
        m.FInv[0].X = 300 - 24 + limite;
        const double y = m.FInv[0].Y;
        m.FTick = 11;
        m.Pas();
        EXPECT_EQ(m.FDir, limite ? -1 : 1) << limite;
        EXPECT_DOUBLE_EQ(m.FInv[0].Y, limite ? y + 6 : y) << limite;
    }

    // A shot that breaks a brick kills nothing in the same step.
    TxJeuInvaders a(300, 300);
    const TBloc b = a.FBlocs[0];
    // The invader sits on the brick, so the shot reaches both in one step; the brick must take it
    // and leave the score at 0.
    a.FInv[0].X = b.X + 3;
    a.FInv[0].Y = b.Y;
    a.FTirs = {{double(b.X + 3), double(b.Y + 6)}};
    a.Pas();
    EXPECT_FALSE(a.FBlocs[0].Vivant);
    EXPECT_TRUE(a.FInv[0].Vivant);
    EXPECT_EQ(a.Score(), 0);

    // A shot kills one invader at most: 10 a kill here, 50 in the dive game.
    TxJeuInvaders d(300, 300);
    d.FInv[1].X = d.FInv[0].X;
    d.FTirs = {{d.FInv[0].X, d.FInv[0].Y + 6}};
    d.Pas();
    // Two invaders share a spot and the test does not care which one dies, only that the other
    // lives.
    EXPECT_EQ(int(!d.FInv[0].Vivant) + int(!d.FInv[1].Vivant), 1);
    EXPECT_EQ(d.Score(), 10);

    // A diver that is shot ends its dive.
    TxJeuGalaga g(300, 300);
    EXPECT_TRUE(g.FBlocs.isEmpty());
    g.FPlongeur = 3;
    TEnvahisseur& e = g.FInv[3];
    e.X0 = e.X;
    e.Y0 = e.Y;
    e.T = 0;
    // The shot is aimed at where the diver will be after one step of its curve, not at where it
    // starts; it is placed 6 lower to cover its own climb.
    const double x = e.X0 + 60 * std::sin(1 / 9.0), y = e.Y0 + 2.2;
    g.FTirs = {{x, y + 6}};
    g.Pas();
    EXPECT_FALSE(g.FInv[3].Vivant);
    // -1 means nobody is diving. Keeping index 3 would leave the game following a dead invader.
    EXPECT_EQ(g.FPlongeur, -1);
    EXPECT_EQ(g.Score(), 50);
}

TEST(CasseBriques, MurChevauchementsEtRaquette)
{
    TxJeuArkanoid etroit(120, 200);
    ASSERT_EQ(etroit.FBriques.size(), 48);
    // The spacing follows the width: 10 here against 32 in an area of 300.
    EXPECT_EQ(etroit.FBriques[1].X - etroit.FBriques[0].X, 10);
    EXPECT_EQ(TxJeuArkanoid(300, 300).Etat(), QStringLiteral("raquette 150"));

    // A step of 32: the boxes of two bricks of a row overlap by two pixels.
    const struct {
        double X, Y;
        int Tuees;
    } cas[] = {{51, 46, 2}, {35, 54, 0}, {35, 46, 1}};
    for (const auto& c : cas) {
        TxJeuArkanoid j(300, 300);
        ASSERT_EQ(j.FBriques[1].X - j.FBriques[0].X, 32);
        // Going straight down by 1 from Y - 1, the ball lands exactly on the point under test.
        j.FVx = 0;
        j.FVy = 1;
        j.FBx = c.X;
        j.FBy = c.Y - 1;
        j.Pas();
        int tuees = 0;
        for (const TBrique& b : j.FBriques)
            tuees += b.Vivante ? 0 : 1;
        EXPECT_EQ(tuees, c.Tuees) << c.X << "," << c.Y;
        EXPECT_EQ(j.Score(), 10 * c.Tuees);
        // Each brick hit reverses the ball, so two in one step cancel out and it goes on down,
        // while one sends it up.
        EXPECT_DOUBLE_EQ(j.FVy, c.Tuees % 2 ? -1 : 1);
    }

    TxJeuArkanoid r(300, 300);
    // Thirty presses are more than the way to the wall needs, so the paddle must stop 27 short of
    // either side.
    for (int i = 0; i < 30; ++i)
        r.Touche(tjGauche);
    EXPECT_DOUBLE_EQ(r.FRaqX, 27);
    for (int i = 0; i < 30; ++i)
        r.Touche(tjDroite);
    EXPECT_DOUBLE_EQ(r.FRaqX, 300 - 27);
    EXPECT_TRUE(r.Humain());
}

TEST(Serpent, PlateauQueueQuiPartEtDemiTour)
{
    TxJeuSnake j(120, 120);
    EXPECT_EQ(j.FCols, 14);
    EXPECT_EQ(j.FRows, 10);
    EXPECT_EQ(j.FCell, 8);
    // The head starts at the middle of the 14 by 10 board, heading right. Later checks use this
    // text to recognise a restarted game.
    EXPECT_EQ(j.Etat(), QStringLiteral("tete 7,5 dir 1,0 long 4"));

    // Into the cell the tail is leaving: allowed, but not while growing.
    for (int grandir : {0, 1}) {
        TxJeuSnake s(120, 120);
        s.FHumain = true;
        // Head first, tail last: going right from 5,5 the head enters 6,5, the tail's cell. If the
        // snake is not growing the tail moves off in time; if it is, the tail stays and the game
        // restarts with score 0.
        s.FCorps = {{5, 5}, {5, 6}, {6, 6}, {6, 5}};
        s.FVx = 1;
        s.FVy = 0;
        s.FGrandir = grandir;
        // The apple is put out of the way so that it cannot change the score or the length.
        s.FPomme = {0, 0};
        s.FScore = 30;
        s.Pas();
        EXPECT_EQ(s.Score(), grandir ? 0 : 30) << grandir;
        EXPECT_EQ(s.FCorps.first(), grandir ? QPoint(7, 5) : QPoint(6, 5)) << grandir;
    }

    // One reversing key is refused; up then left turns back into the body.
    TxJeuSnake k(120, 120);
    k.FScore = 20;
    k.FPomme = {0, 0};
    k.Touche(tjGauche);
    EXPECT_EQ(k.FVx, 1);
    k.Pas();
    EXPECT_EQ(k.Score(), 20);
    // Two keys within one step: up is accepted, then left is judged against up and no longer
    // counts as a reversal. The head at 8,5 goes back to 7,5, its own body, and the game restarts.
    k.Touche(tjHaut);
    k.Touche(tjGauche);
    EXPECT_EQ(k.FVx, -1);
    k.Pas();
    EXPECT_EQ(k.Score(), 0);
    EXPECT_EQ(k.Etat(), QStringLiteral("tete 7,5 dir 1,0 long 4"));
}
