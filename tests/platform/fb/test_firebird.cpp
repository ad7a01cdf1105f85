/*
 * Checks the Firebird layer in two stages: functions that need no database, then a fixture that
 * runs its tests against a test database in each mode it is instantiated with. The fixture makes
 * the database, attaches to it and opens one shared transaction, and lets them go in the reverse
 * order. The usual path is to prepare an Instruction on a transaction, bind its values, execute
 * it, step with Suivante and read the fields of the current row. Tests about locks, events,
 * commits or detaching use a second attachment or transaction, since the first one cannot show
 * what others see.
 */
#include "platform/fb/Firebird.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <ibase.h>

#include <QCoreApplication>
#include <QThread>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

using namespace zov;
using namespace zov::fb;
using zov::test::BaseDeTest;
using zov::test::ModeBase;

namespace {

// ---------------------------------------------------------------------------
// Pure parts: named parameters, script splitting, the kinds table

struct CasNoms {
    const char* Sql;
    const char* Attendu;
    // One entry per "?" of the resulting text, in order and with repeats; an empty name marks a
    // "?" that was already there.
    QStringList Noms;
};

// Pure text cases, with no attachment: each one gives the text to rewrite, the text expected and
// the names expected.
class ParametresNommes : public ::testing::TestWithParam<CasNoms> {};

TEST_P(ParametresNommes, RemplacesHorsTextesEtCommentaires)
{
    QStringList noms;
    // Names come out in upper case whatever the statement wrote, so :a and :A both give "A", and
    // each occurrence still gets its own "?".
    EXPECT_EQ(RemplacerParametresNommes(QString::fromUtf8(GetParam().Sql), noms), QString::fromUtf8(GetParam().Attendu));
    EXPECT_EQ(noms, GetParam().Noms);
}

// Markers inside literals, quoted identifiers and comments stay as they are, and a doubled quote
// does not end a literal. In EXECUTE BLOCK only the header's markers are parameters: after AS, :P
// is a variable of the block, so the fifth case yields a single "P" and the last one none.
INSTANTIATE_TEST_SUITE_P(
    Cas, ParametresNommes,
    ::testing::Values(
        CasNoms{"SELECT * FROM T WHERE A = :a AND B = :B OR A = :A", "SELECT * FROM T WHERE A = ? AND B = ? OR A = ?",
                {"A", "B", "A"}},
        CasNoms{"SELECT ':X', \":Y\" FROM T WHERE C = ?", "SELECT ':X', \":Y\" FROM T WHERE C = ?", {""}},
        CasNoms{"SELECT 1 -- :X\nFROM T /* :Y */ WHERE D = :D", "SELECT 1 -- :X\nFROM T /* :Y */ WHERE D = ?", {"D"}},
        CasNoms{"SELECT 'l''a :X' FROM T WHERE E = :E_1", "SELECT 'l''a :X' FROM T WHERE E = ?", {"E_1"}},
        CasNoms{"EXECUTE BLOCK (P INTEGER = :P) RETURNS (R INTEGER) AS BEGIN R = :P + 1; SUSPEND; END",
                "EXECUTE BLOCK (P INTEGER = ?) RETURNS (R INTEGER) AS BEGIN R = :P + 1; SUSPEND; END", {"P"}},
        CasNoms{"execute block as declare v integer; begin v = :v; end",
                "execute block as declare v integer; begin v = :v; end", {}}));

TEST(Script, DecoupeSelonLeTerminateurEtSetTerm)
{
    // Semicolons are put in comments, in literals and in a procedure body, places where cutting at
    // each one would break a statement. The last SELECT has no terminator and must still be
    // returned.
    const QString script = QStringLiteral(
        "-- en-tête ; avec un point-virgule\n"
        "CREATE TABLE A (X VARCHAR(10) DEFAULT ';');\n"
        "/* bloc ; */ INSERT INTO A VALUES ('it''s;');\n"
        "SET TERM ^ ;\n"
        "CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END^\n"
        "SET TERM ; ^\n"
        "COMMIT;\n"
        "\n"
        "SELECT 1 FROM RDB$DATABASE");
    const auto c = DecouperScript(script);
    // Seven statements are written and four come back: the two SET TERM only change the
    // terminator, and COMMIT is left out of the list.
    ASSERT_EQ(c.size(), 4);
    EXPECT_EQ(c[0].Texte, QStringLiteral("CREATE TABLE A (X VARCHAR(10) DEFAULT ';')"));
    EXPECT_EQ(c[0].Ligne, 2);
    EXPECT_EQ(c[1].Texte, QStringLiteral("INSERT INTO A VALUES ('it''s;')"));
    EXPECT_EQ(c[1].Ligne, 3);
    // Under the terminator "^" the inner semicolons belong to the body, and the "^" itself is not
    // part of the text.
    EXPECT_EQ(c[2].Texte, QStringLiteral("CREATE PROCEDURE P AS BEGIN INSERT INTO A VALUES (';'); END"));
    EXPECT_EQ(c[2].Ligne, 5);
    EXPECT_EQ(c[3].Texte, QStringLiteral("SELECT 1 FROM RDB$DATABASE"));
    EXPECT_EQ(c[3].Ligne, 9);
}

TEST(Erreurs, TableDesGenres)
{
    struct Cas {
        // The engine's codes in the order it reports them; the one that decides the kind need not
        // be the first.
        QVector<qint64> Codes;
        GenreErreur Genre;
    };
    // The three isc_dsql_error cases share their first two codes, so only the third tells them
    // apart: an unknown relation or procedure is ekObjNotExists, while an unknown column stays
    // ekAutre. An empty list is ekAutre too.
    const Cas cas[] = {
        {{isc_unique_key_violation, isc_random}, ekUKViolated},
        {{isc_no_dup}, ekUKViolated},
        {{isc_foreign_key, isc_foreign_key_references_present}, ekFKViolated},
        {{isc_lock_conflict, isc_concurrent_transaction}, ekRecordLocked},
        {{isc_deadlock, isc_update_conflict}, ekRecordLocked},
        {{isc_dsql_error, isc_sqlerr, isc_dsql_relation_err}, ekObjNotExists},
        {{isc_dsql_error, isc_sqlerr, isc_dsql_procedure_err}, ekObjNotExists},
        {{isc_dsql_error, isc_sqlerr, isc_dsql_field_err}, ekAutre},
        {{isc_network_error}, ekServerGone},
        {{isc_net_read_err}, ekServerGone},
        {{isc_att_shutdown}, ekServerGone},
        {{isc_bad_db_handle}, ekServerGone},
        {{isc_no_cur_rec}, ekNoDataFound},
        {{isc_except, isc_random}, ekAutre},
        {{}, ekAutre},
    };
    // value(0) gives 0 on an empty list, where an index would be out of range, so the last case
    // can still print its message.
    for (const auto& c : cas)
        EXPECT_EQ(GenreDesCodes(c.Codes), c.Genre) << c.Codes.value(0);
}

TEST(Bibliotheque, AbsenteSignaleFbclient)
{
    ParametresAttachement p;
    p.Base = QStringLiteral("/nulle/part.fdb");
    p.Embarque = true;
    p.Bibliotheque = QStringLiteral("/nulle/part/libabsente.so");
    try {
        // The library path leads nowhere, so the failure comes from the driver as an EPilote, and
        // its text must name the library the user lacks.
        zov::test::AttacherCommeOutil(p);
        FAIL() << "pas d'erreur";
    } catch (const EPilote& e) {
        EXPECT_TRUE(e.Message().contains(QLatin1String("fbclient"))) << e.what();
    }
}

// ---------------------------------------------------------------------------
// Against a database, embedded and through the server

class CoucheFirebird : public ::testing::TestWithParam<ModeBase> {
protected:
    // A skip returns before anything is made, so the three pointers stay null; TearDown still runs
    // after it, and resetting a null pointer does nothing.
    void SetUp() override
    {
        if (GetParam() == ModeBase::Serveur && !zov::test::ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test";
        FBase = std::make_unique<BaseDeTest>(GetParam());
        FAtt = Attacher();
        FTra = std::make_unique<Transaction>(*FAtt);
    }
    void TearDown() override
    {
        // The transaction works on the attachment and the attachment on the database, so each goes
        // before what it depends on.
        FTra.reset();
        FAtt.reset();
        FBase.reset();
    }
    // Each call makes a separate attachment to the same test database, owned by the caller.
    std::unique_ptr<Attachement> Attacher() const { return zov::test::AttacherCommeOutil(VersParametresAttachement(FBase->Params())); }

    // Sends a value to the engine as a parameter and reads it back through a CAST to the given
    // type, so that both binding and reading are tested. RDB$DATABASE holds one row, hence one
    // result. The check is an EXPECT because an ASSERT cannot be used in a function that returns a
    // value.
    QVariant Aller(const QString& type, const QVariant& v)
    {
        Instruction i(*FTra, QStringLiteral("SELECT CAST(? AS %1) FROM RDB$DATABASE").arg(type));
        i.Lier(0, v);
        i.Executer();
        EXPECT_TRUE(i.Suivante());
        return i[0].Valeur();
    }

    // Declared from the owner to the dependent, so that plain destruction also runs in the right
    // order.
    std::unique_ptr<BaseDeTest> FBase;
    std::unique_ptr<Attachement> FAtt;
    std::unique_ptr<Transaction> FTra;
};

TEST_P(CoucheFirebird, ValeursAllerRetour)
{
    // An invalid QVariant is bound as NULL, and NULL is read back as an invalid QVariant.
    EXPECT_FALSE(Aller("INTEGER", QVariant()).isValid());
    EXPECT_EQ(Aller("BOOLEAN", true), QVariant(true));
    // The lowest 32-bit integer is written as a subtraction because 2147483648 does not fit an int
    // before the minus sign applies.
    EXPECT_EQ(Aller("INTEGER", -2147483647 - 1), QVariant(-2147483647 - 1));
    EXPECT_EQ(Aller("BIGINT", Q_INT64_C(9223372036854775807)), QVariant(Q_INT64_C(9223372036854775807)));
    // Compared for equality, not nearness: a passage through shortened text would show here.
    EXPECT_EQ(Aller("DOUBLE PRECISION", 0.1).toDouble(), 0.1);
    const QString texte = QStringLiteral("Élève — ✓ 😀 l'atelier");
    EXPECT_EQ(Aller("VARCHAR(60)", texte), QVariant(texte));
    // CHAR values lose their padding.
    EXPECT_EQ(Aller("CHAR(10)", QStringLiteral("ab")), QVariant(QStringLiteral("ab")));
    EXPECT_EQ(Aller("DATE", QDate(2026, 12, 15)), QVariant(QDate(2026, 12, 15)));
    const QDateTime t(QDate(2026, 12, 15), QTime(10, 30, 5, 123));
    EXPECT_EQ(Aller("TIMESTAMP", t), QVariant(t));
    // A DateHeure can be bound as well, but what is read back is a QDateTime, milliseconds
    // included.
    EXPECT_EQ(Aller("TIMESTAMP", QVariant::fromValue(DateHeure::Depuis(t))), QVariant(t));
    EXPECT_EQ(Aller("TIME", QTime(23, 59, 58)), QVariant(QTime(23, 59, 58)));
    EXPECT_EQ(Aller("VARCHAR(10)", QByteArray("\x01\x02", 2)).toString(), QStringLiteral("\x01\x02"));
}

TEST_P(CoucheFirebird, MontantsExactsDansToutesLesEchelles)
{
    // A unit is a ten-thousandth, so four decimal places are held exactly as an integer.
    const Monnaie m = Monnaie::DepuisUnites(123456789); // 12345.6789
    EXPECT_EQ(Aller("NUMERIC(18,4)", QVariant::fromValue(m)).value<Monnaie>(), m);
    // Fewer places round half away from zero, in both directions.
    EXPECT_EQ(Aller("NUMERIC(18,2)", QVariant::fromValue(Monnaie::DepuisUnites(10050))).value<Monnaie>(),
              Monnaie::DepuisUnites(10100));
    // -1.0050 lies halfway between two cents and must give -1.01, that is -10100 units; rounding
    // halves upwards would give -1.00.
    EXPECT_EQ(Aller("NUMERIC(18,2)", QVariant::fromValue(Monnaie::DepuisUnites(-10050))).value<Monnaie>(),
              Monnaie::DepuisUnites(-10100));
    Instruction i(*FTra, QStringLiteral("SELECT CAST(1.234567 AS NUMERIC(18,6)), CAST(-7.5 AS NUMERIC(9,1)), "
                                        "CAST(12 AS SMALLINT), CAST(0.125 AS DOUBLE PRECISION) FROM RDB$DATABASE"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    // Devise brings any numeric column to four places: 1.234567 is 12345.67 units, rounded to
    // 12346, and a SMALLINT 12 becomes 120000.
    EXPECT_EQ(i[0].Devise().Unites(), 12346);
    EXPECT_EQ(i[1].Devise().Unites(), -75000);
    EXPECT_EQ(i[2].Devise().Unites(), 120000);
    EXPECT_EQ(i[3].Devise().Unites(), 1250);
    // The text keeps the column's six places, although Devise rounded the same field just above.
    EXPECT_EQ(i[0].Texte(), QStringLiteral("1.234567"));
    EXPECT_EQ(i[1].Entier(), -8); // half away from zero
}

TEST_P(CoucheFirebird, BlobsTexteEtBinaire)
{
    // Far more than the 64 KB a blob segment can hold, so writing and reading both take several
    // pieces; the two-byte "é" may then fall across two of them.
    QString grand;
    for (int k = 0; k < 20000; ++k)
        grand += QStringLiteral("ligne %1 é\n").arg(k);
    EXPECT_EQ(Aller("BLOB SUB_TYPE TEXT", grand).toString(), grand);
    // Every byte value occurs, zero included, so treating the content as text or as a terminated
    // string would alter it.
    QByteArray octets;
    for (int k = 0; k < 100000; ++k)
        octets.append(char(k % 256));
    EXPECT_EQ(Aller("BLOB SUB_TYPE BINARY", octets).toByteArray(), octets);
    Instruction i(*FTra, QStringLiteral("SELECT CAST(NULL AS BLOB SUB_TYPE TEXT) FROM RDB$DATABASE"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    EXPECT_TRUE(i[0].EstNull());
    // The argument of Texte is what a NULL field returns in place of a text.
    EXPECT_EQ(i[0].Texte(QStringLiteral("rien")), QStringLiteral("rien"));
}

TEST_P(CoucheFirebird, ParametresNommesLiesAChaqueOccurrence)
{
    Instruction i(*FTra, QStringLiteral("SELECT CAST(:A AS INTEGER) + CAST(:b AS INTEGER), CAST(:A AS INTEGER) * 2, ':A' "
                                        "FROM RDB$DATABASE WHERE CAST(:A AS INTEGER) > ?"));
    // Three :A, one :b and the "?" make five positions; the ':A' in quotes is a literal and does
    // not count.
    EXPECT_EQ(i.NbParametres(), 5);
    // Here each name is listed once, in upper case, unlike the list RemplacerParametresNommes
    // fills.
    EXPECT_EQ(i.NomsParametres(), (QStringList{"A", "B"}));
    // One call fills positions 0, 2 and 3, in whatever case the name is given. With 5 and 2 the
    // row reads 5 + 2 = 7 and 5 * 2 = 10, and it passes the filter as 5 > 1.
    i.Lier(QStringLiteral("a"), 5);
    i.Lier(QStringLiteral("B"), 2);
    i.Lier(4, 1); // the "?" comes fifth
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    EXPECT_EQ(i[0].Entier(), 7);
    EXPECT_EQ(i[1].Entier(), 10);
    EXPECT_EQ(i[2].Texte(), QStringLiteral(":A"));
    // An unknown name is an error rather than a binding silently ignored.
    EXPECT_THROW(i.Lier(QStringLiteral("C"), 1), EPilote);
}

TEST_P(CoucheFirebird, InstructionReutilisableEtChampsParNom)
{
    // Prepared once and run three times: each run must take the new values and start a new cursor.
    Instruction i(*FTra, QStringLiteral("SELECT CAST(? AS INTEGER) AS Valeur, 'x' AS \"Nom\" FROM RDB$DATABASE"));
    for (int k = 0; k < 3; ++k) {
        i.LierPositions({k * 10, 99}); // the extra value is ignored
        i.Executer();
        ASSERT_TRUE(i.Suivante());
        // The engine turns the unquoted alias into VALEUR and keeps "Nom" as written; the lookup
        // ignores case for both.
        EXPECT_EQ(i[QStringLiteral("valeur")].Entier(), k * 10);
        EXPECT_EQ(i[QStringLiteral("NOM")].Texte(), QStringLiteral("x"));
        EXPECT_FALSE(i.Suivante());
    }
    // IndexChamp lets a caller test for a column, while the index operator throws when it is
    // absent.
    EXPECT_EQ(i.IndexChamp(QStringLiteral("absent")), -1);
    EXPECT_THROW(i[QStringLiteral("absent")], EPilote);
}

TEST_P(CoucheFirebird, LignesAffecteesEtReturning)
{
    Instruction ins(*FTra, QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES (?, ?)"));
    ins.LierPositions({QStringLiteral("TEST.A"), QStringLiteral("1")});
    ins.Executer();
    EXPECT_EQ(ins.LignesAffectees(), 1);

    Instruction maj(*FTra, QStringLiteral("UPDATE PARAMETRES SET VALEUR = :V WHERE CLE = :C RETURNING VALEUR"));
    maj.Lier(QStringLiteral("V"), QStringLiteral("2"));
    maj.Lier(QStringLiteral("C"), QStringLiteral("TEST.ABSENT"));
    maj.Executer();
    EXPECT_EQ(maj.LignesAffectees(), 0);
    EXPECT_FALSE(maj.Suivante()); // no row, not a row of NULLs
    // Only C is bound again: V keeps the "2" of the previous run, which the returned row confirms.
    maj.Lier(QStringLiteral("C"), QStringLiteral("TEST.A"));
    maj.Executer();
    EXPECT_EQ(maj.LignesAffectees(), 1);
    ASSERT_TRUE(maj.Suivante());
    EXPECT_EQ(maj[0].Texte(), QStringLiteral("2"));
    EXPECT_FALSE(maj.Suivante());

    Instruction sup(*FTra, QStringLiteral("DELETE FROM PARAMETRES WHERE CLE LIKE 'TEST.%'"));
    sup.Executer();
    EXPECT_EQ(sup.LignesAffectees(), 1);
}

TEST_P(CoucheFirebird, ErreurDuMoteurDecrite)
{
    Instruction ins(*FTra, QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.D', 'x')"));
    ins.Executer();
    // The same insertion with the same key: the first run passed, so the second must meet the
    // unique key.
    try {
        ins.Executer();
        FAIL() << "doublon accepté";
    } catch (const EBase& e) {
        EXPECT_EQ(e.Genre(), ekUKViolated);
        EXPECT_EQ(e.Gdscode(), isc_unique_key_violation);
        EXPECT_EQ(e.SqlState(), QStringLiteral("23000"));
        EXPECT_GE(e.Lignes().size(), 2);
        // The engine's secondary lines are usually shown with a leading dash; here they come
        // without it.
        for (const QString& l : e.Lignes())
            EXPECT_FALSE(l.startsWith(u'-')) << l.toStdString();
        // A message of several lines must use CR LF; one with no line break passes as well.
        EXPECT_FALSE(e.Message().contains(u'\n') && !e.Message().contains(QStringLiteral("\r\n")));
    }
    try {
        // Preparing happens in the constructor, so the unknown column is reported there, without
        // any Executer.
        Instruction x(*FTra, QStringLiteral("SELECT COLONNE_ABSENTE FROM RDB$DATABASE"));
        FAIL();
    } catch (const EBase& e) {
        EXPECT_TRUE(e.Lignes().contains(QStringLiteral("Column unknown"))) << e.what();
    }
}

TEST_P(CoucheFirebird, ConflitDeVerrouEntreDeuxAttachements)
{
    Instruction ins(*FTra, QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.V', '0')"));
    ins.Executer();
    // The row has to be committed first, or the second attachment would not see it and would
    // update nothing.
    FTra->Valider();
    Instruction a(*FTra, QStringLiteral("UPDATE PARAMETRES SET VALEUR = '1' WHERE CLE = 'TEST.V'"));
    // Left uncommitted on purpose: this transaction now holds the row. The update from t2 must
    // fail rather than wait without end, since this same thread is the only one that could release
    // it.
    a.Executer();
    auto autre = Attacher();
    Transaction t2(*autre);
    Instruction b(t2, QStringLiteral("UPDATE PARAMETRES SET VALEUR = '2' WHERE CLE = 'TEST.V'"));
    try {
        b.Executer();
        FAIL() << "pas de conflit";
    } catch (const EBase& e) {
        EXPECT_EQ(e.Genre(), ekRecordLocked) << e.what();
    }
}

TEST_P(CoucheFirebird, TransactionRedemarreeEtCurseurFermeAuCommit)
{
    Instruction i(*FTra, QStringLiteral("SELECT RDB$RELATION_NAME FROM RDB$RELATIONS"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    // The commit comes while rows remain to be read, so it is the commit that ends the cursor, not
    // its last row.
    FTra->Valider();
    EXPECT_FALSE(FTra->EstActive());
    EXPECT_FALSE(i.Suivante()); // the commit closed the cursor
    i.Executer(); // a new transaction starts by itself
    EXPECT_TRUE(FTra->EstActive());
    EXPECT_TRUE(i.Suivante());
}

TEST_P(CoucheFirebird, VariablesDeContexte)
{
    FAtt->PoserContexte(*FTra, QStringLiteral("USER_SESSION"), QStringLiteral("ZOV_TEST"), 42);
    // Context variables are texts for the engine: the 42 given as a number is read back as "42".
    EXPECT_EQ(FAtt->LireContexte(*FTra, QStringLiteral("USER_SESSION"), QStringLiteral("ZOV_TEST")).toString(),
              QStringLiteral("42"));
    // An invalid value erases the variable, and reading it then gives an invalid QVariant, not an
    // empty text.
    FAtt->PoserContexte(*FTra, QStringLiteral("USER_SESSION"), QStringLiteral("ZOV_TEST"), QVariant());
    EXPECT_FALSE(FAtt->LireContexte(*FTra, QStringLiteral("USER_SESSION"), QStringLiteral("ZOV_TEST")).isValid());
    // A name with a quote in it and an unknown namespace are both refused with an EPilote.
    EXPECT_THROW(FAtt->PoserContexte(*FTra, QStringLiteral("USER_SESSION"), QStringLiteral("X'); DROP"), 1), EPilote);
    EXPECT_THROW(FAtt->PoserContexte(*FTra, QStringLiteral("AUTRE"), QStringLiteral("X"), 1), EPilote);
}

TEST_P(CoucheFirebird, EvenementsRearmesPuisAnnules)
{
    // Shared with the listener's callback, which captures them by reference; they are declared
    // before ev so that they outlive it.
    std::mutex m;
    std::condition_variable cv;
    QStringList recus;
    // Padded and repeated names are registered once, trimmed.
    Evenements ev(*FAtt, {QStringLiteral(" ZOV_A "), QStringLiteral("ZOV_B"), QStringLiteral("ZOV_B"), QString()},
                  [&](const QStringList& n) {
        std::lock_guard l(m);
        recus << n;
        cv.notify_all();
    });
    EXPECT_EQ(ev.Noms(), (QStringList{"ZOV_A", "ZOV_B"}));
    auto autre = Attacher();
    auto poster = [&](const char* nom) {
        autre->ExecuterImmediat(QStringLiteral("EXECUTE BLOCK AS BEGIN POST_EVENT '%1'; END").arg(QLatin1String(nom)));
    };
    // The count is cumulative since the start, not since the last wait. The predicate is tested
    // under the lock, so a delivery made before the wait is not missed.
    auto attendre = [&](int n) {
        std::unique_lock l(m);
        return cv.wait_for(l, std::chrono::seconds(10), [&] { return recus.size() >= n; });
    };
    // The first delivery is the baseline; let it pass before posting.
    QThread::msleep(300);
    poster("ZOV_A");
    // Waiting for the first event before posting the second keeps them in two deliveries and fixes
    // their order for the comparison below.
    ASSERT_TRUE(attendre(1));
    poster("ZOV_B");
    ASSERT_TRUE(attendre(2));
    QThread::msleep(300); // nothing more comes on its own
    {
        std::lock_guard l(m);
        EXPECT_EQ(recus, (QStringList{"ZOV_A", "ZOV_B"}));
    }
    // After this the callback must stay silent: the event posted next leaves the count at 2.
    ev.Annuler();
    poster("ZOV_A");
    QThread::msleep(300);
    std::lock_guard l(m);
    EXPECT_EQ(recus.size(), 2);
}

TEST_P(CoucheFirebird, ScriptArreteALaPremiereErreur)
{
    const auto commandes = DecouperScript(QStringLiteral(
        "INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.S1', '1');\n"
        "INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.S2', '2');\n"
        "INSERT INTO TABLE_ABSENTE VALUES (1);\n"
        "INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.S4', '4');\n"));
    int avant = 0;
    EXPECT_THROW(ExecuterScript(*FAtt, commandes, [&](Transaction&) { ++avant; }), EBase);
    // The callback runs before each command, the failing one included: commands 1, 2 and 3 are
    // counted and the fourth is never reached.
    EXPECT_EQ(avant, 3);
    Instruction i(*FTra, QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE LIKE 'TEST.S%'"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    // FTra is not the script's transaction, so seeing two rows shows that what preceded the error
    // was committed and not undone.
    EXPECT_EQ(i[0].Entier(), 2);
}

TEST_P(CoucheFirebird, DetacherAvecTransactionOuverte)
{
    Instruction i(*FTra, QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.P', 'x')"));
    i.Executer();
    FAtt->Detacher(); // rolls back, never refuses
    EXPECT_FALSE(FAtt->EstAttache());
    EXPECT_FALSE(FTra->EstActive());
    // The old attachment can no longer be queried, so a new one checks that the pending insertion
    // is gone.
    auto a = Attacher();
    Transaction t(*a);
    Instruction c(t, QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'TEST.P'"));
    c.Executer();
    ASSERT_TRUE(c.Suivante());
    EXPECT_EQ(c[0].Entier(), 0);
}

// The monitoring tables name the program and its process: other
// workstations recognise the program's attachments by them.
TEST_P(CoucheFirebird, ProcessusNommeDansLeSuivi)
{
    Instruction i(*FTra, QStringLiteral("SELECT MON$REMOTE_PROCESS, MON$REMOTE_PID FROM MON$ATTACHMENTS "
                                        "WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    // The full path of the program is expected, not only its name.
    EXPECT_EQ(i[0].Texte(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(i[1].Entier64(), qint64(getpid()));
}

// The engine's own list of this attachment's statements of a text (found by
// a part of it bound as a parameter, so that the listing does not find
// itself), read in a transaction of its own for a fresh snapshot.
QVector<qint64> InstructionsDuMoteur(Attachement& att, const QString& partie)
{
    Transaction t(att, true);
    // Sorted by identifier, so that two listings can be compared as whole lists.
    Instruction i(t, QStringLiteral("SELECT MON$STATEMENT_ID FROM MON$STATEMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION "
                                    "AND MON$SQL_TEXT CONTAINING ? ORDER BY 1"));
    i.Lier(0, partie);
    i.Executer();
    QVector<qint64> r;
    while (i.Suivante())
        r << i[0].Entier64();
    return r;
}

// Runs a counting query through a kept statement. The Instruction ends with the function, which
// gives the statement back to the attachment, so a later call with the same text can take it
// again.
int Compter(Transaction& t, const QString& sql, const QVariant& cle)
{
    Instruction i(t, sql, ModePreparation::Gardee);
    i.Lier(0, cle);
    i.Executer();
    EXPECT_TRUE(i.Suivante());
    return i[0].Entier();
}

// A kept statement is the same engine statement from one use to the next,
// across transactions; two at once are two; all are freed on demand, before
// DDL and before detaching.
TEST_P(CoucheFirebird, InstructionGardeeReprisePuisLiberee)
{
    // The comment inside the SQL is part of the text: it lets the monitoring tables find this
    // statement and no other.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = ? /* gardee-essai */");
    const QString marque = QStringLiteral("gardee-essai");
    Instruction ins(*FTra, QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST.G', 'x')"));
    ins.Executer();
    EXPECT_EQ(Compter(*FTra, sql, QStringLiteral("TEST.G")), 1);
    EXPECT_EQ(FAtt->InstructionsGardees(), 1);
    const QVector<qint64> premiere = InstructionsDuMoteur(*FAtt, marque);
    ASSERT_EQ(premiere.size(), 1);

    FTra->Annuler();
    // The rollback removed the row, so the count falls from 1 to 0, while the identifier compared
    // next must not change.
    EXPECT_EQ(Compter(*FTra, sql, QStringLiteral("TEST.G")), 0); // another transaction, the same statement
    EXPECT_EQ(InstructionsDuMoteur(*FAtt, marque), premiere);
    {
        Instruction a(*FTra, sql, ModePreparation::Gardee);
        EXPECT_EQ(FAtt->InstructionsGardees(), 0); // taken while in use
        // The only kept statement is held by a, so this one has to be prepared anew.
        Instruction b(*FTra, sql, ModePreparation::Gardee);
        a.Lier(0, QStringLiteral("TEST.G"));
        b.Lier(0, QStringLiteral("TEST.H"));
        a.Executer();
        b.Executer(); // both cursors open at once
        ASSERT_TRUE(a.Suivante());
        ASSERT_TRUE(b.Suivante());
        EXPECT_EQ(InstructionsDuMoteur(*FAtt, marque).size(), 2);
    }
    // Both were given back at the end of the block: the same text can be kept more than once.
    EXPECT_EQ(FAtt->InstructionsGardees(), 2);

    FAtt->LibererInstructionsGardees();
    EXPECT_EQ(FAtt->InstructionsGardees(), 0);
    EXPECT_TRUE(InstructionsDuMoteur(*FAtt, marque).isEmpty());

    // DDL frees them: a kept SELECT * sees the column added since.
    Instruction(*FTra, QStringLiteral("CREATE TABLE T_GARDEE (A INTEGER)")).Executer();
    FTra->Valider();
    const QString etoile = QStringLiteral("SELECT * FROM T_GARDEE");
    // The temporary ends with the line, which is what puts the statement among the kept ones.
    Instruction(*FTra, etoile, ModePreparation::Gardee).Executer();
    EXPECT_EQ(FAtt->InstructionsGardees(), 1);
    Instruction(*FTra, QStringLiteral("ALTER TABLE T_GARDEE ADD B INTEGER")).Executer();
    EXPECT_EQ(FAtt->InstructionsGardees(), 0);
    FTra->Valider();
    // Reusing the statement prepared before the ALTER would give 1 field. The temporary is kept in
    // its turn, so the DROP below has a statement on the table to free.
    EXPECT_EQ(Instruction(*FTra, etoile, ModePreparation::Gardee).NbChamps(), 2);
    FAtt->ExecuterImmediat(QStringLiteral("DROP TABLE T_GARDEE")); // not refused as in use
    EXPECT_EQ(FAtt->InstructionsGardees(), 0);

    // Puts a statement back among the kept ones, so that detaching has something to free.
    EXPECT_EQ(Compter(*FTra, sql, QStringLiteral("TEST.G")), 0);
    EXPECT_EQ(FAtt->InstructionsGardees(), 1);
    FAtt->Detacher(); // frees them on the engine first
    EXPECT_EQ(FAtt->InstructionsGardees(), 0);
    auto autre = Attacher();
    Transaction t(*autre, true);
    // No filter on the attachment here: the search covers those of others too. The mark is bound
    // as a parameter, so this query does not match its own text.
    Instruction i(t, QStringLiteral("SELECT COUNT(*) FROM MON$STATEMENTS WHERE MON$SQL_TEXT CONTAINING ?"));
    i.Lier(0, marque + QStringLiteral(" */"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    EXPECT_EQ(i[0].Entier(), 0);
}

// The plan the engine chose, as isql shows it, read without running.
TEST_P(CoucheFirebird, PlanDeLInstruction)
{
    Instruction parIndex(*FTra, QStringLiteral("SELECT VALEUR FROM PARAMETRES WHERE CLE = ?"));
    EXPECT_EQ(parIndex.Plan(), QStringLiteral("PLAN (PARAMETRES INDEX (PK_PARAMETRES))"));
    Instruction tout(*FTra, QStringLiteral("SELECT COUNT(*) FROM PARAMETRES P WHERE P.VALEUR = 'x'"));
    // The plan names the table by its alias when the statement gives one.
    EXPECT_EQ(tout.Plan(), QStringLiteral("PLAN (P NATURAL)"));
    // With true the plan comes in its detailed form, which describes the access in words.
    EXPECT_TRUE(tout.Plan(true).contains(QLatin1String("Full Scan"))) << qPrintable(tout.Plan(true));
}

// Each attachment keeps its own; threads, one attachment each, run the same
// text at once and each reads its own values.
TEST_P(CoucheFirebird, InstructionsGardeesParAttachementEtParFil)
{
    const QString sql = QStringLiteral("SELECT CAST(? AS INTEGER) * 2 FROM RDB$DATABASE");
    constexpr int NbFils = 4;
    // Each thread commits at k = 49, 99, 149 and 199, so the kept statement is also reused across
    // transactions.
    constexpr int NbTours = 200;
    std::vector<std::unique_ptr<Attachement>> atts;
    for (int f = 0; f < NbFils; ++f)
        atts.push_back(Attacher());
    std::atomic<int> justes{0};
    std::vector<std::thread> fils;
    // f is copied because the loop changes it; the rest is captured by reference and stays alive
    // until the joins.
    for (int f = 0; f < NbFils; ++f)
        fils.emplace_back([&, f] {
            Transaction t(*atts[size_t(f)]);
            for (int k = 0; k < NbTours; ++k) {
                if (k % 50 == 49)
                    t.Valider();
                Instruction i(t, sql, ModePreparation::Gardee);
                // Each thread has its own range of values: thread 3 at k = 7 binds 3007 and
                // expects 6014, so a value taken from another thread would not match.
                i.Lier(0, f * 1000 + k);
                i.Executer();
                if (i.Suivante() && i[0].Entier() == 2 * (f * 1000 + k))
                    ++justes;
            }
        });
    // Joined before the counter is read and before the attachments are touched from this thread.
    for (auto& f : fils)
        f.join();
    EXPECT_EQ(justes.load(), NbFils * NbTours);
    // A thread uses one Instruction at a time, so 200 rounds leave a single kept statement; the
    // fixture's own attachment, unused here, has none.
    for (auto& a : atts)
        EXPECT_EQ(a->InstructionsGardees(), 1);
    EXPECT_EQ(FAtt->InstructionsGardees(), 0);
    for (auto& a : atts)
        a->Detacher();
}

// Gives the fixture its modes; without an instantiation the TEST_P bodies above would not run.
ZOV_INSTANCIER_MODES(CoucheFirebird);

} // namespace
