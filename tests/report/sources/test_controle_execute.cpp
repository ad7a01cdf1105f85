/*
 * Checks the analysis that decides which SQL statements a report's Execute may run, first on text
 * alone, then on an embedded database. AnalyserExecute gives the verb, the target and a refusal
 * message that is empty when the statement is accepted; DecouperInstruction supplies the tokens.
 * CasCaches feeds both halves, judged once without the list of stored routines and once with it.
 * The database tests take a snapshot with Etat before and after, so a counter or session variable
 * that moved shows as a difference. The last two tests look behind the analysis, at what the
 * engine and the dossier's own routines allow.
 */
#include "report/sources/ControleExecute.h"

#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Texte.h"

#include <QLocale>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Verb, target and refusal are compared for accepted and refused rows alike. A refusal does not
// clear the other two: "update tva set TAUX = 0" is refused but still yields UPDATE and TVA.
TEST(ControleExecute, Instructions)
{
    const struct {
        const char* Sql;
        // Modifiers are dropped, so CREATE UNIQUE DESC INDEX gives CREATE INDEX. It is empty when
        // the kind of statement is not accepted, when nothing but comments is found, or when a
        // quote stays open.
        const char* Verbe;
        // Upper case and without quotes: "x_essai" gives X_ESSAI. For an index it is the index
        // name, not the table. It is empty when no name could be read, as in DELETE FROM 'x'.
        const char* Cible;
        // The full message, or empty for an accepted statement. A final ";" followed only by a
        // comment is accepted, one followed by a DELETE is not, and the ";" and "--" inside
        // 'a;--b' count for nothing.
        const char* Refus;
    } cas[] = {
        {"UPDATE X_T SET A = 1; -- fin", "UPDATE", "X_T", ""},
        {"UPDATE X_T SET A = 1; DELETE FROM X_T", "UPDATE", "X_T",
         "Execute refusé : une seule instruction par Execute (un « ; » est suivi d'autre chose)"},
        // Whatever the right of the person printing: only the work tables.
        {"update tva set TAUX = 0", "UPDATE", "TVA",
         "Execute refusé : UPDATE TVA : une édition n'écrit que dans ses tables de travail X_"},
        {"UPDATE BANQUES SET IBAN = 'FR7610107001011234567890129'", "UPDATE", "BANQUES",
         "Execute refusé : UPDATE BANQUES : une édition n'écrit que dans ses tables de travail X_"},
        {"INSERT INTO RDB$RELATIONS VALUES (1)", "INSERT INTO", "RDB$RELATIONS",
         "Execute refusé : INSERT INTO RDB$RELATIONS : une édition n'écrit que dans ses tables de travail X_"},
        {"DELETE FROM TIERS", "DELETE FROM", "TIERS",
         "Execute refusé : DELETE FROM TIERS : une édition n'écrit que dans ses tables de travail X_"},
        {"merge into \"TIERS_BANQUE\" t using x_t s on 1 = 1 when matched then update set iban = s.a", "MERGE INTO",
         "TIERS_BANQUE", "Execute refusé : MERGE INTO TIERS_BANQUE : une édition n'écrit que dans ses tables de travail X_"},
        {"UPDATE OR INSERT INTO X_T (A) VALUES (1)", "UPDATE OR INSERT INTO", "X_T", ""},
        {"MERGE INTO X_T USING Y ON 1 = 1", "MERGE INTO", "X_T", ""},
        {"INSERT INTO \"x_essai\" (A) VALUES ('a;--b')", "INSERT INTO", "X_ESSAI", ""},
        {"CREATE UNIQUE DESC INDEX X_I ON X_T (A)", "CREATE INDEX", "X_I", ""},
        {"CREATE INDEX X_I ON TIERS (A)", "CREATE INDEX", "X_I",
         "Execute refusé : Create Index sur TIERS : un index ne se crée que sur une table X_ (décision 207)"},
        {"CREATE INDEX I ON X_T (A)", "CREATE INDEX", "I",
         "Execute refusé : CREATE INDEX I : une édition ne crée, modifie ou supprime qu'un nom qui commence par X_ "
         "(décision 207)"},
        {"CREATE INDEX X_I", "CREATE INDEX", "X_I", "Execute refusé : Create Index X_I : la table (ON ...) manque"},
        {"CREATE INDEX X_I ON", "CREATE INDEX", "X_I",
         "Execute refusé : Create Index X_I : le nom de la table manque après ON"},
        {"CREATE TABLE X_T (A INTEGER)", "CREATE TABLE", "X_T", ""},
        {"DROP TABLE TIERS", "DROP TABLE", "TIERS",
         "Execute refusé : DROP TABLE TIERS : une édition ne crée, modifie ou supprime qu'un nom qui commence par X_ "
         "(décision 207)"},
        {"CREATE VIEW X_V AS SELECT 1 FROM RDB$DATABASE", "", "",
         "Execute refusé : « CREATE VIEW » : une édition ne crée qu'une table ou un index (décision 207)"},
        {"ALTER INDEX X_I ACTIVE", "", "",
         "Execute refusé : « ALTER INDEX » : une édition ne crée, modifie ou supprime qu'une table ou un index X_ "
         "(décision 207)"},
        {"RECREATE TABLE X_T (A INTEGER)", "", "",
         "Execute refusé : « RECREATE TABLE » : une édition ne crée, modifie ou supprime qu'une table ou un index X_ "
         "(décision 207)"},
        {"SELECT * FROM TIERS", "", "",
         "Execute refusé : « SELECT » n'est pas une instruction acceptée dans une édition : Insert, Update, Delete, "
         "Update or Insert, Merge sur une table ; Create / Alter / Drop Table ou Index sur un nom X_ (décision 207)"},
        {"  /* rien */ -- rien", "", "", "Execute refusé : l'instruction est vide"},
        {"UPDATE X_T SET A = 'x", "", "",
         "Execute refusé : une chaîne ou un nom entre guillemets n'est pas fermé"},
        {"DELETE FROM", "DELETE FROM", "", "Execute refusé : le nom de la table manque après DELETE FROM"},
        {"DELETE FROM 'x'", "DELETE FROM", "",
         "Execute refusé : « ' » n'est pas un nom de table après DELETE FROM"},
    };
    for (const auto& c : cas) {
        const TxAnalyseExecute r = AnalyserExecute(U(c.Sql));
        // EXPECT and not ASSERT, so one wrong row does not hide the following ones; the SQL text
        // printed with it tells which row failed.
        EXPECT_EQ(r.Refus, U(c.Refus)) << c.Sql;
        EXPECT_EQ(r.Verbe, U(c.Verbe)) << c.Sql;
        EXPECT_EQ(r.Cible, U(c.Cible)) << c.Sql;
    }
    // An index has two names to check: Cible holds X_I, and the table it is built on comes
    // separately in TableIndex.
    const TxAnalyseExecute index = AnalyserExecute(U("CREATE UNIQUE DESC INDEX X_I ON X_T (A)"));
    EXPECT_EQ(index.TableIndex, U("X_T"));
    EXPECT_TRUE(index.EstDefinition);
    // Noms keeps keywords and names in their order, without the punctuation and without the string
    // 'x'.
    EXPECT_EQ(AnalyserExecute(U("INSERT INTO X_T (A) VALUES ('x')")).Noms,
              QStringList({U("INSERT"), U("INTO"), U("X_T"), U("A"), U("VALUES")}));
}

