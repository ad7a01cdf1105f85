// The brand-mark table without a screen: which product words have a
// wordmark, the mark's width at a height basis, and the parts' paths.
#include "platform/rtl/Marques.h"

#include <gtest/gtest.h>

using namespace zov;

TEST(Marques, TableDesMotsEtLargeurs)
{
    EXPECT_TRUE(MarqueConnue(QStringLiteral(" rivura ")));
    EXPECT_FALSE(MarqueConnue(QStringLiteral("Rorade")));
    EXPECT_FALSE(MarqueConnue(QString()));
    EXPECT_NEAR(LargeurMarque(QStringLiteral("Rivura"), 100), 437.1, 1e-9);
    EXPECT_NEAR(LargeurMarque(QStringLiteral("Rivura"), 50), 218.55, 1e-9);
    EXPECT_NEAR(LargeurMarque(QString(), 100), 195.5955, 1e-9);
    EXPECT_NEAR(LargeurMarque(QStringLiteral("Inconnu"), 200), 391.191, 1e-9);

    EXPECT_TRUE(CheminMarque(CleSigle).startsWith(u'M'));
    EXPECT_TRUE(CheminMarque(QStringLiteral("z")).isEmpty()); // the initial's key is exact
    EXPECT_EQ(CheminMarque(QStringLiteral("OV")), CheminMarque(CleLettres));
    EXPECT_EQ(CheminMarque(QStringLiteral("RIVURA")), CheminMotTable(IndiceMotMarque(QStringLiteral("Rivura"))));
    EXPECT_TRUE(CheminMarque(QStringLiteral("Rorade")).isEmpty());
    for (const QString& partie : {CleSigle, CleLettres, QStringLiteral("Rivura")})
        EXPECT_TRUE(CheminMarque(partie).endsWith(u'Z')) << partie.toStdString();
}
