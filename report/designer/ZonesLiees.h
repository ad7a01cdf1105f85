#pragma once
// A frame or a vertical line spread over consecutive blocks: one piece per
// block, all carrying the same link number, frame pieces open where they
// go on. These routines see such an object whole, keep it inside its
// blocks, lay its pieces out again and repair links after blocks change.
// Ordinates are relative to the block named with them.
#include "report/designer/Concepteur.h"

namespace zov::report {

struct TxPlageLiee {
    int32_t Lien = 0;
    int32_t BlocHaut = -1;
    int32_t BlocBas = -1;
    double X = 0;
    double Haut = 0;    // in the top block
    double Largeur = 0; // 0 for a line
    double Bas = 0;     // in the bottom block
    bool EstTrait = false;
};

// False unless the link's pieces are frames or lines of one sort, one per
// block, over at least two blocks.
bool PlageDuLien(const TxModele& modele, int32_t lien, TxPlageLiee& plage);
// At least 0.5 mm of the object stays in its top and its bottom block.
void BornerPlage(const TxModele& modele, TxPlageLiee& plage);
// Ends moved to the blocks where they lie; true while two blocks are spanned.
bool NormaliserPlage(const TxModele& modele, TxPlageLiee& plage);
TxZone* PieceDeTete(TxModele& modele, const TxPlageLiee& plage);
// Keeps garder and one piece per block from debut to fin; frees the others.
void EpurerLien(TxModele& modele, int32_t lien, int32_t debut, int32_t fin, const TxZone* garder);
void RepartirPlage(TxModele& modele, const TxPlageLiee& plage);
// The object made one ordinary zone of its top block.
TxZone* DelierPlage(TxModele& modele, const TxPlageLiee& plage);
// The part of a vertical move that keeps the object in its blocks.
double BornerDecalage(const TxModele& modele, const TxPlageLiee& plage, double dy);
void RetaillerPlage(TxPlageLiee& plage, int32_t poignee, double dx, double dy);
int32_t DernierLien(const TxModele& modele);
// The number a new link takes: above the highest, or the smallest free
// positive one when the highest is already the largest 32-bit number.
int32_t LienLibre(const TxModele& modele);

// A frame or vertical line reaching beyond its block is linked over the
// blocks it reaches, or brought back into its block when there is none.
TxRefZone RangerDansBlocs(TxModele& modele, TxRefZone ref);
void ReparerLiens(TxModele& modele);

} // namespace zov::report