TEST(ControleExecute, Decoupage)
{
    QStringList jetons;
    // Both start at true, so the test proves that DecouperInstruction writes them even when the
    // answer is false.
    bool plusieurs = true, nonFerme = true;
    DecouperInstruction(U("UPDATE \"a\"\"b\" SET X = 'it''s' ;"), jetons, plusieurs, nonFerme);
    // A quoted name stays one token with its quotes and its doubled quote. A string shrinks to a
    // single ' whatever it holds, so its content can never pass for a keyword or a name. The final
    // ";" gives no token.
    EXPECT_EQ(jetons, QStringList({U("UPDATE"), U("\"a\"\"b\""), U("SET"), U("X"), U("="), U("'")}));
    EXPECT_FALSE(plusieurs);
    EXPECT_FALSE(nonFerme);
    // The outer quotes go, the doubled one becomes single and the letters are raised: "a""b" gives
    // A"B. A number or the mark of a string is no name and gives an empty result.
    EXPECT_EQ(NomNormalise(U("\"a\"\"b\"")), U("A\"B"));
    EXPECT_EQ(NomNormalise(U("12")), QString());
    EXPECT_EQ(NomNormalise(U("'")), QString());
}

// What writes out of sight of the form: a stored routine, the session's
// context, a generator, a computed column. Quotes, comments, strings and
// case change nothing.
const QString Procedure = U("Execute refusé : l'instruction appelle la procédure stockée %1 ; une routine écrit où "
                            "elle veut, une édition n'en appelle aucune (décision 207)");
