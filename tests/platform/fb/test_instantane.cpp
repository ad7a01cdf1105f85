/*
 * Checks transaction isolation by having one attachment commit a row while two read-only
 * transactions, already started on another attachment, count the same table. Both are counted by
 * the same helper, so only the isolation differs. The table must exist before either starts, and
 * the insert must come after both have started.
 */
#include "platform/fb/Firebird.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::fb;
using zov::test::BaseDeTest;

namespace {

int CompterInstantane(Transaction& t)
{
    Instruction i(t, QStringLiteral("SELECT COUNT(*) FROM X_I"));
    i.Executer();
    // Gives -1 when no row comes back, so a missing result cannot pass for an empty table's 0.
    return i.Suivante() ? i[0].Entier() : -1;
}

} // namespace

// A snapshot keeps the state of its start; read committed sees the commits of others.
TEST(Instantane, UnSeulEtatPourToutLaTransaction)
{
    BaseDeTest base;
    auto att = zov::test::AttacherCommeOutil(VersParametresAttachement(base.Params()));
    auto autre = zov::test::AttacherCommeOutil(VersParametresAttachement(base.Params()));
    att->ExecuterImmediat(QStringLiteral("CREATE TABLE X_I (ID INTEGER)"));
    Transaction instantane(*att, true);
    instantane.DefinirInstantane(true);
    Transaction courante(*att, true);
    instantane.Demarrer();
    courante.Demarrer();
    EXPECT_EQ(CompterInstantane(instantane), 0);
    autre->ExecuterImmediat(QStringLiteral("INSERT INTO X_I VALUES (1)"));
    EXPECT_EQ(CompterInstantane(instantane), 0);
    EXPECT_EQ(CompterInstantane(courante), 1);
    // Read only whatever its isolation.
    EXPECT_THROW(Instruction(instantane, QStringLiteral("INSERT INTO X_I VALUES (2)")).Executer(), EBase);
    instantane.Annuler();
    courante.Annuler();
}
