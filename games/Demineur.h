#pragma once
// Mine sweeper played by itself: it flags the sure mines, reveals the sure
// safe cells and otherwise guesses among cells without a mine, so it never
// loses; a solved board scores and a new one follows after a pause.
#include "games/Jeux.h"

namespace zov {

class TxJeuDemineur : public TxJeuDemo {
public:
    TxJeuDemineur(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Démineur"); }
    int Intervalle() const override { return 160; }
    QString Etat() const override;
    static bool AvecEntete() { return true; }
    static bool Jouable() { return false; }

    // The state, open to the tests; grids are [row][column].
    int FCols = 6, FRows = 5;
    int FCell = 10;
    int FOx = 0, FOy = 30;
    int FTick = 0;
    int FNbMines = 3;
    int FRestantes = 0;
    int FFini = 0;
    TxMatrice FMine;
    TxMatrice FVue;
    TxMatrice FDrap;

    bool DansGrille(int c, int r) const;
    int MinesVoisines(int c, int r) const;
    int VoisinsCaches(int c, int r, bool drapeau) const;
    void Decouvrir(int c, int r);
    bool Agir();
    void Reinitialiser();

protected:
    void DessinerJeu() override;

private:
    bool PremierCache(int c, int r, int& vc, int& vr) const;
};

} // namespace zov
