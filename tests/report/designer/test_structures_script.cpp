/*
 * Checks how block structures are found in a script, how the one under the cursor is paired, and
 * where a syntax error is marked. The structure cases turn the result of xStructures into one line
 * of text, so that a whole nesting can be compared with a literal. The error cases run a shared
 * table of scripts and expected messages, then check valid scripts and an error reported on blank
 * lines.
 */
#include "report/designer/StructuresScript.h"

#include "tests/report/designer/Essai.h"
#include "tests/report/language/MessagesAnalyse.h"

using namespace zov::report;

namespace {

// Debut is 1-based and mid counts from 0, hence the - 1. An empty extent, such as a missing
// closing word, gives an empty string.
QString Span(const QString& t, const TxEtendue& e) { return e.Vide() ? QString() : t.mid(e.Debut - 1, e.Longueur); }

// Each structure as "kind:opening|middles|closing@level".
QString Decrire(const QString& texte)
{
    // Indexed by the numeric value of s.Sorte, so the names must stay in the order of that
    // enumeration.
    static const char* const Sortes[] = {"Si", "Faire", "Pour", "Selon", "Form"};
    QStringList r;
    for (const TxStructure& s : xStructures(texte)) {
        QStringList milieux;
        for (const TxEtendue& m : s.Intermediaires)
            milieux << Span(texte, m);
        r << QString::fromUtf8(Sortes[s.Sorte]) + u':' + Span(texte, s.Ouverture) + u'|' + milieux.join(u',') + u'|'
                + Span(texte, s.Fermeture) + u'@' + QString::number(s.Niveau);
    }
    return r.join(QStringLiteral(" ; "));
}

struct CasStructure {
    const char* Texte;
    const char* Attendu;
};

class Structures : public ::testing::TestWithParam<CasStructure> {};

TEST_P(Structures, Trouvees)
{
    EXPECT_EQ(Decrire(U(GetParam().Texte)), U(GetParam().Attendu)) << GetParam().Texte;
}

// A missing half leaves its side empty: "Si:||FinSi@0" is a closing without an opening,
// "Si:Si||@1" an opening never closed. "Sinon Si b Alors" opens a second structure at level 1, so
// that text needs two FinSi. A one-line Si, and a keyword used as the target of an assignment,
// give no structure.
INSTANTIATE_TEST_SUITE_P(
    Cas, Structures,
    ::testing::Values(
        CasStructure{"Si a Alors\r\n  x = 1\r\nSinon\r\n  x = 2\r\nFinSi", "Si:Si|Sinon|FinSi@0"},
        CasStructure{"Si a Alors x = 1", ""},
        CasStructure{"Si a Alors\n  x = 1\nSinon Si b Alors\n  x = 2\nFinSi\nFinSi",
                     "Si:Si|Sinon|FinSi@0 ; Si:Si||FinSi@1"},
        CasStructure{"Faire\n  x = 1\nBoucler\nPour Chaque c Entre 1 et 3\nBoucler",
                     "Faire:Faire||Boucler@0 ; Pour:Pour Chaque||Boucler@0"},
        CasStructure{"Selon x\n  si : 1, 2\n    Si a Alors\n    Sinon :\n    FinSi\nFin Selon",
                     "Selon:Selon|si,Sinon|Fin Selon@0 ; Si:Si||FinSi@1"},
        CasStructure{"Faire = 3\nSelon = 1", ""},
        CasStructure{"Pour Chaque c Entre 1 et 3\n  Si a Alors\nBoucler", "Pour:Pour Chaque||Boucler@0 ; Si:Si||@1"},
        CasStructure{"x = 1\n  FinSi", "Si:||FinSi@0"},
        CasStructure{"x = \"FinSi\" ' Boucler\nsi a alors\nfin selon\nfinsi", "Si:si||finsi@0 ; Selon:||fin selon@1"},
        CasStructure{"Form \"T\"\nFin Form\nFaire : Boucler", "Form:Form||Fin Form@0 ; Faire:Faire||Boucler@0"}));

TEST(Structures, ApparierSousLeCurseur)
{
    const QString t = U("Si a Alors\n  x = 1\nFinSi\ny = 2");
    const QVector<TxStructure> s = xStructures(t);
    // indexOf counts from 0 and gives 19, so finSi is 20. The word covers 20 to 24, and 25, just
    // after its last letter, must still match; 27 lies in "y = 2" and must not.
    const int32_t finSi = int32_t(t.indexOf(U("FinSi"))) + 1;
    for (int32_t p : {finSi, finSi + 2, finSi + 5}) {
        const TxAppariement a = xApparier(s, p);
        EXPECT_TRUE(a.Complet()) << p;
        EXPECT_EQ(a.Structure.Fermeture.Debut, finSi);
    }
    EXPECT_TRUE(xApparier(s, 2).Trouve);   // inside "Si"
    EXPECT_FALSE(xApparier(s, 14).Trouve); // in "x = 1"
    EXPECT_FALSE(xApparier(s, finSi + 7).Trouve);
    EXPECT_FALSE(xApparier({}, 1).Trouve);
}

TEST(ErreurDirecte, MarqueLaPlaceDuMessage)
{
    for (const zov::test::TxMessageAnalyse& m : zov::test::MessagesAnalyse) {
        const QString script = QString::fromUtf8(m.Script);
        const TxErreurDirecte e = xErreurDirecte(script, false);
        EXPECT_TRUE(e.Trouvee) << m.Script;
        EXPECT_EQ(e.Message.toStdString(), m.Message);
        EXPECT_EQ(e.Ligne, m.Ligne) << m.Script;
        EXPECT_EQ(e.Colonne, m.Colonne) << m.Script;
        EXPECT_EQ(e.Longueur, m.Longueur) << m.Script;
        EXPECT_EQ(e.Debut, xPosition(script, m.Ligne, m.Colonne)) << m.Script;
    }
}

TEST(ErreurDirecte, LignesBlanchesEtScriptsJustes)
{
    EXPECT_FALSE(xErreurDirecte(U("Si a Alors\n  x = 1\nFinSi"), false).Trouvee);
    EXPECT_FALSE(xErreurDirecte(U("a + 1"), true).Trouvee);
    EXPECT_TRUE(xErreurDirecte(U("a + "), true).Trouvee);
    // Reported past the last statement: moved up to the nearest written line.
    const TxErreurDirecte e = xErreurDirecte(U("Si a Alors\n  x = 1\n\n   \n"), false);
    EXPECT_TRUE(e.Trouvee);
    EXPECT_GE(e.Ligne, 1);
    EXPECT_LE(e.Ligne, 2);
}

} // namespace
