/*
 * Converts between UTF-16 text and three single-byte code pages. Decoding maps each byte through a
 * table or switch; encoding goes character by character through Octet, whose -1 becomes "?".
 * Latin9 and the Latin-9 part of Octet mirror each other, so a change to one needs the same change
 * in the other.
 */
#include "platform/rtl/PagesCode.h"

namespace zov {

namespace {

// 0x80 to 0x9F.
constexpr char16_t Haut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Only eight bytes differ from Latin-1; the others are their own code point.
char16_t Latin9(unsigned char c)
{
    switch (c) {
    case 0xA4: return 0x20AC;
    case 0xA6: return 0x0160;
    case 0xA8: return 0x0161;
    case 0xB4: return 0x017D;
    case 0xB8: return 0x017E;
    case 0xBC: return 0x0152;
    case 0xBD: return 0x0153;
    case 0xBE: return 0x0178;
    default: return c;
    }
}

// The byte of a character, or -1.
int Octet(char32_t c, TxPageCode page)
{
    if (page == pcIso88591)
        return c < 0x100 ? int(c) : -1;
    if (page == pcWindows1252) {
        if (c < 0x80 || (c >= 0xA0 && c < 0x100))
            return int(c);
        // The five unassigned bytes are in the table as their own codes, so U+0081 goes back to
        // 0x81, while U+0080 is absent and gives -1.
        for (int i = 0; i < 32; ++i)
            if (Haut1252[i] == c)
                return 0x80 + i;
        return -1;
    }
    switch (c) {
    case 0x20AC: return 0xA4;
    case 0x0160: return 0xA6;
    case 0x0161: return 0xA8;
    case 0x017D: return 0xB4;
    case 0x017E: return 0xB8;
    case 0x0152: return 0xBC;
    case 0x0153: return 0xBD;
    case 0x0178: return 0xBE;
    // These Latin-1 characters lost their byte to the eight above: writing U+00A4 as 0xA4 would
    // read back as the euro sign.
    case 0xA4: case 0xA6: case 0xA8: case 0xB4: case 0xB8: case 0xBC: case 0xBD: case 0xBE: return -1;
    default: return c < 0x100 ? int(c) : -1;
    }
}

} // namespace

QByteArray VersPageCode(QStringView texte, TxPageCode page)
{
    QByteArray r;
    r.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        char32_t c = texte[i].unicode();
        // A pair is joined so that it yields one "?" and not two; a lone surrogate goes on as it
        // is and also ends as "?".
        if (QChar::isHighSurrogate(c) && i + 1 < texte.size() && texte[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texte[i], texte[i + 1]);
            ++i;
        }
        const int o = Octet(c, page);
        r += o < 0 ? '?' : char(o);
    }
    return r;
}

QString DepuisPageCode(QByteArrayView octets, TxPageCode page)
{
    if (page == pcIso88591)
        return QString::fromLatin1(octets);
    // Left uninitialized because the loop below fills each position, one character per byte.
    QString s(octets.size(), Qt::Uninitialized);
    char16_t* d = reinterpret_cast<char16_t*>(s.data());
    for (qsizetype i = 0; i < octets.size(); ++i) {
        const auto c = static_cast<unsigned char>(octets[i]);
        if (page == pcWindows1252)
            d[i] = (c >= 0x80 && c < 0xA0) ? Haut1252[c - 0x80] : char16_t(c);
        else
            d[i] = Latin9(c);
    }
    return s;
}

} // namespace zov
