#pragma once
// The placing of a transfer's files (FichiersTransfert.h) into a folder:
// ECR files grow, the accountant's files take a new name; nothing is
// overwritten.
#include "screens/24-banking/data/TransfertCompta.h"

#include <QString>
#include <QVector>

namespace zov {

// Writes every file into the folder, in order; the number written. A name
// that is not a plain file name refuses the whole set before anything is
// written (EZov). An existing ECR file gets the content at its end, under a
// write lock; another existing name takes "-2", "-3"... before its
// extension, created exclusively. A failed or short write takes the file
// back to what it was and raises EZov with the system's message; the files
// written before stay.
int EcrireFichiersTransfert(const QVector<TxFichierTransfert>& fichiers, const QString& dossier);

} // namespace zov
