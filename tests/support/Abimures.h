#pragma once
// The damages a file meets on its way from outside (a faulty key, a copy cut
// off, a disk that wrote zeros): 4 KiB and 64 KiB overwritten at its start,
// middle and end, one byte flipped, cut at its middle, zeroed, random bytes
// of its size. Each a name and the damaged bytes, the same every run.
#include <QByteArray>
#include <QRandomGenerator>
#include <QString>
#include <QVector>

#include <algorithm>

namespace zov::test {

struct TxAbimure {
    QString Nom;
    QByteArray Octets;
};

inline QVector<TxAbimure> Abimures(const QByteArray& entier)
{
    const qsizetype n = entier.size();
    const auto ecrase = [&](qsizetype debut, qsizetype taille) {
        QByteArray b = entier;
        debut = std::clamp<qsizetype>(debut, 0, std::max<qsizetype>(0, n - taille));
        for (qsizetype i = debut; i < std::min(n, debut + taille); ++i)
            b[i] = char(0x5a);
        return b;
    };
    QVector<TxAbimure> r;
    for (const qsizetype taille : {qsizetype(4096), qsizetype(65536)}) {
        const QString t = taille == 4096 ? QStringLiteral("4 Kio") : QStringLiteral("64 Kio");
        r << TxAbimure{t + QStringLiteral(" écrasés au début"), ecrase(0, taille)}
          << TxAbimure{t + QStringLiteral(" écrasés au milieu"), ecrase(n / 2, taille)}
          << TxAbimure{t + QStringLiteral(" écrasés à la fin"), ecrase(n - taille, taille)};
    }
    QByteArray retourne = entier;
    if (n > 0)
        retourne[n / 4] = char(retourne[n / 4] ^ 0xFF);
    r << TxAbimure{QStringLiteral("un octet retourné"), retourne};
    r << TxAbimure{QStringLiteral("coupé au milieu"), entier.left(n / 2)};
    r << TxAbimure{QStringLiteral("des zéros"), QByteArray(n, '\0')};
    QByteArray hasard(n, '\0');
    QRandomGenerator g(4099);
    for (qsizetype i = 0; i < n; ++i)
        hasard[i] = char(g.generate() & 0xFF);
    r << TxAbimure{QStringLiteral("des octets au hasard"), hasard};
    return r;
}

} // namespace zov::test
