#pragma once
// The report tests' measurer: every character 2 mm wide, lines 4 mm high,
// whatever the style.
#include "report/language/Interfaces.h"

#include <QString>

namespace zov::report::test {

class TxMesureFixe : public IxMesure {
public:
    double LargeurTexte(const QString& t, const TxStyle&) override { return 2.0 * t.size(); }
    double HauteurLigne(const TxStyle&) override { return 4; }
};

} // namespace zov::report::test
