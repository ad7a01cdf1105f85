// The login window's brand panel: the slides by default, still pictures with
// -Images or over a remote session, and with -GamePlay a game of the
// rotation that the player takes over with a click and the arrows, the
// sliding tiles once the ten others were seen.
#include "core/Connexion.h"
#include "core/Session.h"
#include "games/Jeu2048.h"
#include "games/Jeux.h"
#include "games/Promo.h"
#include "games/Snake.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/shell/Login.h"

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Gives TfrmLogin::LancerJeu made-up argument lists and examines the game it puts in FJeu. The
// setting JeuxVus holds the keys of the games already shown, joined by semicolons; the tests fill
// or read it to follow the rotation. Draws are fixed through DefinirSuiteHasard before LancerJeu,
// so that the game chosen and its opening position are known. The draws, ImagesFixes and the
// environment outlive a window, which is why TearDown resets them after each test.
class BandeauConnexion : public ::testing::Test {
protected:
    void SetUp() override
    {
        FDemo = FRacine.Creer(QStringLiteral("DEMO"), QStringLiteral("Garage de démonstration"));
        FRacine.EcrireConfig(FDemo.Chemin);
        Connexion().Ouvrir(FRacine.Params(FDemo.Chemin));
        // Start with no game seen; the presentation test relies on this when it expects the
        // setting to be still empty.
        TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), QString());
    }
    void TearDown() override
    {
        DefinirSuiteHasard({});
        ImagesFixes() = false;
        qunsetenv("SSH_CONNECTION");
        Session().Fermer();
        Connexion().Fermer();
    }
    RacineDeTest FRacine;
    TxDossier FDemo;
    TxRepondeur FBoites;
};

} // namespace

// A slash, or two dashes, marks a switch as well as one dash does, and case is ignored: /gameplay
// answers to GamePlay.
TEST_F(BandeauConnexion, LesCommutateursSeLisentPartoutSansCasse)
{
    const QStringList args = {QStringLiteral("ZovRivura"), QStringLiteral("DEMO"), QStringLiteral("/gameplay"),
                              QStringLiteral("--IMAGES"), QStringLiteral("game")};
    EXPECT_TRUE(CommutateurJeu(args, QStringLiteral("GamePlay")));
    EXPECT_TRUE(CommutateurJeu(args, QStringLiteral("Images")));
    // A bare word is not a switch, nor the program's own name.
    EXPECT_FALSE(CommutateurJeu(args, QStringLiteral("Game")));
    // Here the word has its dash but stands at index 0, the program's place, so it is passed over.
    EXPECT_FALSE(CommutateurJeu({QStringLiteral("-Game")}, QStringLiteral("Game")));
}

