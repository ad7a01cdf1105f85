/*
 * Feeds half-typed and malformed script texts to the colouring, structure, error, completion and
 * return-key indentation functions, and fails if one of them raises or reports a place outside the
 * text. Each text is tried at its cursor positions and line numbers, a little beyond both ends
 * too. Positions are 1-based, so a text of n characters has cursor places 1 to n + 1.
 */
#include "report/designer/ColorationScript.h"
#include "report/designer/CompletionScript.h"
#include "report/designer/IndentationScript.h"
#include "report/designer/StructuresScript.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;

namespace {

// Unfinished and odd texts, as typing leaves them.
const char* const Textes[] = {
    "", "\r", "\n\r\n", "\"", "[", "]", "'", ".", ":", "×", "\x01", "Rem", "a.", "[a].", "x = [a", "\"abc\" \"",
    "Fin", "Pour Chaque", "Imprimer (\"", "x = Liste \"", "Si a Alors x = 1 : : y", "Selon\r\nsi :\r\nSinon :",
    "FinSi FinSi Boucler", "x = - -5 --5", "Client.", "[.]", "\t\t\"a\"\"\"b", "é = \"ü\" & [ô] ' ï", "<Origine",
    "x = 1\r\n\r\n   \r\nFinSi\n", "Si a Alors\rSinon Si b Alors\rFinSi", "x = \"\U0001F600\" + \U0001F600"};

TEST(RobustesseScript, AucunTexteNeFaitEchouer)
{
    TxDictionnaire d;
    d.Racines.append(TxRacine{QString(), QString(), srSansNom, U("a"), {}});
    TxModele m;
    for (const char* brut : Textes) {
        const QString t = U(brut);
        const int32_t n = int32_t(t.size());
        for (const TxJetonColore& j : xJetonsColores(t)) {
            EXPECT_GE(j.Longueur, 1) << brut;
            EXPECT_EQ(j.Texte, t.mid(j.Debut - 1, j.Longueur)) << brut;
            EXPECT_EQ(j.Debut, xPosition(t, j.Ligne, j.Colonne)) << brut;
        }
        EXPECT_EQ(xJetonsParLigne(t).size(), xDebutsDeLignes(t).size()) << brut;
        const QVector<TxStructure> s = xStructures(t);
        const TxErreurDirecte e = xErreurDirecte(t, false);
        // Debut may be 0 when there is no error, but a found error must start at 1 or later.
        EXPECT_GE(e.Debut, e.Trouvee ? 1 : 0);
        EXPECT_LE(e.Debut + e.Longueur, n + 1) << brut;
        xErreurDirecte(t, true);
        // Runs past both ends on purpose: for n = 3, p goes from -1 to 5 while the real cursor
        // places are 1 to 4.
        for (int32_t p = -1; p <= n + 2; ++p) {
            xApparier(s, p);
            const TxMotACompleter mot = xMotACompleter(t, p);
            EXPECT_GE(mot.Debut, 1);
            EXPECT_LE(mot.Debut + mot.Longueur, n + 1) << brut << " " << p;
            xCompletions(d, &m, t, p);
            xBulle(d, t, p);
            // The LF of a CR LF pair is no column of its own: it reads as the CR.
            const int32_t q = xBorner(p, 1, n + 1);
            // q is 1-based, so t[q - 1] is the character at the cursor. In an "a" followed by CR
            // LF, q = 3 stands on the LF and the round trip through line and column gives 2, the
            // CR.
            const bool dansPaire = q >= 2 && q <= n && t[q - 1] == u'\n' && t[q - 2] == u'\r';
            const TxLigneColonne lc = xLigneColonne(t, p);
            EXPECT_EQ(xPosition(t, lc.Ligne, lc.Colonne), dansPaire ? q - 1 : q) << brut << " " << p;
        }
        for (int32_t l = -1; l <= int32_t(xLignes(t).size()) + 1; ++l) {
            xJetonsDeLaLigne(t, l);
            const TxIndentationsRetour r = xIndentationsAuRetour(t, l);
            EXPECT_GE(r.Suivante, 0);
        }
    }
}

} // namespace
