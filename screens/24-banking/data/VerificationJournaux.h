#pragma once
// A journal of a transfer that the accountant received, in either layout,
// compared entry by entry with what the dossier gives today for the same
// period, written by the same writer: each difference is named by the
// entry's number (a payment's RC-…, an invoice's, a deposit's with its
// cheque) with the file's value and the dossier's. The files' other kinds
// are data/payments/VerificationFichiers.h's, which calls this one.
#include "data/payments/VerificationFichiers.h"

namespace zov {

// `nomFichier` (without folder) tells an ECR file's journal.
TxVerificationFichier VerifierFichierJournal(const QByteArray& octets, const QString& nomFichier);
// Makes VerifierFichierTransfert compare journals with this one.
void InstallerVerificationJournaux();

} // namespace zov
