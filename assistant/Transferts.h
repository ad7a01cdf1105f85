#pragma once
// The transfer the assistant proposes: judged by a dry run before the model
// is told it may be made, so that the user confirms a plan the software
// already checked.
#include "assistant/OutilsConsultation.h"
#include "data/documents/TransfertLot.h"

#include <QString>
#include <QVector>

namespace zov {

struct TxTransfertProposition {
    QString Cible; // FACCLI or BLCLI; empty when the model named another target
    QVector<qint64> Ids;
    QString Groupement; // UNE_SEULE, UNE_PAR_CLIENT or UNE_PAR_PIECE
    QString Resume;     // what the analysis says will be created
    int NbPieces = 0;
};

// The documents one proposal may transfer at most.
inline constexpr int MaxPiecesTransfert = 50;

// One request per id, in order, each transferring all that remains.
QVector<TxDemandeTransfert> xDemandesTransfert(const QVector<qint64>& ids);
// The dry run: writes nothing. True with the ids cleaned, the summary and
// the number of documents to create; false with a message for the model
// saying why and what would be possible.
bool xAnalyserTransfert(TxTransfertProposition& transfert, QString& message);
// Makes an analysed transfer, the created documents kept as drafts with
// brouillons; one link per distinct created document, the lines of the
// sources that failed in erreurs. Returns the number of links; the
// document service's exceptions reach the caller.
int xExecuterTransfert(const TxTransfertProposition& transfert, bool brouillons, QVector<TxLienAssistant>& liens,
                       QString& erreurs);

} // namespace zov
