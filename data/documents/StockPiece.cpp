#include "data/documents/StockPiece.h"

namespace zov {
namespace TxPiecesVente {

int32_t DepotDeLigne(const TxPieceVente& piece, const TxLigneVente& ligne)
{
    if (ligne.IdDepot > 0)
        return ligne.IdDepot;
    return piece.IdDepot;
}

void LireStockArticle(int32_t, QString& type, bool& gestionStock, bool& fabricationPrealable, QString& valorisation)
{
    type.clear();
    gestionStock = false;
    fabricationPrealable = false;
    valorisation.clear();
}

void LignesDeMouvement(QVector<TxMouvementLigne>& mouvements, const TxPieceVente&, const QVector<TxLigneVente>&, bool)
{
    mouvements.clear();
}

void MouvementerStock(const TxPieceVente&, qint64) {}

void MouvementerLigne(const TxAppelMouvement& appel, const QString&) { TxStocks::Mouvementer(appel); }

double RatioStockageVente(int32_t) { return 1; }
double RatioStockageAchat(int32_t, int32_t) { return 1; }

void AjusterReliquatClient(int32_t, int32_t, int32_t, int32_t, double) {}
void AjusterReliquatFournisseur(int32_t, int32_t, int32_t, int32_t, int32_t, double) {}
void AjusterReliquats(const TxPieceVente&, const QVector<TxLigneVente>&, int32_t) {}
bool IssueDeCommande(qint64) { return false; }
void ReporterLivraisonsDirectes(const TxPieceVente&, int32_t) {}

} // namespace TxPiecesVente
} // namespace zov
