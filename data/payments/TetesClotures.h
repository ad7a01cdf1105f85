#pragma once
// The closures file that leaves with every accounting transfer once the
// dossier has a closure: every closure of the customer payments (months and
// years), the new ones since the last transfer as the earlier ones, each
// with its fingerprint and the head of the payment chain it covers, then
// the head of the payment chain as the file leaves, and last the file's own
// digest. Kept by the accountant, it shows a rewrite of a closed month made
// after it left, even one that recomputed every fingerprint of the dossier.
// Read back and checked against the dossier, closure by closure.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// One closure as the file carries it.
struct TxTeteCloture {
    qint64 Id = 0;
    QString Nature; // MOIS, ANNEE
    DateHeure Du;
    DateHeure Au;
    int32_t Nb = 0;
    Monnaie Total;
    Monnaie Cumul;
    DateHeure CreeLe;
    qint64 ChaineOrdre = 0; // the payment chain's head it covers, 0 when none
    QString ChaineEmpreinte;
    QString Empreinte;
    bool Nouvelle = false; // first time it leaves
};

struct TxFichierTetesLu {
    bool Valide = false; // the first line, the column line and the digest line were found
    DateHeure Du;        // the transfer's period
    DateHeure Au;
    qint64 ChaineOrdre = 0; // the payment chain as the file left
    QString ChaineEmpreinte;
    QVector<TxTeteCloture> Clotures;
    bool EmpreinteJuste = false; // the last line gives the digest of the lines before it
};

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

struct TxVerificationFichierTetes {
    QStringList Lignes; // the verdict, one line each
    bool Intact = false;
};

class TxTetesClotures {
public:
    TxTetesClotures() = delete;

    // "Clotures-reglements-20260101-20260131.csv".
    static QString NomFichier(DateHeure du, DateHeure au);
    // The file for a transfer of that period, the closures after
    // `derniereSortie` marked new; empty when the dossier has no closure.
    static QString Construire(DateHeure du, DateHeure au, qint64 derniereSortie);
    // The last closure a transfer carried, 0 when none.
    static qint64 DerniereSortie();
    static TxTeteSortie DerniereTeteSortie();
    static TxFichierTetesLu Lire(const QString& texte);
    // The plain name of a period: « janvier 2025 », « année 2025 ».
    static QString Periode(const QString& nature, DateHeure du);
};

// A closures file against the dossier: its digest, each closure, the
// payments each one counted, and the payment chain at each head it keeps.
TxVerificationFichierTetes VerifierFichierTetes(const QByteArray& octets);

// The lines of a verdict's section: its heading, then at most ten of its
// differences and the count of the rest.
void ListerEcarts(QStringList& lignes, const QString& titre, const QStringList& ecarts);

} // namespace zov