const QString Fonction = U("Execute refusé : l'instruction appelle la fonction stockée %1 ; une routine écrit où elle "
                           "veut, une édition n'en appelle aucune (décision 207)");
// Here %1 takes the qualified name, package and routine, as in OUTILS.NUMERO.
const QString Paquet = U("Execute refusé : l'instruction appelle le paquet %1 ; une routine écrit où elle veut, une "
                         "édition n'en appelle aucune (décision 207)");
const QString Contexte = U("Execute refusé : l'instruction appelle RDB$SET_CONTEXT ; une édition ne change pas les "
                           "variables de la session, que chaque écriture de la base enregistre (décision 207)");
// %1 is the generator and %2 the form that advances it, GEN_ID or NEXT VALUE FOR.
const QString Generateur = U("Execute refusé : l'instruction avance le générateur %1 (%2) ; une édition ne consomme "
                             "aucune valeur de séquence (décision 207)");
const QString Calcul = U("Execute refusé : une colonne ou un index calculé (COMPUTED BY) évalue son expression à "
                         "chaque lecture ; une édition n'en définit aucun (décision 207)");

// A statement and the whole refusal expected for it; the refusal is a QString because most are
// completed with arg().
struct TxCasCache {
    const char* Sql;
    QString Refus;
};

// Each statement targets an X_ name, so the check on the target lets it through and only what is
// hidden inside can cause the refusal. Add a case here and both the text test and the database
// test run it.
QVector<TxCasCache> CasCaches()
{
    // A name with parentheses after FROM, JOIN or USING is a procedure, elsewhere a function. The
    // FROM inside EXTRACT(YEAR FROM FN_DATE(B)) or TRIM introduces no table, so FN_DATE must be
    // reported as a function. The X_V row holds both a computed column and a procedure call, and
    // the computed column is the one reported.
    return {
        {"INSERT INTO X_T (A) SELECT R_VALEUR FROM SP_NUM_SERIE('FACCLI', 'PIRATE', 1, 'x')",
         Procedure.arg(U("SP_NUM_SERIE"))},
        {"UPDATE X_T SET A = (SELECT R_NUMERO FROM SP_NUM_SUIVANT('FACCLI'))", Procedure.arg(U("SP_NUM_SUIVANT"))},
        {"delete from x_t where a in (select r_numero from sp_num_suivant /* c */ ('FACCLI'))",
         Procedure.arg(U("SP_NUM_SUIVANT"))},
        {"MERGE INTO X_T T USING (SELECT R_NUMERO AS N FROM X_U, \"SP_NUM_SUIVANT\"('FACCLI')) S ON T.A = S.N "
         "WHEN NOT MATCHED THEN INSERT (A) VALUES (S.N)",
         Procedure.arg(U("SP_NUM_SUIVANT"))},
        {"MERGE INTO X_T T USING SP_NUM_SUIVANT('FACCLI') S ON T.A = S.R_NUMERO WHEN MATCHED THEN DELETE",
         Procedure.arg(U("SP_NUM_SUIVANT"))},
        {"UPDATE OR INSERT INTO X_T (A) VALUES ((SELECT R_NUMERO FROM X_U JOIN SP_NUM_SUIVANT('FACCLI') ON 1 = 1)) "
         "MATCHING (A)",
         Procedure.arg(U("SP_NUM_SUIVANT"))},
        {"UPDATE X_T SET A = FN_PREF('SOCIETE.NOM')", Fonction.arg(U("FN_PREF"))},
        {"UPDATE X_T SET A = (SELECT FIRST 1 UPPER(FN_MOTS_NORMER(A)) FROM X_U)", Fonction.arg(U("FN_MOTS_NORMER"))},
        {"UPDATE X_T SET A = OUTILS.NUMERO(1)", Paquet.arg(U("OUTILS.NUMERO"))},
        {"UPDATE X_T SET A = EXTRACT(YEAR FROM FN_DATE(B))", Fonction.arg(U("FN_DATE"))},
        {"UPDATE X_T SET A = (SELECT TRIM(BOTH ' ' FROM FN_PREF(A)) FROM X_U)", Fonction.arg(U("FN_PREF"))},
        {"ALTER TABLE X_T ADD CONSTRAINT X_C CHECK (FN_PREF(A) IS NULL)", Fonction.arg(U("FN_PREF"))},
        {"CREATE TABLE X_V (A VARCHAR(30), B COMPUTED BY ((SELECT R_NUMERO FROM SP_NUM_SUIVANT('FACCLI'))))", Calcul},
        {"ALTER TABLE X_T ADD C GENERATED ALWAYS AS (A || 'x')", Calcul},
        {"CREATE INDEX X_I ON X_T COMPUTED BY (UPPER(A))", Calcul},
        {"UPDATE X_T SET A = RDB$SET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR', 1)", Contexte},
        {"update x_t set a = rdb$set_context -- c\n ('USER_SESSION', 'ZOV_UTILISATEUR', 1)", Contexte},
        {"UPDATE X_T SET A = \"RDB$SET_CONTEXT\"('USER_SESSION', 'ZOV_UTILISATEUR', 1)", Contexte},
        {"INSERT INTO X_T (A) VALUES (GEN_ID(GEN_X, 1))", Generateur.arg(U("GEN_X"), U("GEN_ID"))},
        {"INSERT INTO X_T (A) VALUES (next /* c */ value -- c\n for gen_x)",
         Generateur.arg(U("GEN_X"), U("NEXT VALUE FOR"))},
    };
}

