#pragma once
// Before a purge removes the old stock history, the stock at the end of the
// limit day is written as one validated stock-taking per depot, which
// becomes the start of the history that stays.
#include "maintenance/Purge.h"

#include <QDate>

namespace zov {

// Inside the purge's transaction.
void PhotographierStock(const QDate& au, TxCumulsPurge& cumuls);

} // namespace zov
