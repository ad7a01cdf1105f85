/*
 * Drops pieces into a well, locks them, clears full rows and lets a planner play while FHumain is
 * false. FGrille holds 0 for an empty cell and the piece's kind plus one for a filled one, while
 * FPiece holds plain 0 and 1 with its top left corner at FPx, FPy. Loge is the one test of whether
 * a piece may stand somewhere, and the moves, the planner and the new piece all go through it.
 * NouvellePiece picks a target with Planifier, Pas walks the piece there and lets it fall, and
 * locking it calls NouvellePiece again.
 */
#include "games/Tetris.h"

#include "ui/foundation/Dessin.h"

#include <algorithm>
#include <climits>

namespace zov {

namespace {

// sorte must lie between 0 and 6, and the order of the shapes has to match the colours in
// CouleurSorte.
const QStringList& Forme(int sorte)
{
    static const QStringList formes[7] = {
        {QStringLiteral("1111")},
        {QStringLiteral("11"), QStringLiteral("11")},
        {QStringLiteral("010"), QStringLiteral("111")},
        {QStringLiteral("100"), QStringLiteral("111")},
        {QStringLiteral("001"), QStringLiteral("111")},
        {QStringLiteral("011"), QStringLiteral("110")},
        {QStringLiteral("110"), QStringLiteral("011")},
    };
    return formes[sorte];
}

TColor CouleurSorte(int sorte)
{
    static const TColor c[7] = {Hex(0x5FD6E6), Hex(0xFFE066), Hex(0xB98CFF), Hex(0xFFB347),
                                Hex(0x4AA3FF), Hex(0x5AD38A), Hex(0xFF0000)};
    return c[std::clamp(sorte, 0, 6)];
}

bool Pleine(const QVector<int>& ligne)
{
    return std::all_of(ligne.begin(), ligne.end(), [](int v) { return v != 0; });
}

} // namespace

TxJeuTetris::TxJeuTetris(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    FCell = std::max(8, std::min((FW - 8) / FCols, (FH - 34) / FRows));
    FOx = (FW - FCols * FCell) / 2;
    FOy = 30;
    // The well has to exist before the first piece, which is planned and tested against it.
    Vider();
    NouvellePiece();
}

void TxJeuTetris::Vider()
{
    FGrille = TxMatrice(FRows, QVector<int>(FCols, 0));
    FScore = 0;
}

TxMatrice TxJeuTetris::Tourner(const TxMatrice& m)
{
    const int r = int(m.size());
    const int c = r > 0 ? int(m[0].size()) : 0;
    TxMatrice n(c, QVector<int>(r, 0));
    // A quarter turn clockwise: each column, read from the bottom up, becomes a row. So 100 over
    // 111 becomes 11, 10, 10, and a piece of 2 rows by 3 becomes 3 by 2. A short source row counts
    // as 0.
    for (int i = 0; i < c; ++i)
        for (int j = 0; j < r; ++j)
            n[i][j] = i < m[r - 1 - j].size() ? m[r - 1 - j][i] : 0;
    return n;
}

bool TxJeuTetris::Loge(const TxMatrice& m, int x, int y) const
{
    for (int i = 0; i < m.size(); ++i)
        for (int j = 0; j < m[i].size(); ++j) {
            if (m[i][j] != 1)
                continue;
            const int c = x + j, r = y + i;
            if (c < 0 || c >= FCols || r >= FRows)
                return false;
            // Cells above the well (r below 0) are accepted, since pieces start at row -2, but
            // their columns were still checked against the sides.
            if (r >= 0 && FGrille[r][c] != 0)
                return false;
        }
    return true;
}

int TxJeuTetris::Evaluer(const TxMatrice& grille)
{
    int score = 0;
    const int rangees = int(grille.size());
    const int colonnes = rangees > 0 ? int(grille[0].size()) : 0;
    for (int c = 0; c < colonnes; ++c) {
        int haut = -1;
        for (int r = 0; r < rangees; ++r)
            if (grille[r][c] != 0) {
                haut = r;
                break;
            }
        if (haut < 0)
            continue;
        // Lower is better: a column costs its height plus 4 for each hole under its top. With the
        // top at row 17 of 20 and one gap below it, that is 3 + 4 = 7.
        score += rangees - haut;
        for (int r = haut + 1; r < rangees; ++r)
            if (grille[r][c] == 0)
                score += 4;
    }
    return score;
}

void TxJeuTetris::NouvellePiece()
{
    const int sorte = Aleatoire(7);
    FPiece = Motif(Forme(sorte));
    FCouleur = sorte;
    // Set before Planifier, which falls back on FPx as the target when it finds no place.
    FPx = 3;
    FPy = -2;
    if (FHumain)
        FCibleX = 3;
    else
        Planifier();
    if (!Loge(FPiece, FPx, FPy))
        Vider();
}

void TxJeuTetris::Planifier()
{
    int meilleur = INT_MAX;
    bool trouve = false;
    TxMatrice garde;
    FCibleX = FPx;
    TxMatrice orientation = CopierMatrice(FPiece);
    for (int o = 0; o < 4; ++o) {
        for (int x = -2; x <= 9; ++x) {
            if (!Loge(orientation, x, 0))
                continue;
            int k = 0;
            // Drops the trial piece straight down from row 0 to where it would rest.
            while (Loge(orientation, x, k + 1))
                ++k;
            TxMatrice copie = CopierMatrice(FGrille);
            for (int i = 0; i < orientation.size(); ++i)
                for (int j = 0; j < orientation[i].size(); ++j)
                    if (orientation[i][j] == 1 && i + k >= 0 && i + k < FRows && j + x >= 0 && j + x < FCols)
                        copie[i + k][j + x] = 1;
            // Full rows stay in the copy and earn 60 off apiece. In an empty well the long bar
            // costs 4 lying flat (four columns of 1) and 4 upright (one column of 4); the strict
            // comparison below keeps the first found, flat at column 0.
            int score = Evaluer(copie);
            for (const auto& ligne : copie)
                if (Pleine(ligne))
                    score -= 60;
            if (score < meilleur) {
                meilleur = score;
                garde = CopierMatrice(orientation);
                trouve = true;
                FCibleX = x;
            }
        }
        orientation = Tourner(orientation);
    }
    // The piece takes its chosen rotation at once, so Pas has just the sideways moves left to
    // make.
    if (trouve)
        FPiece = garde;
}

void TxJeuTetris::Pas()
{
    ++FTick;
    if (!FHumain && FTick % 2 == 0 && FPx != FCibleX) {
        const int x = FPx + (FCibleX > FPx ? 1 : -1);
        if (Loge(FPiece, x, FPy))
            FPx = x;
        else
            FCibleX = FPx;
    }
    if (FTick % 3 != 0)
        return;
    if (Loge(FPiece, FPx, FPy + 1)) {
        ++FPy;
        return;
    }
    for (int i = 0; i < FPiece.size(); ++i)
        for (int j = 0; j < FPiece[i].size(); ++j) {
            const int r = FPy + i, c = FPx + j;
            // Cells still above the top of the well are dropped when the piece locks.
            if (FPiece[i][j] == 1 && r >= 0 && r < FRows && c >= 0 && c < FCols)
                FGrille[r][c] = FCouleur + 1;
        }
    for (int r = FRows - 1; r >= 0;) {
        if (!Pleine(FGrille[r])) {
            --r;
            continue;
        }
        // The rows above slide down by one and r does not move, because the row that has just
        // arrived in its place may be full too.
        for (int k = r; k > 0; --k)
            FGrille[k] = FGrille[k - 1];
        FGrille[0] = QVector<int>(FCols, 0);
        FScore += 100;
    }
    NouvellePiece();
}

void TxJeuTetris::Touche(int touche)
{
    FHumain = true;
    switch (touche) {
    case tjEspace:
        // The piece only drops here; it locks at the next falling step of Pas, so it can still be
        // moved sideways until then.
        while (Loge(FPiece, FPx, FPy + 1))
            ++FPy;
        break;
    case tjGauche:
        if (Loge(FPiece, FPx - 1, FPy))
            --FPx;
        break;
    case tjDroite:
        if (Loge(FPiece, FPx + 1, FPy))
            ++FPx;
        break;
    case tjHaut: {
        // The turn keeps the top left corner in place and is refused if the result does not fit
        // there.
        const TxMatrice t = Tourner(FPiece);
        if (Loge(t, FPx, FPy))
            FPiece = t;
        break;
    }
    case tjBas:
        if (Loge(FPiece, FPx, FPy + 1))
            ++FPy;
        break;
    default:
        break;
    }
    // Keeps the target in step with the player's column.
    FCibleX = FPx;
}

QString TxJeuTetris::Etat() const
{
    return QStringLiteral("piece %1,%2").arg(FPx).arg(FPy);
}

void TxJeuTetris::Bloc(int colonne, int rangee, int sorte)
{
    const int x = FOx + colonne * FCell, y = FOy + rangee * FCell;
    const TColor c = CouleurSorte(sorte);
    Pave(x + 1, y + 1, FCell - 2, FCell - 2, c);
    Pave(x + 1, y + 1, FCell - 2, 3, Melanger(c, Hex(0xFFFFFF), 0.25f));
}

void TxJeuTetris::DessinerJeu()
{
    Pave(FOx, FOy, FCols * FCell, FRows * FCell, Melanger(FFond, Hex(0xFFFFFF), 0.04f));
    Contour(FOx - 1, FOy - 1, FCols * FCell + 2, FRows * FCell + 2, Melanger(Hex(0x7F9BB6), Hex(0x111111), 0.4f));
    for (int r = 0; r < FRows; ++r)
        for (int c = 0; c < FCols; ++c)
            if (FGrille[r][c] != 0)
                Bloc(c, r, FGrille[r][c] - 1);
    for (int i = 0; i < FPiece.size(); ++i)
        for (int j = 0; j < FPiece[i].size(); ++j) {
            const int r = FPy + i, c = FPx + j;
            if (FPiece[i][j] == 1 && r >= 0 && r < FRows && c >= 0 && c < FCols)
                Bloc(c, r, FCouleur);
        }
}

} // namespace zov
