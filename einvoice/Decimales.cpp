/*
 * Rounds and writes decimal numbers on strings of digits, so that a half is decided on decimal
 * digits and not on a binary approximation. Digits come from DepuisDouble for a double, from
 * Decouper for a text or from the units of a Monnaie; Arrondir cuts them to length, and they leave
 * through Ecrire as text or VersMonnaie as an amount. Reading a text into a double differs:
 * Decouper just checks the form and std::from_chars computes the value. The functions share no
 * state, and a failed read leaves the result argument untouched.
 */
#include "einvoice/Decimales.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace zov {

namespace {

struct TxDecimal {
    bool Negatif = false;
    QByteArray Entier;   // at least "0"
    QByteArray Fraction; // exactly the decimals asked for
};

// Adds one to the last digit of the number, carrying to the left.
void Incrementer(TxDecimal& d)
{
    // A run of 9s turns to 0 and the carry moves on into the integer part: 9.99 becomes 0.00, then
    // the final prepend makes it 10.00.
    for (qsizetype i = d.Fraction.size() - 1; i >= 0; --i) {
        if (d.Fraction[i] != '9') {
            d.Fraction[i] = char(d.Fraction[i] + 1);
            return;
        }
        d.Fraction[i] = '0';
    }
    for (qsizetype i = d.Entier.size() - 1; i >= 0; --i) {
        if (d.Entier[i] != '9') {
            d.Entier[i] = char(d.Entier[i] + 1);
            return;
        }
        d.Entier[i] = '0';
    }
    d.Entier.prepend('1');
}

// entier and fraction: the exact digits; the fraction is cut to
// `decimales`, a half going to the even digit.
TxDecimal Arrondir(bool negatif, QByteArray entier, const QByteArray& fraction, int decimales)
{
    TxDecimal d;
    d.Negatif = negatif;
    qsizetype debut = 0;
    while (debut < entier.size() - 1 && entier[debut] == '0')
        ++debut;
    d.Entier = entier.isEmpty() ? QByteArray("0") : entier.mid(debut);
    d.Fraction = fraction.left(decimales).leftJustified(decimales, '0');
    // The first digit cut decides, then the digits after it, then the parity of the last digit
    // kept. At two decimals 2.345 gives 2.34, 2.355 gives 2.36, and 2.3451 gives 2.35 because it
    // lies above the half.
    if (fraction.size() > decimales) {
        const char premier = fraction[decimales];
        bool reste = false;
        for (qsizetype i = decimales + 1; i < fraction.size() && !reste; ++i)
            reste = fraction[i] != '0';
        const char dernier = decimales > 0 ? d.Fraction.back() : d.Entier.back();
        if (premier > '5' || (premier == '5' && (reste || (dernier - '0') % 2 == 1)))
            Incrementer(d);
    }
    // Tested after rounding, since a value may become zero only then: -0.004 at two decimals is
    // written 0.00, not -0.00.
    if (d.Entier == "0" && d.Fraction.count('0') == d.Fraction.size())
        d.Negatif = false;
    return d;
}

bool DepuisDouble(double valeur, int decimales, TxDecimal& d)
{
    if (!std::isfinite(valeur))
        return false;
    // 15 significant digits, "d.dddddddddddddde+xx", whatever the C locale.
    char tampon[64];
    // Fifteen digits absorb the binary error before the rounding: 1.015 is stored slightly below
    // its value, yet comes out here as 1.01500000000000e+00 and rounds to 1.02 at two decimals.
    const auto res = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific, 14);
    const QByteArray texte(tampon, int(res.ptr - tampon));
    const qsizetype e = texte.indexOf('e');
    QByteArray chiffres = texte.left(e);
    chiffres.remove(1, 1);
    // 123.45 is written with exponent +02, so three digits precede the point; 0.00125 has exponent
    // -03, which gives -2 and puts two zeros ahead of 125.
    const int point = std::atoi(texte.constData() + e + 1) + 1; // digits before the point
    QByteArray entier, fraction;
    if (point <= 0) {
        fraction = QByteArray(-point, '0') + chiffres;
    } else if (point >= chiffres.size()) {
        entier = chiffres + QByteArray(point - chiffres.size(), '0');
    } else {
        entier = chiffres.left(point);
        fraction = chiffres.mid(point);
    }
    d = Arrondir(std::signbit(valeur), entier, fraction, decimales);
    return true;
}

QString Ecrire(const TxDecimal& d, bool zerosFinaux, QChar separateur)
{
    QByteArray fraction = d.Fraction;
    if (!zerosFinaux) {
        while (!fraction.isEmpty() && fraction.back() == '0')
            fraction.chop(1);
    }
    QString r;
    r.reserve(d.Entier.size() + fraction.size() + 2);
    if (d.Negatif)
        r += u'-';
    r += QLatin1StringView(d.Entier);
    if (!fraction.isEmpty()) {
        r += separateur;
        r += QLatin1StringView(fraction);
    }
    return r;
}