TEST_F(BandeauConnexion, UnJeuDuTourQueLeJoueurPrendEnMain)
{
    DefinirSuiteHasard([](int) { return 8; }); // SNAKE, ninth of the table
    TfrmLogin f;
    f.LancerJeu({QStringLiteral("ZovRivura"), QStringLiteral("-GamePlay")});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_NE(f.FJeu, nullptr);
    EXPECT_EQ(f.FJeu->Cle(), QStringLiteral("SNAKE"));
    // The key is noted as soon as the game starts, not when it ends.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")), QStringLiteral("SNAKE"));
    EXPECT_TRUE(f.FJeu->Jouable());
    EXPECT_TRUE(f.FJeu->IndiceVisible());
    EXPECT_TRUE(f.FJeu->Minuterie()->isActive());
    // With the timer stopped, no tick can move the snake between the key press and the checks, so
    // the direction read below is the one the key gave.
    f.FJeu->Arreter();
    QTest::mouseClick(f.FJeu, Qt::LeftButton);
    EXPECT_TRUE(f.FJeu->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_FALSE(f.FJeu->IndiceVisible());
    // Down is +1 on the vertical axis.
    EXPECT_EQ(static_cast<TxJeuSnake*>(f.FJeu->Jeu())->FVy, 1);
}

TEST_F(BandeauConnexion, LesTuilesApresLesDixAutresJeux)
{
    QStringList autres = ClesJeux();
    // With the other keys marked as seen, 2048 is the only game left to choose.
    autres.removeAll(QStringLiteral("2048"));
    TxConnexion::EcrireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus"), autres.join(u';'));
    // Two tiles of 2, at (3, 3) and (1, 1); the draws go round again after.
    DefinirSuiteHasard([i = 0](int) mutable {
        // Read in threes, two coordinates and then a draw that gives a 2 here: 3, 3, 3 and then 1,
        // 1, 3. The counter lives in the lambda and wraps after six draws.
        static const int valeurs[] = {3, 3, 3, 1, 1, 3};
        return valeurs[i++ % 6];
    });
    TfrmLogin f;
    f.LancerJeu({QStringLiteral("ZovRivura"), QStringLiteral("-GamePlay")});
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    ASSERT_NE(f.FJeu, nullptr);
    EXPECT_EQ(f.FJeu->Cle(), QStringLiteral("2048"));
    EXPECT_EQ(f.FJeu->ClasseCourante(), ClasseJeu<TxJeu2048>());
    // The new key goes at the end, and the list is kept even though it now names every game.
    EXPECT_EQ(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")),
              autres.join(u';') + QStringLiteral(";2048"));
    EXPECT_TRUE(f.FJeu->IndiceVisible());
    // Stopped before the state is read, so that only the arrow key can change the board.
    f.FJeu->Arreter();
    const QString avant = f.FJeu->Jeu()->Etat();
    // Sixteen cells, row by row from 0: the tile at (1, 1) is number 1 * 4 + 1 = 5 and the one at
    // (3, 3) is number 15.
    EXPECT_EQ(avant, QStringLiteral("0 0 0 0 0 2 0 0 0 0 0 0 0 0 0 2"));
    QTest::mouseClick(f.FJeu, Qt::LeftButton);
    ASSERT_TRUE(f.FJeu->hasFocus());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Left);
    EXPECT_FALSE(f.FJeu->IndiceVisible());
    EXPECT_TRUE(f.FJeu->Jeu()->Humain());
    const QString apres = f.FJeu->Jeu()->Etat();
    EXPECT_NE(apres, avant);
    // Left takes the tile in cell 5 to 4 and the one in cell 15 to 12. The move also adds a tile,
    // and the draws, back at 3, 3, put it in cell 15. Comparing just cells 0 to 12 leaves that
    // newcomer out.
    EXPECT_EQ(apres.split(u' ').mid(0, 13).join(u' '), QStringLiteral("0 0 0 0 2 0 0 0 0 0 0 0 2"));
}

TEST_F(BandeauConnexion, LaPresentationAnimeeOuEnImagesFixes)
{
    {
        // Each block destroys its window before the next one is made.
        TfrmLogin f;
        f.LancerJeu({QStringLiteral("ZovRivura")});
        ASSERT_NE(f.FJeu, nullptr);
        EXPECT_EQ(f.FJeu->Cle(), QStringLiteral("PROMO"));
        EXPECT_EQ(f.FJeu->ClasseCourante(), ClasseJeu<TxJeuPromo>());
        EXPECT_EQ(f.FJeu->Minuterie()->interval(), 30);
        EXPECT_FALSE(f.FJeu->Jouable());
        // The slides leave the rotation alone.
        EXPECT_TRUE(TxConnexion::LireReglage(QStringLiteral("Poste"), QStringLiteral("JeuxVus")).isEmpty());
    }
    {
        TfrmLogin f;
        f.LancerJeu({QStringLiteral("ZovRivura"), QStringLiteral("-Images")});
        EXPECT_EQ(f.FJeu->Minuterie()->interval(), 2000);
        // No event loop has run since LancerJeu, so this tick is where the still pictures start,
        // not where the timer took them.
        EXPECT_EQ(static_cast<TxJeuPromo*>(f.FJeu->Jeu())->Tick(), 99);
    }
    // An SSH server sets this variable in the sessions it opens: client address and port, then
    // server address and port.
    qputenv("SSH_CONNECTION", "192.0.2.4 51000 192.0.2.1 22");
    TfrmLogin f;
    f.LancerJeu({QStringLiteral("ZovRivura")});
    EXPECT_EQ(f.FJeu->Minuterie()->interval(), 2000);
}
