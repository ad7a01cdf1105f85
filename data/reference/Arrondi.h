#pragma once
// Rounding of a price to a step with a mode, as the rounding policies of the
// reference tables store them (step as an amount, mode as a text code).
#include "platform/rtl/Monnaie.h"

#include <QString>

#include <cstdint>

namespace zov {

// The value is the index of the stored code "AUCUN", "PROCHE", "SUPERIEUR",
// "INFERIEUR", "PSY_PROCHE", "PSY_SUPERIEUR", "PSY_INFERIEUR".
enum TxModeArrondi : uint8_t {
    maAucun,
    maProche,
    maSuperieur,
    maInferieur,
    maPsyProche,
    maPsySuperieur,
    maPsyInferieur,
};

// The mode whose code equals the trimmed text ignoring case; maAucun
// for any other text.
TxModeArrondi ModeArrondiDeCode(const QString& code);
// French label, shown as it is; "Aucun arrondi" outside 1..6.
QString LibelleModeArrondi(TxModeArrondi mode);
bool EstArrondiPsychologique(TxModeArrondi mode);

// The amount rounded to the step: multiples of the step, or for the
// psychological modes step + k x P with P the smallest power of ten (1 or
// more) above the step. Unchanged for maAucun or a step not above 0. Raises
// on overflow.
Monnaie Arrondir(Monnaie montant, Monnaie pas, TxModeArrondi mode);

} // namespace zov
