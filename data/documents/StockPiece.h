#pragma once
// What a validated document does to the stock: one movement per
// stock-managed article (or per component of a kit assembled at sale) for
// notes, invoices, goods credit notes and internal transfers; the remaining
// quantities of orders added to the stock rows' backorders; purchase lines
// delivered straight to a customer passed on to the customer's order.
// Everything runs in the caller's transaction (DansTransaction).
#include "data/catalogue/Stocks.h"
#include "data/documents/Ventes.h"

namespace zov {

// One movement a line would book.
struct TxMouvementLigne {
    Monnaie PrixNet; // unit price less the line discount, four decimals
    QString Destination;
    qint64 IdLigneVenteOrigine = 0;
    qint64 IdLigne = 0; // the component's own id for a component
    int32_t IdArticle = 0;
    int32_t IdDepot = 0;
    int32_t IdLigneGamme1 = 0;
    int32_t IdLigneGamme2 = 0;
    double Quantite = 0; // in the line's unit
    QString Valorisation; // "LOT": followed by batch
    QString TypeArticle;  // "SERIALISE": serial-numbered
    qint64 IdLigneOrigine = 0; // a component carries its parent's
    QString Reference;
};

namespace TxPiecesVente {

// The line's depot, else the document's, else the principal depot.
int32_t DepotDeLigne(const TxPieceVente& piece, const TxLigneVente& ligne);

// Type, stock management, made-beforehand flag and valuation method of an
// article, texts trimmed; empty and false when it does not exist.
void LireStockArticle(int32_t idArticle, QString& type, bool& gestionStock, bool& fabricationPrealable,
                      QString& valorisation);

// The movements the lines would book, with their full quantity or, when
// `reste`, what remains to transfer.
void LignesDeMouvement(QVector<TxMouvementLigne>& mouvements, const TxPieceVente& piece,
                       const QVector<TxLigneVente>& lignes, bool reste);

// Books the movements of a validated document.
void MouvementerStock(const TxPieceVente& piece, qint64 idPiece);

// One movement; a refusal for lack of stock becomes a readable message.
void MouvementerLigne(const TxAppelMouvement& appel, const QString& libelle);

// Storage units per sales unit of the article, per purchase unit at the
// supplier; 1 when unknown.
double RatioStockageVente(int32_t idArticle);
double RatioStockageAchat(int32_t idArticle, int32_t idFournisseur);

// Adds a signed quantity (sales or purchase units) to a stock row's
// backorder, which never goes below 0.
void AjusterReliquatClient(int32_t idArticle, int32_t idDepot, int32_t idGamme1, int32_t idGamme2, double quantite);
void AjusterReliquatFournisseur(int32_t idArticle, int32_t idFournisseur, int32_t idDepot, int32_t idGamme1,
                                int32_t idGamme2, double quantite);

// Adds (sens 1) or removes (-1) the remaining quantities of order lines.
void AjusterReliquats(const TxPieceVente& piece, const QVector<TxLigneVente>& lignes, int32_t sens);

// Whether a line descends from an order line (through delivery notes).
bool IssueDeCommande(qint64 idLigne);

// Purchase lines delivered straight to a customer count against the
// customer's order (sens 1) or stop counting (-1).
void ReporterLivraisonsDirectes(const TxPieceVente& piece, int32_t sens);

} // namespace TxPiecesVente
} // namespace zov
