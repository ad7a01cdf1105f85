// The one trim: the characters up to U+0020 off both ends, the Unicode
// spaces kept, as a text and as a view.
#include "platform/rtl/Texte.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(Texte, RognerOteLesCaracteresJusquAEspaceAuxDeuxBouts)
{
    const struct {
        const char* Nom;
        const char16_t* Texte;
        const char16_t* Rogne;
    } cas[] = {
        {"rien", u"ECROU 12", u"ECROU 12"},
        {"blancs", u"  ECROU 12 \t", u"ECROU 12"},
        {"contrôles", u"\x01\r\nECROU\x1f", u"ECROU"},
        {"dedans", u" A \t B ", u"A \t B"},
        {"insécables gardées", u"\u00a0ECROU\u202f", u"\u00a0ECROU\u202f"},
        {"vide", u" \r\n\t", u""},
        {"rien du tout", u"", u""},
    };
    for (const auto& c : cas) {
        const QString t = QString::fromUtf16(c.Texte);
        EXPECT_EQ(Rogner(t), QString::fromUtf16(c.Rogne)) << c.Nom;
        EXPECT_EQ(Rogner(QStringView(t)), QString::fromUtf16(c.Rogne)) << c.Nom;
    }
    // Nothing to take off: the same text, shared.
    const QString entier = QString::fromLatin1("ECROU"); // allocated: a literal shares with nothing
    EXPECT_TRUE(Rogner(entier).isSharedWith(entier));
}
