/*
 * Plays a gold hunt by itself on a constant character map. Pas counts ticks and moves the runner
 * on one rhythm and the guards on a slower one; both ask Chemin for a route, which explores the
 * moves Voisins derives from the map. The map never changes: FLingots alone records the gold left,
 * and Reinitialiser refills it from the map. FChemin keeps the runner's route between steps, so
 * code that places him elsewhere must clear it.
 */
#include "games/Lode.h"

#include "ui/foundation/Dessin.h"

#include <QQueue>

namespace zov {

namespace {

const char* const CCarte[TxJeuLode::FRows] = {
    "...............", ".G..H.....H...G", "####H#####H####", "....H.....H....",
    ".G..H-----H.G..", "#########.#####", "........H......", ".G.####.H..G...",
    "#####...H####..", "....H...H......", ".G..H.G.H...G..", "###############",
};

bool Dedans(int x, int y)
{
    return x >= 0 && y >= 0 && x < TxJeuLode::FCols && y < TxJeuLode::FRows;
}

// Indexed row first, unlike FLingots. Everything outside the map reads as brick, so a cell that is
// not a wall is also a valid index and the movement code needs no bounds tests.
char Case(int x, int y)
{
    return Dedans(x, y) ? CCarte[y][x] : '#';
}

} // namespace

TxJeuLode::TxJeuLode(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // A 300 by 200 area gives min(294 / 15, 170 / 12) = 14 pixels a cell and puts the grid at (45,
    // 26). The floor of 10 keeps the figures' body height, c - 10, from going negative.
    FCell = std::max(10, std::min((FW - 6) / FCols, (FH - 30) / FRows));
    FOx = (FW - FCols * FCell) / 2;
    FOy = (FH - FRows * FCell) / 2 + 10;
    Reinitialiser();
}

void TxJeuLode::Reinitialiser()
{
    for (int x = 0; x < FCols; ++x)
        for (int y = 0; y < FRows; ++y)
            FLingots[x][y] = Case(x, y) == 'G';
    FCoureur = {7, 10};
    FGardiens = {QPoint(0, 1), QPoint(14, 6)};
    FChemin.clear();
    FScore = 0;
}

bool TxJeuLode::EstMur(int x, int y)
{
    return Case(x, y) == '#';
}

bool TxJeuLode::EstEchelle(int x, int y)
{
    return Case(x, y) == 'H';
}

bool TxJeuLode::EstBarre(int x, int y)
{
    return Case(x, y) == '-';
}

bool TxJeuLode::EstSoutenu(int x, int y)
{
    return EstEchelle(x, y) || EstBarre(x, y) || EstMur(x, y + 1) || EstEchelle(x, y + 1);
}

// Returns the landing cell, not the next one: from (9, 5), the gap under the bar, it passes (9, 6)
// and stops at (9, 7), above brick.
QPoint TxJeuLode::Chute(int x, int y)
{
    while (!EstSoutenu(x, y) && y < FRows - 1)
        ++y;
    return {x, y};
}

// A fall counts as a single move and may have no way back, so routes are not reversible. The order
// up, down, left, right settles ties between equally short routes.
QVector<QPoint> TxJeuLode::Voisins(const QPoint& p)
{
    const int x = p.x(), y = p.y();
    QVector<QPoint> r;
    if (EstEchelle(x, y) && !EstMur(x, y - 1))
        r << QPoint(x, y - 1);
    if (!EstMur(x, y + 1))
        r << Chute(x, y + 1);
    if (!EstMur(x - 1, y))
        r << Chute(x - 1, y);
    if (!EstMur(x + 1, y))
        r << Chute(x + 1, y);
    return r;
}

QVector<QPoint> TxJeuLode::Chemin(const QPoint& depart, const QPoint& cible) const
{
    const bool modeOr = !Dedans(cible.x(), cible.y());
    std::array<std::array<bool, FRows>, FCols> vu{};
    std::array<std::array<QPoint, FRows>, FCols> avant{};
    QQueue<QPoint> file;
    file.enqueue(depart);
    vu[depart.x()][depart.y()] = true;
    bool trouve = false;
    QPoint fin;
    while (!file.isEmpty()) {
        const QPoint c = file.dequeue();
        // Cells leave the queue in order of distance, so the first match is the nearest in moves.
        // In gold mode the start itself does not count.
        if (modeOr ? (FLingots[c.x()][c.y()] && c != depart) : c == cible) {
            trouve = true;
            fin = c;
            break;
        }
        for (const QPoint& v : Voisins(c))
            if (!vu[v.x()][v.y()]) {
                // Marked when queued, so a cell enters the queue once and keeps its first,
                // shortest predecessor.
                vu[v.x()][v.y()] = true;
                avant[v.x()][v.y()] = c;
                file.enqueue(v);
            }
    }
    QVector<QPoint> r;
    if (!trouve)
        return r;
    for (QPoint c = fin; c != depart; c = avant[c.x()][c.y()])
        r.prepend(c);
    return r;
}

int TxJeuLode::Lingots() const
{
    int n = 0;
    for (const auto& colonne : FLingots)
        for (bool b : colonne)
            n += b ? 1 : 0;
    return n;
}

// A fall shows row by row; a path cell below in another column is reached
// sideways first.
void TxJeuLode::AvancerCoureur()
{
    if (FChemin.isEmpty())
        FChemin = Chemin(FCoureur);
    if (!FChemin.isEmpty()) {
        const QPoint n = FChemin.first();
        // The route's first cell stays in place until it is reached. For a drop from (9, 4) to (9,
        // 7) the runner shows at rows 5 and 6, and the third step lands and removes the cell.
        if (n.x() == FCoureur.x() && n.y() > FCoureur.y() + 1) {
            FCoureur.ry() += 1;
        } else if (n.y() > FCoureur.y() && n.x() != FCoureur.x()) {
            FCoureur.rx() = n.x();
        } else {
            FCoureur = n;
            FChemin.removeFirst();
        }
        if (FLingots[FCoureur.x()][FCoureur.y()]) {
            FLingots[FCoureur.x()][FCoureur.y()] = false;
            FScore += 50;
            FChemin.clear();
        }
    }
    if (Lingots() == 0) {
        // Reinitialiser zeroes FScore, so the total is saved around it.
        const int score = FScore;
        Reinitialiser();
        FScore = score + 200;
    }
}

void TxJeuLode::AvancerGardien(QPoint& g)
{
    if (Hasard() < 0.7) {
        // The route is empty when the guard already shares the runner's cell or cannot reach it,
        // as while he is in mid-fall; a random move follows instead.
        const QVector<QPoint> chemin = Chemin(g, FCoureur);
        if (!chemin.isEmpty()) {
            g = chemin.first();
            return;
        }
    }
    const QVector<QPoint> voisins = Voisins(g);
    if (!voisins.isEmpty())
        g = voisins[Aleatoire(int(voisins.size()))];
}

void TxJeuLode::Pas()
{
    ++FTick;
    if (FTick % 7 == 0)
        AvancerCoureur();
    if (FTick % 11 == 0)
        for (QPoint& g : FGardiens) {
            AvancerGardien(g);
            // Reinitialiser rewrites the fixed array in place, so g stays valid and the loop goes
            // on with the next guard from its starting cell.
            if (g == FCoureur)
                Reinitialiser();
        }
}

void TxJeuLode::DessinerJeu()
{
    const int c = FCell;
    const TColor brique = Melanger(Hex(0x8A5A2B), Hex(0xFF0000), 0.35f);
    const TColor joint = Melanger(Hex(0x8A5A2B), Hex(0x111111), 0.5f);
    const TColor echelle = Hex(0x5FD6E6);
    for (int y = 0; y < FRows; ++y)
        for (int x = 0; x < FCols; ++x) {
            const int a = FOx + x * c, b = FOy + y * c;
            if (EstMur(x, y)) {
                Pave(a + 1, b + 1, c - 2, c - 2, brique);
                Pave(a + 1, b + c / 2, c - 2, 1, joint);
            } else if (EstEchelle(x, y)) {
                Trait(a + 4, b, a + 4, b + c, echelle, 1);
                Trait(a + c - 5, b, a + c - 5, b + c, echelle, 1);
                Trait(a + 4, b + c / 2, a + c - 5, b + c / 2, echelle, 1);
            } else if (EstBarre(x, y)) {
                Trait(a, b + 3, a + c, b + 3, Hex(0xDBE6F1), 1);
            } else if (FLingots[x][y]) {
                Pave(a + c / 2 - 4, b + c - 7, 8, 5, Hex(0xFFE066));
            }
        }
    const auto figure = [this, c](const QPoint& p, TColor corps, TColor pieds) {
        const int cx = FOx + p.x() * c + c / 2, haut = FOy + p.y() * c, bas = haut + c;
        Pave(cx - 4, haut + 2, 8, 6, Hex(0xF0C8A0));
        Pave(cx - 5, haut + 8, 10, c - 10, corps);
        Pave(cx - 5, bas - 3, 4, 3, pieds);
        Pave(cx + 1, bas - 3, 4, 3, pieds);
    };
    figure(FCoureur, Hex(0xDBE6F1), Hex(0xFF0000));
    for (const QPoint& g : FGardiens)
        figure(g, Hex(0x4AA3FF), Hex(0x111111));
}

} // namespace zov
