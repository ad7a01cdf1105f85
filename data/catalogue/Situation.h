#pragma once
// The stock situation's SELECT: one line per stock row of a stock-managed
// article (an article in a depot, for one combination of range lines), with
// its quantities, thresholds, value and alert; today's, or the physical
// stock of a past evening read back from the movements.
#include "core/Types.h"

#include <QString>
#include <QStringList>

namespace zov {

// A day of 0 or below: today; a later one: the evening of that day (its
// whole-day part). The three alert labels go in as SQL literals. The
// statement ends with " WHERE A.GESTION_STOCK" and has no ORDER BY: a caller
// may append AND conditions or an ORDER BY clause. On an evening, what only
// today knows (reserved, available, to deliver, expected, theoretical, last
// purchase price) is NULL, and the value follows that day's average cost.
QString SqlSituationStock(DateHeure auSoir, const QString& negatif, const QString& sousMinimum,
                          const QString& auDessusMaximum);
// The light columns of the situation (those that read no movement and no
// quantity), same names and rows, for a list's keys; it ends as the
// situation does.
QString SqlSituationStockCles();
QStringList ColonnesSituationStockCles();
// Today's situation.
QString SqlSituationStock(const QString& negatif, const QString& sousMinimum, const QString& auDessusMaximum);

} // namespace zov
