#pragma once
// Where a document came from: the sentence that names its origins.
#include "data/documents/Ventes.h"

namespace zov {

struct TxOrigineDe {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero; // with ".NN" above the first version
    QString Etat;
    bool AutresIssues = false;
    bool Periodique = false;
};

namespace TxPiecesVente {

// "des devis A, C et de la commande B": kinds in the order they first
// appear; the definite forms when `defini`.
QString TexteOrigines(const QVector<TxOrigineDe>& origines, bool defini);

} // namespace TxPiecesVente
} // namespace zov
