#pragma once
// Decimal texts of the e-invoices: numbers rounded to a number of decimals,
// a half going to the even digit, and written with a point whatever the
// regional settings.
#include "platform/rtl/Monnaie.h"

#include <QString>

namespace zov {

// The value taken at 15 significant digits, rounded to at most `decimales`
// decimals; with `zerosFinaux` false, trailing zeros and a bare point are
// dropped. At least one digit before the point; no minus sign on a value
// that rounds to zero. Empty for a value that is not finite.
QString TexteDecimal(double valeur, int decimales, bool zerosFinaux);
// The amount with exactly `decimales` (0 to 4) decimals, half to even.
QString TexteDecimal(Monnaie valeur, int decimales, QChar separateur = u'.');
// The value at four decimals (15 significant digits first, half to even);
// false when it does not fit an amount.
bool MonnaieArrondie(double valeur, Monnaie& resultat);

// An invariant decimal text ("-12.5", "3", ".25", "1E3"; a point, no
// grouping, no blanks): false when it is not one or does not fit. An
// amount is rounded to four decimals, half to even.
bool LireDecimal(QStringView texte, double& resultat);
bool LireDecimal(QStringView texte, Monnaie& resultat);

} // namespace zov
