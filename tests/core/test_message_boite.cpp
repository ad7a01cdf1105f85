// What a box says: a sentence of the program, never a bare text, in the
// three places a message box keeps (heading, explanation, detail).
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MessageBoite.h"

#include <gtest/gtest.h>

#include <type_traits>

using namespace zov;

// A bare text (an exception's, errorString()) is refused by the compiler;
// a sentence the program made is taken.
static_assert(!std::is_constructible_v<TxMessageBoite, QString>);
static_assert(!std::is_constructible_v<TxMessageBoite, const QString&>);
static_assert(std::is_constructible_v<TxMessageBoite, TxPhrase>);
static_assert(std::is_constructible_v<TxMessageBoite, TxPhrase, TxPhrase, QString>);

TEST(MessageBoite, LaTeteEtLExplicationSeLisentLUneSousLAutreLeDetailAPart)
{
    const struct {
        TxMessageBoite Boite;
        const char* Texte;
    } cas[] = {
        {TxMessageBoite(TraduirePhrase(QStringLiteral("Le fichier est lu."))), "Le fichier est lu."},
        {TxMessageBoite(TraduirePhrase(QStringLiteral("Le fichier ne se lit pas.")),
                        TraduirePhrase(QStringLiteral("Vérifiez qu'il est à sa place.")), QStringLiteral("ENOENT")),
         "Le fichier ne se lit pas.\n\nVérifiez qu'il est à sa place."},
        {TxMessageBoite({}, TraduirePhrase(QStringLiteral("Seule l'explication."))), "Seule l'explication."},
    };
    for (const auto& c : cas)
        EXPECT_EQ(c.Boite.Texte(), QString::fromUtf8(c.Texte));
    EXPECT_EQ(cas[1].Boite.Detail(), QStringLiteral("ENOENT"));
    EXPECT_TRUE(cas[0].Boite.Detail().isEmpty());
}

// Who wrote a sentence's first word goes with it into the box.
TEST(MessageBoite, LaTeteGardeQuiLAEcrite)
{
    const TxMessageBoite valeur(Format(QStringLiteral("%s n'a pas de compte."), {QStringLiteral("Dupont")}));
    EXPECT_TRUE(valeur.Tete().TeteValeur());
    EXPECT_FALSE(TxMessageBoite(TraduirePhrase(QStringLiteral("Le client n'a pas de compte."))).Tete().TeteValeur());
}
