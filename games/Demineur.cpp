/*
 * Plays minesweeper by itself on a grid sized to the window. Reinitialiser lays the mines and
 * opens a first area; every second Pas then asks Agir for one move, a flag or a reveal, until no
 * mine-free cell is hidden. The three matrices are indexed row first, while the methods take the
 * column first. FRestantes decides the end of a game, and FFini counts down to the next one.
 */
#include "games/Demineur.h"

#include "ui/foundation/Dessin.h"

namespace zov {

namespace {

const uint32_t CChiffres[9] = {0, 0x4AA3FF, 0x5AD38A, 0xFF0000, 0xB98CFF, 0xFFB347, 0x5FD6E6, 0x111111, 0x7F9BB6};

// The 8 neighbours, column offset outside, row offset inside.
template <class F>
void PourVoisins(int c, int r, F f)
{
    for (int dc = -1; dc <= 1; ++dc)
        for (int dr = -1; dr <= 1; ++dr)
            if (dc != 0 || dr != 0)
                f(c + dc, r + dr);
}

} // namespace

TxJeuDemineur::TxJeuDemineur(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // The cell size aims at 10 columns by 8 rows and never falls below 10 pixels. A 360 by 300
    // area gives min(35, 33) = 33, hence 10 columns and 8 rows.
    FCell = std::max(10, std::min((FW - 8) / 10, (FH - 34) / 8));
    FCols = std::max(6, (FW - 8) / FCell);
    FRows = std::max(5, (FH - 34) / FCell);
    FOx = (FW - FCols * FCell) / 2;
    FOy = 30;
    Reinitialiser();
}

bool TxJeuDemineur::DansGrille(int c, int r) const
{
    return c >= 0 && r >= 0 && c < FCols && r < FRows;
}

int TxJeuDemineur::MinesVoisines(int c, int r) const
{
    int n = 0;
    // The grid test must come before the matrix is read, since cells on the edge have neighbours
    // outside it.
    PourVoisins(c, r, [&](int x, int y) { n += DansGrille(x, y) ? FMine[y][x] : 0; });
    return n;
}

// Counts hidden neighbours that are flagged or unflagged, according to drapeau.
int TxJeuDemineur::VoisinsCaches(int c, int r, bool drapeau) const
{
    int n = 0;
    PourVoisins(c, r, [&](int x, int y) {
        if (DansGrille(x, y) && !FVue[y][x] && bool(FDrap[y][x]) == drapeau)
            ++n;
    });
    return n;
}

// vc and vr are written only when a cell is found.
bool TxJeuDemineur::PremierCache(int c, int r, int& vc, int& vr) const
{
    bool trouve = false;
    PourVoisins(c, r, [&](int x, int y) {
        if (!trouve && DansGrille(x, y) && !FVue[y][x] && !FDrap[y][x]) {
            trouve = true;
            vc = x;
            vr = y;
        }
    });
    return trouve;
}

// Opens a cell and, where no mine touches it, spreads to its neighbours up to and including the
// numbered edge. The cell is marked before the recursion, which is what makes the recursion end.
// Each cell opened lowers FRestantes once.
void TxJeuDemineur::Decouvrir(int c, int r)
{
    if (!DansGrille(c, r) || FVue[r][c] || FMine[r][c])
        return;
    FVue[r][c] = 1;
    FDrap[r][c] = 0;
    --FRestantes;
    if (MinesVoisines(c, r) == 0)
        PourVoisins(c, r, [this](int x, int y) { Decouvrir(x, y); });
}

void TxJeuDemineur::Reinitialiser()
{
    const TxMatrice vide(FRows, QVector<int>(FCols, 0));
    FMine = vide;
    FVue = vide;
    FDrap = vide;
    FNbMines = std::max(3, FCols * FRows / 7);
    // k advances only on a free cell, so the count is exact even when a draw repeats. One cell in
    // seven leaves plenty free: 80 cells get 11 mines.
    for (int k = 0; k < FNbMines;) {
        const int c = Aleatoire(FCols);
        const int r = Aleatoire(FRows);
        if (!FMine[r][c]) {
            FMine[r][c] = 1;
            ++k;
        }
    }
    FRestantes = FCols * FRows - FNbMines;
    FFini = 0;
    int c = 0, r = 0;
    // Looks for a cell without neighbouring mines, so that the game opens on an area. The number
    // of tries is bounded because such a cell may not exist; the last draw is then opened if it is
    // not a mine, and otherwise Agir starts with a guess.
    for (int essai = 0; essai < 501; ++essai) {
        c = Aleatoire(FCols);
        r = Aleatoire(FRows);
        if (!FMine[r][c] && MinesVoisines(c, r) == 0)
            break;
    }
    if (!FMine[r][c])
        Decouvrir(c, r);
}

bool TxJeuDemineur::Agir()
{
    int vc = 0, vr = 0;
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c) {
            if (!FVue[r][c])
                continue;
            const int n = MinesVoisines(c, r), u = VoisinsCaches(c, r, false);
            // When the mines still unflagged equal the hidden unflagged cells, all of those are
            // mines: 3 mines, 1 flag and 2 hidden cells allow a flag. One is placed per call, so
            // the moves can be watched.
            if (n > 0 && u > 0 && n - VoisinsCaches(c, r, true) == u && PremierCache(c, r, vc, vr)) {
                FDrap[vr][vc] = 1;
                return true;
            }
        }
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c) {
            if (!FVue[r][c])
                continue;
            const int n = MinesVoisines(c, r);
            // The opposite case: all the mines are flagged, so the other hidden neighbours can be
            // opened. This holds because the rule above places flags on real mines only.
            if (n > 0 && VoisinsCaches(c, r, true) == n && VoisinsCaches(c, r, false) > 0 &&
                PremierCache(c, r, vc, vr)) {
                Decouvrir(vc, vr);
                return true;
            }
        }
    // Guesses are drawn among the cells without a mine: the player never
    // loses, next to the revealed area when it can.
    QVector<QPoint> bord, tous;
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c) {
            if (FVue[r][c] || FDrap[r][c] || FMine[r][c])
                continue;
            tous << QPoint(c, r);
            bool touche = false;
            for (int x = c - 1; x <= c + 1; ++x)
                for (int y = r - 1; y <= r + 1; ++y)
                    touche = touche || (DansGrille(x, y) && FVue[y][x]);
            if (touche)
                bord << QPoint(c, r);
        }
    // Both operands are lvalues, so this binds to one of the two lists without copying.
    const QVector<QPoint>& candidats = bord.isEmpty() ? tous : bord;
    if (candidats.isEmpty())
        return false;
    const QPoint p = candidats[Aleatoire(int(candidats.size()))];
    Decouvrir(p.x(), p.y());
    return true;
}

