/*
 * Checks that the single-value queries return the value found, or the caller's default when the
 * value is NULL or no row comes back.
 */
#include "core/Connexion.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;

namespace {

class Scalaires : public zov::test::TestBaseEmbarquee {};

} // namespace

TEST_F(Scalaires, ReelEtEntier64AvecDefaut)
{
    TxConnexion& c = Connexion();
    EXPECT_DOUBLE_EQ(c.ScalaireReel(QStringLiteral("SELECT CAST(? AS DOUBLE PRECISION) / 4 FROM RDB$DATABASE"), {3.0}, -1), 0.75);
    EXPECT_DOUBLE_EQ(c.ScalaireReel(QStringLiteral("SELECT CAST(NULL AS DOUBLE PRECISION) FROM RDB$DATABASE"), {}, 2.5), 2.5);
    EXPECT_DOUBLE_EQ(c.ScalaireReel(QStringLiteral("SELECT 1.0 FROM RDB$DATABASE WHERE 1 = 0"), {}, 7), 7);
    // The result, 2000000000000, does not fit in 32 bits, so a narrower conversion on the way
    // would show.
    EXPECT_EQ(c.ScalaireInt64(QStringLiteral("SELECT CAST(? AS BIGINT) * 2 FROM RDB$DATABASE"), {qint64(1000000000000)}, 0),
              qint64(2000000000000));
    EXPECT_EQ(c.ScalaireInt64(QStringLiteral("SELECT CAST(NULL AS BIGINT) FROM RDB$DATABASE"), {}, -3), -3);
    // With no default given, the answer is 0.
    EXPECT_EQ(c.ScalaireInt64(QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = 0"), {}), 0);
}
