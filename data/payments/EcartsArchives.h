#pragma once
// What differs between an archive (FichierArchive.h) and the payments the
// dossier holds now; the payment an archive holds at a rank of the chain;
// and the check of an archive file saved out
// of the dossier, against the dossier and against a fingerprint the garage
// kept. A rewrite of the dossier that recomputed every fingerprint is seen
// by the file or by the fingerprint kept outside, never by the dossier alone.
#include "data/payments/FichierArchive.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxVerificationFichierArchive {
    int32_t Annee = 0;
    QStringList Lignes; // the verdict, one line each
    bool Intact = false;
};

// Per payment that differs, in the archive's order, then those of the
// dossier the archive does not hold: « RC-000005 : montant « 480,00 » dans
// l'archive, « 48,00 » dans le dossier ». Only what a closed payment keeps
// is compared, its customer and what it paid included (its bank and
// customer's name move on, and what it posed may still grow into what it had
// not posed: each document it paid still paid at least as much; a customer
// is told by his code, or by his name once his code changed); a payment a
// purge took away is not missed. `source` names the archive's
// side (« l'archive », « le fichier »); `max` bounds the list (0: all).
QStringList EcartsArchive(const TxArchiveLue& archive, qint64 idCloture, const QString& source, int max = 0);
// The number of the payment an archive holds at that rank of the chain,
// and the archive's year; empty when no archive holds it.
QString NumeroDuRangArchive(qint64 ordre, int32_t& annee);
// A saved archive file against the dossier (its stored archive, its
// closure, its payments) and, when not empty, against a fingerprint kept
// outside (the closure's or the file's).
TxVerificationFichierArchive VerifierFichierArchive(const QByteArray& octets, const QString& empreinteGardee);

} // namespace zov
