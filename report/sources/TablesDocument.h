#pragma once
// The in-memory tables of the printed document: the rules that need no
// database (work orders, shown prices); the deposit split is the documents'
// (TxPiecesVente::PartsAcompte).
#include "data/documents/Ventes.h"
#include "data/reference/MotifsTva.h"
#include "data/vehicles/Ateliers.h"

#include <QHash>
#include <QString>
#include <QVector>

namespace zov::report {

// The position of the first line whose Ordre is that number, -1 when none.
int32_t IndiceDeLigne(const zov::TxPieceVente& piece, int32_t ordre);
// A composed article shows the sum of its components and their common
// discount; every other line its own figures. Not rounded.
Monnaie MontantDeLigne(const zov::TxPieceVente& piece, int32_t indice, bool ttc);
double RemiseDeLigne(const zov::TxPieceVente& piece, int32_t indice);
double PrixUnitaireDeLigne(const zov::TxPieceVente& piece, int32_t indice, bool ttc);
// A component of a composed article: its amount is inside the one the
// article shows.
bool DansUnCompose(const zov::TxPieceVente& piece, int32_t indice);
// Some printed article line shows a discount (a component of a composed
// article aside): the shipped templates then print their discount column.
bool RemisesSurLignes(const zov::TxPieceVente& piece);

// The work order of each order number 1..M (index 0 for number 1) and the
// document's workshops in order of first appearance; sansAtelier tells that
// a printable article line has none.
struct TxBonsDeTravail {
    QStringList Bons;
    QVector<zov::TxAtelier> Ateliers;
    bool SansAtelier = false;
};
TxBonsDeTravail BonsDeTravail(const zov::TxPieceVente& piece, const QHash<int32_t, zov::TxAtelier>& ateliers);

// How a document shows its VAT: a company under the franchise shows none,
// the 293 B saying why, nor does a sale on the margin scheme, whose price
// holds a VAT that is not shown (its total reads « Prix »); either only for a
// document that carries no VAT at all.
struct TxAffichageTva {
    bool Franchise = false;
    bool Marge = false;
    bool SansTva() const { return Franchise || Marge; }
};
TxAffichageTva AffichageTva(const zov::TxPieceVente& piece, const QVector<zov::TxCodeTvaMotif>& codes,
                            const QString& regimeTva);

} // namespace zov::report
