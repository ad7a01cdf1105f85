#pragma once
// Snake on a walled board: it eats apples and grows; a wall or itself starts
// a new snake. A greedy rule steers it until the first key.
#include "games/Jeux.h"

namespace zov {

class TxJeuSnake : public TxJeuDemo {
public:
    TxJeuSnake(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Snake"); }
    int Intervalle() const override { return 110; }
    void Touche(int touche) override;
    QString Etat() const override;
    static bool AvecEntete() { return true; }
    static bool Jouable() { return true; }

    // The state, open to the tests.
    int FCols = 10, FRows = 8;
    int FCell = 8;
    int FOx = 0, FOy = 30;
    QVector<QPoint> FCorps;
    int FVx = 1, FVy = 0;
    QPoint FPomme;
    int FGrandir = 0;

    void Reinitialiser();
    bool SurCorps(int x, int y) const;
    bool EstLibre(int x, int y) const;
    void PlacerPomme();
    int EspaceLibre(int x, int y) const;
    void ChoisirDirection();

protected:
    void DessinerJeu() override;
};

} // namespace zov
