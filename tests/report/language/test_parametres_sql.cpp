/*
 * Checks the code that prepares SQL text: writing values as literals, replacing "?" marks, adding
 * a filter to a query and finding the tables it reads. All of it works on the text without a
 * database, so the results are compared as strings. The shared difficulty is telling real SQL from
 * what lies inside strings, quoted names, comments and subqueries, and the tables mix both. The
 * refusals are read from ExReport, or from the reason VerifierFiltre returns.
 */
#include "report/language/ParametresSql.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::DateHeure;

namespace {

TEST(ParametresSql, NombreSql)
{
    // The decimal sign is a point, not the comma the report shows. Small numbers are written out
    // in full, so 1.5e-10 gives "0.00000000015", while 1e20 keeps an exponent.
    const struct {
        double Nombre;
        const char* Attendu;
    } cas[] = {
        {1234.5, "1234.5"}, {-2.5, "-2.5"}, {0.0000015, "0.0000015"}, {-0.0000015, "-0.0000015"},
        {1e20, "1E20"},     {0, "0"},       {1.5e-10, "0.00000000015"}, {123456789012345, "123456789012345"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(NombreSql(c.Nombre), U(c.Attendu)) << c.Nombre;
}

TEST(ParametresSql, Litteraux)
{
    // A quote inside a text is doubled, so the literal does not end early. A text that reads as a
    // French date is written year first, like a real date, and the time follows when there is one.
    // An absent value becomes 0, but an empty one becomes NULL.
    const struct {
        TxValeur Valeur;
        const char* Attendu;
    } cas[] = {
        {TxValeur::DeTexte(U("O'Brien")), "'O''Brien'"},
        {TxValeur::DeTexte(U("31/12/2024")), "'2024-12-31'"},
        {TxValeur::DeDate(DateHeure::Depuis(2024, 12, 31, 8, 30)), "'2024-12-31 08:30:00'"},
        {TxValeur::Absente(), "0"},
        {TxValeur::Vide(), "NULL"},
        {TxValeur::DeNombre(12.5), "12.5"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(LitteralParametre(c.Valeur), U(c.Attendu)) << c.Attendu;

    const QString liste = U("une liste ne peut pas être la valeur d'un paramètre ? de requête");
    try {
        LitteralParametre(TxValeur::DeListe(nullptr));
        // Reached only if the list was accepted; without it the test would pass when nothing is
        // thrown.
        FAIL();
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(), liste);
    }

    // The absent value is replaced here too, so a parameter never receives it. The following lines
    // show the same date forms as the literals, but without quotes, as the value is bound and not
    // written in the text.
    EXPECT_EQ(ValeurParametre(TxValeur::Absente()).EstAbsente(), false);
    EXPECT_EQ(ValeurParametre(TxValeur::DeTexte(U("31/12/2024"))).Texte, U("2024-12-31"));
    EXPECT_EQ(ValeurParametre(TxValeur::DeDate(DateHeure::Depuis(2024, 1, 2))).Texte, U("2024-01-02"));
}

TEST(ParametresSql, Substitution)
{
    // Of the five marks only two are parameters; those in the string and in the two comments stay.
    // The values go in from left to right, 1 then 'x'.
    EXPECT_EQ(SubstituerParametres(U("select * from T where A = ? and B = '?' /* ? */ and C = ? -- ?"),
                                   {TxValeur::DeNombre(1), TxValeur::DeTexte(U("x"))}),
              U("select * from T where A = 1 and B = '?' /* ? */ and C = 'x' -- ?"));
    try {
        // Two marks for three values: the counts must be equal, so the extra value is refused
        // rather than ignored.
        SubstituerParametres(U("A = ? or B = ?"), {TxValeur::DeNombre(1), TxValeur::DeNombre(2), TxValeur::DeNombre(3)});
        FAIL();
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(), U("la requête a 2 paramètres ? pour 3 valeurs"));
    }
}

TEST(ParametresSql, PoserFiltre)
{
    // The existing condition and the filter each get parentheses, so an OR in either cannot change
    // the meaning of the other. The filter goes before ORDER BY, ROWS or the final ";", and words
    // inside parentheses are passed over, such as the FROM of EXTRACT or the WHERE of a subquery.
    // ROWS is a clause before 10 but a column before ">". Avant counts the query's own marks ahead
    // of the filter: with "A = ? ROWS ?" it is 1, so the filter's values belong after the first
    // one.
    const struct {
        const char* Requete;
        const char* Filtre;
        const char* Attendu;
        int Avant;
    } cas[] = {
        {"SELECT * FROM CLIENTS", "VILLE = 'Lyon'", "SELECT * FROM CLIENTS WHERE (VILLE = 'Lyon')", 0},
        {"SELECT * FROM CLIENTS WHERE ACTIF = 1 ORDER BY NOM", "VILLE = 'Lyon'",
         "SELECT * FROM CLIENTS WHERE (ACTIF = 1) AND (VILLE = 'Lyon') ORDER BY NOM", 0},
        {"SELECT * FROM T WHERE A = ? ROWS ?", "B = ?", "SELECT * FROM T WHERE (A = ?) AND (B = ?) ROWS ?", 1},
        {"SELECT EXTRACT(YEAR FROM D) FROM T", "A = 1", "SELECT EXTRACT(YEAR FROM D) FROM T WHERE (A = 1)", 0},
        {"SELECT * FROM T WHERE X IN (SELECT Y FROM U WHERE Z = 1)", "A = 1",
         "SELECT * FROM T WHERE (X IN (SELECT Y FROM U WHERE Z = 1)) AND (A = 1)", 0},
        {"SELECT * FROM T; -- fin", "A = 1", "SELECT * FROM T WHERE (A = 1); -- fin", 0},
        {"SELECT * FROM T WHERE ROWS > 5 ROWS 10", "A = 1", "SELECT * FROM T WHERE (ROWS > 5) AND (A = 1) ROWS 10", 0},
        {"SELECT * FROM T WHERE ", "A = 1", "SELECT * FROM T WHERE (A = 1) ", 0},
        {"SELECT * FROM T", "A = 1 /* x */", "SELECT * FROM T WHERE (A = 1 /* x */)", 0},
        {"SELECT * FROM (SELECT A FROM T UNION SELECT A FROM U) V", "A = 1",
         "SELECT * FROM (SELECT A FROM T UNION SELECT A FROM U) V WHERE (A = 1)", 0},
    };
    for (const auto& c : cas) {
        // Starts at -1, which no row expects, so a call that forgets to set it is seen.
        int32_t avant = -1;
        EXPECT_EQ(PoserFiltre(U(c.Requete), U(c.Filtre), avant), U(c.Attendu)) << c.Requete;
        EXPECT_EQ(avant, c.Avant) << c.Requete;
    }
    int32_t avant;
    try {
        // At the top level a UNION is refused, in lower case too. The same word inside parentheses
        // is accepted in the table above, since the filter then applies to the whole outer query.
        PoserFiltre(U("SELECT A FROM T union SELECT A FROM U"), U("A = 1"), avant);
        FAIL();
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(),
                  U("un filtre ne se pose pas sur une requête à UNION : il ne porterait que sur son premier SELECT"));
    }
}

TEST(ParametresSql, VerifierFiltre)
{
    // Each refused text would change the query around it: end it, add a clause, close its
    // parenthesis or hide what follows. The same signs are accepted where they have no such
    // effect: ";" in a closed comment or a string, ORDER after "T." or inside a subquery, ROWS
    // compared like a column.
    const struct {
        const char* Filtre;
        const char* Raison;
    } cas[] = {
        {"A = 1; B = 2", "un « ; » : un filtre n'est qu'une condition"},
        {"ORDER BY NOM", "la clause ORDER : un filtre n'est qu'une condition, ce qui suit WHERE"},
        {"A = 1 group by A", "la clause GROUP : un filtre n'est qu'une condition, ce qui suit WHERE"},
        {"(A = 1", "une parenthèse ouvrante sans fermante"},
        {"A = 1) OR (B = 2",
         "une parenthèse fermante sans ouvrante (un filtre ne referme pas la condition de la requête)"},
        {"A = 1 -- x", "un commentaire -- couperait la requête (écrire /* ... */)"},
        {"A = 1 /* x", "un commentaire /* n'est pas fermé"},
        {"NOM = 'O", "une chaîne ou un nom entre crochets n'est pas fermé"},
        {"NOM = 'O''Brien'", ""},
        {"T.ORDER = 1", ""},
        {"A = 1 /* ; */", ""},
        {"A IN (SELECT B FROM U ORDER BY B)", ""},
        {"ROWS > 5", ""},
        {"NOM = '--;'", ""},
    };
    for (const auto& c : cas)
        EXPECT_EQ(VerifierFiltre(U(c.Filtre)), U(c.Raison)) << c.Filtre;
}

TEST(ParametresSql, TablesDeRequete)
{
    // Names come back in the order they are met, without schema, alias, brackets or quotes:
    // "dbo.VILLES V" gives VILLES. Tables after a comma and inside a subquery count too, and a tab
    // or line break separates as well as a blank.
    const struct {
        const char* Requete;
        QStringList Tables;
    } cas[] = {
        {"SELECT * FROM CLIENTS C JOIN dbo.VILLES V ON C.V = V.ID", {U("CLIENTS"), U("VILLES")}},
        {"select * from A, B where A.X = B.X", {U("A"), U("B")}},
        {"select * from A , B", {U("A"), U("B")}},
        {"SELECT * FROM [MA TABLE]", {U("MA TABLE")}},
        {"SELECT * FROM (SELECT X FROM \"T1\")", {U("T1")}},
        {"SELECT 1\r\nFROM\tT", {U("T")}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(TablesDeRequete(U(c.Requete)), c.Tables) << c.Requete;
}

TEST(ParametresSql, MotsEtClauses)
{
    const QString t = U("  -- x\r\n /* y */ ROWS 10");
    // The position counts from 1 and each call moves it past the word it returns, so the next
    // three calls depend on their order. Blanks and both kinds of comment are skipped, and the end
    // of the text gives an empty string.
    int32_t p = 1;
    EXPECT_EQ(MotSuivantSql(t, p), U("ROWS"));
    EXPECT_EQ(MotSuivantSql(t, p), U("10"));
    EXPECT_EQ(MotSuivantSql(t, p), QString());
    // The number is the position just after the word: PLAN fills 1 to 4, so 5. What follows there
    // decides whether it is a clause or a column with the same name: "PLAN = 1" is a comparison,
    // and a LIMIT with nothing after it is no clause.
    EXPECT_TRUE(EstClauseSql(U("PLAN JOIN (T NATURAL)"), U("plan"), 5));
    EXPECT_FALSE(EstClauseSql(U("PLAN = 1"), U("PLAN"), 5));
    EXPECT_TRUE(EstClauseSql(U("FETCH FIRST 1 ROWS"), U("FETCH"), 6));
    EXPECT_TRUE(EstClauseSql(U("WINDOW w AS (x)"), U("WINDOW"), 7));
    EXPECT_FALSE(EstClauseSql(U("LIMIT"), U("LIMIT"), 6));
    EXPECT_TRUE(ContientCommentaireLigne(U("A = 1 -- x")));
    // Two dashes inside a string or a bracketed name start no comment.
    EXPECT_FALSE(ContientCommentaireLigne(U("A = '--' AND [B--] = 1")));
}

} // namespace