// Sign and exact digits of an invariant decimal text, exponent applied.
bool Decouper(QStringView t, bool& negatif, QByteArray& entier, QByteArray& fraction)
{
    qsizetype i = 0;
    const qsizetype n = t.size();
    negatif = false;
    if (i < n && (t[i] == u'-' || t[i] == u'+'))
        negatif = t[i++] == u'-';
    QByteArray chiffres;
    qsizetype avantPoint = -1;
    for (; i < n; ++i) {
        const char16_t c = t[i].unicode();
        // A second point ends the loop and is then refused by the check that the whole text was
        // consumed, as are blanks and grouping signs.
        if (c >= u'0' && c <= u'9')
            chiffres += char(c);
        else if (c == u'.' && avantPoint < 0)
            avantPoint = chiffres.size();
        else
            break;
    }
    if (chiffres.isEmpty())
        return false;
    if (avantPoint < 0)
        avantPoint = chiffres.size();
    if (i < n && (t[i] == u'e' || t[i] == u'E')) {
        ++i;
        bool moins = false;
        if (i < n && (t[i] == u'-' || t[i] == u'+'))
            moins = t[i++] == u'-';
        int exposant = 0;
        const qsizetype debut = i;
        for (; i < n && t[i] >= u'0' && t[i] <= u'9'; ++i) {
            exposant = exposant * 10 + (t[i].unicode() - u'0');
            // Checked at each digit, so that neither the int nor the zeros added below can grow
            // without limit.
            if (exposant > 400)
                return false;
        }
        if (i == debut)
            return false;
        // The exponent just moves the point: "12.5e-3" has digits 125 with the point after 2,
        // moved to -1, hence the fraction 0125.
        avantPoint += moins ? -exposant : exposant;
    }
    if (i != n)
        return false;
    if (avantPoint <= 0) {
        entier.clear();
        fraction = QByteArray(-avantPoint, '0') + chiffres;
    } else if (avantPoint >= chiffres.size()) {
        entier = chiffres + QByteArray(avantPoint - chiffres.size(), '0');
        fraction.clear();
    } else {
        entier = chiffres.left(avantPoint);
        fraction = chiffres.mid(avantPoint);
    }
    return true;
}

bool VersMonnaie(const TxDecimal& d, Monnaie& resultat)
{
    // Fifteen digits fit a 64-bit integer, but not always once scaled, hence the 128-bit product
    // and the second test. The fraction is added as units, so it must have been rounded to four
    // digits, as both callers do.
    if (d.Entier.size() > 15)
        return false;
    const __int128 unites = __int128(d.Entier.toLongLong()) * Monnaie::Echelle + d.Fraction.toLongLong();
    if (unites > std::numeric_limits<int64_t>::max())
        return false;
    resultat = Monnaie::DepuisUnites(d.Negatif ? -int64_t(unites) : int64_t(unites));
    return true;
}

} // namespace

bool LireDecimal(QStringView texte, double& resultat)
{
    bool negatif;
    QByteArray entier, fraction;
    // The digits are not used here; the call keeps out forms that from_chars would accept, such as
    // "inf" and "nan".
    if (!Decouper(texte, negatif, entier, fraction))
        return false;
    QByteArray a = texte.toLatin1();
    // std::from_chars does not accept a leading plus sign, which Decouper allows.
    if (a.startsWith('+'))
        a.remove(0, 1);
    double v = 0;
    const auto res = std::from_chars(a.constData(), a.constData() + a.size(), v);
    if (res.ec != std::errc() || res.ptr != a.constData() + a.size() || !std::isfinite(v))
        return false;
    resultat = v;
    return true;
}

bool LireDecimal(QStringView texte, Monnaie& resultat)
{
    bool negatif;
    QByteArray entier, fraction;
    if (!Decouper(texte, negatif, entier, fraction))
        return false;
    // Goes from digits to units without passing through a double: "0.00015" becomes 0.0002 and
    // "0.00005" becomes 0.
    return VersMonnaie(Arrondir(negatif, entier, fraction, 4), resultat);
}

QString TexteDecimal(double valeur, int decimales, bool zerosFinaux)
{
    TxDecimal d;
    if (!DepuisDouble(valeur, decimales, d))
        return {};
    return Ecrire(d, zerosFinaux, u'.');
}

QString TexteDecimal(Monnaie valeur, int decimales, QChar separateur)
{
    const int64_t u = valeur.Unites();
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t a = u < 0 ? uint64_t(0) - uint64_t(u) : uint64_t(u);
    const QByteArray entier = QByteArray::number(qulonglong(a / uint64_t(Monnaie::Echelle)));
    // The remainder needs its leading zeros back: 5 units are 0005, not 5.
    const QByteArray fraction = QByteArray::number(qulonglong(a % uint64_t(Monnaie::Echelle))).rightJustified(4, '0');
    return Ecrire(Arrondir(u < 0, entier, fraction, decimales), true, separateur);
}

bool MonnaieArrondie(double valeur, Monnaie& resultat)
{
    TxDecimal d;
    return DepuisDouble(valeur, 4, d) && VersMonnaie(d, resultat);
}

} // namespace zov
