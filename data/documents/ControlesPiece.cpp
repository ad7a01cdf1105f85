#include "data/documents/ControlesPiece.h"

namespace zov {
namespace TxPiecesVente {

void Controler(const TxPieceVente& piece, bool valider)
{
    (void)piece;
    (void)valider;
}

void ControlerSuivi(qint64 idPiece, const QString& nouveauSuivi)
{
    (void)idPiece;
    (void)nouveauSuivi;
}

} // namespace TxPiecesVente
} // namespace zov
