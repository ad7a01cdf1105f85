// A sentence as a value: its text and who wrote its first word travel
// together, through the changes that leave that word to its writer, and an
// exception made from it gives it back whole.
#include "platform/rtl/Exception.h"
#include "platform/rtl/Phrase.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(Phrase, SesChangementsGardentLAuteurDuPremierMot)
{
    const struct {
        const char* Nom;
        const char16_t* Texte;
        const char16_t* Rognee;
        const char16_t* SurUneLigne;
    } cas[] = {
        {"rien à rogner", u"Dupont tient le fichier.", u"Dupont tient le fichier.", u"Dupont tient le fichier."},
        {"bords", u" \t\x01" u"Dupont tient le fichier.\r\n", u"Dupont tient le fichier.", u"Dupont tient le fichier."},
        {"sauts dedans", u"Dupont tient\r\nle fichier\nde la\rsociété.", u"Dupont tient\r\nle fichier\nde la\rsociété.",
         u"Dupont tient le fichier de la société."},
        {"vide", u"  \n ", u"", u""},
    };
    for (const auto& c : cas)
        for (const bool valeur : {true, false}) {
            const TxPhrase p(QString::fromUtf16(c.Texte), valeur);
            EXPECT_EQ(p.Rognee(), TxPhrase(QString::fromUtf16(c.Rognee), valeur)) << c.Nom;
            EXPECT_EQ(p.SurUneLigne(), TxPhrase(QString::fromUtf16(c.SurUneLigne), valeur)) << c.Nom;
        }
    // The same words by another writer are another sentence.
    EXPECT_FALSE(TxPhrase(QStringLiteral("Dupont"), true) == TxPhrase::DuProgramme(QStringLiteral("Dupont")));
}

TEST(Phrase, LExceptionLaRendEntiere)
{
    const TxPhrase valeur(QStringLiteral("Dupont tient le fichier."), true);
    const Exception e(valeur);
    EXPECT_EQ(e.PhraseMessage(), valeur);
    EXPECT_EQ(e.Message(), valeur.Texte());
    EXPECT_STREQ(e.what(), "Dupont tient le fichier.");
    // A text alone is the program's own sentence.
    EXPECT_EQ(Exception(QStringLiteral("Le fichier est pris.")).PhraseMessage(),
              TxPhrase::DuProgramme(QStringLiteral("Le fichier est pris.")));
}
