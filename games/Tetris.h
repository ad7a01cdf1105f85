#pragma once
// Falling blocks: pieces of four cells fall into a well of 10 by 20; full
// rows go. A small planner plays until the first key.
#include "games/Jeux.h"

namespace zov {

class TxJeuTetris : public TxJeuDemo {
public:
    TxJeuTetris(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Tetris"); }
    int Intervalle() const override { return 70; }
    void Touche(int touche) override;
    QString Etat() const override;
    static bool AvecEntete() { return true; }
    static bool Jouable() { return true; }

    // The state, open to the tests that set up a well.
    static constexpr int FCols = 10;
    static constexpr int FRows = 20;
    int FCell = 8;
    int FOx = 0;
    int FOy = 30;
    int FTick = 0;
    TxMatrice FGrille;
    TxMatrice FPiece;
    int FCouleur = 0;
    int FPx = 3;
    int FPy = -2;
    int FCibleX = 3;

    static TxMatrice Tourner(const TxMatrice& m);
    bool Loge(const TxMatrice& m, int x, int y) const;
    static int Evaluer(const TxMatrice& grille);
    void NouvellePiece();

protected:
    void DessinerJeu() override;

private:
    void Vider();
    void Planifier();
    void Bloc(int colonne, int rangee, int sorte);
};

} // namespace zov
