/*
 * Pins down the guard that stands between the assistant's SQL and the database: which queries
 * pass, and the exact French sentence given for each refusal. One table of queries feeds a
 * parameterised test of ControlerSql. Two separate tests cover what the table does not: the length
 * limit at its exact boundary, and the tokens DecouperSql cuts a query into.
 */
#include "assistant/GardeSql.h"

#include <gtest/gtest.h>

using namespace zov;

namespace {

// One query, the views open to the user and the expected sentence. An empty Message stands for two
// expectations at once: the query is accepted and no text comes back.
struct CasGarde {
    const char* Sql;
    const char* Vues; // comma-separated
    const char* Message; // empty: accepted
};

// The order counts: refusals list the permitted views in this order, joined by a comma and a
// space.
const char* const Commun = "IA_CLIENTS,IA_PIECES_VENTE";

// Many rows go in pairs, one passing and one refused for a small difference: a single final
// semicolon passes, two do not; « ; » and « -- » are harmless inside a string. FROM names no
// relation in EXTRACT(YEAR FROM ...) or IS DISTINCT FROM, and a WITH name hides a table, so TIERS
// passes once defined there. Some refusals hit valid SQL, and the table fixes them as expected:
// USING (ID) is taken for a function call, and CHARACTER SET falls on the word SET.
const CasGarde Cas[] = {
    {"select nom from ia_clients", Commun, ""},
    {"SELECT * FROM IA_CLIENTS;  \r\n ", Commun, ""},
    {"SELECT 1 FROM IA_CLIENTS; SELECT 2 FROM IA_CLIENTS", Commun, "Une seule instruction par requête."},
    {"SELECT * FROM IA_CLIENTS;;", Commun, "Une seule instruction par requête."},
    {"SELECT 'a;b--c' FROM IA_CLIENTS", Commun, ""},
    {"SELECT 'l''atelier' FROM IA_CLIENTS", Commun, ""},
    {"SELECT * FROM IA_CLIENTS -- x", Commun, "Pas de commentaire (--) dans la requête."},
    {"SELECT /* x */ * FROM IA_CLIENTS", Commun, "Pas de commentaire (/* */) dans la requête."},
    {"SELECT 'abc FROM IA_CLIENTS", Commun, "Une chaîne n'est pas fermée."},
    {"SELECT \"NOM\" FROM IA_CLIENTS", Commun,
     "Pas d'identifiant entre guillemets : écrire les noms des vues et des colonnes tels quels."},
    {"SELECT * FROM IA_CLIENTS WHERE ID_CLIENT = :ID", Commun,
     "Pas de paramètre (: ou ?) : écrire les valeurs dans la requête."},
    {"SELECT * FROM IA_CLIENTS WHERE ID_CLIENT = ?", Commun,
     "Pas de paramètre (: ou ?) : écrire les valeurs dans la requête."},
    {"SELECT * FROM RDB$RELATIONS", Commun, "Les objets système ne se lisent pas."},
    {"SELECT $ FROM IA_CLIENTS", Commun, "Les objets système ne se lisent pas."},
    {"UPDATE IA_CLIENTS SET NOM = 'X'", Commun, "Seule une requête SELECT (ou WITH ... SELECT) est permise."},
    {"EXECUTE BLOCK AS BEGIN END", Commun, "Seule une requête SELECT (ou WITH ... SELECT) est permise."},
    {"SELECT * FROM IA_CLIENTS WHERE 1 = 1 INTO X", Commun,
     "Le mot INTO n'est pas permis : l'assistant ne fait que lire."},
    {"SELECT GEN_ID(G, 1) FROM IA_CLIENTS", Commun,
     "La fonction GEN_ID n'est pas permise (seules les fonctions intégrées de Firebird le sont)."},
    {"SELECT NEXT VALUE FOR G FROM IA_CLIENTS", Commun, "Les générateurs ne se lisent pas."},
    {"SELECT * FROM IA_CLIENTS WHERE ID_CLIENT IN (SELECT ID FROM TIERS)", "IA_CLIENTS",
     "TIERS ne se lit pas. Vues permises : IA_CLIENTS."},
    {"SELECT (SELECT MAX(ID) FROM TIERS) FROM IA_CLIENTS", "IA_CLIENTS",
     "TIERS ne se lit pas. Vues permises : IA_CLIENTS."},
    {"SELECT EXTRACT(YEAR FROM DATE_PIECE) FROM IA_PIECES_VENTE", Commun, ""},
    {"SELECT * FROM IA_CLIENTS WHERE A IS DISTINCT FROM B", Commun, ""},
    {"WITH T AS (SELECT * FROM IA_CLIENTS) SELECT * FROM T", Commun, ""},
    {"WITH TIERS AS (SELECT * FROM IA_CLIENTS) SELECT * FROM TIERS", Commun, ""},
    {"SELECT * FROM IA_CLIENTS A, IA_PIECES_VENTE B", Commun, ""},
    {"SELECT * FROM IA_CLIENTS A, TIERS B", Commun, "TIERS ne se lit pas. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT A, B FROM IA_CLIENTS", Commun, ""},
    {"SELECT * FROM (SELECT * FROM IA_CLIENTS) T, IA_PIECES_VENTE", Commun, ""},
    {"SELECT * FROM (SELECT * FROM IA_CLIENTS) T, TIERS", Commun,
     "TIERS ne se lit pas. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT * FROM IA_CLIENTS A JOIN IA_PIECES_VENTE B USING (ID)", Commun,
     "La fonction USING n'est pas permise (seules les fonctions intégrées de Firebird le sont)."},
    {"SELECT CAST(X AS VARCHAR(10) CHARACTER SET UTF8) FROM IA_CLIENTS", Commun,
     "Le mot SET n'est pas permis : l'assistant ne fait que lire."},
    {"SELECT * FROM IA_JOURNAL", Commun,
     "La vue IA_JOURNAL n'est pas ouverte à cet utilisateur. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT * FROM IA_JOURNAL", "", "La vue IA_JOURNAL n'est pas ouverte à cet utilisateur. Vues permises : ."},
    {"   \t\r\n ", Commun, "La requête est vide."},
    {";", Commun, "La requête est vide."},
    {"SELECT 1", Commun, "La requête doit lire au moins une vue (FROM)."},
    {"SELECT (1 FROM IA_CLIENTS", Commun, "Une parenthèse n'est pas fermée."},
    {"SELECT 1) FROM IA_CLIENTS", Commun, "Une parenthèse fermante de trop."},
    // A parenthesised join names relations too, at any depth.
    {"SELECT * FROM (TIERS T JOIN IA_CLIENTS C ON 1 = 1)", Commun,
     "TIERS ne se lit pas. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT * FROM ((TIERS T JOIN IA_CLIENTS C ON 1 = 1) JOIN IA_PIECES_VENTE P ON 1 = 1)", Commun,
     "TIERS ne se lit pas. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT * FROM (IA_CLIENTS C JOIN TIERS T ON 1 = 1)", Commun,
     "TIERS ne se lit pas. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT * FROM IA_CLIENTS, (TIERS)", Commun, "TIERS ne se lit pas. Vues permises : IA_CLIENTS, IA_PIECES_VENTE."},
    {"SELECT * FROM (IA_CLIENTS C JOIN IA_PIECES_VENTE P ON P.ID_CLIENT = C.ID_CLIENT) WHERE C.NOM = 'X'", Commun, ""},
};

// Carries no state; it only ties the table's type to the test. Its name must stay the same in
// TEST_P and in the instantiation.
class GardeSql : public ::testing::TestWithParam<CasGarde> {};

} // namespace

