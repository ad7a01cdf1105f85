#pragma once
// A file the accountant received from this dossier, checked against the
// dossier as it is now: a journal of a transfer (FEC columns or ECR), the
// closures file (TetesClotures.h) or a yearly payment archive
// (EcartsArchives.h). A journal is compared entry by entry with what the
// dossier gives today for the same period, written by the same writer:
// each difference is named by the entry's number (a payment's RC-…, an
// invoice's, a deposit's with its cheque) with the file's value and the
// dossier's. What the file holds is what went; a rewrite of the dossier
// made after it left, even one that recomputed every fingerprint, shows.
#include <QByteArray>
#include <QString>
#include <QStringList>

namespace zov {

enum class TxGenreFichierTransfert { Inconnu, JournalFec, JournalEcr, Tetes, Archive };

struct TxVerificationFichier {
    TxGenreFichierTransfert Genre = TxGenreFichierTransfert::Inconnu;
    QStringList Lignes; // the verdict, one line each
    bool Intact = false;
};

TxGenreFichierTransfert GenreFichierTransfert(const QByteArray& octets);
// A journal file against the entries the dossier prepares today for its
// period; `nomFichier` (without folder) tells an ECR file's journal.
TxVerificationFichier VerifierFichierJournal(const QByteArray& octets, const QString& nomFichier);
// Any of the files; an archive also against a fingerprint kept outside
// when `empreinteGardee` is not empty.
TxVerificationFichier VerifierFichierTransfert(const QByteArray& octets, const QString& nomFichier,
                                               const QString& empreinteGardee = {});

} // namespace zov
