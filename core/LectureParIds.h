#pragma once
// Rows read for a list of ids by slices of a fixed count of parameters in
// one statement text, which the attachment prepares once and keeps: a list
// written into the text is prepared again for every new list.
#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

class TxRequete;

inline constexpr int IdsParLecture = 32;

// sql holds "%1" where the slice goes: « … WHERE A.ID_ARTICLE IN (%1) ».
// Ids of 0 or less and repeats are left out; lire sees each row of each
// slice, the last slice filled up with its first id.
void LireParIds(const QString& sql, const QVector<int32_t>& ids, const std::function<void(TxRequete&)>& lire);

} // namespace zov
