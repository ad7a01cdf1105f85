#pragma once
// Sliding tiles on a 4 x 4 board: equal neighbours merge into their sum. A
// one-move greedy rule plays until the first key.
#include "games/Jeux.h"

#include <array>

namespace zov {

// The board row by row, cell (r, c) at r * 4 + c; 0 is an empty cell.
using TGrille2048 = std::array<int, 16>;

// Directions of a move.
enum TxSens2048 : int { sGauche = 0, sDroite = 1, sHaut = 2, sBas = 3 };

class TxJeu2048 : public TxJeuDemo {
public:
    TxJeu2048(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("2048"); }
    int Intervalle() const override { return 100; }
    void Touche(int touche) override;
    QString Etat() const override;
    static bool AvecEntete() { return true; }
    static bool Jouable() { return true; }

    // The state, open to the tests.
    TGrille2048 FG{};
    int FCell = 20;
    int FOx = 0, FOy = 36;
    int FTick = 0;

    void Reinitialiser();
    static int CasesVides(const TGrille2048& g);
    void AjouterTuile();
    // The move on that board: its gain, or -1 when nothing moved.
    static int Glisser(TGrille2048& g, int sens);
    void Jouer(int sens);
    // The automatic player's move, -1 when the board is blocked.
    int MeilleurSens() const;
    // The text of a tile: dark on the two light ones, white above.
    static TColor CouleurTexte(int valeur);
    int HauteurTexte(int valeur) const;

protected:
    void DessinerJeu() override;
};

} // namespace zov
