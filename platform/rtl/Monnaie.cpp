/*
 * Does the arithmetic of amounts held as a 64-bit count of ten-thousandths. Each operation works
 * in 128 bits, rounds through DiviserArrondi where digits are lost, then narrows through Verifier,
 * which raises when the result does not fit. Text and doubles both enter through LireDecimal,
 * which reports failure by its result: Lire passes that on, DepuisDouble turns it into an
 * exception.
 */
#include "platform/rtl/Monnaie.h"
#include "platform/rtl/Exception.h"

#include <cmath>
#include <limits>

namespace zov {

namespace {

[[noreturn]] void Debordement()
{
    throw Exception(QStringLiteral("Dépassement de capacité d'un montant."));
}

// The one narrowing from 128 to 64 bits for computed amounts: an out-of-range value raises here
// and is never wrapped.
int64_t Verifier(__int128 v)
{
    if (v > std::numeric_limits<int64_t>::max() || v < std::numeric_limits<int64_t>::min())
        Debordement();
    return int64_t(v);
}

// Quotient rounded half away from zero.
__int128 DiviserArrondi(__int128 a, __int128 b)
{
    // Division truncates toward zero, so the remainder decides the last unit: -7 / 2 gives q = -3
    // and r = -1, and 1 * 2 >= 2 moves q to -4. The direction comes from the operands' signs
    // because q may be 0, as for -1 / 2, which gives -1.
    __int128 q = a / b;
    __int128 r = a % b;
    if (r != 0) {
        __int128 r2 = r < 0 ? -r : r;
        __int128 b2 = b < 0 ? -b : b;
        if (r2 * 2 >= b2)
            q += ((a < 0) != (b < 0)) ? -1 : 1;
    }
    return q;
}

// Gives 1 for n = 0.
__int128 Puissance10(int n)
{
    __int128 p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Declared ahead because DepuisDouble calls it before its definition further down.
bool LireDecimal(const QString& texte, bool arrondir, int64_t& unites);

} // namespace

Monnaie Monnaie::DepuisEntier(int64_t entier)
{
    return DepuisUnites(Verifier(__int128(entier) * Echelle));
}

Monnaie Monnaie::DepuisDouble(double valeur)
{
    if (!std::isfinite(valeur))
        Debordement();
    // Through the 15-digit decimal text, so that 2.675 is 2.6750 and not its
    // binary neighbour 2.67499999...
    int64_t u = 0;
    // The text may carry an exponent ("1e+20"), which LireDecimal accepts; a value too large for
    // the range makes it return false.
    if (!LireDecimal(QString::number(valeur, 'g', 15), true, u))
        Debordement();
    return DepuisUnites(u);
}

Monnaie Monnaie::DepuisEchelle(int64_t valeur, int echelle)
{
    if (echelle > 0)
        return DepuisUnites(Verifier(__int128(valeur) * Puissance10(echelle + 4)));
    // Decimal places already in valeur. 12345 at scale -2 is multiplied by 100, giving 1234500
    // units (123.45); 1234567 at scale -6 is divided by 100 and rounded to 12346 units (1.2346).
    const int places = -echelle;
    if (places <= 4)
        return DepuisUnites(Verifier(__int128(valeur) * Puissance10(4 - places)));
    return DepuisUnites(Verifier(DiviserArrondi(valeur, Puissance10(places - 4))));
}

// The reverse of DepuisEchelle: 12.3456 holds 123456 units, and scale -2 divides by 100 and rounds
// to 1235, that is 12.35.
int64_t Monnaie::VersEchelle(int echelle) const
{
    const int places = -echelle;
    if (places >= 4)
        return Verifier(__int128(FUnites) * Puissance10(places - 4));
    return Verifier(DiviserArrondi(FUnites, Puissance10(4 - places)));
}

namespace {

// Reads an invariant decimal text, exponent allowed. With arrondir, places
// beyond four are rounded half away from zero; without, they must be zeros.
bool LireDecimal(const QString& texte, bool arrondir, int64_t& unites)
{
    const QString t = texte.trimmed();
    int i = 0;
    bool negatif = false;
    if (i < t.size() && (t[i] == u'-' || t[i] == u'+')) {
        negatif = t[i] == u'-';
        ++i;
    }
    QString chiffres;
    // Number of digits before the decimal point, -1 until a point is met. A second point ends the
    // loop and the text is then refused as not fully read.
    int avantVirgule = -1;
    for (; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        if (c >= u'0' && c <= u'9')
            chiffres += QChar(c);
        else if (c == u'.' && avantVirgule < 0)
            avantVirgule = int(chiffres.size());
        else
            break;
    }
    if (chiffres.isEmpty())
        return false;
    if (avantVirgule < 0)
        avantVirgule = int(chiffres.size());
    if (i < t.size() && (t[i] == u'e' || t[i] == u'E')) {
        bool ok = false;
        const int exposant = t.mid(i + 1).toInt(&ok);
        if (!ok || exposant > 40 || exposant < -400)
            return false;
        // An exponent only shifts the point: "1.5e3" keeps the digits 15 and moves the point from
        // 1 to 4, and the zeros appended below complete 15000000 units.
        avantVirgule += exposant;
        i = int(t.size());
    }
    if (i != t.size())
        return false;
    // Digit k (0-based) has weight 10^(avantVirgule - 1 - k); keep down to 10^-4.
    __int128 u = 0;
    bool reste = false;
    const int dernier = avantVirgule + 3; // index of the 10^-4 digit
    // First dropped digit: index dernier + 1, an implicit leading zero when negative.
    const int indexReste = dernier + 1;
    // With "5e-5" the point is at -4, so index 0 is the first dropped digit and its 5 rounds up to
    // one unit. With "1e-6" the index is negative: the first dropped place is an implicit zero,
    // and the result stays 0.
    const int premierReste = indexReste < 0 ? 0
        : (indexReste < chiffres.size() ? chiffres[indexReste].unicode() - '0' : 0);
    for (int k = 0; k < chiffres.size(); ++k) {
        const int c = chiffres[k].unicode() - '0';
        if (k <= dernier) {
            u = u * 10 + c;
            // Stops long inputs while u is still far below the 128-bit limit; the exact 64-bit
            // test comes after rounding and sign.
            if (u > __int128(std::numeric_limits<int64_t>::max()) * 10)
                return false;
        } else if (c != 0) {
            reste = true;
        }
    }
    for (int k = int(chiffres.size()); k <= dernier; ++k) {
        u *= 10;
        if (u > __int128(std::numeric_limits<int64_t>::max()) * 10)
            return false;
    }
    if (reste) {
        if (!arrondir)
            return false;
        if (premierReste >= 5)
            u += 1;
    }
    // The sign comes after rounding, so halves move away from zero on both sides.
    if (negatif)
        u = -u;
    if (u > std::numeric_limits<int64_t>::max() || u < std::numeric_limits<int64_t>::min())
        return false;
    unites = int64_t(u);
    return true;
}

} // namespace

bool Monnaie::Lire(const QString& texte, Monnaie& resultat)
{
    int64_t u = 0;
    if (!LireDecimal(texte, false, u))
        return false;
    // On failure resultat keeps its earlier value.
    resultat = DepuisUnites(u);
    return true;
}

QString Monnaie::Texte() const
{
    const bool negatif = FUnites < 0;
    // Widened before negating, since the lowest 64-bit value has no positive counterpart in 64
    // bits.
    const unsigned __int128 a = negatif ? (unsigned __int128)(-(__int128)FUnites) : (unsigned __int128)FUnites;
    const uint64_t entier = uint64_t(a / Echelle);
    uint64_t fraction = uint64_t(a % Echelle);
    QString t = QString::number(entier);
    if (fraction != 0) {
        // The padding keeps the place value: 500 units left over become "0500", then "05", so the
        // text reads 0.05.
        QString f = QString::number(fraction).rightJustified(4, u'0');
        while (f.endsWith(u'0'))
            f.chop(1);
        t += u'.' + f;
    }
    return negatif ? u'-' + t : t;
}

Monnaie Monnaie::operator+(Monnaie b) const { return DepuisUnites(Verifier(__int128(FUnites) + b.FUnites)); }

Monnaie Monnaie::operator-() const { return DepuisUnites(Verifier(-__int128(FUnites))); }

Monnaie Monnaie::operator-(Monnaie b) const { return DepuisUnites(Verifier(__int128(FUnites) - b.FUnites)); }

Monnaie Monnaie::operator*(Monnaie b) const
{
    // The product carries the scale twice, so one is divided out: 1.5 * 2.25 is 15000 * 22500 /
    // 10000 = 33750 units, or 3.375.
    return DepuisUnites(Verifier(DiviserArrondi(__int128(FUnites) * b.FUnites, Echelle)));
}

Monnaie Monnaie::operator*(int64_t n) const { return DepuisUnites(Verifier(__int128(FUnites) * n)); }

Monnaie Monnaie::operator/(Monnaie b) const
{
    if (b.FUnites == 0)
        throw Exception(QStringLiteral("Division par zéro."));
    // Scaled up before dividing, or the four places would be lost: 10 / 3 is 100000 * 10000 /
    // 30000, rounded to 33333 units.
    return DepuisUnites(Verifier(DiviserArrondi(__int128(FUnites) * Echelle, b.FUnites)));
}

Monnaie Monnaie::operator/(int64_t n) const
{
    if (n == 0)
        throw Exception(QStringLiteral("Division par zéro."));
    return DepuisUnites(Verifier(DiviserArrondi(FUnites, n)));
}

} // namespace zov
