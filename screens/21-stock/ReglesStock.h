#pragma once
// The rules of the stock document screen that need no window: what a record
// key opens, the date a document is stored at, a typed quantity, the batch
// split an exit proposes and the check of a line's split.
#include "data/catalogue/PiecesStock.h"
#include "data/catalogue/Stocks.h"

#include <QString>
#include <QVector>

namespace zov {

struct TxCleFicheStock {
    QString TypePiece = QStringLiteral("ENTSTK"); // a new document's kind
    int64_t IdPiece = 0;                          // an existing document
    int64_t IdCorrige = 0;                        // the document a correction replaces
    bool Nouvelle = true;
};

// Empty: a new entry; "TYPE:<kind>[:...]" a new document of that kind (a
// transfer only with several depots); "CORRIGER:<id>" a correction; any
// other text the id of a stored document (not a number: a new entry).
TxCleFicheStock LireCleFicheStock(const QString& cle, bool multiDepot);

// No date or today: now; an earlier day: that day at 23:59:59; a later
// day: that day at the current time.
DateHeure DateDuDocument(DateHeure saisie, DateHeure maintenant);

// Blanks are digit groups ("1 5" is 15), the comma a decimal point.
bool LireQuantite(const QString& texte, double& quantite);

// An exit's batches, those with the nearest expiry first, then the others
// in their order, each taken up to what it holds.
QVector<TxVentilation> ProposerLots(const QVector<TxLotEnStock>& lots, double quantite);

// Empty when the line's split matches its quantity (or it needs none).
QString ControlerVentilation(const TxLignePiece& ligne);

} // namespace zov
