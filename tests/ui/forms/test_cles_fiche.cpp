// The record keys a list hands to a form: written, then read back as the
// forms read them.
#include "ui/forms/ClesFiche.h"

#include <gtest/gtest.h>

using namespace zov;

// The writer leaves values as they are given and the readers do the tidying up, so the exact
// strings below fix the stored form that both sides share.
TEST(ClesFiche, EcritesPuisRelues)
{
    EXPECT_EQ(CleCopie(12), QStringLiteral("COPIER:12"));
    EXPECT_EQ(CleCopie(QStringLiteral("7")), QStringLiteral("COPIER:7"));
    EXPECT_EQ(CleNouveau(), QStringLiteral("NOUVEAU:"));
    const QString cle = CleNouveau({{QStringLiteral("CODE"), QStringLiteral("A1")}, {QStringLiteral("LIB"), QStringLiteral(" Filtre ")}});
    // The blanks around Filtre stay in the key; the reader trims them and finds LIB when asked for
    // "lib".
    EXPECT_EQ(cle, QStringLiteral("NOUVEAU:CODE=A1|LIB= Filtre "));
    EXPECT_EQ(ValeurCleNouveau(cle, QStringLiteral("lib")), QStringLiteral("Filtre"));
    EXPECT_EQ(ValeurCleNouveau(cle, QStringLiteral("CODE")), QStringLiteral("A1"));
    // A field that is absent and a key with another prefix both read as an empty string, so a
    // caller can't tell them apart from a field left empty.
    EXPECT_EQ(ValeurCleNouveau(cle, QStringLiteral("PU")), QString());
    EXPECT_EQ(ValeurCleNouveau(QStringLiteral("COPIER:CODE=A1"), QStringLiteral("CODE")), QString());
    EXPECT_EQ(CleAttente(3, 99), QStringLiteral("ATTENTE:3:99"));
    EXPECT_TRUE(EstCleEnAttente(CleAttente(3, 99)));
}

TEST(ClesFiche, PrefixesEtIdDeCopie)
{
    // The Casse columns hold the answers of the case-sensitive test: "copier: 12 " is a copy key
    // only when case is ignored. Its id still reads as 12, blanks dropped, while "COPIER:x" is a
    // copy key with id 0, so the prefix alone doesn't promise a usable id.
    const struct {
        const char* Cle;
        bool Copie, CopieCasse, Nouveau, NouveauCasse, Attente;
        qint64 Id;
    } cas[] = {
        {"COPIER:12", true, true, false, false, false, 12},
        {"copier: 12 ", true, false, false, false, false, 12},
        {"COPIER:x", true, true, false, false, false, 0},
        {"NOUVEAU:PARC=VN", false, false, true, true, false, 0},
        {"nouveau:", false, false, true, false, false, 0},
        {"attente:1:2", false, false, false, false, true, 0},
        {"42", false, false, false, false, false, 0},
        {"", false, false, false, false, false, 0},
    };
    for (const auto& c : cas) {
        const QString cle = QString::fromUtf8(c.Cle);
        EXPECT_EQ(EstCleCopie(cle), c.Copie) << c.Cle;
        EXPECT_EQ(EstCleCopie(cle, Qt::CaseSensitive), c.CopieCasse) << c.Cle;
        EXPECT_EQ(EstCleNouveau(cle), c.Nouveau) << c.Cle;
        EXPECT_EQ(EstCleNouveau(cle, Qt::CaseSensitive), c.NouveauCasse) << c.Cle;
        EXPECT_EQ(EstCleEnAttente(cle), c.Attente) << c.Cle;
        // The id is read for copy keys alone; the 0 in the other rows is filler that nothing
        // checks.
        if (c.Copie)
            EXPECT_EQ(IdDeCleCopie(cle), c.Id) << c.Cle;
    }
}
