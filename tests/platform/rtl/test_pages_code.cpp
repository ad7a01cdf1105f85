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

TEST(PagesCode, EcritureUnOctetParCaractere)
{
    struct Cas {
        TxPageCode Page;
        const char16_t* Texte;
        QByteArray Octets;
    };
    const Cas cas[] = {
        // Latin-9: the euro and its seven neighbours take the places of
        // ¤ ¦ ¨ ´ ¸ ¼ ½ ¾, which it cannot hold; C1 controls stay bytes.
        {pcIso885915, u"\u20AC\u0160\u0161\u017D\u017E\u0152\u0153\u0178\u00E9\u0080", "\xA4\xA6\xA8\xB4\xB8\xBC\xBD\xBE\xE9\x80"},
        {pcIso885915, u"\u00A4\u00BD\u2019", "???"},
        // Windows-1252: its five unassigned bytes come back as they were read.
        {pcWindows1252, u"\u20AC\u2019\u0081\u009D\u00A4\u00E9", "\x80\x92\x81\x9D\xA4\xE9"},
        {pcWindows1252, u"\u0080\u0152x\u0100", "?\x8Cx?"},
        {pcIso88591, u"\u00FF\u20AC", "\xFF?"},
        // A character beyond the first plane is one "?", not two.
        {pcWindows1252, u"a\U0001F600b", "a?b"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(QString::fromUtf16(c.Texte).toStdString());
        EXPECT_EQ(VersPageCode(QString::fromUtf16(c.Texte), c.Page), c.Octets);
    }
    // Every byte of each page reads back to itself.
    for (TxPageCode p : {pcIso88591, pcIso885915, pcWindows1252}) {
        QByteArray tous(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            tous[i] = char(i);
        EXPECT_EQ(VersPageCode(DepuisPageCode(tous, p), p), tous);
    }
}
