#include "report/language/Analyse.h"

#include "tests/report/language/MessagesAnalyse.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;

namespace {

// The editor finds an error's place by these texts: each stays as it is.
TEST(MessagesAnalyse, LeParseurLesEcritTelsQuels)
{
    for (const zov::test::TxMessageAnalyse& m : zov::test::MessagesAnalyse) {
        const QString script = QString::fromUtf8(m.Script);
        EXPECT_EQ(zov::test::Refus<ExReport>([&] { AnalyserScript(script); }).toStdString(), m.Message) << m.Script;
    }
}

} // namespace
