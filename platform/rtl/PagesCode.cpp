#include "platform/rtl/PagesCode.h"

namespace zov {

namespace {

// 0x80 to 0x9F.
constexpr char16_t Haut1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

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

} // namespace

QString DepuisPageCode(QByteArrayView octets, TxPageCode page)
{
    if (page == pcIso88591)
        return QString::fromLatin1(octets);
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
