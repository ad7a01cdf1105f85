#pragma once
// Pool table: a cue ball and ten coloured balls; whenever the table is at
// rest an automatic player aims at a ball to send it towards a pocket.
#include "games/Jeux.h"

#include <array>

namespace zov {

struct TBoule {
    double X = 0, Y = 0;
    double Vx = 0, Vy = 0;
    TColor Couleur = 0;
    bool Blanche = false;
};

class TxJeuBillard : public TxJeuDemo {
public:
    TxJeuBillard(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Billard"); }
    int Intervalle() const override { return 16; }
    static bool AvecEntete() { return true; }
    static bool Jouable() { return false; }

    // The state, open to the tests.
    int FOx = 22, FOy = 50;
    int FTW = 0, FTH = 0;
    int FR = 7;
    int FTick = 0;
    QVector<TBoule> FBoules;
    std::array<QPoint, 6> FPoches;
    bool FRepos = true;

    void Ranger();
    void Tirer();
    QPointF PlaceBlanche() const;
    bool Immobile() const;

protected:
    void DessinerJeu() override;

private:
    void Rebonds();
    void Empoches();
};

} // namespace zov
