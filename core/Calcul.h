#pragma once
// A number field may receive a small calculation instead of a number: the
// four operations, parentheses and signs on decimal numbers written with a
// comma or a point (no percentages, powers or functions).
#include <QString>

namespace zov {

// The trimmed text is not empty and begins with "=", holds one of
// "+*/()", or holds a "-" after its first character (a leading minus alone
// is a negative number, not a calculation).
bool EstExpression(const QString& texte);

// Trimmed, blanks and (narrow) no-break spaces removed so that grouped
// digits read as one number, one leading "=" dropped, "," read as ".".
QString NormaliserCalcul(const QString& texte);

// Evaluates the text; false with valeur 0 when it is not a whole, finite
// calculation (division by zero included).
bool Calculer(const QString& texte, double& valeur);

} // namespace zov
