/*
 * Rounds an amount by working on its integer units, with no floating point. Arrondir lays a grid
 * of targets over the amounts, finds the two around the amount and lets the mode choose. The
 * helpers raise on overflow instead of wrapping round.
 */
#include "data/reference/Arrondi.h"
#include "core/Types.h"
#include "platform/rtl/Exception.h"

namespace zov {

namespace {

struct Mode {
    const char* Code;
    const char* Libelle;
};

// Each row's position is its TxModeArrondi value; the conversions below cast between the two, so
// both orders must change together.
const Mode kModes[] = {
    {"AUCUN", "Aucun arrondi"},
    {"PROCHE", "Proche"},
    {"SUPERIEUR", "Par excès"},
    {"INFERIEUR", "Par défaut"},
    {"PSY_PROCHE", "Psychologique proche"},
    {"PSY_SUPERIEUR", "Psychologique par excès"},
    {"PSY_INFERIEUR", "Psychologique par défaut"},
};
constexpr int kNbModes = int(sizeof kModes / sizeof kModes[0]);

[[noreturn]] void Debordement() { throw Exception(QStringLiteral("Dépassement de capacité d'un montant.")); }

int64_t Somme(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_add_overflow(a, b, &r))
        Debordement();
    return r;
}

int64_t Difference(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_sub_overflow(a, b, &r))
        Debordement();
    return r;
}

int64_t Produit(int64_t a, int64_t b)
{
    int64_t r;
    if (__builtin_mul_overflow(a, b, &r))
        Debordement();
    return r;
}

// Quotient rounded towards minus infinity (b > 0).
int64_t DivisionPlancher(int64_t a, int64_t b)
{
    // C++ division drops the fraction towards zero: -7 / 2 gives -3, corrected here to -4.
    // Negative amounts thus also get a lower target below them.
    int64_t q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

} // namespace

TxModeArrondi ModeArrondiDeCode(const QString& code)
{
    const QString c = Rogner(code);
    for (int i = 0; i < kNbModes; ++i)
        if (c.compare(QLatin1String(kModes[i].Code), Qt::CaseInsensitive) == 0)
            return TxModeArrondi(i);
    return maAucun;
}

QString LibelleModeArrondi(TxModeArrondi mode)
{
    return QString::fromUtf8(kModes[int(mode) >= 1 && int(mode) < kNbModes ? int(mode) : 0].Libelle);
}

bool EstArrondiPsychologique(TxModeArrondi mode)
{
    return mode == maPsyProche || mode == maPsySuperieur || mode == maPsyInferieur;
}

Monnaie Arrondir(Monnaie montant, Monnaie pas, TxModeArrondi mode)
{
    const int64_t a = montant.Unites();
    const int64_t s = pas.Unites();
    if (mode == maAucun || int(mode) >= kNbModes || s <= 0)
        return montant;
    int64_t m = s;
    int64_t o = 0;
    if (EstArrondiPsychologique(mode)) {
        o = s;
        m = Monnaie::Echelle;
        while (m <= s)
            m = Produit(m, 10);
    }
    // Step 9.90, psychological: m is 10.00 and o 9.90. For 23.40, k is 1, bas 19.90 and haut
    // 29.90; nearest gives 19.90.
    const int64_t k = DivisionPlancher(Difference(a, o), m);
    const int64_t bas = Somme(o, Produit(k, m));
    const int64_t haut = Somme(bas, m);
    switch (mode) {
    case maSuperieur:
    case maPsySuperieur:
        // An amount already on a target stays there.
        return Monnaie::DepuisUnites(a == bas ? a : haut);
    case maInferieur:
    case maPsyInferieur:
        return Monnaie::DepuisUnites(bas);
    default: // maProche, maPsyProche: a tie goes to the lower target
        return Monnaie::DepuisUnites(Difference(a, bas) > Difference(haut, a) ? haut : bas);
    }
}

} // namespace zov
