/*
 * Checks a date held as a day count, the time being its fraction, by converting Qt dates to it and
 * back against known numbers, then checks the French month names.
 */
#include "platform/rtl/DateHeure.h"

#include <gtest/gtest.h>

using zov::DateHeure;

namespace {
// Built by this file's static initializer, which may run before the one of
// the library's own file.
const DateHeure Noel = DateHeure::Depuis(QDate(2025, 12, 25));
} // namespace

TEST(DateHeure, JusteAvantLeProgramme)
{
    // An origin read from another file's dynamic initializer might still be unset when Noel is
    // built, and the count would be off.
    EXPECT_EQ(Noel.Jours(), 46016);
}

TEST(DateHeure, OrigineEtConversions)
{
    EXPECT_EQ(DateHeure::Depuis(QDate(1899, 12, 30)).Jours(), 0);
    EXPECT_EQ(DateHeure::Depuis(QDate(2026, 12, 15)).Jours(), 46371);
    const DateHeure d = DateHeure::Depuis(2026, 12, 15, 18, 0);
    // 18:00 is 18/24 of a day, hence .75 after day 46371.
    EXPECT_DOUBLE_EQ(d.Jours(), 46371.75);
    EXPECT_EQ(d.VersDateHeure(), QDateTime(QDate(2026, 12, 15), QTime(18, 0)));
    EXPECT_EQ(d.VersDate(), QDate(2026, 12, 15));
    EXPECT_TRUE(d.AUneHeure());
    EXPECT_FALSE(d.SansHeure().AUneHeure());
}

TEST(DateHeure, ZeroVeutDireNonRenseignee)
{
    EXPECT_TRUE(DateHeure().EstVide());
    EXPECT_FALSE(DateHeure().VersDate().isValid());
    EXPECT_TRUE(DateHeure::Depuis(QDate()).EstVide());
}

TEST(DateHeure, AvantLOrigineLaFractionCompteDepuisMinuit)
{
    // -1.25 is 1899-12-29 at 06:00.
    const DateHeure d(-1.25);
    // The whole part picks the day, -1, and 0.25 is added from its midnight; plain arithmetic
    // would give the 28th at 18:00.
    EXPECT_EQ(d.VersDateHeure(), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    EXPECT_DOUBLE_EQ(DateHeure::Depuis(QDateTime(QDate(1899, 12, 29), QTime(6, 0))).Jours(), -1.25);
}

TEST(DateHeure, MillisecondesConservees)
{
    // A millisecond is about 1.2e-8 day, so truncating instead of rounding could return 998.
    const QDateTime t(QDate(2024, 2, 29), QTime(23, 59, 59, 999));
    EXPECT_EQ(DateHeure::Depuis(t).VersDateHeure(), t);
}

TEST(DateHeure, LesMoisEnFrancais)
{
    const char16_t* const attendus[] = {u"janvier", u"février", u"mars",      u"avril",   u"mai",      u"juin",
                                        u"juillet", u"août",    u"septembre", u"octobre", u"novembre", u"décembre"};
    for (int m = 1; m <= 12; ++m)
        EXPECT_EQ(zov::MoisEnFrancais(m), QString::fromUtf16(attendus[m - 1])) << m;
    for (const int hors : {0, 13, -1})
        EXPECT_TRUE(zov::MoisEnFrancais(hors).isEmpty()) << hors;
}
