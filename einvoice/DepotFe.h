#pragma once
// The deposit list: for every numbered sales invoice that falls under
// e-invoicing, what remains so that it ends deposited on the platform
// (issue it, hand it over, mark it deposited by hand, or wait), and those
// actions one document at a time, each recomputing its line first.
#include "einvoice/FluxFacture.h"

namespace zov {

enum class TxActionDepot { adAucune, adEmettre, adEnvoyer, adMarquer };

struct TxPieceDepot {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero; // "1234.02" past the first index
    DateHeure DatePiece;
    QString CodeClient;
    QString NomClient;
    Monnaie TotalTtc;
    bool Provisoire = false;
    bool Deposee = false;
    TxActionDepot Action = TxActionDepot::adAucune;
    QString Etat;
    QString Bloque;
    int32_t IdFlux = 0;

    bool Cochable() const { return Action != TxActionDepot::adAucune && Bloque.isEmpty(); }
};

DateHeure DebutDepot();
QVector<qint64> PiecesADeposer(const QStringList& types);
QVector<TxPieceDepot> LignesDepot(const QVector<qint64>& ids);
TxPieceDepot LigneDepot(qint64 idPiece);
int32_t DeposerParApi(qint64 idPiece, TxFormatFacture format);
int32_t EmettrePourPortail(qint64 idPiece, TxFormatFacture format);
void MarquerDeposee(qint64 idPiece, DateHeure date);
// The SELECT of the e-invoice list (fifteen columns).
QString SqlFacturesElectroniques(bool deposeesSeules);
// The receipts still to declare in the same fifteen columns, to append with
// " UNION ALL ": the id is minus the allocation's id, never a document's.
QString SqlEncaissementsADeclarer();
QString DateDepot(DateHeure date);

} // namespace zov
