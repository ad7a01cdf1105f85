#pragma once
// Brick-breaker: a ball between three walls, a paddle and 48 bricks; the
// paddle plays by itself until the first key.
#include "games/Jeux.h"

namespace zov {

struct TBrique {
    int X = 0, Y = 0;
    TColor Couleur = 0;
    bool Vivante = false;
};

class TxJeuArkanoid : public TxJeuDemo {
public:
    TxJeuArkanoid(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Arkanoid"); }
    int Intervalle() const override { return 16; }
    void Touche(int touche) override;
    QString Etat() const override;
    static bool AvecEntete() { return true; }
    static bool Jouable() { return true; }

    // The state, open to the tests.
    QVector<TBrique> FBriques;
    double FBx = 0, FBy = 0;
    double FVx = 0, FVy = 0;
    double FRaqX = 0;
    int FRaqL = 54;

    void ConstruireMur();
    void ReplacerBalle();

protected:
    void DessinerJeu() override;
};

} // namespace zov
