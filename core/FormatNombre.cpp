/*
 * Turns amounts and doubles into text by working on their decimal digits. Both FormaterDecimales
 * overloads split the absolute value into integer and fraction digits, then give them with the
 * sign to Composer, which rounds, groups and joins them. FormaterAuPlus takes a separate path
 * through QString::number, so the 15-digit reading does not apply to it.
 */
#include "core/FormatNombre.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace zov {

namespace {

// entier and fraction are the exact decimal digits of |value|.
QString Composer(bool negatif, QByteArray entier, QByteArray fraction, int decimales)
{
    if (decimales < 0)
        decimales = 0;
    // The first dropped digit alone decides the rounding: 1.005 at 2 decimals arrives as "1" and
    // "00500...", the 5 sets the carry and "00" becomes "01".
    bool retenue = fraction.size() > decimales && fraction[decimales] >= '5';
    fraction = fraction.left(decimales).leftJustified(decimales, '0');
    if (entier.isEmpty())
        entier = "0";
    // Carry the rounding through the fraction, then the integer part.
    for (qsizetype i = fraction.size() - 1; retenue && i >= 0; --i) {
        if (fraction[i] == '9') {
            fraction[i] = '0';
        } else {
            fraction[i] = char(fraction[i] + 1);
            retenue = false;
        }
    }
    for (qsizetype i = entier.size() - 1; retenue && i >= 0; --i) {
        if (entier[i] == '9') {
            entier[i] = '0';
        } else {
            entier[i] = char(entier[i] + 1);
            retenue = false;
        }
    }
    // A carry left over means that every digit was a 9: 9.995 at 2 decimals turns "9" and "99"
    // into "0" and "00", and this 1 gives 10,00.
    if (retenue)
        entier.prepend('1');
    qsizetype debut = 0;
    while (debut < entier.size() - 1 && entier[debut] == '0')
        ++debut;
    entier = entier.mid(debut);

    // Tested after rounding, so that -0.004 at 2 decimals gives 0,00 without a sign.
    const bool nul = entier == "0" && fraction.count('0') == fraction.size();
    QString r;
    r.reserve(entier.size() * 4 / 3 + fraction.size() + 3);
    if (negatif && !nul)
        r += u'-';
    const qsizetype n = entier.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (i > 0 && (n - i) % 3 == 0)
            r += QChar(SeparateurMilliers);
        r += QLatin1Char(entier[i]);
    }
    if (decimales > 0) {
        r += QChar(SeparateurDecimal);
        r += QLatin1String(fraction);
    }
    return r;
}

} // namespace

QString FormaterDecimales(double valeur, int decimales)
{
    // No amount or quantity is infinite: an engine's "NAN" must not reach a
    // document.
    if (!std::isfinite(valeur))
        return {};
    // 15 significant digits, "d.dddddddddddddde+xx", whatever the C locale.
    char tampon[64];
    const auto res = std::to_chars(tampon, tampon + sizeof tampon, std::fabs(valeur), std::chars_format::scientific, 14);
    const QByteArray texte(tampon, int(res.ptr - tampon));
    const qsizetype e = texte.indexOf('e');
    QByteArray chiffres = texte.left(e);
    chiffres.remove(1, 1); // the point
    // atoi needs the null byte that ends a QByteArray; to_chars writes none in tampon.
    const int exposant = std::atoi(texte.constData() + e + 1);
    QByteArray entier;
    QByteArray fraction;
    // 0.05 is 5.0...e-02, so point is -1 and one zero goes before the digits: "05000...". At
    // 1.5e20 point is 21, and six zeros complete the 15 digits.
    const int point = exposant + 1; // digits before the decimal point
    if (point <= 0) {
        fraction = QByteArray(-point, '0') + chiffres;
    } else if (point >= chiffres.size()) {
        entier = chiffres + QByteArray(point - chiffres.size(), '0');
    } else {
        entier = chiffres.left(point);
        fraction = chiffres.mid(point);
    }
    return Composer(std::signbit(valeur), entier, fraction, decimales);
}

QString FormaterDecimales(Monnaie valeur, int decimales)
{
    const int64_t u = valeur.Unites();
    // Negated as unsigned, because the lowest int64_t has no positive counterpart.
    const uint64_t a = u < 0 ? uint64_t(0) - uint64_t(u) : uint64_t(u);
    const QByteArray entier = QByteArray::number(qulonglong(a / uint64_t(Monnaie::Echelle)));
    // The padding restores leading zeros: a remainder of 500 must read "0500". Its width of 4 goes
    // with a scale of 10000 and must follow Monnaie::Echelle.
    const QByteArray fraction = QByteArray::number(qulonglong(a % uint64_t(Monnaie::Echelle))).rightJustified(4, '0');
    return Composer(u < 0, entier, fraction, decimales);
}

QString FormaterAuPlus(double valeur, int decimales)
{
    QString t = QString::number(valeur, 'f', decimales);
    // Zeros go only while a point remains, so "10.00" stops at "10".
    while (t.contains(u'.') && (t.endsWith(u'0') || t.endsWith(u'.')))
        t.chop(1);
    if (t == QLatin1String("-0"))
        t = QStringLiteral("0");
    return t.replace(u'.', SeparateurDecimal);
}

} // namespace zov
