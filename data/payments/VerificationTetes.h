#pragma once
// A closures file (TetesClotures.h) the accountant received, checked
// against the dossier: its own digest, each closure, the payments each one
// counted, the payment chain at each head it keeps, the files of its
// sending as the dossier keeps them and, for a retransfer, the first
// sending of its period.
#include "data/payments/TetesClotures.h"

#include <QByteArray>
#include <QStringList>

namespace zov {

struct TxVerificationFichierTetes {
    QStringList Lignes; // the verdict, one line each
    bool Intact = false;
};

TxVerificationFichierTetes VerifierFichierTetes(const QByteArray& octets);

// Per closure of the file that differs from the other side's of the same
// period, on what a closure keeps for good: « la clôture de mars 2025 :
// total « 480,00 » dans le fichier, « 48,00 » <cote> »; one the other
// side lacks is told when `manquantes`.
QStringList EcartsClotures(const QVector<TxTeteCloture>& fichier, const QVector<TxTeteCloture>& autre, const QString& cote,
                           bool manquantes);

} // namespace zov
