#pragma once
// Where a document came from and what was issued from it: the links of the
// header's and the lines' ID_PIECE_ORIGINE, the sentence that names the
// origins, and the release of a delivery or return note that a taking
// document had frozen.
#include "core/Types.h"
#include "data/documents/Ventes.h"

namespace zov {

struct TxOrigineDe {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero; // with ".NN" above the first version
    QString Etat;
    bool AutresIssues = false; // another live document than the asking one takes it
    bool Periodique = false;   // it carries a periodicity
};

namespace TxPiecesVente {

// A document takes X when its header's origin is X or one of its lines'
// origin document is X. Live: not a draft, not cancelled.

// The documents having a line whose origin document is the id, each once,
// in id order (lines table of the id's side).
QVector<qint64> PiecesIssuesParLignes(qint64 idPiece);
// "12,15,40": the ids for an SQL IN list.
QString ListeIds(const QVector<qint64>& ids);
// The condition, on a documents table alias of the id's side, that a
// document is issued from the id. The lines are named by a sub-select rather
// than a list of ids, so that there is no limit on their number.
QString ConditionIssuesDe(qint64 idPiece, const QString& alias);
// Every document issued from the id, in id order: Code the id, Libelle
// "Facture FA000012", "Facture (brouillon)", "Avoir AV000003 (annulé)".
QVector<TxCodeLibelle> PiecesIssues(qint64 idPiece);
// The live documents that take the id, "Facture FA000012, Avoir AV000003",
// in id order; empty for an id of 0 or less.
QString DocumentsIssus(qint64 idPiece);
// The origin documents of a document (header and lines), each once, in id
// order.
QVector<TxOrigineDe> Origines(qint64 idPiece);
// Unfreezes a delivery or return note that a taking document froze, once no
// live document but `idExclu` takes it any more; a note validated by a user
// is never released. True when it was released (in the caller's
// transaction when there is one).
bool LibererBon(qint64 idBon, qint64 idExclu);

// "des devis A, C et de la commande B": kinds in the order they first
// appear; the definite forms when `defini`.
QString TexteOrigines(const QVector<TxOrigineDe>& origines, bool defini);

} // namespace TxPiecesVente

// A routine of the unit as much as an operation of the service.
using TxPiecesVente::ConditionIssuesDe;

} // namespace zov
