#pragma once
// The two shooting games: a marching formation over four shields, and its
// variant without shields whose invaders dive one at a time. Neither takes
// keys; the ship plays by itself and is never hit.
#include "games/Jeux.h"

namespace zov {

struct TEnvahisseur {
    double X = 0, Y = 0;
    double X0 = 0, Y0 = 0;
    int Rang = 0;
    int T = 0;
    bool Vivant = false;
};

struct TTir {
    double X = 0, Y = 0;
};

struct TBloc {
    int X = 0, Y = 0;
    bool Vivant = false;
};

class TxJeuInvaders : public TxJeuDemo {
public:
    TxJeuInvaders(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Space Invaders"); }
    int Intervalle() const override { return 40; }
    static bool AvecEntete() { return true; }
    static bool Jouable() { return false; }

    // The state, open to the tests.
    bool FGalaga = false;
    double FVaisseauX = 0;
    QVector<TEnvahisseur> FInv;
    int FDir = 1;
    QVector<TTir> FTirs;
    QVector<TTir> FBombes;
    QVector<TBloc> FBlocs;
    int FTick = 0;
    int FPlongeur = -1;

    void NouvelleVague();
    void PoserAbris();
    bool AbriTouche(double x, double y);

protected:
    void DessinerJeu() override;
};

class TxJeuGalaga : public TxJeuInvaders {
public:
    TxJeuGalaga(int largeur, int hauteur);
    QString Nom() const override { return QStringLiteral("Galaga"); }
};

} // namespace zov
