// The advanced list's rules without a window: the checks of a typed query,
// the key column proposed, the word before the caret and the table a
// prefix stands for.
#include "screens/29-settings/data/ListeAvancee.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

#include <ostream>

// Failures show the texts, not their bytes.
using namespace zov;

namespace {

// The rules of the advanced list are pure functions over text and column descriptions, so these
// cases feed them literals and need neither a window nor a database. The query guard and the
// prefix lookup run through tables of cases, where an empty expected text means accepted or not
// found. The caret tests count positions from 0 in a fixed sentence, so editing that sentence
// shifts each expected index.
struct CasRequete {
    const char* Texte;
    const char* Refus; // empty: accepted
};

TEST(ListeAvanceeRegles, LesGardesDeLaRequete)
{
    // The rows fix how strict each check is. SELECTION shows that the first word must match whole,
    // and the lower-case "with" that case is ignored and a WITH query allowed. A semicolon is
    // refused even inside a literal ('a;b'), whereas GEN_ID inside a literal passes.
    const CasRequete cas[] = {
        {"", "Écrivez une requête."},
        {"   \n\t ", "Écrivez une requête."},
        {"\n\nUPDATE CLIENTS SET NOM = 'X'", "Seules les requêtes SELECT sont acceptées."},
        {"SELECTION", "Seules les requêtes SELECT sont acceptées."},
        {"DELETE FROM CLIENTS", "Seules les requêtes SELECT sont acceptées."},
        {"with c as (select id_client from clients) select * from c", ""},
        {"SELECT NOM FROM CLIENTS WHERE NOM = 'a;b'", "Ni point-virgule ni commentaire dans la requête."},
        {"SELECT NOM FROM CLIENTS -- tout", "Ni point-virgule ni commentaire dans la requête."},
        {"SELECT NOM /* x */ FROM CLIENTS", "Ni point-virgule ni commentaire dans la requête."},
        {"SELECT NOM FROM CLIENTS order by NOM", "Retirez le ORDER BY : le tri se pose sur les en-têtes."},
        // The guard looks for a blank on each side only: a line break passes.
        {"SELECT NOM FROM CLIENTS\nORDER BY NOM", ""},
        {"SELECT GEN_ID(GEN_CLIENTS, 1) AS N FROM RDB$DATABASE",
         "Une liste ne change rien : RDB$SET_CONTEXT, GEN_ID et NEXT VALUE FOR sont refusés."},
        {"SELECT NEXT VALUE FOR GEN_CLIENTS AS N FROM RDB$DATABASE",
         "Une liste ne change rien : RDB$SET_CONTEXT, GEN_ID et NEXT VALUE FOR sont refusés."},
        {"SELECT rdb$set_context('USER_SESSION', 'ZOV_UTILISATEUR', '1') AS N FROM RDB$DATABASE",
         "Une liste ne change rien : RDB$SET_CONTEXT, GEN_ID et NEXT VALUE FOR sont refusés."},
        // Inside a literal the words are text.
        {"SELECT 'GEN_ID' AS MOT, ID_CLIENT FROM CLIENTS", ""},
        {"SELECT * FROM V_CLIENTS", ""},
    };
    // The failing query is printed after the two messages, since several rows expect the same one.
    for (const CasRequete& c : cas)
        EXPECT_EQ(VerifierRequeteAvancee(QString::fromUtf8(c.Texte)), QString::fromUtf8(c.Refus)) << c.Texte;
}

TxColonneDecrite Col(const char* nom, bool entier)
{
    TxColonneDecrite d;
    d.Nom = QString::fromLatin1(nom);
    d.EstEntier = entier;
    d.TypeColonne = entier ? tcEntier : tcTexte;
    return d;
}

TEST(ListeAvanceeRegles, LaCleProposee)
{
    // Two integer columns begin with ID_; the first in column order is proposed.
    EXPECT_EQ(ProposerColonneCle({Col("NOM", false), Col("ID_CLIENT", true), Col("ID_VEHICULE", true)}),
              QStringLiteral("ID_CLIENT"));
    // A name ending in _ID wins over an integer column placed before it, so the choice does not
    // simply take the first integer.
    EXPECT_EQ(ProposerColonneCle({Col("NB", true), Col("CLIENT_ID", true)}), QStringLiteral("CLIENT_ID"));
    EXPECT_EQ(ProposerColonneCle({Col("NB", true), Col("id", true)}), QStringLiteral("id"));
    // A text column named like a key is no key.
    EXPECT_EQ(ProposerColonneCle({Col("ID_TEXTE", false), Col("NB", true)}), QStringLiteral("NB"));
    // Without an integer column nothing is proposed.
    EXPECT_EQ(ProposerColonneCle({Col("NOM", false)}), QString());
}

TEST(ListeAvanceeRegles, LeMotAvantLeCurseur)
{
    // C stands at 7, the dot at 8 and NO at 9 and 10. A caret at 11 therefore has NO before it, at
    // 8 it has C, and at 9 or 7 it follows a dot or a blank and gives nothing. A caret far past
    // the end, 500, counts as the end of the text, where the $ and the digit belong to the word.
    const QString t = QStringLiteral("SELECT C.NO FROM V_CLI$1");
    EXPECT_EQ(MotAvantCurseur(t, 11), QStringLiteral("NO"));
    EXPECT_EQ(MotAvantCurseur(t, 8), QStringLiteral("C"));
    EXPECT_EQ(MotAvantCurseur(t, 9), QString());
    EXPECT_EQ(MotAvantCurseur(t, 500), QStringLiteral("V_CLI$1"));
    EXPECT_EQ(MotAvantCurseur(t, 7), QString());
    // An accented letter is not part of a word here.
    EXPECT_EQ(MotAvantCurseur(QStringLiteral("é"), 1), QString());
}

TEST(ListeAvanceeRegles, LaTableDUnPrefixe)
{
    // This stands in for the catalogue: two known tables, compared without regard to case.
    const auto existe = [](const QString& n) {
        return n.compare(QLatin1String("V_CLIENTS"), Qt::CaseInsensitive) == 0
               || n.compare(QLatin1String("VEHICULES"), Qt::CaseInsensitive) == 0;
    };
    // The rows cover an alias with and without AS, an alias after JOIN, a table name used as its
    // own prefix, an alias of an unknown table and an empty prefix. In the third row V must lead
    // to VEHICULES, not to V_CLIENTS, which merely starts with the same letter.
    struct Cas {
        const char* Mot;
        const char* Texte;
        const char* Table;
    } cas[] = {
        {"C", "SELECT C. FROM V_CLIENTS C", "V_CLIENTS"},
        {"c", "SELECT c. FROM V_CLIENTS AS C", "V_CLIENTS"},
        {"V", "SELECT C.NOM, V. FROM V_CLIENTS C JOIN VEHICULES V ON V.ID_CLIENT = C.ID_CLIENT", "VEHICULES"},
        {"V_CLIENTS", "SELECT V_CLIENTS.", "V_CLIENTS"},
        {"X", "SELECT X. FROM INCONNUE X", ""},
        {"", "SELECT . FROM V_CLIENTS", ""},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(TableDuPrefixe(QString::fromLatin1(c.Mot), QString::fromLatin1(c.Texte), existe),
                  QString::fromLatin1(c.Table))
            << c.Texte;
}

TEST(ListeAvanceeRegles, DansUnLitteral)
{
    // The first question mark is at 9, between the quotes at 7 and 10; the second is at 18, after
    // the literal has closed.
    const QString t = QStringLiteral("SELECT 'a?' AS X, ? FROM T");
    EXPECT_TRUE(DansUnLitteral(t, 9));
    EXPECT_FALSE(DansUnLitteral(t, 18));
}

} // namespace
