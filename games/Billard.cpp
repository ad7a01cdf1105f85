/*
 * Simulates a pool table that plays itself. Each Pas moves and slows the balls, applies the
 * cushions, separates colliding balls and then empties the pockets; once everything has stopped
 * and a pause has passed, Tirer sets the cue ball going. The cue ball stays at index 0 of FBoules,
 * which shooting and drawing rely on.
 */
#include "games/Billard.h"

#include "ui/foundation/Dessin.h"

#include <cmath>

namespace zov {

namespace {

const uint32_t CCouleurs[7] = {0xFFE066, 0x4AA3FF, 0xFF0000, 0xB98CFF, 0xFFB347, 0x5AD38A, 0x8A5A2B};

// A component this slow stops: every shot ends in a finite time.
double Freiner(double v)
{
    // The cut to exactly 0 matters: Pas and Immobile compare speeds with 0, and a pure decay would
    // take far too long to get there.
    v *= 0.985;
    return std::abs(v) < 0.05 ? 0 : v;
}

// The cushions put a centre back on their line and reverse the speed; they
// lose none of it.
void Bande(double& p, double& v, double mini, double maxi)
{
    if (p < mini) {
        p = mini;
        v = -v;
    }
    if (p > maxi) {
        p = maxi;
        v = -v;
    }
}

} // namespace

TxJeuBillard::TxJeuBillard(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // 44 is the left margin FOx on both sides. The size must be known before the pockets and
    // Ranger, which place everything from it.
    FTW = FW - 44;
    FTH = FH - 84;
    FPoches = {QPoint(FOx, FOy),
               QPoint(FOx + FTW / 2, FOy - 2),
               QPoint(FOx + FTW, FOy),
               QPoint(FOx, FOy + FTH),
               QPoint(FOx + FTW / 2, FOy + FTH + 2),
               QPoint(FOx + FTW, FOy + FTH)};
    FRepos = true;
    Ranger();
}

QPointF TxJeuBillard::PlaceBlanche() const
{
    return {FOx + FTW / 2.0, FOy + 0.78 * FTH};
}

bool TxJeuBillard::Immobile() const
{
    for (const TBoule& b : FBoules)
        if (b.Vx != 0 || b.Vy != 0)
            return false;
    return true;
}

void TxJeuBillard::Ranger()
{
    TBoule blanche;
    blanche.X = PlaceBlanche().x();
    blanche.Y = PlaceBlanche().y();
    blanche.Couleur = Hex(0xFFFFFF);
    blanche.Blanche = true;
    FBoules = {blanche};
    int n = 0;
    // Rows of 1, 2, 3 and 4 balls, the single one nearest the cue ball. Subtracting i / 2.0
    // centres each row: the last has offsets -1.5, -0.5, 0.5 and 1.5. With a radius of 7,
    // neighbours are 14.7 apart, more than the 14 at which they would collide.
    for (int i = 0; i < 4; ++i)
        for (int k = 0; k <= i; ++k, ++n) {
            TBoule b;
            b.X = FOx + FTW / 2.0 + (k - i / 2.0) * FR * 2.1;
            b.Y = FOy + 0.3 * FTH - i * FR * 1.9;
            b.Couleur = Hex(CCouleurs[n % 7]);
            FBoules << b;
        }
}

void TxJeuBillard::Tirer()
{
    // With the cue ball alone there is nothing to aim at: this turn sets a new rack, and the shot
    // waits for the next pause.
    if (FBoules.size() <= 1) {
        Ranger();
        return;
    }
    const TBoule b = FBoules[1 + Aleatoire(int(FBoules.size()) - 1)];
    const QPoint p = FPoches[Aleatoire(6)];
    const double a = std::atan2(p.y() - b.Y, p.x() - b.X);
    // The aim point is where the cue ball's centre must be at contact, two radii behind the target
    // on the line from the pocket. For a target at (100, 100) and a pocket straight to its right,
    // that is (86, 100). Balls in the way are not considered.
    const double cx = b.X - 2 * FR * std::cos(a), cy = b.Y - 2 * FR * std::sin(a);
    TBoule& blanche = FBoules[0];
    const double e = std::atan2(cy - blanche.Y, cx - blanche.X);
    const double s = 7 + 3 * Hasard();
    blanche.Vx = s * std::cos(e);
    blanche.Vy = s * std::sin(e);
}

void TxJeuBillard::Rebonds()
{
    for (int j = 0; j < FBoules.size(); ++j)
        for (int k = j + 1; k < FBoules.size(); ++k) {
            TBoule& a = FBoules[j];
            TBoule& b = FBoules[k];
            const double dx = b.X - a.X, dy = b.Y - a.Y;
            const double d = std::sqrt(dx * dx + dy * dy);
            // Two balls on the same centre have no normal to part along.
            if (!(d > 0 && d < 2 * FR))
                continue;
            const double nx = dx / d, ny = dy / d;
            // Closing speed along the line of centres. If positive, the balls exchange that
            // component, as equal masses do: 4 against a ball at rest leaves 0 and 4. If not, they
            // are already parting and keep their speeds.
            const double p = (a.Vx - b.Vx) * nx + (a.Vy - b.Vy) * ny;
            if (p > 0) {
                a.Vx -= p * nx;
                a.Vy -= p * ny;
                b.Vx += p * nx;
                b.Vy += p * ny;
            }
            // Each ball takes half the overlap: at a distance of 12, both move back by 1 to reach
            // 14.
            const double e = (2 * FR - d) / 2;
            a.X -= e * nx;
            a.Y -= e * ny;
            b.X += e * nx;
            b.Y += e * ny;
        }
}

void TxJeuBillard::Empoches()
{
    for (int i = 0; i < FBoules.size();) {
        TBoule& b = FBoules[i];
        bool dedans = false;
        // 196 is 14 squared. The cushions hold a centre 7 pixels inside the edges, about 9.9 from
        // a corner pocket, so the reach has to exceed that.
        for (const QPoint& p : FPoches)
            dedans = dedans || (b.X - p.x()) * (b.X - p.x()) + (b.Y - p.y()) * (b.Y - p.y()) < 196;
        if (!dedans) {
            ++i;
        } else if (b.Blanche) {
            b.X = PlaceBlanche().x();
            b.Y = PlaceBlanche().y();
            b.Vx = b.Vy = 0;
            ++i;
        } else {
            // i is not advanced, because the next ball moves into this place.
            FBoules.removeAt(i);
            FScore += 10;
        }
    }
}

void TxJeuBillard::Pas()
{
    ++FTick;
    bool immobile = true;
    for (TBoule& b : FBoules) {
        b.X += b.Vx;
        b.Y += b.Vy;
        b.Vx = Freiner(b.Vx);
        b.Vy = Freiner(b.Vy);
        if (b.Vx != 0 || b.Vy != 0)
            immobile = false;
        Bande(b.X, b.Vx, FOx + FR, FOx + FTW - FR);
        Bande(b.Y, b.Vy, FOy + FR, FOy + FTH - FR);
    }
    Rebonds();
    Empoches();
    if (immobile) {
        // The first step at rest restarts the counter, and the shot comes once it passes 40, that
        // is 41 steps later. Setting FRepos again after the shot prepares the next pause.
        if (FRepos) {
            FRepos = false;
            FTick = 0;
        }
        if (FTick > 40) {
            Tirer();
            FRepos = true;
        }
    }
}

void TxJeuBillard::DessinerJeu()
{
    Pave(FOx - 12, FOy - 12, FTW + 24, FTH + 24, Hex(0x8A5A2B));
    Pave(FOx, FOy, FTW, FTH, Hex(0x1F6E46));
    for (const QPoint& p : FPoches)
        Disque(p.x(), p.y(), 11, Hex(0x111111));
    for (const TBoule& b : FBoules) {
        const int x = int(std::lround(b.X)), y = int(std::lround(b.Y));
        Disque(x, y, FR, b.Couleur);
        Disque(x - 2, y - 2, 2, Melanger(b.Couleur, Hex(0xFFFFFF), 0.5f));
    }
    // The cue is drawn at a fixed slant from the ball; the direction of the shot is not chosen
    // until Tirer.
    if (Immobile() && FBoules.size() > 1) {
        const int x = int(std::lround(FBoules[0].X)), y = int(std::lround(FBoules[0].Y));
        Trait(x + 14, y + 40, x + 60, y + 170, Hex(0xDBE6F1), 3);
    }
}

} // namespace zov
