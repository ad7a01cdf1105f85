/*
 * Runs the brick-breaker one fixed step at a time: Pas moves the ball, then handles walls, paddle,
 * loss and bricks in that order. Positions are ball centres in pixels, with y growing downwards.
 * Until Touche is called the paddle follows the ball by itself.
 */
#include "games/Arkanoid.h"

#include "ui/foundation/Dessin.h"

#include <algorithm>
#include <cmath>

namespace zov {

TxJeuArkanoid::TxJeuArkanoid(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    FRaqL = 54;
    FRaqX = FW / 2.0;
    ConstruireMur();
    ReplacerBalle();
}

void TxJeuArkanoid::ConstruireMur()
{
    static const TColor rangs[6] = {Hex(0xB98CFF), Hex(0x4AA3FF), Hex(0x5FD6E6),
                                    Hex(0x5AD38A), Hex(0xFFE066), Hex(0xFFB347)};
    // The pitch fills the width less 20 on each side: a width of 360 gives 40, so bricks start at
    // 20, 60 and so on up to 300.
    const int pas = (FW - 40) / 8;
    FBriques.clear();
    for (int r = 0; r < 6; ++r)
        for (int c = 0; c < 8; ++c)
            FBriques.append({20 + c * pas, 40 + 16 * r, rangs[r], true});
}

void TxJeuArkanoid::ReplacerBalle()
{
    FBx = FW / 2.0;
    FBy = FH - 80;
    FVx = 2.6;
    FVy = -3.2;
}

void TxJeuArkanoid::Pas()
{
    FBx += FVx;
    FBy += FVy;
    if (FBx < 6 || FBx > FW - 6)
        FVx = -FVx;
    if (FBy < 26)
        FVy = -FVy;
    // The sine shifts the aim by up to 8 pixels so that the ball is not always struck dead centre;
    // the clamp limits the paddle to 4 pixels a step.
    if (!FHumain)
        FRaqX += std::clamp(FBx + 8 * std::sin(FBy / 40) - FRaqX, -4.0, 4.0);
    if (FH - 30 < FBy && FBy < FH - 22 && std::abs(FBx - FRaqX) < FRaqL / 2.0 + 4) {
        // Forced upwards rather than reversed: the ball can stay in this 8-pixel band for several
        // steps and would otherwise flip back down.
        FVy = -std::abs(FVy);
        // Off-centre hits bend the path: 14 pixels to the right adds 1 to the horizontal speed.
        FVx += (FBx - FRaqX) / 14;
    }
    if (FBy > FH) {
        ReplacerBalle();
        // A human player keeps score and wall after a miss; the automatic game starts over.
        if (!FHumain) {
            FScore = 0;
            ConstruireMur();
        }
    }
    for (TBrique& b : FBriques) {
        if (!b.Vivante)
            continue;
        // The zone is 16 high, like the row pitch, and its bounds are excluded, so two rows are
        // never hit at once.
        if (b.X - 2 < FBx && FBx < b.X + 32 && b.Y - 2 < FBy && FBy < b.Y + 14) {
            b.Vivante = false;
            FVy = -FVy;
            FScore += 10;
        }
    }
    if (std::none_of(FBriques.begin(), FBriques.end(), [](const TBrique& b) { return b.Vivante; }))
        ConstruireMur();
}

void TxJeuArkanoid::Touche(int touche)
{
    FHumain = true;
    if (touche == tjGauche)
        FRaqX = std::max(FRaqL / 2.0, FRaqX - 14);
    else if (touche == tjDroite)
        FRaqX = std::min(FW - FRaqL / 2.0, FRaqX + 14);
}

QString TxJeuArkanoid::Etat() const
{
    return QStringLiteral("raquette %1").arg(std::lround(FRaqX));
}

void TxJeuArkanoid::DessinerJeu()
{
    for (const TBrique& b : FBriques) {
        if (!b.Vivante)
            continue;
        Pave(b.X, b.Y, 30, 12, b.Couleur);
        Pave(b.X, b.Y, 30, 3, Melanger(b.Couleur, Hex(0xFFFFFF), 0.25f));
    }
    const int x = int(std::lround(FRaqX));
    Pave(x - FRaqL / 2, FH - 26, FRaqL, 8, Hex(0xDBE6F1));
    Pave(x - 6, FH - 26, 12, 8, Hex(0xFF0000));
    Disque(int(std::lround(FBx)), int(std::lround(FBy)), 5, Hex(0xFFE066));
}

} // namespace zov
