/*
 * Runs Format over a table of models, argument lists and expected texts, so a formatting rule is
 * covered by adding a row.
 */
#include "core/Format.h"
#include "platform/rtl/Monnaie.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(Format, EspacesReservesCommeLesTextesSources)
{
    struct Cas {
        const char* Modele;
        QVariantList Valeurs;
        const char* Attendu;
    };
    // A missing argument gives an empty text, and a lone final % is kept. Indexes in %1:s start at
    // zero. The amount -12345 counts ten-thousandths, so -1.2345 gives -1,23.
    const Cas cas[] = {
        {"Dossier d'exemple : %d %s au plus.", {30, QStringLiteral("tiers")}, "Dossier d'exemple : 30 tiers au plus."},
        {"%d ligne(s) ecrite(s)", {-3}, "-3 ligne(s) ecrite(s)"},
        {"100 %% sûr : %s", {QStringLiteral("oui")}, "100 % sûr : oui"},
        {"%1:s puis %0:s", {QStringLiteral("a"), QStringLiteral("b")}, "b puis a"},
        {"[%5s|%-5s]", {QStringLiteral("ab"), QStringLiteral("cd")}, "[   ab|cd   ]"},
        {"%.3d", {7}, "007"},
        {"%.2f", {QVariant::fromValue(Monnaie::DepuisUnites(-12345))}, "-1,23"},
        {"%n", {1234567.891}, "1\u00A0234\u00A0567,89"},
        {"%s et %s", {QStringLiteral("seul")}, "seul et "},
        {"fin %", {}, "fin %"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Format(QString::fromUtf8(c.Modele), c.Valeurs).Texte(), QString::fromUtf8(c.Attendu)) << c.Modele;
}
