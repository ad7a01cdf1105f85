// The unwanted-words filter on a small fixture list, and the shipped list.
#include "maintenance/MotsIndesirables.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zov;

namespace {

// Loads a known list before a test and forgets it afterwards, so a result depends on the entries
// below and not on what an earlier test left loaded.
class MotsIndesirables : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Some words are here to be ignored: "cochon" sits outside "mots", "x" is a single letter
        // and "!!" has no letter at all.
        ChargerMotsDepuisJson(QStringLiteral(R"({"note":"cochon","mots":{"fr":["zorglub", "bout de zan", "crapaud", "x", "!!"],
            "en":["gross", "moo", "oeuf", "2bad"]}})"));
    }
    void TearDown() override { OublierMotsIndesirables(); }
};

TEST_F(MotsIndesirables, Repliage)
{
    struct Cas {
        QChar C;
        const char16_t* Forme;
    };
    for (const Cas& c : {Cas{u'É', u"e"}, Cas{u'é', u"e"}, Cas{u'E', u"e"}, Cas{u'œ', u"oe"}, Cas{u'Æ', u"ae"}, Cas{u'ß', u"ss"},
                         Cas{u'0', u"o"}, Cas{u'4', u"a"}, Cas{u'@', u"a"}, Cas{u'2', u"2"}, Cas{u'-', u"-"}})
        EXPECT_EQ(FormeCaractere(c.C), QString::fromUtf16(c.Forme)) << QString(c.C).toStdString();
    // Positions count from 1 in the text as typed: "Aujourd" takes 1 to 7, the apostrophe 8, so
    // "hui" begins at 9. "ZOORG" keeps its length of 5 although its doubled letter folds to
    // "zorg".
    const QVector<TxJetonTexte> j = JetonsDuTexte(QStringLiteral("Aujourd'hui  ZOORG"));
    ASSERT_EQ(j.size(), 3);
    EXPECT_EQ(j[0].Forme, u"aujourd");
    EXPECT_EQ(j[1].Debut, 9);
    EXPECT_EQ(j[1].Forme, u"hui");
    EXPECT_EQ(j[2].Debut, 14);
    EXPECT_EQ(j[2].Longueur, 5);
    EXPECT_EQ(j[2].Forme, u"zorg");
}

TEST_F(MotsIndesirables, Recherche)
{
    struct Cas {
        QString Texte;
        const char16_t* Trouve;
        int Debut, Longueur;
    };
    // Texte is the list's own spelling, while Debut and Longueur measure the text searched: "bout,
    // de\nzan" covers 12 characters, comma and line break included.
    const Cas cas[] = {
        {u"Un CRAPÂÂUD ici"_qs, u"crapaud", 4, 8},
        {u"du gro\u00df mot"_qs, u"gross", 4, 4},
        {u"m00 !"_qs, u"moo", 1, 3},
        {u"un \u0153uf"_qs, u"oeuf", 4, 3},
        {u"2bad"_qs, u"2bad", 1, 4},
        {u"zbad"_qs, nullptr, 0, 0},        // 2 stays a digit
        {u"crapaudcrapaud"_qs, nullptr, 0, 0}, // whole words only
        {u"un bout, de\nzan"_qs, u"bout de zan", 4, 12},
        {u"crapaud puis zorglub"_qs, u"zorglub", 14, 7}, // the list's first entry wins
        {u"x !! cochon"_qs, nullptr, 0, 0},
    };
    for (const Cas& c : cas) {
        const TxMotTrouve t = ChercherMotIndesirable(c.Texte);
        EXPECT_EQ(t.Texte, c.Trouve ? QString::fromUtf16(c.Trouve) : QString()) << c.Texte.toStdString();
        EXPECT_EQ(t.Debut, c.Debut) << c.Texte.toStdString();
        EXPECT_EQ(t.Longueur, c.Longueur) << c.Texte.toStdString();
    }
    // Text that is not JSON leaves no list behind: "crapaud", found a moment ago, is no longer
    // found.
    ChargerMotsDepuisJson(QStringLiteral("pas du json"));
    EXPECT_TRUE(ChercherMotIndesirable(QStringLiteral("crapaud")).Texte.isEmpty());
}

TEST_F(MotsIndesirables, ListeLivree)
{
    // No load is called after this, so the search has to bring in the shipped list by itself.
    OublierMotsIndesirables();
    QFile r(QStringLiteral(":/ZOV_MOTS_INDESIRABLES"));
    ASSERT_TRUE(r.open(QIODevice::ReadOnly));
    EXPECT_EQ(ChercherMotIndesirable(QStringLiteral("Espèce de CONNARD !")).Texte, u"connard");
    EXPECT_EQ(ChercherMotIndesirable(QStringLiteral("Fils de\npute")).Texte, u"fils de pute");
    EXPECT_TRUE(ChercherMotIndesirable(QStringLiteral("Le devis du garage est prêt, merci beaucoup.")).Texte.isEmpty());
}

} // namespace
