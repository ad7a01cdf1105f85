#pragma once
// The parser's messages that the script editor reads back to mark an error,
// each with a small script that raises it and the place the editor marks
// (line, column, length). The parser's tests compare the message exactly and
// the editor's tests the mark: a reworded message fails in both places.
#include <cstdint>

namespace zov::test {

struct TxMessageAnalyse {
    const char* Script;
    const char* Message; // exactly as raised, line prefix included
    int32_t Ligne;
    int32_t Colonne;
    int32_t Longueur;
};

inline constexpr TxMessageAnalyse MessagesAnalyse[] = {
    {"x = 1\r\ny = 2\r\nFinSi", "Ligne 3 : FinSi sans Si ouvert", 3, 1, 5},
    {"x = 1\nSinon", "Ligne 2 : Sinon sans Si ouvert", 2, 1, 5},
    {"  Boucler", "Ligne 1 : Boucler sans boucle ouverte", 1, 3, 7},
    {"si : 1", "Ligne 1 : si : sans Selon ouvert", 1, 1, 2},
    {"x = 1 : Fin Selon", "Ligne 1 : Fin Selon sans Selon ouvert", 1, 9, 9},
    {"FinForm", "Ligne 1 : FinForm sans Form ouvert", 1, 1, 7},
    {"Fin Form", "Ligne 1 : Fin Form sans Form ouvert", 1, 1, 8},
    {"Si a Alors\n  x = 1", "Ligne 1 : FinSi attendu pour le Si de la ligne 1", 1, 1, 2},
    {"Si a Alors\n  x = 1\nBoucler", "Ligne 3 : FinSi attendu pour le Si de la ligne 1, trouvé : Boucler", 3, 1, 7},
    {"Pour Chaque c Entre 1 et 3\n  x = 1", "Ligne 1 : Boucler attendu pour le Pour Chaque de la ligne 1", 1, 1, 11},
    {"Faire\n  x = 1", "Ligne 1 : Boucler attendu pour le Faire de la ligne 1", 1, 1, 5},
    {"Selon x\nsi : 1\n  y = 1", "Ligne 1 : Fin Selon attendu pour le Selon de la ligne 1", 1, 1, 5},
    {"Form \"T\"\n", "Ligne 1 : FinForm attendu pour le Form de la ligne 1", 1, 1, 4},
    {"x = 1\n= 3", "Ligne 2 : instruction attendue, trouvé : =", 2, 1, 1},
    {"Si a Alors :", "Ligne 1 : instruction attendue après alors", 1, 6, 5},
    {"Si a Alors x = 1 Sinon", "Ligne 1 : instruction attendue après Sinon", 1, 18, 5},
    {"x = 1 2", "Ligne 1 : fin d'instruction attendue, trouvé : 2", 1, 7, 1},
    {"Form \"T\"\n  x = 1\nFinForm", "Ligne 2 : demander ou FinForm attendu, trouvé : x", 2, 3, 1},
    {"Selon x\n  y = 1\nFin Selon", "Ligne 2 : si : attendu, trouvé : y", 2, 3, 1},
    {"demander \"A\", a, TEXTE", "Ligne 1 : demander hors d'un Form ... Finform", 1, 1, 8},
    {"Si a Alors x = 1 : y = 2",
     "Ligne 1 : « : » après l'instruction d'un Si sur une ligne, qui n'en garde qu'une : "
     "écrivez Si … alors, puis les instructions, puis FinSi",
     1, 18, 1},
    {"Selon x\nsi : 1\n  y = 1\nSinon\n  y = 2\nFin Selon",
     "Ligne 4 : dans un Selon, la branche par défaut s'écrit Sinon : (le Sinon sans deux-points est celui d'un Si) "
     "(Selon de la ligne 1)",
     4, 1, 5},
    {"x = \"abc  ", "Ligne 1 : guillemet fermant manquant", 1, 5, 4},
    {"x = 1\nx = [abc", "Ligne 2 : crochet fermant manquant", 2, 5, 4},
    {"x = \"#\" & a # b", "Ligne 1 : caractère inattendu \"#\"", 1, 13, 1},
    {"x = 1 +", "Ligne 1 : expression attendue, trouvé : fin de ligne", 1, 7, 1},
    {"x = 1 + \u0663\u0664", "Ligne 1 : nombre illisible : \u0663\u0664", 1, 9, 2},
};

} // namespace zov::test
