/*
 * Simulates both shooters with one Pas, where FGalaga switches the shields off and the dives on.
 * Each tick lists the living invaders, marches the formation, moves the diver, steers and fires
 * the ship, then resolves shots and bombs. FPlongeur is an index into FInv or -1, and must return
 * to -1 when the diver dies or comes home, since a new dive and the ship's aim depend on it. An
 * empty formation spends its tick on building the next wave, so the later steps can count on at
 * least one living invader.
 */
#include "games/Invaders.h"

#include "ui/foundation/Dessin.h"

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

int Arrondi(double v) { return int(std::lround(v)); }

} // namespace

TxJeuInvaders::TxJeuInvaders(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    FVaisseauX = FW / 2.0;
    FDir = 1;
    FPlongeur = -1;
    NouvelleVague();
}

TxJeuGalaga::TxJeuGalaga(int largeur, int hauteur) : TxJeuInvaders(largeur, hauteur)
{
    // The base constructor has already built shields with FGalaga still false; this second call
    // clears them.
    FGalaga = true;
    PoserAbris();
}

void TxJeuInvaders::NouvelleVague()
{
    FInv.resize(40);
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 8; ++c) {
            TEnvahisseur& e = FInv[8 * r + c];
            // Eight columns spread evenly from x = 40 to FW - 40.
            e.X = 40 + c * (FW - 80) / 7.0;
            e.Y = 44 + 24 * r;
            e.Rang = r;
            e.Vivant = true;
        }
    FPlongeur = -1;
    PoserAbris();
}

void TxJeuInvaders::PoserAbris()
{
    FBlocs.clear();
    if (FGalaga)
        return;
    // With FW = 320 a shield starts every 65 pixels, at x = 30, 95, 160 and 225, each made of 6 x
    // 3 blocks.
    const int w = (FW - 60) / 4;
    for (int s = 0; s < 4; ++s)
        for (int c = 0; c < 6; ++c)
            for (int k = 0; k < 3; ++k)
                FBlocs.append({30 + s * w + 6 * c, FH - 74 + 5 * k, true});
}

// Destroys at most one block per call. The hit box is 8 pixels high, more than the 6 a shot moves
// per tick, so a shot cannot jump over a block.
bool TxJeuInvaders::AbriTouche(double x, double y)
{
    for (TBloc& b : FBlocs)
        if (b.Vivant && b.X - 1 <= x && x < b.X + 7 && b.Y - 2 <= y && y < b.Y + 6) {
            b.Vivant = false;
            return true;
        }
    return false;
}

