#include "data/documents/EffetsPiece.h"

namespace zov {
namespace TxPiecesVente {

namespace {

TxAppuisEffets& Appuis()
{
    static TxAppuisEffets appuis;
    return appuis;
}

} // namespace

void DefinirAppuisEffets(const TxAppuisEffets& appuis) { Appuis() = appuis; }

void AppliquerEffets(const TxPieceVente&, qint64) {}
void AnnulerEffets(const TxPieceVente&, qint64, const QString&, bool, bool) {}
void AppliquerOrigines(const TxPieceVente&, qint64, int32_t) {}
void FigerOrigines(const TxPieceVente&) {}
void DeduireAcomptes(const TxPieceVente&, qint64) {}
void RestituerAcomptes(const TxPieceVente&, qint64) {}
void MettreAJourPrixAchat(const TxPieceVente&) {}

} // namespace TxPiecesVente
} // namespace zov
