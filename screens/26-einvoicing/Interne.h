#pragma once
// What the units of the e-invoice windows share among themselves.
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>

#include <exception>

namespace zov {

extern const QString Crlf;
// "dd/mm/yyyy", "dd/mm/yyyy hh:nn", "#,##0.00".
QString JourFe(DateHeure d);
QString JourHeureFe(DateHeure d);
QString MontantFe(Monnaie m);

} // namespace zov
