#pragma once
// Gold runner: on a map of bricks, ladders and hand-bars the runner heads for
// the nearest gold by a breadth-first search while two guards hunt him.
#include "games/Jeux.h"

#include <array>

namespace zov {

class TxJeuLode : public TxJeuDemo {
public:
    static constexpr int FCols = 15;
    static constexpr int FRows = 12;

    TxJeuLode(int largeur, int hauteur);

    void Pas() override;
    QString Nom() const override { return QStringLiteral("Lode Runner"); }
    int Intervalle() const override { return 30; }
    static bool AvecEntete() { return true; }
    static bool Jouable() { return false; }

    // The state, open to the tests.
    int FCell = 10;
    int FOx = 0, FOy = 0;
    int FTick = 0;
    std::array<std::array<bool, FRows>, FCols> FLingots{}; // [x][y]
    QPoint FCoureur;
    std::array<QPoint, 2> FGardiens;
    QVector<QPoint> FChemin;

    void Reinitialiser();
    static bool EstMur(int x, int y);
    static bool EstEchelle(int x, int y);
    static bool EstBarre(int x, int y);
    static bool EstSoutenu(int x, int y);
    static QPoint Chute(int x, int y);
    static QVector<QPoint> Voisins(const QPoint& p);
    // The nearest gold from the start (cible outside the map), or the way to
    // cible; start excluded, empty when nothing is reached.
    QVector<QPoint> Chemin(const QPoint& depart, const QPoint& cible = QPoint(-1, -1)) const;
    int Lingots() const;

protected:
    void DessinerJeu() override;

private:
    void AvancerCoureur();
    void AvancerGardien(QPoint& g);
};

} // namespace zov
