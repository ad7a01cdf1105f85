#pragma once
// What the painted bars of the main window (rail, header, tabs, palette)
// share: rectangles written by their four edges, the right and bottom ones
// excluded, and the rounding of the drawn lengths.
#include <QRect>

namespace zov {

// The rectangle from (gauche, haut) to (droite, bas), the last two excluded.
inline QRect Zone(int gauche, int haut, int droite, int bas) { return QRect(gauche, haut, droite - gauche, bas - haut); }
inline int Droite(const QRect& r) { return r.left() + r.width(); }
inline int Bas(const QRect& r) { return r.top() + r.height(); }
// Rounded to the nearest integer, halves to even.
int Arrondir(double valeur);

// A bar's dots per inch read once for a whole paint (asked of its screen at
// every length otherwise), put back after it.
class TxPppFige {
public:
    TxPppFige(int& ppp, int valeur) : FPpp(ppp), FAvant(ppp) { ppp = valeur; }
    ~TxPppFige() { FPpp = FAvant; }
    TxPppFige(const TxPppFige&) = delete;
    TxPppFige& operator=(const TxPppFige&) = delete;

private:
    int& FPpp;
    int FAvant;
};

} // namespace zov