TEST_P(GardeSql, Verdict)
{
    const CasGarde& c = GetParam();
    // Skipping empty parts turns "" into an empty list instead of one nameless view; the matching
    // row then expects « Vues permises : . ».
    const QStringList vues = QString::fromUtf8(c.Vues).split(u',', Qt::SkipEmptyParts);
    QString message;
    const bool ok = ControlerSql(QString::fromUtf8(c.Sql), vues, message);
    // The query is added to the output because a failing case is otherwise identified only by its
    // position in the table.
    EXPECT_EQ(ok, *c.Message == 0) << c.Sql;
    // The whole sentence is compared, as UTF-8, so changing one accent or space in a message of
    // the guard fails here.
    EXPECT_EQ(message.toStdString(), std::string(c.Message)) << c.Sql;
}

// Cases are numbered from 0 in table order, so a row inserted in the middle shifts the names of
// those after it.
INSTANTIATE_TEST_SUITE_P(Cas, GardeSql, ::testing::ValuesIn(Cas));

// The limit applies to the text as received, before any trimming: trailing blanks alone are enough
// to exceed it.
TEST(GardeSqlLongueur, DixMilleUnCaracteresRefusesMemeBlancs)
{
    QString sql = QStringLiteral("SELECT * FROM IA_CLIENTS");
    // Pads to one character over the limit: the query has 24, so with the 10000 named in the
    // message 9977 blanks bring it to 10001.
    sql += QString(LongueurMaxSqlIa + 1 - sql.size(), u' ');
    QString message;
    EXPECT_FALSE(ControlerSql(sql, {QStringLiteral("IA_CLIENTS")}, message));
    EXPECT_EQ(message, QStringLiteral("La requête dépasse 10000 caractères."));
    // One blank less lands exactly on the limit, which is still accepted.
    sql.chop(1);
    EXPECT_TRUE(ControlerSql(sql, {QStringLiteral("IA_CLIENTS")}, message));
}

TEST(GardeSqlJetons, GenresEtTextes)
{
    QVector<TxJeton> j;
    QString message;
    // ASSERT rather than EXPECT here and on the size: the lines below index the vector and must
    // not run on a shorter one.
    ASSERT_TRUE(DecouperSql(QStringLiteral("select Élan_2$, 'l''a' <> 3.5"), j, message));
    // Seven tokens: SELECT, ÉLAN_2$, the comma, the string, <, > and 3.5. Blanks yield none.
    ASSERT_EQ(j.size(), 7);
    EXPECT_EQ(j[0].Texte, QStringLiteral("SELECT"));
    EXPECT_EQ(j[1].Texte, QStringLiteral("ÉLAN_2$")); // only a to z change
    EXPECT_EQ(j[2].Genre, gjSymbole);
    EXPECT_EQ(j[3].Genre, gjChaine);
    // A string keeps its quotes, its doubled apostrophe and its lower case, unlike the words
    // around it.
    EXPECT_EQ(j[3].Texte, QStringLiteral("'l''a'"));
    // The operator <> comes out as two symbols, so code reading the tokens must not look for it as
    // one.
    EXPECT_EQ(j[4].Texte, QStringLiteral("<"));
    EXPECT_EQ(j[5].Texte, QStringLiteral(">"));
    EXPECT_EQ(j[6].Genre, gjNombre);
    EXPECT_EQ(j[6].Texte, QStringLiteral("3.5"));
    EXPECT_FALSE(DecouperSql(QStringLiteral("SELECT 1 -- x"), j, message));
    // The vector still held the seven tokens of the first call; a refused text must leave it
    // empty, not with old or partial tokens.
    EXPECT_TRUE(j.isEmpty());
}
