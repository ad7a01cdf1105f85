#pragma once
// The home to-do list: one SELECT over the documents waiting for an action
// (overdue invoices, quotes to chase, orders to deliver, supplier orders to
// receive, repair orders in the workshop), keyed by CLE, with its texts
// already translated. The home screen groups and sorts it.
#include <QString>

namespace zov {

// Reads the dossier once (is there a purchase table?); no ORDER BY.
QString xSqlATraiter();

} // namespace zov
