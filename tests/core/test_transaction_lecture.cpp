/*
 * Opens one short transaction read only and one writable on the same connection, and checks that
 * the first reads the monitoring tables but has its insert refused, while the second commits that
 * very insert.
 */
#include "core/Postes.h"
#include "tests/support/BaseDeTest.h"

#include <ibase.h>

using namespace zov;

namespace {

class TransactionCourte : public zov::test::TestBase {};

} // namespace

// The monitoring reads run read only: they see the attachments, and a write
// slipped into them is refused by the engine, not committed with them.
TEST_P(TransactionCourte, LectureSeuleLitLeSuiviEtRefuseLEcriture)
{
    {
        TxTxCourte t(Connexion(), true);
        EXPECT_TRUE(t.LectureSeule());
        fb::Instruction& q = t.Q(QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = CURRENT_CONNECTION"));
        q.Executer();
        ASSERT_TRUE(q.Suivante());
        EXPECT_EQ(q[0].Entier(), 1);
        // The same statement succeeds in the second block, so only the transaction's mode can
        // explain the refusal here. The isc_read_only_trans code is checked because another
        // database error would prove nothing.
        try {
            t.Q(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST_LECTURE', 'X')")).Executer();
            ADD_FAILURE() << "écriture acceptée dans une transaction en lecture seule";
        } catch (const fb::EBase& e) {
            EXPECT_TRUE(e.Codes().contains(isc_read_only_trans)) << e.Message().toStdString();
        }
    }
    {
        TxTxCourte t(Connexion(), false);
        EXPECT_FALSE(t.LectureSeule());
        t.Q(QStringLiteral("INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('TEST_LECTURE', 'X')")).Executer();
        t.Valider();
    }
    // Exactly one row: the refused insert left nothing behind, and Valider kept the other.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM PARAMETRES WHERE CLE = 'TEST_LECTURE'"), {}, 0), 1);
}

ZOV_INSTANCIER_MODES(TransactionCourte);
