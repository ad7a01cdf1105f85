#pragma once
// Maze chase: the eater walks a fixed maze eating dots while two ghosts
// wander or chase it; a capture or a cleared maze starts it again.
#include "games/Jeux.h"

#include <array>

namespace zov {

struct TPersonnage {
    int X = 0, Y = 0;
    int Dx = 1, Dy = 0;
    TColor Couleur = 0;
};

class TxJeuPacman : public TxJeuDemo {
public:
    static constexpr int FTaille = 15;

    TxJeuPacman(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Pac-Man"); }
    int Intervalle() const override { return 30; }
    static bool AvecEntete() { return true; }
    static bool Jouable() { return false; }

    // The state, open to the tests.
    int FCell = 10;
    int FOx = 0, FOy = 0;
    int FTick = 0;
    int FBouche = 0;
    std::array<std::array<bool, FTaille>, FTaille> FPoints{}; // [x][y]
    TPersonnage FPac;
    std::array<TPersonnage, 2> FFantomes;

    void Reinitialiser();
    static bool EstMur(int x, int y);
    void DeplacerPac();
    void DeplacerFantome(TPersonnage& f);
    void Poursuivre(TPersonnage& f);
    int DistanceFantomes(int x, int y) const;
    bool Attrape() const;
    int PointsRestants() const;

protected:
    void DessinerJeu() override;
};

} // namespace zov
