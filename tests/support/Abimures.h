#pragma once
// The damages a file meets on its way from outside (a faulty key, a copy cut
// off, a disk that wrote zeros): 4 KiB and 64 KiB overwritten at its start,
// middle and end, one byte flipped, cut at its middle, zeroed, random bytes
// of its size. Each a name and the damaged bytes, the same every run. Then
// a database file damaged page by page, kind by kind.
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

// A database file's page overwritten by bytes drawn at random, the same
// every run: the whole page, or its body (the 16 bytes of its header kept,
// its kind and number still there).
inline QByteArray AbimerPage(QByteArray fichier, quint32 page, int taillePage, bool corps, quint32 graine = 4099)
{
    QRandomGenerator g(graine + page);
    const qsizetype debut = qsizetype(page) * taillePage + (corps ? 16 : 0);
    const qsizetype fin = std::min<qsizetype>(fichier.size(), qsizetype(page + 1) * taillePage);
    for (qsizetype i = debut; i < fin; ++i)
        fichier[i] = char(g.generate() & 0xFF);
    return fichier;
}

// The page size of a database file (its header's).
inline int TaillePageBase(const QByteArray& fichier)
{
    if (fichier.size() < 20)
        return 0;
    return int(uchar(fichier[16])) | (int(uchar(fichier[17])) << 8);
}

// The pages of one type (the engine's numbering: 5 data, 7 index, 8 blob…)
// that carry their own number, those of one relation for data and index
// pages when relation is given.
inline QVector<quint32> PagesDuType(const QByteArray& fichier, int type, int relation = -1)
{
    const int taille = TaillePageBase(fichier);
    QVector<quint32> r;
    if (taille <= 0)
        return r;
    const auto u16 = [&](qsizetype o) { return int(uchar(fichier[o])) | (int(uchar(fichier[o + 1])) << 8); };
    const auto u32 = [&](qsizetype o) { return quint32(u16(o)) | (quint32(u16(o + 2)) << 16); };
    for (qsizetype p = 0; (p + 1) * taille <= fichier.size(); ++p) {
        const qsizetype o = p * taille;
        if (uchar(fichier[o]) != type || u32(o + 12) != quint32(p))
            continue;
        if (relation >= 0 && type == 5 && u16(o + 20) != relation)
            continue;
        if (relation >= 0 && type == 7 && u16(o + 28) != relation)
            continue;
        r << quint32(p);
    }
    return r;
}

} // namespace zov::test
