/*
 * Checks the word search on articles, first as SQL text and then against real rows. The typed text
 * is cut into words, each word becomes a prefix condition on ARTICLES_MOTS, and the resulting ids
 * replace the filter of a list query. An empty string means that no search can be made, so callers
 * must test for it before running anything.
 */
#include "data/reference/MotsArticles.h"
#include "tests/data/reference/ReferencesDeTest.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// The parenthesised condition on :F is the part the search replaces; once rewritten, the query
// runs with no parameter to bind.
const QString Liste = QStringLiteral("SELECT A.CODE, A.LIBELLE FROM ARTICLES A WHERE (A.ID_ARTICLE IN (:F)) ORDER BY A.CODE");

TEST(MotsArticles, Conditions)
{
    // A row of ARTICLES_MOTS holds a single word, so one row cannot satisfy two. The first word is
    // tested on M and each further one through an EXISTS on the same article.
    EXPECT_EQ(TxMotsArticles::ConditionMots({QStringLiteral("FREIN"), QStringLiteral("AV")}),
              QStringLiteral("M.MOT STARTING WITH 'FREIN' AND EXISTS (SELECT 1 FROM ARTICLES_MOTS M1 WHERE M1.ID_ARTICLE = "
                             "M.ID_ARTICLE AND M1.MOT STARTING WITH 'AV')"));
    EXPECT_EQ(TxMotsArticles::ConditionMots({QStringLiteral("L'AVANT")}), QStringLiteral("M.MOT STARTING WITH 'L''AVANT'"));
    // The whole text is trimmed and compared as one exact code, hyphen included. Only the
    // unaccented letters are raised here: "réf-12" becomes 'RéF-12'.
    EXPECT_EQ(TxMotsArticles::ConditionRecherche({}, QStringLiteral(" réf-12 ")),
              QStringLiteral("(SELECT DISTINCT M.ID_ARTICLE FROM ARTICLES_MOTS M WHERE M.MOT = 'RéF-12')"));
    EXPECT_EQ(TxMotsArticles::ConditionRecherche({QStringLiteral("AB")}, QStringLiteral("ab")),
              QStringLiteral("(SELECT DISTINCT M.ID_ARTICLE FROM ARTICLES_MOTS M WHERE M.MOT = 'AB' OR "
                             "(M.MOT STARTING WITH 'AB'))"));
    EXPECT_EQ(TxMotsArticles::ConditionRecherche({}, QStringLiteral("  ")), QString());
    // No words gives no query, not one that would select all the articles.
    EXPECT_EQ(TxMotsArticles::SelectionIds({}), QString());
    EXPECT_EQ(TxMotsArticles::SelectionIds({QStringLiteral("X1")}),
              QStringLiteral("SELECT M.ID_ARTICLE FROM ARTICLES_MOTS M WHERE M.MOT STARTING WITH 'X1'"));
}

class MotsArticlesBase : public TestBaseEmbarquee {
protected:
    int32_t Article(const QString& code, const QString& libelle)
    {
        int32_t id = 0;
        // Only the article is inserted: nothing here writes its words, so the searches below also
        // prove that the index fills by itself.
        Connexion().DansTransaction([&] {
            auto q = Connexion().Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE) VALUES (?, ?) RETURNING ID_ARTICLE"));
            q->LierPositions({code, libelle});
            q->Executer();
            id = q->Champ(0).Entier();
        });
        return id;
    }
    QStringList Trouves(const QString& texte)
    {
        const QString sql = TxMotsArticles::RequeteRecherche(texte, Liste, QStringLiteral("A"));
        EXPECT_FALSE(sql.isEmpty()) << qPrintable(texte);
        QStringList r;
        auto q = Connexion().Requete(sql);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            r << q->Champ(1).Texte();
        return r;
    }
};

TEST_F(MotsArticlesBase, RechercheDansLaListe)
{
    const int32_t avant = Article(QStringLiteral("PLQ-AV"), QStringLiteral("Plaquettes de frein avant"));
    Article(QStringLiteral("PLQ-AR"), QStringLiteral("Plaquettes de frein arrière"));
    Article(QStringLiteral("DSQ-AV"), QStringLiteral("Disque avant"));
    // Both words must match: the rear pads have FREIN but no word in AV, and the disc has AV but
    // not FREIN.
    EXPECT_EQ(Trouves(QStringLiteral("frein av")), QStringList{QStringLiteral("Plaquettes de frein avant")});
    EXPECT_EQ(Trouves(QStringLiteral("ARRIERE")), QStringList{QStringLiteral("Plaquettes de frein arrière")});
    EXPECT_EQ(Trouves(QStringLiteral("av")).size(), 2);
    // Words of a single letter are too short to search on alone, so there is no query.
    EXPECT_EQ(TxMotsArticles::RequeteRecherche(QStringLiteral("a b"), Liste, QStringLiteral("A")), QString());

    // The index follows a changed label; the code still finds the article.
    Ecrire(QStringLiteral("UPDATE ARTICLES SET LIBELLE = 'Etrier' WHERE ID_ARTICLE = ?"), {avant});
    EXPECT_EQ(Trouves(QStringLiteral("frein av")), QStringList());
    // One word comes from the new label and the other from the unchanged code PLQ-AV.
    EXPECT_EQ(Trouves(QStringLiteral("etrier plq")), QStringList{QStringLiteral("Etrier")});
    Ecrire(QStringLiteral("DELETE FROM ARTICLES WHERE ID_ARTICLE = ?"), {avant});
    EXPECT_EQ(Compte(QStringLiteral("SELECT COUNT(*) FROM ARTICLES_MOTS WHERE ID_ARTICLE = ?"), {avant}), 0);
}

} // namespace
