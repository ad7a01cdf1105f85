#pragma once
// The roots of the printed documents that are not sales documents: the
// dunning letter ("Relance"), the customer statement ("Releve") and the
// cheque deposit slip ("Remise"); the operations are members of
// TxSourceEditions.
#include <QString>

namespace zov::report {

// The kind's label, a blank and the number, trimmed.
QString LibellePiece(const QString& type, const QString& numero);

} // namespace zov::report
