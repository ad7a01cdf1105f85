#include "platform/fb/Firebird.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Sql.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::fb;
using zov::test::BaseDeTest;

namespace {

class TelQuel : public ::testing::Test {
protected:
    void SetUp() override
    {
        FBase = std::make_unique<BaseDeTest>();
        FAtt = zov::test::AttacherCommeOutil(VersParametresAttachement(FBase->Params()));
        FAtt->ExecuterImmediat(QStringLiteral("CREATE TABLE X_Q (ID INTEGER NOT NULL PRIMARY KEY, N NUMERIC(18,4))"));
        FAtt->ExecuterImmediat(QStringLiteral("INSERT INTO X_Q (ID, N) VALUES (1, -12.3456)"));
    }
    void TearDown() override
    {
        FAtt.reset();
        FBase.reset();
    }
    std::unique_ptr<BaseDeTest> FBase;
    std::unique_ptr<Attachement> FAtt;
};

TEST_F(TelQuel, LeTexteVaAuServeurTelQuEcrit)
{
    Transaction t(*FAtt, true);
    t.Demarrer();
    Instruction i(t, QStringLiteral("SELECT ':NOM', CAST(? AS INTEGER) + 1 FROM RDB$DATABASE"), true);
    EXPECT_EQ(i.SqlServeur(), i.Sql());
    ASSERT_EQ(i.NbParametres(), 1);
    i.Lier(0, 41);
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    EXPECT_EQ(i[0].Texte(), QStringLiteral(":NOM"));
    EXPECT_EQ(i[1].Entier(), 42);
    // A named parameter is no parameter here: the server refuses the text.
    EXPECT_THROW(Instruction(t, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = :A"), true), EBase);
    // No input message at all: the server's own refusal.
    Instruction sans(t, QStringLiteral("SELECT 1 FROM RDB$DATABASE WHERE 1 = ?"), true);
    EXPECT_THROW(sans.ExecuterSansParametres(), EBase);
}

TEST_F(TelQuel, SousTypeDesBlobsEtDecimaux)
{
    Transaction t(*FAtt, true);
    t.Demarrer();
    Instruction i(t, QStringLiteral("SELECT CAST('a' AS BLOB SUB_TYPE TEXT), CAST('a' AS BLOB SUB_TYPE BINARY), N, "
                                    "CAST(123456789012.34 AS NUMERIC(18,2)) FROM X_Q"));
    i.Executer();
    ASSERT_TRUE(i.Suivante());
    EXPECT_EQ(i[0].SousType(), 1);
    EXPECT_EQ(i[1].SousType(), 0);
    EXPECT_EQ(i[2].Double(), -12.3456);
    EXPECT_EQ(i[3].Double(), 123456789012.34);
}

TEST_F(TelQuel, UneTransactionAttendLeVerrouLeTempsDit)
{
    auto autre = zov::test::AttacherCommeOutil(VersParametresAttachement(FBase->Params()));
    Transaction tient(*autre);
    tient.Demarrer();
    Instruction(tient, QStringLiteral("UPDATE X_Q SET N = 1 WHERE ID = 1")).Executer();
    // No wait answers at once; a wait of three seconds takes at least two of
    // them, far above what a busy machine adds to the conflict's answer.
    for (int attente : {0, 3}) {
        Transaction t(*FAtt, false, attente);
        t.Demarrer();
        QElapsedTimer montre;
        montre.start();
        try {
            Instruction(t, QStringLiteral("UPDATE X_Q SET N = 2 WHERE ID = 1")).Executer();
            ADD_FAILURE() << "pas de conflit";
        } catch (const EBase& e) {
            EXPECT_EQ(e.Genre(), ekRecordLocked) << e.Message().toStdString();
        }
        // The engine counts the wait in whole seconds from the clock's tick.
        if (attente == 0)
            EXPECT_LT(montre.elapsed(), 1900);
        else
            EXPECT_GE(montre.elapsed(), 1900);
        t.Annuler();
    }
    tient.Annuler();
}

} // namespace