void TxJeuInvaders::Pas()
{
    ++FTick;
    QVector<int> vivants;
    for (int i = 0; i < FInv.size(); ++i)
        if (FInv[i].Vivant)
            vivants << i;
    if (vivants.isEmpty()) {
        NouvelleVague();
        return;
    }
    if (FTick % 12 == 0) {
        double minX = FW, maxX = 0;
        for (int i : vivants) {
            minX = std::min(minX, FInv[i].X);
            maxX = std::max(maxX, FInv[i].X);
        }
        // The test on FDir prevents a second turn while the edge is still exceeded. The right
        // column starts at FW - 40, reaches FW - 22 after three moves, and turns back on the
        // fourth.
        if ((FDir > 0 && maxX > FW - 24) || (FDir < 0 && minX < 24)) {
            FDir = -FDir;
            if (!FGalaga)
                for (TEnvahisseur& e : FInv)
                    e.Y += 6;
        }
        // The diver is left out because its position is rebuilt from X0 and T below.
        for (int i = 0; i < FInv.size(); ++i)
            if (i != FPlongeur)
                FInv[i].X += 6 * FDir;
    }
    if (FGalaga) {
        if (FPlongeur < 0 && FTick % 90 == 0) {
            FPlongeur = vivants[Aleatoire(int(vivants.size()))];
            TEnvahisseur& e = FInv[FPlongeur];
            e.T = 0;
            e.X0 = e.X;
            e.Y0 = e.Y;
        }
        if (FPlongeur >= 0) {
            TEnvahisseur& e = FInv[FPlongeur];
            ++e.T;
            // The dive falls 2.2 pixels per tick and sways 60 pixels either side of X0; below the
            // screen the invader returns to the saved place.
            e.Y = e.Y0 + 2.2 * e.T;
            e.X = e.X0 + 60 * std::sin(e.T / 9.0);
            if (e.Y > FH + 10) {
                e.X = e.X0;
                e.Y = e.Y0;
                FPlongeur = -1;
            }
        }
    }
    // Aims at the diver if there is one, otherwise at the lowest invader, and among equals at the
    // one nearest the ship.
    int cible = FPlongeur;
    if (cible < 0) {
        for (int i : vivants) {
            if (cible < 0 || FInv[i].Y > FInv[cible].Y
                || (FInv[i].Y == FInv[cible].Y && std::abs(FInv[i].X - FVaisseauX) < std::abs(FInv[cible].X - FVaisseauX)))
                cible = i;
        }
    }
    FVaisseauX += std::clamp(FInv[cible].X - FVaisseauX, -3.0, 3.0);
    if (FTick % 18 == 0)
        FTirs.append({FVaisseauX, double(FH - 40)});
    if (FTick % 40 == 0) {
        const TEnvahisseur& e = FInv[vivants[Aleatoire(int(vivants.size()))]];
        FBombes.append({e.X, e.Y});
    }
    for (TTir& t : FTirs) {
        t.Y -= 6;
        // Shields stop the ship's own shots as well as bombs. The value -99 marks a spent shot: it
        // lies too far from the invaders for the loop below to match it again, and the erase
        // afterwards removes it.
        if (AbriTouche(t.X, t.Y))
            t.Y = -99;
        for (int i = 0; i < FInv.size(); ++i) {
            TEnvahisseur& e = FInv[i];
            if (!e.Vivant || std::abs(e.X - t.X) >= 9 || std::abs(e.Y - t.Y) >= 8)
                continue;
            e.Vivant = false;
            t.Y = -99;
            FScore += FGalaga ? 50 : 10;
            if (i == FPlongeur)
                FPlongeur = -1;
        }
    }
    FTirs.erase(std::remove_if(FTirs.begin(), FTirs.end(), [](const TTir& t) { return t.Y <= -10; }), FTirs.end());
    // Bombes that hit a shield or reach the bottom are dropped by not being copied.
    QVector<TTir> restent;
    for (TTir b : FBombes) {
        b.Y += 3;
        if (AbriTouche(b.X, b.Y) || b.Y >= FH)
            continue;
        restent << b;
    }
    FBombes = restent;
}

void TxJeuInvaders::DessinerJeu()
{
    // Three groups of stars drift by 1/3, 2/3 and 1 pixel per tick, wrapping at FW.
    for (int i = 0; i < 30; ++i)
        Pave((53 * i + ((i % 3 + 1) * FTick) / 3) % FW, (37 * i) % FH, 1, 1, Hex(0x7F9BB6));
    for (const TEnvahisseur& e : FInv) {
        if (!e.Vivant)
            continue;
        const int x = Arrondi(e.X), y = Arrondi(e.Y);
        if (FGalaga) {
            const TColor c = e.Rang <= 1 ? Hex(0xFF0000) : e.Rang <= 3 ? Hex(0xFFE066) : Hex(0x5FD6E6);
            Polygone({{x, y - 7}, {x + 8, y + 2}, {x + 3, y + 7}, {x - 3, y + 7}, {x - 8, y + 2}}, c);
            continue;
        }
        const TColor c = e.Rang <= 1 ? Hex(0xDBE6F1) : e.Rang <= 3 ? Hex(0x4AA3FF) : Hex(0x5AD38A);
        Pave(x - 8, y - 4, 16, 8, c);
        Pave(x - 10, y + 4, 4, 4, c);
        Pave(x + 6, y + 4, 4, 4, c);
        Pave(x - 5, y - 7, 3, 3, c);
        Pave(x + 2, y - 7, 3, 3, c);
        const TColor oeil = Melanger(c, Hex(0x111111), 0.8f);
        Pave(x - 5, y - 2, 3, 3, oeil);
        Pave(x + 2, y - 2, 3, 3, oeil);
    }
    const int s = Arrondi(FVaisseauX);
    Pave(s - 12, FH - 36, 24, 8, Hex(0xDBE6F1));
    Pave(s - 3, FH - 42, 6, 8, Hex(0xDBE6F1));
    Pave(s - 1, FH - 46, 2, 4, Hex(0xFF0000));
    for (const TTir& t : FTirs)
        Pave(Arrondi(t.X) - 1, Arrondi(t.Y), 2, 8, Hex(0xFFE066));
    for (const TTir& b : FBombes)
        Pave(Arrondi(b.X) - 1, Arrondi(b.Y), 3, 6, Hex(0xFFB347));
    for (const TBloc& b : FBlocs)
        if (b.Vivant)
            Pave(b.X, b.Y, 6, 5, Hex(0x5AD38A));
}

} // namespace zov

