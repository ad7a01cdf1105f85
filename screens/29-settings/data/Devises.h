#pragma once
// The currency screens' texts, free of widgets: today's parity line of a
// currency, and the checks of a typed code and a typed rate.
#include <QString>

namespace zov {

// The line under the currency's code: the euro is the reference, a currency
// without a rate applicable today converts nothing, else both directions,
// "1 € = <rate> <code>" and "100 <code> = <value> €". `cours` is what one
// euro is worth in the currency today, 0 when none applies.
QString LigneDuJourDevise(const QString& code, double cours);
// "" when the code is three letters, else the field's message.
QString ControleCodeDevise(const QString& code);
// "" when the rate can be stored, else the field's message.
QString ControleCoursDevise(double cours);
// The largest rate stored: 9,999,999.999999.
inline constexpr double CoursDeviseMaximum = 9999999.999999;

} // namespace zov
