#include "report/designer/CalculBlocs.h"
#include "report/language/Analyse.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;

namespace {

QStringList Blocs(const char* script) { return CalculerBlocs(AnalyserScript(U(script)).get()); }

TEST(CalculBlocs, OrdreDesBlocsImprimes)
{
    struct Cas {
        const char* script;
        QStringList attendu;
    };
    const Cas cas[] = {
        // page tops, body in order, a loop's pair ends after its other blocks, page bottoms
        {"PageDef \"Entete...Pied\"\nImprimer Titre\nPour Chaque Lignes\n  Imprimer \"Groupe...Total\"\n"
         "  Imprimer Ligne\nBoucler",
         {"Entete", "Titre", "Groupe", "Ligne", "Total", "Pied"}},
        // a body block later named by PageDef is only on top
        {"Imprimer \"Corps, Entete\"\nPageDef \"Entete...\"", {"Entete", "Corps"}},
        // one block whatever its capitals and accents, first spelling kept
        {"Imprimer Entete\nImprimer \"entête\"\nImprimer ENTETE", {"Entete"}},
        // the ends of an inner loop come before the outer loop's later blocks
        {"Faire\n  Pour Chaque L\n    Imprimer \"A...FinA\"\n    Imprimer B\n  Boucler\n  Imprimer C\nBoucler",
         {"A", "B", "FinA", "C"}},
        // a later pair's ends before an earlier one's
        {"Pour Chaque L\n  Imprimer \"A...FinA\"\n  Imprimer \"B...FinB\"\nBoucler", {"A", "B", "FinB", "FinA"}},
        // at the top level the ends of a pair follow every other body block
        {"Imprimer \"Tete...Pied\"\nImprimer Ligne", {"Tete", "Ligne", "Pied"}},
        // both branches of a condition and of a Selon
        {"Si a Alors\n  Imprimer A\nSinon\n  Imprimer B\nFinSi\nSelon x\nsi : 1\n  Imprimer C\nSinon :\n  Imprimer D\n"
         "Fin Selon",
         {"A", "B", "C", "D"}},
        {"x = 1", {}},
        {"", {}},
    };
    for (const Cas& c : cas) {
        try {
            EXPECT_EQ(Blocs(c.script), c.attendu) << c.script;
        } catch (const ExReport& e) {
            ADD_FAILURE() << c.script << " : " << e.Message().toStdString();
        }
    }
    EXPECT_TRUE(CalculerBlocs(nullptr).isEmpty());
}

TEST(CalculBlocs, UnCalculateurRepartDeZero)
{
    TxCalculBlocs c;
    EXPECT_EQ(c.Calculer(AnalyserScript(U("Imprimer A")).get()), QStringList{"A"});
    EXPECT_EQ(c.Calculer(AnalyserScript(U("Imprimer B")).get()), QStringList{"B"});
}

} // namespace
