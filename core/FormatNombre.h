#pragma once
// The program's one number format, the same on every workstation whatever
// its regional settings: a decimal comma and digits grouped by three with a
// no-break space (some systems group with U+202F; the texts the program
// shows and reads back always use U+00A0).
#include "platform/rtl/Monnaie.h"

#include <QString>

namespace zov {

inline constexpr char16_t SeparateurDecimal = u',';
inline constexpr char16_t SeparateurMilliers = u'\u00A0';

// The value with exactly `decimales` decimals (0 and above), thousands
// grouped, rounded half away from zero at the last decimal shown. A double
// is first read to 15 significant digits, so 1.005 shows as 1,01 and not
// as its binary neighbour 1,00499...; an amount is taken exactly. A value
// that rounds to zero shows without a minus sign; a value that is not
// finite shows as nothing.
QString FormaterDecimales(double valeur, int decimales);
QString FormaterDecimales(Monnaie valeur, int decimales);
// "0.##", "0.####": at most `decimales` decimals, trailing zeros dropped, the
// decimal comma, no grouping; -0 shows as 0.
QString FormaterAuPlus(double valeur, int decimales);

} // namespace zov
