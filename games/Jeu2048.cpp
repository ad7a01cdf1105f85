/*
 * Plays the tile game on a flat array of 16 values, for the automatic player and the keyboard
 * alike. Both go through Jouer, which applies Glisser, adds the gain and places a new tile only if
 * something moved. MeilleurSens tries Glisser on copies of the board, so choosing a move leaves FG
 * untouched. The first call to Touche sets FHumain, after which Pas only counts ticks.
 */
#include "games/Jeu2048.h"

#include "ui/foundation/Dessin.h"

#include <algorithm>

namespace zov {

namespace {

const uint32_t CTuiles[11] = {0xDBE6F1, 0xFFE066, 0xFFB347, 0xFF0000, 0xFF44AA, 0xB98CFF,
                              0x5FD6E6, 0x4AA3FF, 0x5AD38A, 0xFFE066, 0xFFB347};

// The index of the k-th cell of line i, read towards the side of the move.
int Indice(int sens, int i, int k)
{
    // Row 1 moved right reads cells 7, 6, 5, 4; column 1 moved down reads 13, 9, 5, 1.
    switch (sens) {
    case sGauche:
        return i * 4 + k;
    case sDroite:
        return i * 4 + 3 - k;
    case sHaut:
        return k * 4 + i;
    default:
        return (3 - k) * 4 + i;
    }
}

// Gives the colour index in CTuiles: 2 gives 1, 4 gives 2, and 1024 or more gives 10, the last
// entry.
int Exposant(int v)
{
    int k = 0;
    while (k < 10 && (2 << k) <= v)
        ++k;
    return k;
}

} // namespace

TxJeu2048::TxJeu2048(int largeur, int hauteur) : TxJeuDemo(largeur, hauteur)
{
    // Leaves 36 pixels above the board and 10 below: 320 x 330 gives min(76, 71) = 71 per cell.
    FCell = std::max(20, std::min((FW - 16) / 4, (FH - 46) / 4));
    FOx = (FW - 4 * FCell) / 2;
    FOy = 36;
    Reinitialiser();
}

void TxJeu2048::Reinitialiser()
{
    FG.fill(0);
    FScore = 0;
    AjouterTuile();
    AjouterTuile();
}

int TxJeu2048::CasesVides(const TGrille2048& g)
{
    return int(std::count(g.begin(), g.end(), 0));
}

void TxJeu2048::AjouterTuile()
{
    if (CasesVides(FG) == 0)
        return;
    // Draws cells until a free one comes up. The bound ends the loop even if a scripted random
    // sequence keeps hitting occupied cells; no tile is then added.
    for (int essai = 0; essai < 201; ++essai) {
        const int r = Aleatoire(4);
        const int c = Aleatoire(4);
        if (FG[r * 4 + c] == 0) {
            FG[r * 4 + c] = Aleatoire(10) == 0 ? 4 : 2;
            return;
        }
    }
}

int TxJeu2048::Glisser(TGrille2048& g, int sens)
{
    int gain = 0;
    bool bouge = false;
    for (int i = 0; i < 4; ++i) {
        int valeurs[4], n = 0;
        for (int k = 0; k < 4; ++k)
            if (const int v = g[Indice(sens, i, k)])
                valeurs[n++] = v;
        int ligne[4] = {0, 0, 0, 0}, m = 0;
        for (int k = 0; k < n; ++k) {
            // Pairs merge from the side of the move, and skipping the second tile keeps a sum from
            // merging again: 2 2 4 becomes 4 4, not 8.
            if (k + 1 < n && valeurs[k] == valeurs[k + 1]) {
                ligne[m++] = 2 * valeurs[k];
                gain += 2 * valeurs[k];
                ++k;
            } else {
                ligne[m++] = valeurs[k];
            }
        }
        for (int k = 0; k < 4; ++k) {
            int& cellule = g[Indice(sens, i, k)];
            bouge = bouge || cellule != ligne[k];
            cellule = ligne[k];
        }
    }
    // A slide without a merge returns 0 and is still a valid move, hence the separate -1.
    return bouge ? gain : -1;
}

void TxJeu2048::Jouer(int sens)
{
    const int gain = Glisser(FG, sens);
    if (gain < 0)
        return;
    FScore += gain;
    AjouterTuile();
}

int TxJeu2048::MeilleurSens() const
{
    int choix = -1, meilleur = 0;
    for (int sens = 0; sens < 4; ++sens) {
        TGrille2048 copie = FG;
        const int g = Glisser(copie, sens);
        if (g < 0)
            continue;
        // For two 2s side by side alone in the top row, left scores 6 x 15 + 4 + 2 = 96, right 94
        // and down 84. Ties keep the earlier direction.
        const int valeur = 6 * CasesVides(copie) + g + (sens == sGauche || sens == sHaut ? 2 : 0);
        if (choix < 0 || valeur > meilleur) {
            choix = sens;
            meilleur = valeur;
        }
    }
    return choix;
}

void TxJeu2048::Pas()
{
    ++FTick;
    // The automatic player moves on every third tick, and starts a new board when none of the four
    // directions moves anything.
    if (FHumain || FTick % 3 != 0)
        return;
    const int sens = MeilleurSens();
    if (sens < 0)
        Reinitialiser();
    else
        Jouer(sens);
}

void TxJeu2048::Touche(int touche)
{
    // Set before the switch, so even a key that moves nothing ends the automatic play.
    FHumain = true;
    switch (touche) {
    case tjGauche:
        Jouer(sGauche);
        break;
    case tjHaut:
        Jouer(sHaut);
        break;
    case tjDroite:
        Jouer(sDroite);
        break;
    case tjBas:
        Jouer(sBas);
        break;
    default:
        break;
    }
}

QString TxJeu2048::Etat() const
{
    QStringList r;
    for (int v : FG)
        r << QString::number(v);
    return r.join(u' ');
}

TColor TxJeu2048::CouleurTexte(int valeur)
{
    return valeur == 2 || valeur == 4 ? Hex(0x111111) : Hex(0xFFFFFF);
}

int TxJeu2048::HauteurTexte(int valeur) const
{
    // Four digits need smaller type: with FCell = 70, 28 pixels below 1000 and 20 from there on.
    return valeur < 1000 ? 2 * FCell / 5 : 2 * FCell / 7;
}

void TxJeu2048::DessinerJeu()
{
    const TColor blanc = Hex(0xFFFFFF);
    Pave(FOx - 4, FOy - 4, 4 * FCell + 8, 4 * FCell + 8, Melanger(FFond, blanc, 0.08f));
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const int x = FOx + c * FCell, y = FOy + r * FCell, v = FG[r * 4 + c];
            if (v == 0) {
                Pave(x + 2, y + 2, FCell - 4, FCell - 4, Melanger(FFond, blanc, 0.03f));
                continue;
            }
            const TColor t = Hex(CTuiles[Exposant(v)]);
            Pave(x + 2, y + 2, FCell - 4, FCell - 4, Melanger(t, Hex(0x111111), 0.15f));
            Pave(x + 2, y + 2, FCell - 4, 3, Melanger(t, blanc, 0.3f));
            Ecrire(x + 2, y + 2, FCell - 4, FCell - 4, QString::number(v), HauteurTexte(v), CouleurTexte(v));
        }
}

} // namespace zov