TEST(ControleExecute, EcrituresCacheesRefusees)
{
    // No routine list is given, so these refusals rest on the form of the statement alone.
    for (const TxCasCache& c : CasCaches())
        EXPECT_EQ(AnalyserExecute(U(c.Sql)).Refus.toStdString(), c.Refus.toStdString()) << c.Sql;
    // A procedure without arguments is a call only the dossier's list tells.
    const QString sansArgument = U("INSERT INTO X_T (A) SELECT R_NB FROM SP_VERIFIER_CLOTURES");
    // Without parentheses the procedure reads like a table name, so the text alone gives no ground
    // for refusal. The same statement is refused once the list marks that name with 'P'.
    EXPECT_EQ(AnalyserExecute(sansArgument).Refus, QString());
    EXPECT_EQ(AnalyserExecute(sansArgument, {{U("SP_VERIFIER_CLOTURES"), u'P'}}).Refus,
              Procedure.arg(U("SP_VERIFIER_CLOTURES")));
}

// Guards against refusing too much: plenty of accepted SQL puts a name or keyword before a
// parenthesis without calling a stored routine.
TEST(ControleExecute, LesFonctionsDuMoteurPassent)
{
    // The look-alikes include a column list X_T (A), the types and constraints of a table, a CTE C
    // (N), a derived table D (A), and calls written inside a string or a comment. Two rows sit
    // next to a refused form: GENERATED BY DEFAULT AS IDENTITY passes where GENERATED ALWAYS AS
    // (expression) does not, and RDB$GET_CONTEXT passes where RDB$SET_CONTEXT does not.
    for (const char* sql : {
             "INSERT INTO X_T (A, B) SELECT UPPER(TRIM(NOM)), CAST(ID AS VARCHAR(20)) FROM TIERS "
             "WHERE ID IN (SELECT ID FROM X_U) AND EXISTS (SELECT 1 FROM RDB$DATABASE) AND (A = 1 OR NOT (B = 2))",
             "UPDATE X_T SET A = 'SP_NUM_SUIVANT(''FACCLI'') GEN_ID(G, 1)' -- RDB$SET_CONTEXT(x)",
             "UPDATE OR INSERT INTO X_T (A) VALUES (LPAD(EXTRACT(YEAR FROM CURRENT_DATE), 4, '0')) MATCHING (A)",
             "MERGE INTO X_T T USING (SELECT A FROM X_U) S ON (T.A = S.A) WHEN MATCHED THEN UPDATE SET B = S.A "
             "WHEN NOT MATCHED THEN INSERT (A) VALUES (S.A)",
             "INSERT INTO X_T SELECT D.A FROM (SELECT COUNT(*) FROM X_U) D (A)",
             "INSERT INTO X_T (A) WITH C (N) AS (SELECT 1 FROM RDB$DATABASE) SELECT N FROM C",
             "UPDATE X_T SET A = RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR'), "
             "B = COALESCE(IIF(A > 0, DATEADD(1 DAY TO CURRENT_DATE), NULL), SUBSTRING(B FROM 1 FOR 3))",
             "CREATE TABLE X_T (A NUMERIC(15, 2) DEFAULT 0 NOT NULL, B VARCHAR(20) CHARACTER SET UTF8, "
             "C BIGINT GENERATED BY DEFAULT AS IDENTITY, CONSTRAINT X_PK PRIMARY KEY (A), CHECK (A >= 0), "
             "FOREIGN KEY (B) REFERENCES X_P (B))",
             "CREATE INDEX X_I ON X_T (A, B)",
             "ALTER TABLE X_T ALTER COLUMN B TYPE VARCHAR(40)",
         })
        EXPECT_EQ(AnalyserExecute(U(sql)).Refus.toStdString(), "") << sql;
}

