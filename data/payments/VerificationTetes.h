#pragma once
// A closures file (FichierTetes.h) the accountant received, checked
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

// The sendings the dossier keeps, each by the closures file it carried:
// the sending each one names as the one before it is still there, or a
// purge took it; a sending gone with no purge to cover it is named.
struct TxVerificationEnvois {
    int32_t Nb = 0;           // closures files that name the sending before theirs
    QStringList Defauts;      // « le transfert du 01/02/2026 au 28/02/2026, parti le …, que nomme … »
    QString Purges;           // what the purges took, when they took a sending
    bool Intacts() const { return Defauts.isEmpty(); }
};
TxVerificationEnvois VerifierEnvoisGardes();

// Per closure of the file that differs from the other side's of the same
// period, on what a closure keeps for good: « la clôture de mars 2025 :
// total « 480,00 » dans le fichier, « 48,00 » <cote> »; one the other
// side lacks is told when `manquantes`.
QStringList EcartsClotures(const QVector<TxTeteCloture>& fichier, const QVector<TxTeteCloture>& autre, const QString& cote,
                           bool manquantes);

} // namespace zov
