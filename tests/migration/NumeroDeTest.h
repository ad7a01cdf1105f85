#pragma once
// The dossier's own numbering seen from a test of the migration, whose
// units name another class of counters: the next number of a counter, drawn
// in a transaction that is rolled back, and the dossier's formatting.
#include <QString>

#include <cstdint>

namespace zov::test {

QString NumeroSuivantDuDossier(const QString& code);
QString NumeroFormateDuDossier(const QString& prefixe, int32_t longueur, int64_t valeur);

} // namespace zov::test