// On a real dossier: a statement passes only through the check, and none
// of the refused ones leaves a trace in the counters or the session.
class ExecuteSurBase : public zov::test::TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        // The tables are created in a transaction of their own because Firebird makes new tables
        // usable once their creation is committed; the inserts below need X_U.
        Connexion().DansTransaction([] {
            Connexion().Executer(U("CREATE TABLE X_T (A VARCHAR(30), B VARCHAR(30))"));
            Connexion().Executer(U("CREATE TABLE X_U (A VARCHAR(30), ID INTEGER)"));
        });
        Connexion().DansTransaction([] {
            Connexion().Executer(U("INSERT INTO X_U (A, ID) VALUES ('FA-000001', 1)"));
            // Takes one number so that the FACCLI series exists with value 1; the snapshot then
            // has something that a further call would change.
            Connexion().Executer(U("EXECUTE PROCEDURE SP_NUM_SUIVANT('FACCLI')"));
            // The hidden cases try to set this variable to 1, so the starting value 7 makes a
            // successful write visible.
            Connexion().Attachement().PoserContexte(Connexion().Transaction(), U("USER_SESSION"),
                                                    U("ZOV_UTILISATEUR"), 7);
        });
    }

    // The dossier's routines, as the report source reads them.
    static TxRoutinesBase Routines()
    {
        TxRoutinesBase r;
        // The second column is the letter AnalyserExecute expects for the kind of routine: P for a
        // procedure, F for a function, K for a package.
        auto q = Connexion().Requete(
            U("SELECT TRIM(RDB$PROCEDURE_NAME) AS NOM, 'P' AS SORTE FROM RDB$PROCEDURES UNION ALL "
              "SELECT TRIM(RDB$FUNCTION_NAME), 'F' FROM RDB$FUNCTIONS UNION ALL "
              "SELECT TRIM(RDB$PACKAGE_NAME), 'K' FROM RDB$PACKAGES"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
            // The keys are in upper case like the names the analysis produces; a name in another
            // case would not be found.
            const QString nom = QLocale().toUpper(q->Champ(0).Texte());
            // When a name comes back more than once, the first row read keeps its letter.
            if (!nom.isEmpty() && !r.contains(nom))
                r.insert(nom, q->Champ(1).Texte().at(0));
        }
        return r;
    }

    // Counters, series, journal and the session's user.
    static QString Etat()
    {
        // Everything goes into one string so that two states compare with a single equality; the
        // ORDER BY clauses keep the rows in the same order from one call to the next. A series at
        // its first number reads "FACCLI:FA:1".
        QStringList e;
        for (const char* sql : {"SELECT CODE || ':' || PREFIXE FROM COMPTEURS ORDER BY CODE",
                                "SELECT CODE || ':' || PREFIXE || ':' || VALEUR FROM COMPTEURS_SERIES ORDER BY 1",
                                "SELECT COUNT(*) FROM COMPTEURS_JOURNAL",
                                "SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE"}) {
            auto q = Connexion().Requete(U(sql));
            for (q->Ouvrir(); !q->Eof(); q->Suivant())
                e << q->Champ(0).Texte();
        }
        return e.join(u'|');
    }
};

TEST_F(ExecuteSurBase, RienNeNumeroteNiNeChangeLaSession)
{
    const TxRoutinesBase routines = Routines();
    // Makes sure the list was really read; with an empty one the loop would repeat the text-only
    // test.
    ASSERT_TRUE(routines.contains(U("SP_NUM_SUIVANT")));
    const QString avant = Etat();
    // Proves that the snapshot sees the counter; two empty snapshots would also be equal at the
    // end.
    ASSERT_TRUE(avant.contains(U("FACCLI:FA:1"))) << avant.toStdString();
    for (const TxCasCache& c : CasCaches()) {
        const TxAnalyseExecute r = AnalyserExecute(U(c.Sql), routines);
        EXPECT_EQ(r.Refus.toStdString(), c.Refus.toStdString()) << c.Sql;
        // A refused statement is not executed, as Execute would do. One that slipped through is
        // run for real, so that its effect reaches the final comparison as well.
        if (!r.Refus.isEmpty())
            continue;
        // An engine error is ignored here, since the test judges the state left behind and not
        // whether the statement could run.
        try {
            Connexion().DansTransaction([&] { Connexion().Executer(U(c.Sql)); });
        } catch (const std::exception&) {
        }
    }
    EXPECT_EQ(Etat(), avant);
}

