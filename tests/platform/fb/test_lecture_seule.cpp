/*
 * Runs two tests, each on its own database and attachment built by the fixture. One shows that a
 * read-only transaction reads but refuses an insert, then counts through a second, ordinary
 * transaction to confirm that no row was left. The other compares the column descriptions of a
 * query that is never executed with a table of expected values.
 */
#include "platform/fb/Firebird.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::fb;
using zov::test::BaseDeTest;

namespace {

class LectureSeule : public ::testing::Test {
protected:
    void SetUp() override
    {
        FBase = std::make_unique<BaseDeTest>();
        FAtt = zov::test::AttacherCommeOutil(VersParametresAttachement(FBase->Params()));
    }
    void TearDown() override
    {
        // The attachment goes first, while the database it was opened on still exists.
        FAtt.reset();
        FBase.reset();
    }
    std::unique_ptr<BaseDeTest> FBase;
    std::unique_ptr<Attachement> FAtt;
};

TEST_F(LectureSeule, LitMaisNEcritRien)
{
    Transaction t(*FAtt, true);
    t.Demarrer();
    // A second start is refused, yet the transaction stays usable: the SELECT below still runs in
    // it.
    EXPECT_THROW(t.Demarrer(), EPilote);
    {
        // Both instructions end with this block, before their transaction is committed.
        Instruction lire(t, QStringLiteral("SELECT COUNT(*) FROM RDB$DATABASE"));
        lire.Executer();
        ASSERT_TRUE(lire.Suivante());
        EXPECT_EQ(lire[0].Entier(), 1);
        Instruction ecrire(t, QStringLiteral("INSERT INTO JOURNAL_AUDIT (ACTION) VALUES ('ECRIT')"));
        EXPECT_THROW(ecrire.Executer(), EBase);
    }
    t.Valider();

    Transaction v(*FAtt);
    v.Demarrer();
    Instruction compter(v, QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'ECRIT'"));
    compter.Executer();
    ASSERT_TRUE(compter.Suivante());
    EXPECT_EQ(compter[0].Entier(), 0);
}

TEST_F(LectureSeule, DescriptionDesChamps)
{
    Transaction t(*FAtt, true);
    t.Demarrer();
    Instruction i(t, QStringLiteral("SELECT CAST(NULL AS VARCHAR(7)), CAST(NULL AS CHAR(3) CHARACTER SET OCTETS), "
                                    "CAST(NULL AS NUMERIC(15,3)), CAST(NULL AS SMALLINT), CAST(NULL AS TIME), "
                                    "CAST(NULL AS BLOB SUB_TYPE TEXT), CAST(NULL AS FLOAT) FROM RDB$DATABASE"));
    struct Attendu {
        TypeChamp Type;
        int Echelle;
        int Longueur;
    };
    // Entry k describes column k: NUMERIC(15,3) gives scale 3 and length 0, as only the two text
    // columns expect a length, 7 and 3.
    const Attendu attendus[] = {{tyTexte, 0, 7}, {tyTexte, 0, 3}, {tyDecimal, 3, 0}, {tyEntier, 0, 0},
                                {tyHeure, 0, 0}, {tyBlob, 0, 0},  {tyReel, 0, 0}};
    ASSERT_EQ(i.NbChamps(), int(std::size(attendus)));
    for (int k = 0; k < i.NbChamps(); ++k) {
        EXPECT_EQ(i[k].Type(), attendus[k].Type) << k;
        EXPECT_EQ(i[k].Echelle(), attendus[k].Echelle) << k;
        EXPECT_EQ(i[k].LongueurCaracteres(), attendus[k].Longueur) << k;
    }
}

} // namespace
