/*
 * Checks the indentation computed when Return is pressed in a script: whether the line being left
 * must move, and where the next one starts. The table feeds whole texts to xIndentationsAuRetour,
 * and the last test takes the smaller functions one by one.
 */
#include "report/designer/IndentationScript.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;

namespace {

struct CasRetour {
    const char* Texte; // up to the caret, which stands on the last line
    // New indentation of the caret's line, or -1 when that line stays where it is.
    int32_t Ligne;
    int32_t Suivante;
};

class IndentationAuRetour : public ::testing::TestWithParam<CasRetour> {};

TEST_P(IndentationAuRetour, DonneLesDeuxRetraits)
{
    const QString t = U(GetParam().Texte);
    // Lines count from 1, so the caret's line is the number of line breaks plus one.
    const int32_t ligne = int32_t(t.count(u'\n')) + 1;
    const TxIndentationsRetour r = xIndentationsAuRetour(t, ligne);
    EXPECT_EQ(r.Ligne, GetParam().Ligne) << GetParam().Texte;
    EXPECT_EQ(r.Suivante, GetParam().Suivante) << GetParam().Texte;
}

// Blocks indent by 2. A closing word lines up with its opener; without one it stays put and the
// next line steps back, as with FinSi at 4 giving 2, or at 1 giving 0.
INSTANTIATE_TEST_SUITE_P(
    Cas, IndentationAuRetour,
    ::testing::Values(CasRetour{"Si a Alors", -1, 2},
                      CasRetour{"x = 1\n    Pour Chaque c Entre 1 et 3", -1, 6},
                      CasRetour{"Si a Alors\n  x = 1\n  FinSi", 0, 0},
                      CasRetour{"Si a Alors\n  x = 1\nFinSi", -1, 0},
                      CasRetour{"x = 1\n  Si a Alors\n    x = 1\n    Sinon", 2, 4},
                      CasRetour{"Selon x\n    si : 1", 2, 4},
                      CasRetour{"Selon x\n  si : 1\n    x = 1\n  Sinon :", -1, 4},
                      CasRetour{"  Faire\n    x = 1\n    Boucler", 2, 2},
                      CasRetour{"x = 1\n    FinSi", -1, 2},
                      CasRetour{"x = 1\n FinSi", -1, 0},
                      CasRetour{"  Si a Alors x = 1", -1, 2},
                      CasRetour{"Si a Alors\n  x = 1\n  Sinon Si b Alors", 0, 2}));

TEST(Indentation, RetraitsEtBilans)
{
    // A tab goes to the next multiple of 4: from 0 to 4 plus two blanks gives 6, from 3 it gives
    // 4, from 4 it gives 8.
    EXPECT_EQ(xIndentation(U("\t  x")), 6);
    EXPECT_EQ(xIndentation(U("   \tx")), 4);
    EXPECT_EQ(xIndentation(U("    \t")), 8);
    EXPECT_EQ(xBilanDeLaLigne(U("Si a Alors")), blOuvre);
    EXPECT_EQ(xBilanDeLaLigne(U("Sinon")), blMilieu);
    EXPECT_EQ(xBilanDeLaLigne(U("Boucler")), blFerme);
    // Keywords inside a string or after the comment apostrophe do not count.
    EXPECT_EQ(xBilanDeLaLigne(U("x = \"Si\" ' FinSi")), blAucun);
    EXPECT_EQ(xIndentationSuivante(U("FinSi"), 1), 0);
    // A negative start counts as 0, hence 2.
    EXPECT_EQ(xIndentationSuivante(U("Faire"), -4), 2);
    const TxIndentationsRetour hors = xIndentationsAuRetour(U("Si a Alors"), 5);
    EXPECT_EQ(hors.Ligne, -1);
    EXPECT_EQ(hors.Suivante, 0);
}

} // namespace
