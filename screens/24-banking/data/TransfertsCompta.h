#pragma once
// Recording an accounting transfer once and for all, and its history: the
// transfer row, the exact bytes of one file per journal and one row per
// element that went are written in one transaction, with the validation of
// the documents and payments that were still provisional; what went never
// goes again, unless a retransfer takes it again (files only: no element
// row, no validation). The history gives the transfers, the last one, the
// proposed start of the next period and the stored files. Every yearly
// payment archive that no transfer carried yet goes with the next one, a
// file of its own beside the journals', and so does the closures file,
// with every transfer once the dossier has a closure.
#include "core/Connexion.h"
#include "screens/24-banking/data/TransfertCompta.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace zov {

class TxTransfertsCompta {
public:
    TxTransfertsCompta() = delete;

    // Refuses a period whose end precedes its start (EZov); NbDejaParties
    // counted when taking again.
    static TxPreparationTransfert Preparer(DateHeure du, DateHeure au, bool reprendre);
    // The ticked journals (codes, any case) of a preparation that may go;
    // the new transfer's id. Refuses with EZov and records nothing when it
    // cannot go, when no ticked journal has entries, and when one of its
    // elements went meanwhile by another transfer, from this workstation or
    // another (whose transaction may still be open).
    // The transfer's row carries cle (one drawn when empty): a lost answer is looked up by it.
    static qint64 Transferer(const TxPreparationTransfert& preparation, const QStringList& journaux, const QString& cle = {});
    // Newest first.
    static QVector<TxTransfertFait> Historique();
    // The newest that is not a retransfer; Id 0 when none.
    static TxTransfertFait DernierTransfert();
    // The day after the last transfer, else the first day of this month.
    static DateHeure DebutPropose();
    // In the order they were recorded.
    static QVector<TxFichierTransfert> Fichiers(qint64 idTransfert);
};

// The name an ECR file gives the dossier: its database file's, from the
// current connection (NomDossierEcr); empty without connection.
QString NomDossierBase();

// The ten columns of the history selections, in order.
TxTransfertFait LireTransfertFait(const TxRequete& q);

} // namespace zov
