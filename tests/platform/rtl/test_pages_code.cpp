#include "platform/rtl/PagesCode.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(PagesCode, OctetsHautsSelonLaPage)
{
    struct Cas {
        TxPageCode Page;
        QByteArray Octets;
        const char16_t* Texte;
    };
    const Cas cas[] = {
        {pcIso88591, "a\xE9\xA4\x80\xFF", u"a\u00E9\u00A4\u0080\u00FF"},
        {pcIso885915, "\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE\xE9\x80", u"\u20AC\u0160\u0161\u017D\u017E\u0152\u0153\u0178\u00E9\u0080"},
        {pcWindows1252, "\x80\x8A\x8C\x9C\x9F\x81\x8D\x8F\x90\x9D\xA4\xE9",
         u"\u20AC\u0160\u0152\u0153\u0178\u0081\u008D\u008F\u0090\u009D\u00A4\u00E9"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Page);
        EXPECT_EQ(DepuisPageCode(c.Octets, c.Page), QString::fromUtf16(c.Texte));
    }
    // Every byte is one character, NUL included.
    EXPECT_EQ(DepuisPageCode(QByteArray("a\0b", 3), pcWindows1252), QStringView(u"a\0b", 3).toString());
    EXPECT_TRUE(DepuisPageCode(QByteArray(), pcIso885915).isEmpty());
}
