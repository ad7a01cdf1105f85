/*
 * Runs a snake on a grid, moved one cell per Pas and steered by ChoisirDirection until Touche
 * hands control to the player. FCorps holds the body head first, and both the moves and the
 * drawing rely on that order. A refused move goes to Reinitialiser, which starts a new snake but
 * leaves FHumain alone, so a player stays in control.
 */
#include "games/Snake.h"

#include "ui/foundation/Dessin.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

namespace zov {

TxJeuSnake::TxJeuSnake(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // Cells are sized for a board of 20 by 16, then the real counts follow: with FW 328 and FH
    // 354, min(16, 20) gives 16-pixel cells and a board of 20 by 20. The 34 pixels are 30 above
    // the board and 4 below.
    FCell = std::max(8, std::min((FW - 8) / 20, (FH - 34) / 16));
    FCols = std::max(10, (FW - 8) / FCell);
    FRows = std::max(8, (FH - 34) / FCell);
    FOx = (FW - FCols * FCell) / 2;
    FOy = 30;
    Reinitialiser();
}

void TxJeuSnake::Reinitialiser()
{
    FCorps.clear();
    for (int k = 0; k < 4; ++k)
        FCorps << QPoint(FCols / 2 - k, FRows / 2);
    FVx = 1;
    FVy = 0;
    FGrandir = 0;
    FScore = 0;
    // Comes last, because the apple is tested against the new body.
    PlacerPomme();
}

bool TxJeuSnake::SurCorps(int x, int y) const
{
    return std::any_of(FCorps.begin(), FCorps.end(), [x, y](const QPoint& p) { return p.x() == x && p.y() == y; });
}

bool TxJeuSnake::EstLibre(int x, int y) const
{
    return x >= 0 && x < FCols && y >= 0 && y < FRows && !SurCorps(x, y);
}

void TxJeuSnake::PlacerPomme()
{
    for (int essai = 0; essai < 501; ++essai) {
        const int x = Aleatoire(FCols);
        const int y = Aleatoire(FRows);
        // Stored before the test, so on a crowded board that uses up the tries the last draw
        // stands and the loop still ends.
        FPomme = QPoint(x, y);
        if (!SurCorps(x, y))
            return;
    }
}

int TxJeuSnake::EspaceLibre(int x, int y) const
{
    int n = 0;
    for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx)
            if (EstLibre(x + dx, y + dy))
                ++n;
    return n;
}

void TxJeuSnake::ChoisirDirection()
{
    static const int directions[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
    // With no free neighbour the current direction stays, and Pas decides what becomes of the
    // move.
    int choixX = FVx, choixY = FVy;
    int meilleur = -INT_MAX;
    const QPoint tete = FCorps.first();
    for (const auto& d : directions) {
        if (d[0] == -FVx && d[1] == -FVy)
            continue;
        const int nx = tete.x() + d[0], ny = tete.y() + d[1];
        if (!EstLibre(nx, ny))
            continue;
        // Room in the 5 by 5 block around the next cell, less twice the walking distance to the
        // apple: 20 free cells at distance 3 give 20 - 6 = 14. The extra point below settles ties
        // in favour of going straight.
        int valeur = EspaceLibre(nx, ny) - 2 * (std::abs(FPomme.x() - nx) + std::abs(FPomme.y() - ny));
        if (d[0] == FVx && d[1] == FVy)
            ++valeur;
        if (valeur > meilleur) {
            meilleur = valeur;
            choixX = d[0];
            choixY = d[1];
        }
    }
    FVx = choixX;
    FVy = choixY;
}

void TxJeuSnake::Pas()
{
    if (!FHumain)
        ChoisirDirection();
    const QPoint n = FCorps.first() + QPoint(FVx, FVy);
    const bool dedans = n.x() >= 0 && n.x() < FCols && n.y() >= 0 && n.y() < FRows;
    // The tail's cell may be entered when no growth is pending, since the tail leaves it in this
    // same step.
    const bool permis = EstLibre(n.x(), n.y()) || (n == FCorps.last() && FGrandir == 0 && dedans);
    if (!permis) {
        Reinitialiser();
        return;
    }
    FCorps.prepend(n);
    if (n == FPomme) {
        FScore += 10;
        FGrandir += 2;
        PlacerPomme();
    }
    // An apple adds 2 to FGrandir, and each point keeps the tail for one step, this one included,
    // so the snake gains two cells over two steps.
    if (FGrandir < 1)
        FCorps.removeLast();
    else
        --FGrandir;
}

void TxJeuSnake::Touche(int touche)
{
    FHumain = true;
    switch (touche) {
    case tjGauche:
        if (FVx != 1) {
            FVx = -1;
            FVy = 0;
        }
        break;
    case tjHaut:
        if (FVy != 1) {
            FVx = 0;
            FVy = -1;
        }
        break;
    case tjDroite:
        if (FVx != -1) {
            FVx = 1;
            FVy = 0;
        }
        break;
    case tjBas:
        if (FVy != -1) {
            FVx = 0;
            FVy = 1;
        }
        break;
    default:
        break;
    }
}

QString TxJeuSnake::Etat() const
{
    const QPoint t = FCorps.isEmpty() ? QPoint() : FCorps.first();
    return QStringLiteral("tete %1,%2 dir %3,%4 long %5").arg(t.x()).arg(t.y()).arg(FVx).arg(FVy).arg(FCorps.size());
}

void TxJeuSnake::DessinerJeu()
{
    const int w = FCols * FCell, h = FRows * FCell;
    Pave(FOx, FOy, w, h, Melanger(FFond, Hex(0xFFFFFF), 0.04f));
    Contour(FOx - 1, FOy - 1, w + 2, h + 2, Melanger(Hex(0x7F9BB6), Hex(0x111111), 0.4f));
    Disque(FOx + FPomme.x() * FCell + FCell / 2, FOy + FPomme.y() * FCell + FCell / 2, std::max(2, FCell / 2 - 1),
           Hex(0xFF0000));
    for (int i = int(FCorps.size()) - 1; i >= 0; --i) {
        // Segments darken away from the head and stop at half from index 20 on.
        const TColor c = i == 0 ? Hex(0xFFE066) : Melanger(Hex(0x5AD38A), Hex(0x111111), std::min(0.5f, i / 40.0f));
        Pave(FOx + FCorps[i].x() * FCell + 1, FOy + FCorps[i].y() * FCell + 1, FCell - 2, FCell - 2, c);
    }
}

} // namespace zov