TEST_F(ExecuteSurBase, LeMoteurRefuseDeLireUneProcedureDeNumerotation)
{
    // Past any check: the numbering procedures are executable only.
    const QString avant = Etat();
    // These go straight to the connection without AnalyserExecute, so the exception has to come
    // from below the analysis. Each runs in its own transaction.
    for (const char* sql : {"INSERT INTO X_T (A) SELECT R_NUMERO FROM SP_NUM_SUIVANT('FACCLI')",
                            "INSERT INTO X_T (A) SELECT R_VALEUR FROM SP_NUM_SERIE('FACCLI', 'PIRATE', 1, 'x')",
                            "UPDATE X_T SET A = (SELECT R_NUMERO FROM SP_NUM_SUIVANT('FACCLI'))"})
        EXPECT_THROW(Connexion().DansTransaction([&] { Connexion().Executer(U(sql)); }), std::exception) << sql;
    // The exception is not enough: a number could have been consumed before it, so the counters
    // are compared too.
    EXPECT_EQ(Etat(), avant);
}

TEST_F(ExecuteSurBase, AucuneProcedureSelectionnableNEcrit)
{
    // What a SELECT can call writes nothing: no selectable procedure nor
    // stored function of the dossier holds a write, a call of a procedure,
    // the session's context or a generator; a dynamic statement only reads.
    const QRegularExpression lectureDynamique(U("EXECUTE\\s+STATEMENT\\s*\\(?\\s*'\\s*SELECT\\s"),
                                              QRegularExpression::CaseInsensitiveOption);
    int nb = 0;
    // In Firebird a procedure of type 1 is selectable, that is, usable in a FROM. The system flag
    // can be NULL, hence the COALESCE, and functions without a source have no text to examine.
    auto q = Connexion().Requete(
        U("SELECT TRIM(RDB$PROCEDURE_NAME), RDB$PROCEDURE_SOURCE FROM RDB$PROCEDURES "
          "WHERE RDB$PROCEDURE_TYPE = 1 AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0 UNION ALL "
          "SELECT TRIM(RDB$FUNCTION_NAME), RDB$FUNCTION_SOURCE FROM RDB$FUNCTIONS "
          "WHERE RDB$FUNCTION_SOURCE IS NOT NULL AND COALESCE(RDB$SYSTEM_FLAG, 0) = 0"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        ++nb;
        const QString nom = q->Champ(0).Texte();
        const QString source = q->Champ(1).Texte();
        QStringList jetons;
        bool plusieurs = false, nonFerme = false;
        // Working on tokens keeps words in comments and strings from counting as writes. The two
        // flags are only there to satisfy the call: a routine body normally holds several
        // statements.
        DecouperInstruction(source, jetons, plusieurs, nonFerme);
        qsizetype executions = 0;
        for (const QString& j : jetons) {
            const QString m = j.toUpper();
            if (m == u"EXECUTE")
                ++executions;
            // Whole tokens are compared, so a longer name that merely contains UPDATE does not
            // match. NEXT stands for NEXT VALUE FOR, whose words arrive as separate tokens.
            EXPECT_FALSE(m == u"INSERT" || m == u"UPDATE" || m == u"DELETE" || m == u"MERGE" || m == u"RDB$SET_CONTEXT"
                         || m == u"GEN_ID" || m == u"NEXT" || m == u"POST_EVENT")
                << nom.toStdString() << " : " << m.toStdString();
        }
        // The text of a dynamic statement is a string, lost among the tokens, so it is looked for
        // in the raw source. Each EXECUTE must be matched by an EXECUTE STATEMENT whose text
        // begins with SELECT: a body with two EXECUTE, one of them calling a procedure, gives 2
        // against 1 and fails.
        EXPECT_EQ(executions, source.count(lectureDynamique)) << nom.toStdString();
    }
    EXPECT_GT(nb, 2); // the verifications of the payment chain and closures, the helpers they call
}

} // namespace

