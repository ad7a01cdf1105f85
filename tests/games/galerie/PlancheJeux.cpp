// Sheets "jeux" and "jeux-suite": the login panel's frame with the slides
// (opening, a slide) and each game after a fixed number of steps from a fixed
// seed, playable ones with their hint.
#include "games/Arkanoid.h"
#include "games/Billard.h"
#include "games/Demineur.h"
#include "games/Donkey.h"
#include "games/Invaders.h"
#include "games/Jeu2048.h"
#include "games/Jeux.h"
#include "games/Lode.h"
#include "games/Pacman.h"
#include "games/Promo.h"
#include "games/Snake.h"
#include "games/Tetris.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_jeux {

// Pas is a number of steps to play, except for the slides, where it is the tick to jump to.
struct TxCase {
    const TxClasseJeu* Classe;
    const char* Cle;
    int Pas;
    bool Jouable;
};

// Four frames a row; each started once the sheet is shown, since a frame
// restarts its game when its size arrives.
std::function<void()> Cadres(TxVue* vue, const QVector<TxCase>& cases)
{
    const int ppp = PixelsParPouce(vue);
    const auto s = [ppp](int v) { return Echelle(v, ppp); };
    QVector<TxCadreJeu*> cadres;
    int i = 0;
    for (const TxCase& c : cases) {
        auto* cadre = new TxCadreJeu(vue);
        // Steps of 352 and 388 are a frame of 328 by 364 plus a gap of 24. Frame 5 falls in column
        // 1, row 1, at 376, 412 before scaling.
        cadre->setGeometry(s(24) + (i % 4) * s(352), s(24) + (i / 4) * s(388), s(328), s(364));
        cadre->SetJouable(c.Jouable);
        cadres << cadre;
        ++i;
    }
    // Both lists are captured by value: this runs after Cadres has returned, when the caller's
    // temporary list is gone.
    return [cadres, cases] {
        for (int k = 0; k < cadres.size(); ++k) {
            TxCadreJeu* cadre = cadres[k];
            const TxCase& c = cases[k];
            // Set before Lancer, because the slides read this flag when they are built.
            ImagesFixes() = false;
            // Seeded again for each frame, so a game's picture does not depend on the games before
            // it in the list; reordering a sheet leaves the pictures alike.
            SemerHasard(20261218);
            cadre->Lancer(c.Classe, QString::fromLatin1(c.Cle));
            // Stops the timer so that the steps below are the only ones and the picture stays the
            // same from run to run.
            cadre->Arreter();
            if (auto* promo = dynamic_cast<TxJeuPromo*>(cadre->Jeu()))
                promo->DefinirTick(c.Pas);
            else
                for (int n = 0; n < c.Pas; ++n)
                    cadre->Jeu()->Pas();
            cadre->update();
        }
    };
}

std::function<void()> PlancheJeux(TxVue* vue, bool)
{
    // Slides open with 125 ticks, then take 175 each: 70 falls in the opening, and 125 + 4 * 175 +
    // 90 = 915 is 90 ticks into the fifth slide. The last frame takes no step, so the snake is
    // shown at its start with the hint.
    return Cadres(vue, {
                           {ClasseJeu<TxJeuPromo>(), "PROMO", 70, false},
                           {ClasseJeu<TxJeuPromo>(), "PROMO", 125 + 4 * 175 + 90, false},
                           {ClasseJeu<TxJeuTetris>(), "TETRIS", 900, false},
                           {ClasseJeu<TxJeuInvaders>(), "INVADERS", 420, false},
                           {ClasseJeu<TxJeuGalaga>(), "GALAGA", 500, false},
                           {ClasseJeu<TxJeuArkanoid>(), "ARKANOID", 700, false},
                           {ClasseJeu<TxJeuSnake>(), "SNAKE", 260, false},
                           {ClasseJeu<TxJeuSnake>(), "SNAKE", 0, true},
                       });
}

std::function<void()> PlancheJeuxSuite(TxVue* vue, bool)
{
    // Billiards and 2048 appear twice, once after some steps and once as they start.
    return Cadres(vue, {
                           {ClasseJeu<TxJeuPacman>(), "PACMAN", 400, false},
                           {ClasseJeu<TxJeuBillard>(), "BILLARD", 75, false},
                           {ClasseJeu<TxJeuDonkey>(), "DONKEY", 330, false},
                           {ClasseJeu<TxJeuLode>(), "LODERUNNER", 300, false},
                           {ClasseJeu<TxJeu2048>(), "2048", 240, false},
                           {ClasseJeu<TxJeuDemineur>(), "DEMINEUR", 60, false},
                           {ClasseJeu<TxJeuBillard>(), "BILLARD", 0, false},
                           {ClasseJeu<TxJeu2048>(), "2048", 0, true},
                       });
}

// The constants exist for their initialisers, which register the sheets at program start. The size
// holds four frames by two: 24 + 2 * 388 + 24 = 824 high.
const bool Inscrite = InscrirePlanche(QStringLiteral("jeux"), QSize(1440, 824), PlancheJeux);
const bool InscriteSuite = InscrirePlanche(QStringLiteral("jeux-suite"), QSize(1440, 824), PlancheJeuxSuite);

} // namespace galerie_planche_jeux

} // namespace zov::test
