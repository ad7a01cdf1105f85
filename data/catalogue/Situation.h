#pragma once
// The stock situation's SELECT: one line per stock row of a stock-managed
// article (an article in a depot, for one combination of range lines), with
// its quantities, thresholds, value and alert.
#include <QString>

namespace zov {

// Today's situation. The three alert labels go in as SQL literals. The
// statement ends with " WHERE A.GESTION_STOCK" and has no ORDER BY: a caller
// may append AND conditions or an ORDER BY clause.
QString SqlSituationStock(const QString& negatif, const QString& sousMinimum, const QString& auDessusMaximum);

} // namespace zov
