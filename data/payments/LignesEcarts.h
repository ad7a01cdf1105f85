#pragma once
// How a check of a file writes its verdict's differences, the same for
// every file the accountant receives.
#include <QString>
#include <QStringList>

namespace zov {

// The lines of a verdict's section: its heading, then at most ten of its
// differences and the count of the rest.
void ListerEcarts(QStringList& lignes, const QString& titre, const QStringList& ecarts);
// A value as a difference tells it: « rien », a fingerprint by its first
// digits, else between quotes.
QString ValeurEcart(const QString& valeur);

} // namespace zov
