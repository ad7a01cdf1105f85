#pragma once
// Barrels and ladders: an ape throws barrels down five sloping platforms;
// a climber jumps them, takes the ladders and scores on reaching the top.
#include "games/Jeux.h"

#include <array>

namespace zov {

struct TPlateforme {
    int Y = 0;        // y of the raised end
    double Pente = 0; // change of y per pixel of x
    int X1 = 0, X2 = 0;
};

struct TTonneau {
    double X = 0;
    int Plat = 0;
    int Dir = 1;
};

class TxJeuDonkey : public TxJeuDemo {
public:
    TxJeuDonkey(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Donkey Kong"); }
    int Intervalle() const override { return 24; }
    static bool AvecEntete() { return true; }
    static bool Jouable() { return false; }

    // The state, open to the tests.
    std::array<TPlateforme, 5> FPlats;
    std::array<QPoint, 4> FEchelles; // x of the ladder, platform at its foot
    QVector<TTonneau> FTonneaux;
    int FTick = 0;
    double FMx = 30, FMy = 0;
    int FMPlat = 0;
    int FMDir = 1;
    int FMSaut = 0;
    bool FGrimpe = false;
    bool FBras = false;
    bool FSautSurPlace = false;

    double HauteurPlateforme(int p, double x) const;
    void Recommencer();

protected:
    void DessinerJeu() override;

private:
    void Rouler();
    bool Grimper();
    void Esquiver();
    bool Heurte() const;
};

} // namespace zov
