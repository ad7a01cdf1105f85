#pragma once
// The closures file (FichierTetes.h) from the dossier: what it says, read
// through the calling thread's connection, and where the dossier keeps the
// files that left.
#include "data/payments/FichierTetes.h"
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// The last closure whose head left, and when.
struct TxTeteSortie {
    qint64 IdCloture = 0; // 0: none left yet
    QString Nature;
    DateHeure Du;
    QString Empreinte;
    DateHeure PartieLe;
    DateHeure TransfertDu;
    DateHeure TransfertAu;
    int32_t NbEnAttente = 0; // closures made since, not yet left
    int32_t NbClotures = 0;
};

class TxTetesClotures {
public:
    TxTetesClotures() = delete;

    // The file for a transfer of that period, the closures after
    // `derniereSortie` marked new.
    static QString Construire(DateHeure du, DateHeure au, qint64 derniereSortie, const TxEnvoiTetes& envois = {});
    // The sending of a transfer as recorded so far (its files), the one
    // before it, and for a retransfer the first sendings of its period.
    static TxEnvoiTetes EnvoisDuTransfert(qint64 idTransfert);
    // The first sendings (not retransfers) whose period meets this one, the
    // oldest first, with their stored files; `sauf` left out.
    static QVector<TxEnvoi> PremiersEnvois(DateHeure du, DateHeure au, qint64 sauf = 0);
    // Every closure of the dossier, oldest first, as the file carries it.
    static QVector<TxTeteCloture> Clotures();
    // One closure as Clotures gives it, but for Precedente; Id 0 when it
    // no longer exists.
    static TxTeteCloture Cloture(qint64 idCloture);
    // The last closure a transfer carried, 0 when none.
    static qint64 DerniereSortie();
    static TxTeteSortie DerniereTeteSortie();
    // Where a transfer's closures file is kept: the condition on the rows of
    // TRANSFERTS_COMPTA_FICHIERS (alias F) that are one.
    static QString ConditionFichierTetes();
};

} // namespace zov
