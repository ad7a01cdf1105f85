/*
 * Checks the core's small value types and helpers on literal inputs, with no database open. Most
 * tests hold a table of inputs and expected results run by one loop, so a new case is usually one
 * more row.
 */
#include "core/Types.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(Types, Initiales)
{
    struct Cas {
        const char* Nom;
        const char* Code;
        const char* Attendu;
    };
    // The code serves only when the name is empty: "adm" gives "A". Spaces, hyphens and dots
    // separate words, and at most two initials are kept, so "a.b.c" stops at "AB".
    const Cas cas[] = {
        {"jean-pierre martin", "", "JP"},
        {"é. dupont", "", "éD"}, // only ASCII letters are capitalised
        {"", "adm", "A"},
        {"", "", ""},
        {"  marie  ", "", "M"},
        {"a.b.c", "", "AB"},
    };
    for (const auto& c : cas) {
        TxUtilisateur u;
        u.Nom = QString::fromUtf8(c.Nom);
        u.Code = QString::fromUtf8(c.Code);
        EXPECT_EQ(u.Initiales(), QString::fromUtf8(c.Attendu)) << c.Nom;
    }
}

TEST(Types, ChaineBase)
{
    struct Cas {
        const char* Serveur;
        int Port;
        const char* Attendu;
    };
    // An empty server becomes localhost. The port is written only when it is positive and not
    // 3050, Firebird's default: 3051 gives "localhost/3051:", -1 gives "srv:".
    const Cas cas[] = {
        {"", 0, "localhost:D:\\Data\\X.FDB"},
        {"", 3051, "localhost/3051:D:\\Data\\X.FDB"},
        {"srv", 3050, "srv:D:\\Data\\X.FDB"},
        {" srv ", -1, "srv:D:\\Data\\X.FDB"},
    };
    for (const auto& c : cas) {
        TxParamsConnexion p;
        p.Serveur = QString::fromUtf8(c.Serveur);
        p.Port = c.Port;
        p.Chemin = QStringLiteral("D:\\Data\\X.FDB");
        EXPECT_EQ(p.ChaineBase(), QString::fromUtf8(c.Attendu)) << c.Port;
    }
    TxParamsConnexion blanc;
    blanc.Chemin = QStringLiteral("   ");
    EXPECT_FALSE(blanc.EstRenseigne());
}

TEST(Types, CodeValide)
{
    struct Cas {
        QString Code;
        bool Valide;
    };
    // An empty code passes, so this check alone does not make a code mandatory. Outer spaces are
    // ignored, inner ones refused, and 20 characters is the limit.
    const Cas cas[] = {
        {QString(), true},
        {QStringLiteral("ABC123"), true},
        {QStringLiteral("A").repeated(20), true},
        {QStringLiteral(" abc "), true},
        {QStringLiteral("A").repeated(21), false},
        {QStringLiteral("AB-1"), false},
        {QStringLiteral("AB 1"), false},
        {QStringLiteral("É1"), false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CodeValide(c.Code), c.Valide) << c.Code.toStdString();
}

TEST(Types, EtiquetteEtExercice)
{
    TxDossier d;
    d.Code = QStringLiteral("RIVURA1");
    d.Nom = QStringLiteral("Rorade du Centre");
    EXPECT_EQ(d.Etiquette(), QStringLiteral("RIVURA1   Rorade du Centre"));
    d.Code = QStringLiteral("X");
    d.Nom = QStringLiteral("x");
    EXPECT_EQ(d.Etiquette(), QStringLiteral("X"));

    TxSociete s;
    EXPECT_EQ(s.Exercice(), QDate::currentDate().year());
    // A financial year carries the year it ends in; without an end date it is the current year.
    s.ExerciceFin = DateHeure::Depuis(QDate(2025, 3, 31));
    EXPECT_EQ(s.Exercice(), 2025);
}

TEST(Types, Droits)
{
    TxDroits d{dVoir, dModifier};
    EXPECT_TRUE(d.Contient(dVoir));
    EXPECT_FALSE(d.Contient(dCreer));
    EXPECT_EQ(d.Bits(), 0b101);
    EXPECT_EQ((d - TxDroits{dVoir}), TxDroits{dModifier});
}
