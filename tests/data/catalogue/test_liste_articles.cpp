// The article list SQL and the chooser's search: the builders on tables of
// cases, then run on a copy of the model (word index, one letter, typed
// quotes and wildcards, the label's word pre-filter, the article counts).
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/catalogue/ListeArticles.h"
#include "data/catalogue/Rorade.h"
#include "data/lists/Source.h"
#include "tests/data/catalogue/CatalogueDeTest.h"

using namespace zov;
using namespace zov::test;

namespace {

// The clause begins with a space so that it can be appended to a query. An empty list gives no
// clause at all, hence no restriction, where an empty IN list would not be valid SQL.
TEST(ListeArticles, ClauseDesNatures)
{
    EXPECT_EQ(TxListeArticles::ClauseNatures(TxListeArticles::NaturesPieces()),
              QStringLiteral(" WHERE A.TYPEP IN ('PIECE', 'PNEU', 'FLUIDE', 'DIVERS', 'TEXTE')"));
    EXPECT_EQ(TxListeArticles::ClauseNatures({QStringLiteral("MO")}), QStringLiteral(" WHERE A.TYPEP IN ('MO')"));
    EXPECT_EQ(TxListeArticles::ClauseNatures({}), QString());
    EXPECT_EQ(TxListeArticles::NomsCommuns().size(), 34);
    // The word search replaces the one main FROM.
    EXPECT_EQ(TxListeArticles::Sql().count(QStringLiteral("  FROM ARTICLES A")), 1);
    EXPECT_FALSE(TxListeArticles::SqlSimple().contains(QStringLiteral("JOIN")));
}

// The limit itself still counts as small: 50000 is not large, 50001 is.
TEST(ListeArticles, GrosCatalogueAuDelaDeCinquanteMille)
{
    EXPECT_FALSE(TxListeArticles::EstGros(50000));
    EXPECT_TRUE(TxListeArticles::EstGros(50001));
}

TEST(ListeArticles, PreparerRecherche)
{
    // With the search on, the text goes to TexteRecherche and no column filter is set. With it
    // off, the text becomes a filter on CODE, or on LIBELLE with a leading "*" for "contains".
    // Outer spaces and the inner tab are dropped, so "a\tb" gives "ab", and an empty text gets no
    // lone "*".
    const struct {
        const char* Texte;
        bool ParLibelle, SansRecherche;
        const char *Recherche, *Colonne, *Filtre;
    } cas[] = {
        {"frein", false, false, "frein", "", ""},
        {" 123 ", false, true, "", "CODE", "123"},
        {"frein", true, true, "", "LIBELLE", "*frein"},
        {"", true, true, "", "LIBELLE", ""},
        {"a\tb", false, true, "", "CODE", "ab"},
    };
    for (const auto& c : cas) {
        const TxPreparationRecherche p =
            TxListeArticles::PreparerRecherche(QString::fromUtf8(c.Texte), c.ParLibelle, c.SansRecherche);
        EXPECT_EQ(p.SansRecherche, c.SansRecherche);
        EXPECT_EQ(p.TexteRecherche, QString::fromUtf8(c.Recherche)) << c.Texte;
        EXPECT_EQ(p.Colonne, QString::fromUtf8(c.Colonne)) << c.Texte;
        EXPECT_EQ(p.Filtre, QString::fromUtf8(c.Filtre)) << c.Texte;
    }
}

TEST(ListeArticles, SqlSelonLeMode)
{
    using M = TxModeRecherche;
    const QString s = TxListeArticles::Sql();
    // Typed text is upper-cased, its quotes are doubled and control characters are removed before
    // it enters the SQL. Cles extends the text search to the references in ARTICLES_TECHNIQUE. The
    // literal "a\x01" "b" is split because \x01b would be read as one hexadecimal escape.
    const struct {
        M Mode;
        const char *Texte, *Condition;
        bool Cles;
        const char* Contient;
    } cas[] = {
        {M::mrAucunTexte, "", "A.ACTIF", false, " WHERE (A.ACTIF)"},
        {M::mrUnCaractere, "b", "", false, " WHERE (A.CODE STARTING WITH 'B' OR A.LIBELLE STARTING WITH 'B')"},
        {M::mrUnCaractere, "'", "A.ACTIF", false, "STARTING WITH '''') AND (A.ACTIF)"},
        {M::mrTexte, "d'huile", "", false, "(UPPER(A.CODE) LIKE '%D''HUILE%' OR UPPER(A.LIBELLE) LIKE '%D''HUILE%'"},
        {M::mrTexte, "a\x01" "b", "", false, "LIKE '%AB%'"},
        {M::mrTexte, "12345", "A.ACTIF", true,
         "WHERE (A.ACTIF) AND (UPPER(A.CODE) LIKE '%12345%' OR UPPER(A.LIBELLE) LIKE '%12345%' OR EXISTS (SELECT 1 FROM "
         "ARTICLES_TECHNIQUE TQ WHERE TQ.ID_ARTICLE = A.ID_ARTICLE AND (UPPER(TQ.PIECE_REF_ORIGINE)"},
        {M::mrMots, "frein", "", false, "  FROM (SELECT 1) K  JOIN ARTICLES A ON A.ID_ARTICLE = K.ID_ARTICLE LEFT JOIN"},
    };
    // The sub-query is passed in every mode, but the mrMots case is the one whose expected text
    // contains it, joined as K in place of the main FROM.
    for (const auto& c : cas) {
        const QString r = TxListeArticles::SqlSelonMode(c.Mode, QStringLiteral("(SELECT 1)"), QString::fromUtf8(c.Texte),
                                                        QString::fromUtf8(c.Condition), c.Cles);
        EXPECT_TRUE(r.contains(QString::fromUtf8(c.Contient))) << c.Texte << "\n" << r.toStdString();
    }
    EXPECT_EQ(TxListeArticles::SqlSelonMode(M::mrAucunTexte, {}, {}, {}, false), s);
}

// Runs the generated SQL on a real catalogue, with helpers to create an article and to read back
// the codes a query finds.
class RechercheArticles : public Catalogue {
protected:
    int32_t Piece(const char* code, const char* libelle, const char* nature = "PIECE")
    {
        TxArticle a = TxArticles::Nouveau(QStringLiteral("UNITE"));
        a.Code = QString::fromUtf8(code);
        a.Libelle = QString::fromUtf8(libelle);
        const int32_t id = TxArticles::Enregistrer(a);
        // The Rivura row refers to the article by id, so it can be written only once the article
        // has been saved.
        TxArticleRivura r;
        r.IdArticle = id;
        r.Nature = QString::fromLatin1(nature);
        Connexion().DansTransaction([&] { EnregistrerArticleRivura(r); });
        return id;
    }
    // Wraps the query as a derived table, so it must expose a CODE column and be valid as a
    // sub-select. Sorting here makes the expected lists independent of the query's own order.
    static QStringList Codes(const QString& sql)
    {
        QStringList r;
        auto q = Connexion().Requete(QStringLiteral("SELECT TRIM(X.CODE) FROM (") + sql + QStringLiteral(") X ORDER BY 1"));
        q->Ouvrir();
        while (!q->Eof()) {
            r << q->Champ(0).Texte();
            q->Suivant();
        }
        return r;
    }
};

TEST_F(RechercheArticles, TextesDuChoixSurLaBase)
{
    Piece("BF1", "Frein avant");
    Piece("HU1", "Bidon d'huile 5W30");
    Piece("XB", "boulon");
    Piece("P%1", "Joint 50%_cuivre");
    // A single character is matched literally at the start of the code or label, so "%" finds
    // nothing, not even P%1. From two characters on, the text may sit anywhere: "rein" finds
    // "Frein", "0%" matches whatever contains a 0, and "%_" matches everything.
    const struct {
        const char* Texte;
        const char* Codes;
    } cas[] = {
        {"b", "BF1 HU1"}, // STARTING WITH is case-sensitive: not "boulon"
        {"frein", "BF1"},
        {"rein", "BF1"},
        {"d'huile", "HU1"},
        {"d'", "HU1"},
        {"'", ""},
        {"%", ""},
        {"0%", "HU1 P%1"}, // "%" and "_" keep their LIKE meaning
        {"%_", "BF1 HU1 P%1 XB"},
        {"", "BF1 HU1 P%1 XB"},
    };
    for (const auto& c : cas) {
        const QString t = QString::fromUtf8(c.Texte);
        // Both builders must find the same articles, since no case here depends on the extra
        // references.
        EXPECT_EQ(Codes(TxListeArticles::SqlRecherche(t, {})).join(u' '), QString::fromUtf8(c.Codes)) << c.Texte;
        EXPECT_EQ(Codes(TxListeArticles::SqlRechercheCles(t, {})).join(u' '), QString::fromUtf8(c.Codes)) << c.Texte;
    }
    QString sous;
    // Besides the mode, ModeRecherche hands back through sous the sub-query on the word index.
    EXPECT_EQ(TxListeArticles::ModeRecherche(QStringLiteral("frein"), {}, sous), TxModeRecherche::mrMots);
    EXPECT_TRUE(sous.contains(QStringLiteral("ARTICLES_MOTS")));
    // The caller's condition restricts the probe too.
    EXPECT_EQ(TxListeArticles::ModeRecherche(QStringLiteral("frein"), QStringLiteral("A.CODE = 'HU1'"), sous),
              TxModeRecherche::mrTexte);
    // The same text again within the pause reuses the analysis.
    const int avant = TxListeArticles::NbAnalyses();
    // Text and condition both equal those of the probe just made, so the analysis counter must not
    // move.
    TxListeArticles::SqlRecherche(QStringLiteral("frein"), QStringLiteral("A.CODE = 'HU1'"));
    EXPECT_EQ(TxListeArticles::NbAnalyses(), avant);
}

TEST_F(RechercheArticles, PreFiltreParMotsDuLibelle)
{
    Piece("BF1", "Frein avant");
    Piece("BF2", "Plaquettes de frein");
    EXPECT_TRUE(TxListeArticles::FiltreParMots(QStringLiteral("frein")).contains(QStringLiteral("ARTICLES_MOTS")));
    // No word starts with "rein", so there is no pre-filter. Empty means "do not narrow", not "no
    // result": the list below still finds both labels.
    EXPECT_TRUE(TxListeArticles::FiltreParMots(QStringLiteral("rein")).isEmpty());

    TxSourceListe source(TxListeArticles::SqlListe(false, TxListeArticles::NaturesPieces()), QStringLiteral("ID_ARTICLE"));
    source.AjouterColonne(QStringLiteral("CODE"), QStringLiteral("Code"), tcTexte, 100);
    TxColonneListe* lib = source.AjouterColonne(QStringLiteral("LIBELLE"), QStringLiteral("Libellé"), tcTexte, 100);
    QStringList appels;
    // Records what the list passes to the hook, which is the typed text without its star. A filter
    // without a star does not call it.
    lib->MotsDuFiltre = [&](const QString& t) {
        appels << t;
        return TxListeArticles::FiltreParMots(t);
    };
    // A count of -1 leaves the number of rows unchecked for that case.
    const struct {
        const char* Filtre;
        int Lignes;
        const char* Appels;
    } cas[] = {{"*frein", 1, "frein"}, {"*rein", 2, "rein"}, {"frein", -1, ""}, {"*Plaq", 1, "Plaq"}};
    for (const auto& c : cas) {
        appels.clear();
        lib->Filtre = QString::fromUtf8(c.Filtre);
        source.Recharger();
        if (c.Lignes >= 0)
            EXPECT_EQ(source.NbLignes(), c.Lignes) << c.Filtre;
        // One reload may call the hook several times with the same text, so the check is on which
        // texts were passed, not on how often.
        appels.removeDuplicates();
        EXPECT_EQ(appels.join(u','), QString::fromUtf8(c.Appels)) << c.Filtre;
    }
}

TEST_F(RechercheArticles, ComptesDArticlesSelonLaPreference)
{
    Piece("BF1", "Frein avant");
    EXPECT_FALSE(TxListeArticles::GrosCatalogue());
    const QString expr = QStringLiteral("SELECT 1 FROM RDB$DATABASE");
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.COMPTES_ARTICLES"), QStringLiteral("NON"));
    // With the counts switched off, the column keeps its name and integer type but holds NULL, so
    // the list keeps its shape without running the sub-query.
    EXPECT_EQ(TxListeArticles::ColonneSiComptes(expr, QStringLiteral("NB")), QStringLiteral("  CAST(NULL AS INTEGER) AS NB"));
    // AUTO follows the catalogue's size, and this one was just checked to be small, so the
    // expression is used.
    TxPreferences::Ecrire(QStringLiteral("AFFICHAGE.COMPTES_ARTICLES"), QStringLiteral("AUTO"));
    EXPECT_EQ(TxListeArticles::ColonneSiComptes(expr, QStringLiteral("NB")), QStringLiteral("  (") + expr + QStringLiteral(") AS NB"));
}

} // namespace
