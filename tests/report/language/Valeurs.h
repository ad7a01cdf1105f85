#pragma once
// Values of the report language written short in the tests: N(12.5), T("é").
// One definition for every report test, so that files compiled together never
// define them twice.
#include "report/language/Valeur.h"

#include <QString>

inline zov::report::TxValeur N(double x) { return zov::report::TxValeur::DeNombre(x); }
inline zov::report::TxValeur T(const char* t) { return zov::report::TxValeur::DeTexte(QString::fromUtf8(t)); }