void TxJeuDemineur::Pas()
{
    ++FTick;
    // The finished board stays on view while FFini counts down, and the new game is laid when it
    // reaches 0.
    if (FFini >= 1) {
        if (--FFini == 0)
            Reinitialiser();
        return;
    }
    if (FTick % 2 != 0)
        return;
    if (FRestantes > 0) {
        if (!Agir())
            FFini = 2;
        return;
    }
    // The mines not deduced during play are flagged for the final picture.
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c)
            if (FMine[r][c])
                FDrap[r][c] = 1;
    FScore += 100;
    FFini = 14;
}

QString TxJeuDemineur::Etat() const
{
    return QStringLiteral("%1 cases sures restantes, %2 mines").arg(FRestantes).arg(FNbMines);
}

void TxJeuDemineur::DessinerJeu()
{
    const TColor cache = Hex(0x7F9BB6);
    const TColor arete = Melanger(cache, Hex(0xFFFFFF), 0.35f);
    const TColor ouverte = Melanger(FFond, Hex(0xFFFFFF), 0.06f);
    Contour(FOx - 1, FOy - 1, FCols * FCell + 2, FRows * FCell + 2, Melanger(cache, Hex(0x111111), 0.4f));
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c) {
            const int x = FOx + c * FCell, y = FOy + r * FCell;
            if (FVue[r][c]) {
                Pave(x + 1, y + 1, FCell - 2, FCell - 2, ouverte);
                // A cell touching no mine stays blank, so the first entry of CChiffres is not
                // used.
                if (const int n = MinesVoisines(c, r))
                    Ecrire(x, y, FCell, FCell, QString::number(n), 3 * FCell / 5, Hex(CChiffres[n]));
                continue;
            }
            Pave(x + 1, y + 1, FCell - 2, FCell - 2, cache);
            Pave(x + 1, y + 1, FCell - 2, 2, arete);
            Pave(x + 1, y + 1, 2, FCell - 2, arete);
            if (FDrap[r][c]) {
                const int m = x + FCell / 2;
                Trait(m, y + 3, m, y + FCell - 3, Hex(0x111111), 2);
                Polygone({QPoint(m, y + 3), QPoint(x + FCell - 3, y + FCell / 3), QPoint(m, y + 2 * FCell / 3 - 2)},
                         Hex(0xFF0000));
            }
        }
}

} // namespace zov
