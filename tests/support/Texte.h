#pragma once
// A literal of the tests' sources (UTF-8) as a QString, and a QString as
// GoogleTest prints it in a failure: one definition for every test file, so
// that files compiled together never define them twice.
#include "platform/rtl/Phrase.h"

#include <QString>

#include <ostream>

inline QString U(const char* t) { return QString::fromUtf8(t); }

// Found by argument-dependent lookup: QString is in the global namespace.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace zov {
// A sentence with who wrote its first word: « "Dupont …" (valeur) ».
inline void PrintTo(const TxPhrase& p, std::ostream* os)
{
    *os << '"' << p.Texte().toStdString() << '"' << (p.TeteValeur() ? " (valeur)" : " (programme)");
}
} // namespace zov
