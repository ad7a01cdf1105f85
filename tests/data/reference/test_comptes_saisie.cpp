// The length a dossier imposes on its accounts, as the account fields apply
// it: read from the preferences at each call, nothing when none is imposed
// or when the dossier cannot be read.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/reference/ComptesSaisie.h"

#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

class ComptesSaisie : public TestBaseEmbarquee {
protected:
    // Both preferences go in together because the length counts only while the first one says yes.
    // Taking text rather than a number lets a case store an unreadable length.
    static void Poser(const char* imposee, const char* longueur)
    {
        TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_IMPOSEE"), QString::fromLatin1(imposee));
        TxPreferences::Ecrire(QStringLiteral("COMPTA.LONGUEUR_TIERS"), QString::fromLatin1(longueur));
    }
};

TEST_F(ComptesSaisie, LongueurImposeeAppliquee)
{
    struct Cas {
        const char* Imposee;
        const char* Longueur;
        const char* Texte;
        const char* Mention;
        const char* Ajuste;
    };
    // Imposee matches oui whatever its case, so vrai or an empty value imposes nothing. Longueur
    // is brought into 6 to 20 (4 gives 6, 25 gives 20) and unreadable text gives 11. Accounts are
    // trimmed, then filled with zeros on the right: 411 at length 6 becomes 411000. A blank
    // account stays empty and a longer one is not cut.
    const Cas cas[] = {
        {"oui", "11", " 4011 ", " (11)", "40110000000"},
        {"OUI", "11", "706", " (11)", "70600000000"},
        {"oui", "11", "411000000001", " (11)", "411000000001"},
        {"oui", "11", "   ", " (11)", ""},
        {"Oui", "8", "41a", " (8)", "41a00000"},
        {"oui", "4", "411", " (6)", "411000"},
        {"oui", "25", "411", " (20)", "41100000000000000000"},
        {"oui", "abc", "411", " (11)", "41100000000"},
        {"NON", "11", " 706 ", "", "706"},
        {"", "11", " 706 ", "", "706"},
        {"vrai", "11", " 706 ", "", "706"},
    };
    for (const Cas& c : cas) {
        SCOPED_TRACE(std::string(c.Imposee) + "/" + c.Longueur + "/" + c.Texte);
        Poser(c.Imposee, c.Longueur);
        EXPECT_EQ(MentionLongueurCompte(), QString::fromLatin1(c.Mention));
        EXPECT_EQ(AjusterCompte(QString::fromLatin1(c.Texte)), QString::fromLatin1(c.Ajuste));
    }
}

TEST_F(ComptesSaisie, SansDossierLisibleRienNEstImpose)
{
    Poser("oui", "11");
    // The length must be seen to apply before the base closes, or the empty mention afterwards
    // would prove nothing.
    ASSERT_EQ(MentionLongueurCompte(), u" (11)");
    FermerBase();
    EXPECT_EQ(MentionLongueurCompte(), QString());
    EXPECT_EQ(AjusterCompte(QStringLiteral(" 411 ")), u"411");
}

} // namespace
