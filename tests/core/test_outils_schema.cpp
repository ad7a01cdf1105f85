/*
 * Checks the stored procedures that change the schema, SP_SCHEMA_AJOUTER_COLONNE and
 * SP_SCHEMA_EXECUTER_SI_ABSENT: running one twice must do no harm, and bad names must be refused.
 * The helpers run each call in a transaction of its own, then count rows in Firebird's RDB$ system
 * tables to see what was really created. A refusal arrives as an exception, which Refus turns into
 * text for the tests to search.
 */
#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;

namespace {

class OutilsSchema : public zov::test::TestBaseEmbarquee {
protected:
    // Each call commits on its own, as a script command does.
    static void Appeler(const QString& sql, const QVariantList& p)
    {
        // Firebird carries out schema changes at commit, so the transaction must end before the
        // next call or count can rely on them.
        Connexion().DansTransaction([&] { Connexion().Executer(sql, p); });
    }
    // The three values go in as parameters, but a DDL statement cannot take a table or column name
    // that way. The procedure has to build the statement from them as text, which is why its
    // checks on names matter.
    static void AjouterColonne(const QString& table, const QString& colonne, const QString& definition)
    {
        Appeler(QStringLiteral("EXECUTE PROCEDURE SP_SCHEMA_AJOUTER_COLONNE(?, ?, ?)"), {table, colonne, definition});
    }
    static void SiAbsent(const QString& genre, const QString& nom, const QString& ddl)
    {
        Appeler(QStringLiteral("EXECUTE PROCEDURE SP_SCHEMA_EXECUTER_SI_ABSENT(?, ?, ?)"), {genre, nom, ddl});
    }
    // Starts from -1, which COUNT(*) cannot give, so a missing answer is not taken for zero rows.
    static int Compter(const QString& sql, const QVariantList& p = {})
    {
        int n = -1;
        Connexion().DansTransaction([&] { n = Connexion().ScalaireEntier(sql, p, -1); });
        return n;
    }
    static int NbColonnes(const QString& table)
    {
        // Firebird keeps unquoted names in capitals in its system tables; a table name passed in
        // small letters would count 0.
        return Compter(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = ?"), {table});
    }
    // The user's text of the refusal; empty when the call went through.
    static QString Refus(const std::function<void()>& f)
    {
        // Catches std::exception only. The empty text returned when nothing is raised makes a
        // check with contains() fail, so a call that wrongly passes is noticed.
        try {
            f();
        } catch (const std::exception& e) {
            return TxConnexion::TraduireErreurOuMessage(e);
        }
        return QString();
    }
};

TEST_F(OutilsSchema, UneColonneSAjouteUneSeuleFois)
{
    // The test compares with the count before, so it does not depend on how many columns DEPOTS
    // has.
    const int avant = NbColonnes(QStringLiteral("DEPOTS"));
    AjouterColonne(QStringLiteral("DEPOTS"), QStringLiteral("ESSAI_OUTIL"), QStringLiteral("VARCHAR(12) DEFAULT 'X'"));
    // Asks for the same name with another type. The call must pass without an error and leave the
    // VARCHAR(12) in place, as the length read below shows.
    AjouterColonne(QStringLiteral("DEPOTS"), QStringLiteral("ESSAI_OUTIL"), QStringLiteral("INTEGER"));
    EXPECT_EQ(NbColonnes(QStringLiteral("DEPOTS")), avant + 1);
    // The first definition stands.
    EXPECT_EQ(Compter(QStringLiteral("SELECT F.RDB$CHARACTER_LENGTH FROM RDB$RELATION_FIELDS RF "
                                     "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                     "WHERE RF.RDB$RELATION_NAME = 'DEPOTS' AND RF.RDB$FIELD_NAME = 'ESSAI_OUTIL'")),
              12);
}

TEST_F(OutilsSchema, LesNomsHorsDesIdentifiantsOrdinairesSontRefuses)
{
    const int avant = NbColonnes(QStringLiteral("DEPOTS"));
    struct Cas {
        const char* Table;
        const char* Colonne;
        const char* Attendu;
    };
    // Each row has one bad name, so the message tells which of the two was refused. They cover
    // small letters, text that would go on into a second statement or column, quotes, a name of 32
    // letters and one starting with a digit.
    const Cas cas[] = {
        {"depots", "X1", "nom de table refusé"},
        {"DEPOTS; DROP TABLE DEPOTS", "X1", "nom de table refusé"},
        {"DEPOTS", "X1 INTEGER, ADD X2", "nom de colonne refusé"},
        {"DEPOTS", "\"X1\"", "nom de colonne refusé"},
        {"DEPOTS", "ABCDEFGHIJABCDEFGHIJABCDEFGHIJAB", "nom de colonne refusé"},
        {"DEPOTS", "1X", "nom de colonne refusé"},
    };
    for (const Cas& k : cas) {
        const QString m = Refus([&] {
            AjouterColonne(QString::fromUtf8(k.Table), QString::fromUtf8(k.Colonne), QStringLiteral("INTEGER"));
        });
        EXPECT_TRUE(m.contains(QString::fromUtf8(k.Attendu))) << k.Table << " / " << k.Colonne << " : " << m.toStdString();
    }
    // Both names are good here; a definition made only of spaces counts as missing.
    EXPECT_TRUE(Refus([] { AjouterColonne(QStringLiteral("DEPOTS"), QStringLiteral("X1"), QStringLiteral("  ")); })
                    .contains(QStringLiteral("sans définition")));
    // The names were refused before anything ran: not even the column X1 from "X1 INTEGER, ADD X2"
    // was added.
    EXPECT_EQ(NbColonnes(QStringLiteral("DEPOTS")), avant);
}

TEST_F(OutilsSchema, LOrdreNePasseQueSiLObjetManque)
{
    const QString index = QStringLiteral("SELECT COUNT(*) FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'IX_ESSAI_OUTIL'");
    // Present already: the statement, which would fail, is not run.
    SiAbsent(QStringLiteral("TABLE"), QStringLiteral("DEPOTS"), QStringLiteral("CREATE TABLE DEPOTS (X INTEGER)"));
    // A plain CREATE INDEX would fail the second time, so the second call passing shows that the
    // statement was skipped.
    const QString creation = QStringLiteral("CREATE INDEX IX_ESSAI_OUTIL ON DEPOTS (CODE)");
    SiAbsent(QStringLiteral("INDEX"), QStringLiteral("IX_ESSAI_OUTIL"), creation);
    EXPECT_EQ(Compter(index), 1);
    SiAbsent(QStringLiteral("INDEX"), QStringLiteral("IX_ESSAI_OUTIL"), creation);
    EXPECT_EQ(Compter(index), 1);

    // The kind is checked before the statement runs: this one is valid and would have created the
    // view, whose absence is checked at the end.
    const QString vue = Refus([] {
        SiAbsent(QStringLiteral("VUE"), QStringLiteral("V_ESSAI"), QStringLiteral("CREATE VIEW V_ESSAI AS SELECT 1 A FROM RDB$DATABASE"));
    });
    EXPECT_TRUE(vue.contains(QStringLiteral("genre d'objet inconnu"))) << vue.toStdString();
    const QString nom = Refus([] {
        // The statement names another index, X, and could run; only the space in the name passed
        // beside it calls for the refusal.
        SiAbsent(QStringLiteral("INDEX"), QStringLiteral("IX ESSAI"), QStringLiteral("CREATE INDEX X ON DEPOTS (CODE)"));
    });
    EXPECT_TRUE(nom.contains(QStringLiteral("nom d'objet refusé"))) << nom.toStdString();
    EXPECT_EQ(Compter(QStringLiteral("SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'V_ESSAI'")), 0);
}

} // namespace
