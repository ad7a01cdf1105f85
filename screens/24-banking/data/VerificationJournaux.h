#pragma once
// A journal of a transfer that the accountant received, in either layout,
// compared entry by entry with what the dossier gives today for the same
// period, written by the same writer: each difference is named by the
// entry's number (a payment's RC-…, an invoice's, a deposit's with its
// cheque) with the file's value and the dossier's. VerificationFichiers.h
// tells the files' kinds and calls this one for a journal.
#include "screens/24-banking/data/VerificationEnsemble.h"
#include "screens/24-banking/data/VerificationFichiers.h"

namespace zov {

// `nomFichier` (without folder) tells an ECR file's journal.
TxVerificationFichier VerifierFichierJournal(const QByteArray& octets, const QString& nomFichier);
// A journal's layout from its bytes (FichiersTransfert.h writes both); Inconnu for another file.
TxGenreFichierTransfert GenreJournal(const QByteArray& octets);
// Without the dossier: each entry of the journal numbered as a payment of
// one of the archives, against that payment's line: its date, its amount
// on its bank's line (the entry's first) and, in ECR, the document that line names
// (the only one it paid when it left), which the archive's « Documents
// payés » must hold. One line per payment that differs.
QStringList EcartsJournalArchives(const QByteArray& octets, const QString& nomFichier, const QVector<TxArchiveNommee>& archives);
// The day of a journal's first entry; invalid for none.
QDate DebutJournal(const QByteArray& octets);

} // namespace zov
