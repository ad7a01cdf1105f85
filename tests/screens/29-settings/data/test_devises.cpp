// The currency texts: today's parity line, the typed code and the typed rate.
#include "screens/29-settings/data/Devises.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// The currency texts are compared whole, so that wording, decimal commas and spacing are all held;
// no database is needed.
TEST(DevisesTextes, LigneDuJour)
{
    // The second half is the inverse rate on a hundred units: 100 / 1.08 = 92.5926, shown as
    // 92,59.
    EXPECT_EQ(LigneDuJourDevise(QStringLiteral("USD"), 1.08),
              QStringLiteral("Aujourd'hui : 1 € = 1,08 USD   ·   100 USD = 92,59 €"));
    EXPECT_EQ(LigneDuJourDevise(QStringLiteral("USD"), 0),
              QStringLiteral("Aucun cours applicable aujourd'hui : cette devise ne peut rien convertir."));
    // The reference currency is recognised before the rate is looked at, so 0 does not bring the
    // "no rate" text.
    EXPECT_EQ(LigneDuJourDevise(QStringLiteral("EUR"), 0), QStringLiteral("Devise de référence"));
}

TEST(DevisesTextes, CodeEtCours)
{
    EXPECT_EQ(ControleCodeDevise(QStringLiteral("US")), QStringLiteral("Trois lettres : code ISO 4217"));
    EXPECT_EQ(ControleCodeDevise(QStringLiteral("U5D")), QStringLiteral("Trois lettres : code ISO 4217"));
    EXPECT_EQ(ControleCodeDevise(QStringLiteral("usd")), QString());
    EXPECT_EQ(ControleCoursDevise(0), QStringLiteral("Strictement positive"));
    EXPECT_EQ(ControleCoursDevise(-1), QStringLiteral("Strictement positive"));
    // The upper bound is itself accepted; the next case, 10000000, is the first whole number above
    // it.
    EXPECT_EQ(ControleCoursDevise(9999999.999999), QString());
    EXPECT_EQ(ControleCoursDevise(10000000), QStringLiteral("Au plus 9\u00A0999\u00A0999,999999"));
    EXPECT_EQ(ControleCoursDevise(0.000001), QString());
}

} // namespace
