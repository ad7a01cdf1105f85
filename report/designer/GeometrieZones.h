#pragma once
// The arithmetic the designer's edits share: a zone's rectangle, the eight
// resize handles (1 to 8 clockwise from the top-left corner; a line has 1
// and 2 at its ends), resizing with a 0.5 mm floor, the blocks stacked on
// the sheet, and a zone dropped onto another block.
#include "report/designer/Concepteur.h"

#include <array>
#include <memory>

namespace zov::report {

inline constexpr double ToleranceMm = 0.01;
inline constexpr double TailleMinimale = 0.5;

bool PoigneeGauche(int32_t poignee);
bool PoigneeDroite(int32_t poignee);
bool PoigneeHaut(int32_t poignee);
bool PoigneeBas(int32_t poignee);

TxRectMm RectangleDeZone(const TxZone& zone);
std::array<TxPointMm, 8> PoigneesRect(const TxRectMm& r);
// The edge opposite to the dragged one stays.
void RetaillerRect(double& x, double& y, double& largeur, double& hauteur, int32_t poignee, double dx, double dy);
double DistanceSegment(double px, double py, double x1, double y1, double x2, double y2);
void RecalerTrait(TxZone& zone);
// Of that sort, in the template's default font and size; the caller places it.
std::unique_ptr<TxZone> NouvelleZone(const TxModele& modele, TxSorteZone sorte);
void DecalerZone(TxZone& zone, double dx, double dy);
// enBoite: the line is resized with others by their common box, its ends on
// the dragged side follow the handle.
void RetaillerParPoignee(TxZone& zone, int32_t poignee, double dx, double dy, bool enBoite);
TxRefZone MettreAuFond(TxModele& modele, TxRefZone ref);
TxRefZone RefDeZone(const TxModele& modele, const TxZone* zone);

// The sheet: blocks stacked under the top margin without gaps.
// indice from 0 to the block count; otherwise "Aucun bloc au rang %d".
double YBlocModele(const TxModele& modele, int32_t indice);
// -1 above the first block, below the last, or without block; an empty
// block is never returned, a junction belongs to the lower block.
int32_t BlocSousModele(const TxModele& modele, double y);
// A zone whose centre lies in another block moves there, in place on the
// sheet; never a linked piece.
bool ChangerDeBloc(TxModele& modele, TxZone* zone);

} // namespace zov::report
