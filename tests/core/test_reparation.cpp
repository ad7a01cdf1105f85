/*
 * Checks reading and writing of an hour of day, the clean-up of a repair record, and the fixed
 * lists of workshop states and agreement modes. An hour is a DateHeure holding a fraction of a
 * day, with -1 for none. The record test runs one record through successive edits, so its steps
 * depend on their order.
 */
#include "core/Reparation.h"

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(Reparation, LireHeureAccepteLesFormesCourantes)
{
    struct Cas {
        const char* Saisie;
        int Minutes;
    } cas[] = {{"8", 480},      {"8h", 480},     {"8h30", 510},   {"8H30", 510}, {"8 30", 510},
               {"8.30", 510},   {"8,30", 510},   {"08:30", 510},  {"830", 510},  {"0830", 510},
               {"23h59", 1439}, {" 0 ", 0},      {"12h 5", 725}};
    for (const Cas& c : cas) {
        // The 5 is neither an hour of day nor the empty value, so a call that leaves h untouched
        // shows up.
        DateHeure h(5);
        EXPECT_TRUE(LireHeure(QString::fromUtf8(c.Saisie), h)) << c.Saisie;
        // "8h30" gives 8 * 60 + 30 = 510 minutes, held as 510 / 1440 of a day.
        EXPECT_NEAR(h.Jours() * 1440.0, c.Minutes, 1e-6) << c.Saisie;
    }
}

TEST(Reparation, LireHeureRefuseLeReste)
{
    for (const char* s : {"24", "8h60", "12345", "h30", "8:30:00", "8h3a", "-8", "123h", "8h300"}) {
        DateHeure h(5);
        EXPECT_FALSE(LireHeure(QString::fromUtf8(s), h)) << s;
        EXPECT_EQ(h.Jours(), -1) << s;
    }
    // Blank input succeeds but gives -1, so true alone does not mean that an hour was entered.
    DateHeure h(5);
    EXPECT_TRUE(LireHeure(QStringLiteral("   "), h));
    EXPECT_EQ(h.Jours(), -1);
}

TEST(Reparation, TexteHeure)
{
    EXPECT_EQ(TexteHeure(DateHeure(-1)), QString());
    EXPECT_EQ(TexteHeure(DateHeure(0)), QStringLiteral("00:00"));
    EXPECT_EQ(TexteHeure(DateHeure::Depuis(2025, 3, 1, 8, 30)), QStringLiteral("08:30"));
    DateHeure h;
    ASSERT_TRUE(LireHeure(QStringLiteral("23h59"), h));
    EXPECT_EQ(TexteHeure(h), QStringLiteral("23:59"));
}

TEST(Reparation, NormaliserRendLeRecordCoherent)
{
    const DateHeure maintenant = DateHeure::Depuis(2025, 3, 1, 10, 15);
    TxReparation r;
    r.Vider();
    EXPECT_EQ(r.EtatAtelier, QStringLiteral("NON_DEBUTE"));
    EXPECT_FALSE(r.AvecHeureRestitution());
    // Midnight is 0 and counts as an hour.
    r.HeureRestitution = DateHeure(0);
    EXPECT_TRUE(r.AvecHeureRestitution());

    // States are case-sensitive: "en_cours" is not in the list and falls back to NON_DEBUTE.
    r.EtatAtelier = QStringLiteral("en_cours");
    r.Accord = true;
    r.Normaliser(maintenant);
    EXPECT_EQ(r.EtatAtelier, QStringLiteral("NON_DEBUTE"));
    EXPECT_EQ(r.AccordLe, maintenant);
    EXPECT_EQ(r.AccordMode, QStringLiteral("SIGNE"));

    // A mode and date already present survive; only missing ones are filled in.
    r.AccordMode = QStringLiteral("TELEPHONE");
    r.AccordLe = DateHeure::Depuis(2025, 2, 1);
    r.Normaliser(maintenant);
    EXPECT_EQ(r.AccordMode, QStringLiteral("TELEPHONE"));
    EXPECT_EQ(r.AccordLe, DateHeure::Depuis(2025, 2, 1));

    r.Accord = false;
    r.Normaliser(maintenant);
    EXPECT_TRUE(r.AccordLe.EstVide());
    EXPECT_TRUE(r.AccordMode.isEmpty());
    EXPECT_EQ(r.HeureRestitution.Jours(), 0);
}

TEST(Reparation, ListesFixes)
{
    EXPECT_EQ(EtatsAtelier(), (QStringList{QStringLiteral("NON_DEBUTE"), QStringLiteral("EN_COURS"),
                                           QStringLiteral("EN_ATTENTE"), QStringLiteral("TERMINE")}));
    EXPECT_TRUE(EstEtatAtelier(QStringLiteral("TERMINE")));
    EXPECT_FALSE(EstEtatAtelier(QStringLiteral("termine")));
    EXPECT_EQ(ModesAccord().size(), 4);
    EXPECT_TRUE(EstModeAccord(QStringLiteral("ORAL")));
    EXPECT_FALSE(EstModeAccord(QStringLiteral("")));
}

} // namespace
} // namespace zov
