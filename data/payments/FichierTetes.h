#pragma once
// The closures file that leaves with every accounting transfer, the first
// one included, written and read here only: every closure of the customer
// payments (months and years; none yet before the first), the new ones
// since the last transfer as the earlier ones, each with its fingerprint,
// the fingerprint before it, the exact rendering its fingerprint covers and
// the head of the payment chain it covers; the head of the payment chain as
// the file leaves; the files of its sending with their SHA-256, the sending
// before it with the digest of its own closures file and, for a retransfer,
// the files of the first sending of the period with theirs; last, the
// file's own digest. Each sending thus names the one before it: a sending
// missing from the accountant's set shows. Kept by the accountant, it shows a rewrite
// of a closed month made after it left, even one that recomputed every
// fingerprint of the dossier (VerificationTetes.h checks it). Made of
// values only: TetesClotures.h reads them from the dossier.
#include "data/payments/FormesFichiers.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

// The fields of a closure line.
enum : int {
    ctId = 0,
    ctNature = 1,
    ctPeriode = 2,
    ctDu = 3,
    ctAu = 4,
    ctNb = 5,
    ctTotal = 6,
    ctCumul = 7,
    ctCreeLe = 8,
    ctChaineOrdre = 9,
    ctChaineEmpreinte = 10,
    ctEmpreinte = 11,
    ctNouvelle = 12,
    ctPrecedente = 13, // since 1.6
    ctEcriture = 14,   // since 1.6
    ctNbChamps = 15
};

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
    QString Precedente;    // the closure fingerprint before its own
    QString Ecriture;      // what its fingerprint covers, exactly
    QStringList Champs;    // as a read file gives them
};

// A file of a sending, as the closures file names it.
struct TxFichierEnvoye {
    QString Nom;
    QString Empreinte; // SHA-256 of its bytes
};

// A sending: the transfer the file leaves with, or a first sending that a
// retransfer takes again.
struct TxEnvoi {
    qint64 IdTransfert = 0;
    bool Reprise = false;
    DateHeure Du;
    DateHeure Au;
    DateHeure PartiLe;
    QVector<TxFichierEnvoye> Fichiers;
};

// The sending before a transfer, as its closures file names it.
struct TxEnvoiPrecedent {
    bool Dit = false; // the file names it (since 1.7)
    TxEnvoi Envoi;    // IdTransfert 0: none, the file's is the dossier's first sending, or a purge took the earlier ones
    bool Purge = false;
    QString EmpreinteTetes; // SHA-256 of its closures file; empty when it carried none (before 1.7)
};

struct TxEnvoiTetes {
    TxEnvoi Envoi;                   // IdTransfert 0: a file written outside a transfer
    TxEnvoiPrecedent Precedent;      // of a transfer's file
    QVector<TxEnvoi> PremiersEnvois; // a retransfer's
};

struct TxFichierTetesLu {
    bool Valide = false; // the first line, the column line and the digest line were found
    DateHeure Du;        // the transfer's period
    DateHeure Au;
    qint64 ChaineOrdre = 0; // the payment chain as the file left
    QString ChaineEmpreinte;
    TxEnvoiTetes Envois;
    bool AvecEcritures = false; // its lines carry their renderings (1.6)
    QVector<TxTeteCloture> Clotures;
    bool EmpreinteJuste = false; // the last line gives the digest of the lines before it
};

// What a closures file says, as TetesClotures.h gathers it from the dossier.
struct TxContenuTetes {
    DateHeure Du; // the transfer's period
    DateHeure Au;
    TxSocieteFichier Societe;
    qint64 ChaineOrdre = 0; // the payment chain's head as the file leaves
    QString ChaineEmpreinte;
    TxEnvoiTetes Envois;
    QVector<TxTeteCloture> Clotures; // every closure, oldest first, each with Nouvelle and Precedente
};

// "Clotures-reglements-20260101-20260131.csv".
QString NomFichierTetes(DateHeure du, DateHeure au);
// The whole text; a dossier without closure has its file too, without
// closure line.
QString EcrireTetes(const TxContenuTetes& contenu);
TxFichierTetesLu LireTetes(const QString& texte);
bool EstPremiereLigneTetes(const QString& ligne);
// The fields of a closure's line as the file writes them.
QStringList ChampsTete(const TxTeteCloture& c);
// The plain name of a period: « janvier 2025 », « année 2025 ».
QString PeriodeTete(const QString& nature, DateHeure du);

} // namespace zov
