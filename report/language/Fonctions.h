#pragma once
// The built-in functions of the report language and the formatting of a
// value by a format text (the built-in "format" and every formatted zone).
// Everything a script writer sees here is French: names, words, decimal
// comma, a space between thousands.
#include "report/language/Interfaces.h"
#include "report/language/Valeur.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zov::report {

// One of the built-in names, case and accents ignored.
bool EstFonctionIntegree(const QString& nom);

// Runs a built-in on evaluated arguments. The name is quoted as written; every
// ExReport raised carries the line of the call.
TxValeur AppelerFonctionIntegree(const QString& nom, const TxValeurs& arguments, int32_t ligne);

// Empty for an empty value; raises ExReport "Format nommé inconnu" without line.
QString FormaterValeur(const TxValeur& valeur, const QString& format);

// "*" any run, "?" one character, case ignored, the whole text.
bool TexteCorrespond(const QString& texte, const QString& motif);

// Half away from zero at n decimals (n below 0: tens, hundreds...).
double ArrondiDecimal(double x, int32_t n);

// French words, "moins" in front of a negative number.
QString NombreEnLettres(int64_t n);
// "Mille deux cent trente-quatre euros et 50 centimes". Raises ExReport for
// an amount that is not finite or does not fit 64 bits.
QString MontantEnLettres(double x, int32_t ligne = 0);

// Test seam: the clock of "aujourdhui", "maintenant" and "heure"; an empty
// function gives back the system clock.
void DefinirHorloge(std::function<DateHeure()> horloge);
// The moment that clock shows now.
DateHeure LireHorloge();

} // namespace zov::report
