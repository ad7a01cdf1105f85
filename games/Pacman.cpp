/*
 * Runs a maze chase in which both sides steer themselves. Pas moves the eater on every sixth tick
 * and the ghosts on every eighth, so the eater makes four moves to their three, and tests for a
 * capture after each side has moved. Most moves go through the same chain: Ouvertes lists
 * directions, Choisir draws one and Avancer applies it. FPoints holds the dots left; Reinitialiser
 * refills it and resets the characters and score, but leaves the tick and mouth counters running.
 */
#include "games/Pacman.h"

#include "ui/foundation/Dessin.h"

#include <climits>
#include <cmath>
#include <cstdlib>

namespace zov {

namespace {

const char* const CLabyrinthe[TxJeuPacman::FTaille] = {
    "###############", "#.............#", "#.###.###.###.#", "#.#.........#.#", "#.#.###.###.#.#",
    "#.....#.#.....#", "###.#.#.#.#.###", "#...#.....#...#", "#.#.#######.#.#", "#.#.........#.#",
    "#.#.###.###.#.#", "#...#.....#...#", "#.###.###.###.#", "#.............#", "###############",
};

// Right, left, down, up: the order every choice tries them in.
const int CDirections[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};

// Relies on the heading being one of the four unit steps, which the starting values and Avancer
// ensure.
bool Inverse(const int d[2], const TPersonnage& p)
{
    return d[0] == -p.Dx && d[1] == -p.Dy;
}

bool Courante(const int d[2], const TPersonnage& p)
{
    return d[0] == p.Dx && d[1] == p.Dy;
}

// The directions open ahead without turning back; the way back alone in a
// dead end.
QVector<int> Ouvertes(const TPersonnage& p)
{
    QVector<int> r;
    for (int i = 0; i < 4; ++i)
        if (!Inverse(CDirections[i], p) && !TxJeuPacman::EstMur(p.X + CDirections[i][0], p.Y + CDirections[i][1]))
            r << i;
    if (r.isEmpty())
        for (int i = 0; i < 4; ++i)
            if (Inverse(CDirections[i], p))
                r << i;
    return r;
}

// The final draw can also pick the current heading. With garder at 0.75 and two open directions,
// going straight on has a probability of 0.75 + 0.25 / 2 = 0.875. Hasard is called only when the
// current heading is in the list, which matters to scripted draws.
int Choisir(const QVector<int>& liste, const TPersonnage& p, double garder)
{
    for (int i : liste)
        if (Courante(CDirections[i], p) && Hasard() < garder)
            return i;
    return liste[Aleatoire(int(liste.size()))];
}

void Avancer(TPersonnage& p, int i)
{
    const int dx = CDirections[i][0], dy = CDirections[i][1];
    // A blocked move leaves both the position and the heading as they were.
    if (TxJeuPacman::EstMur(p.X + dx, p.Y + dy))
        return;
    p.Dx = dx;
    p.Dy = dy;
    p.X += dx;
    p.Y += dy;
}

} // namespace

TxJeuPacman::TxJeuPacman(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // A 300 by 200 area gives min(294 / 15, 170 / 15) = 11 pixels a cell and puts the maze at (67,
    // 27).
    FCell = std::max(10, std::min((FW - 6) / FTaille, (FH - 30) / FTaille));
    FOx = (FW - FTaille * FCell) / 2;
    FOy = (FH - FTaille * FCell) / 2 + 10;
    Reinitialiser();
}

bool TxJeuPacman::EstMur(int x, int y)
{
    // The bounds come first, so the maze is never read outside its rows.
    return x < 0 || y < 0 || x >= FTaille || y >= FTaille || CLabyrinthe[y][x] == '#';
}

void TxJeuPacman::Reinitialiser()
{
    for (int x = 0; x < FTaille; ++x)
        for (int y = 0; y < FTaille; ++y)
            FPoints[x][y] = !EstMur(x, y);
    FPac = {1, 1, 1, 0, Hex(0xFFE066)};
    FFantomes[0] = {7, 7, 1, 0, Hex(0xFF0000)};
    FFantomes[1] = {13, 13, -1, 0, Hex(0x5FD6E6)};
    FScore = 0;
}

// Counts columns plus rows and ignores walls, so the real walk is never shorter than this.
int TxJeuPacman::DistanceFantomes(int x, int y) const
{
    int d = INT_MAX;
    for (const TPersonnage& f : FFantomes)
        d = std::min(d, std::abs(f.X - x) + std::abs(f.Y - y));
    return d;
}

bool TxJeuPacman::Attrape() const
{
    for (const TPersonnage& f : FFantomes)
        if (f.X == FPac.X && f.Y == FPac.Y)
            return true;
    return false;
}

int TxJeuPacman::PointsRestants() const
{
    int n = 0;
    for (const auto& colonne : FPoints)
        for (bool b : colonne)
            n += b ? 1 : 0;
    return n;
}

void TxJeuPacman::DeplacerPac()
{
    const QVector<int> candidats = Ouvertes(FPac);
    QVector<int> surs;
    // Drops steps that end within two cells of a ghost. From (1, 1) with the nearest ghost at (4,
    // 1), going right leaves 2 and is dropped, while going down leaves 4 and is kept.
    for (int i : candidats)
        if (DistanceFantomes(FPac.X + CDirections[i][0], FPac.Y + CDirections[i][1]) >= 3)
            surs << i;
    // With every way threatened, the eater still moves and takes its chance among them all.
    if (surs.isEmpty())
        surs = candidats;
    Avancer(FPac, Choisir(surs, FPac, 0.75));
}

void TxJeuPacman::DeplacerFantome(TPersonnage& f)
{
    Avancer(f, Choisir(Ouvertes(f), f, 0.6));
}

// Takes the one step that ends nearest the eater, walls between them ignored, and unlike Ouvertes
// it may turn back. Ties go to the first direction in the table: from (7, 7) towards (1, 1), left
// and up both leave 11, so left wins.
void TxJeuPacman::Poursuivre(TPersonnage& f)
{
    int choix = -1, meilleure = INT_MAX;
    for (int i = 0; i < 4; ++i) {
        const int x = f.X + CDirections[i][0], y = f.Y + CDirections[i][1];
        if (EstMur(x, y))
            continue;
        const int d = std::abs(x - FPac.X) + std::abs(y - FPac.Y);
        if (d < meilleure) {
            meilleure = d;
            choix = i;
        }
    }
    if (choix < 0)
        for (int i = 0; i < 4; ++i)
            if (Courante(CDirections[i], f))
                choix = i;
    if (choix >= 0)
        Avancer(f, choix);
}

void TxJeuPacman::Pas()
{
    ++FTick;
    if (FTick % 6 == 0) {
        DeplacerPac();
        // Tested before the ghosts move, so on a tick that moves both sides they cannot swap cells
        // unnoticed.
        if (Attrape()) {
            Reinitialiser();
            return;
        }
        if (FPoints[FPac.X][FPac.Y]) {
            FPoints[FPac.X][FPac.Y] = false;
            FScore += 10;
            if (PointsRestants() == 0)
                Reinitialiser();
        }
    }
    if (FTick % 8 == 0) {
        for (TPersonnage& f : FFantomes) {
            if (Hasard() < 0.35)
                Poursuivre(f);
            else
                DeplacerFantome(f);
        }
        if (Attrape()) {
            Reinitialiser();
            return;
        }
    }
    FBouche = (FBouche + 1) % 20;
}

void TxJeuPacman::DessinerJeu()
{
    const TColor mur = Melanger(FFond, Hex(0x4AA3FF), 0.35f);
    const int demi = FCell / 2;
    for (int y = 0; y < FTaille; ++y)
        for (int x = 0; x < FTaille; ++x) {
            const int cx = FOx + x * FCell, cy = FOy + y * FCell;
            if (EstMur(x, y))
                Pave(cx + 2, cy + 2, FCell - 4, FCell - 4, mur);
            else if (FPoints[x][y])
                Pave(cx + demi - 1, cy + demi - 1, 3, 3, Hex(0xDBE6F1));
        }
    const auto centre = [this, demi](const TPersonnage& p) {
        return QPoint(FOx + p.X * FCell + demi, FOy + p.Y * FCell + demi);
    };
    const QPoint c = centre(FPac);
    const double theta = std::atan2(double(FPac.Dy), double(FPac.Dx));
    // Rises from 0 to 10 and falls back over twenty ticks, which opens the mouth up to 0.6 radian
    // on each side of the heading.
    const int m = FBouche < 10 ? FBouche : 20 - FBouche;
    const double a = m / 10.0 * 0.6;
    QVector<QPoint> bouche{c};
    // The outline starts at the centre and follows the circle from one lip to the other. With a at
    // 0.3 this adds 19 points.
    for (int k = 0;; ++k) {
        const double t = theta + a + 0.3 * k;
        if (t > theta + 2 * M_PI - a)
            break;
        bouche << QPoint(c.x() + int(std::lround(9 * std::cos(t))), c.y() + int(std::lround(9 * std::sin(t))));
    }
    Polygone(bouche, FPac.Couleur);
    for (const TPersonnage& f : FFantomes) {
        const QPoint g = centre(f);
        const int cx = g.x(), cy = g.y();
        QVector<QPoint> corps;
        // Screen y grows downwards, so angles from pi to 2 pi trace the upper half, the ghost's
        // dome; the five points after it form the jagged hem.
        for (int k = 0;; ++k) {
            const double t = M_PI + 0.3 * k;
            if (t > 2 * M_PI)
                break;
            corps << QPoint(cx + int(std::lround(8 * std::cos(t))), cy - 2 + int(std::lround(8 * std::sin(t))));
        }
        corps << QPoint(cx + 8, cy + 8) << QPoint(cx + 4, cy + 5) << QPoint(cx, cy + 8) << QPoint(cx - 4, cy + 5)
              << QPoint(cx - 8, cy + 8);
        Polygone(corps, f.Couleur);
        Pave(cx - 5, cy - 4, 3, 3, Hex(0xFFFFFF));
        Pave(cx + 2, cy - 4, 3, 3, Hex(0xFFFFFF));
    }
}

} // namespace zov
