/*
 * Checks how script text is split into coloured tokens and how positions, lines and columns
 * convert into one another. The table of cases goes through Coul, which flattens the tokens of
 * xJetonsColores into one string, so a failure shows the whole split of the line. The tests after
 * it look at the tokens themselves, per text and per line, then at the addressing functions.
 * Lines, columns and positions all count from 1, which is why Debut - 1 goes to QString::mid. The
 * tests share no state and can run in any order.
 */
#include "report/designer/ColorationScript.h"

#include "tests/report/designer/Essai.h"

using namespace zov::report;

namespace {

// The tokens as "category:text", the category a letter: S structure,
// E edition, C string, R comment, N number, I plain, T type.
QString Coul(const QString& texte)
{
    // The category value is the index into this string, so the letters must stay in the order of
    // the enumeration, and a new category needs its letter here at the same rank.
    static const char Lettres[] = "SECRNIT";
    QStringList r;
    for (const TxJetonColore& j : xJetonsColores(texte))
        r << QChar(Lettres[j.Categorie]) + QStringLiteral(":") + j.Texte;
    return r.join(u' ');
}

struct CasCouleur {
    const char* Texte;
    const char* Attendu;
};

class Coloration : public ::testing::TestWithParam<CasCouleur> {};

TEST_P(Coloration, CategoriesDesMots)
{
    EXPECT_EQ(Coul(U(GetParam().Texte)), U(GetParam().Attendu)) << GetParam().Texte;
}

// Many cases go in pairs, because the category depends on what surrounds a word. Nombre is a type
// after "Var n :" but plain in "x = Nombre(Client)"; Filtre is an edition word when it is assigned
// and plain when it is read; "dans" counts after Execute or Liste and not in "x = a dans b". The
// sign joins the number in "x = -5", but after an operand, or before a blank, it is a token of its
// own.
INSTANTIATE_TEST_SUITE_P(
    Cas, Coloration,
    ::testing::Values(
        CasCouleur{"Si a = 1 Alors Imprimer \"Entete\"", "S:Si I:a I:= N:1 S:Alors E:Imprimer C:\"Entete\""},
        CasCouleur{"' commentaire  ", "R:' commentaire"},
        CasCouleur{"x = 1 : Rem note  ", "I:x I:= N:1 I:: R:Rem note"},
        CasCouleur{"Remise = 2", "I:Remise I:= N:2"},
        CasCouleur{"Var n : Nombre", "S:Var I:n I:: T:Nombre"},
        CasCouleur{"Var a, b : Date", "S:Var I:a I:, I:b I:: T:Date"},
        CasCouleur{"x = Nombre(Client)", "I:x I:= I:Nombre I:( I:Client I:)"},
        CasCouleur{"Global Var t : Texte", "S:Global S:Var I:t I:: T:Texte"},
        CasCouleur{"Si a Alors Global Var t : Texte", "S:Si I:a S:Alors S:Global I:Var I:t I:: I:Texte"},
        CasCouleur{"Client.Filtre = \"x\"", "I:Client I:. E:Filtre I:= C:\"x\""},
        CasCouleur{"y = Client.Filtre", "I:y I:= I:Client I:. I:Filtre"},
        CasCouleur{"Execute \"DELETE FROM T\" dans chemin", "E:Execute C:\"DELETE FROM T\" E:dans I:chemin"},
        CasCouleur{"Clients = Liste \"CLIENTS\" dans chemin", "I:Clients I:= E:Liste C:\"CLIENTS\" E:dans I:chemin"},
        CasCouleur{"x = a dans b", "I:x I:= I:a I:dans I:b"},
        CasCouleur{"Pour Chaque i Entre 1 et 10", "S:Pour S:Chaque I:i S:Entre N:1 I:et N:10"},
        CasCouleur{"Fin Selon", "S:Fin S:Selon"},
        CasCouleur{"Fin", "I:Fin"},
        CasCouleur{"x = -5", "I:x I:= N:-5"},
        CasCouleur{"x = a -5", "I:x I:= I:a I:- N:5"},
        CasCouleur{"x = - 5", "I:x I:= I:- N:5"},
        CasCouleur{"\"abc\"\"def\"", "C:\"abc\"\"def\""},
        CasCouleur{"\"abc\" \"def\"", "C:\"abc\" C:\"def\""},
        CasCouleur{"<Origine 12/05/2026", "I:<Origine 12/05/2026"},
        CasCouleur{"si a ALORS x = 1 : SINON", "S:si I:a S:ALORS I:x I:= N:1 I:: S:SINON"},
        CasCouleur{"L = \"T\" CLASSÉE par \"I\"", "I:L I:= C:\"T\" E:CLASSÉE E:par C:\"I\""},
        CasCouleur{"x = a × 2", "I:x I:= I:a I:× N:2"},
        CasCouleur{"   ", ""}));

TEST(Coloration, UneLigneRefuseeEstUnJetonSimple)
{
    const QString t = U("x = 1\r\n  Imprimer \"Entete  \nSi a Alors");
    const TxJetonsColores j = xJetonsColores(t);
    ASSERT_EQ(j.size(), 7);
    // The unclosed string turns the whole line into one plain token, without its indent or its
    // trailing blanks. With 3 tokens before it and 3 after it the total is 7, and the next line is
    // coloured as usual.
    EXPECT_EQ(j[3].Texte, U("Imprimer \"Entete"));
    EXPECT_EQ(j[3].Categorie, cjIdentifiant);
    EXPECT_EQ(j[3].Ligne, 2);
    EXPECT_EQ(j[3].Colonne, 3);
    EXPECT_EQ(j[3].Debut, 10);
    EXPECT_EQ(j[4].Categorie, cjStructure);
    EXPECT_EQ(j[4].Ligne, 3);
    EXPECT_EQ(t.mid(j[6].Debut - 1, j[6].Longueur), U("Alors"));
}

TEST(Coloration, ChaqueFinDeLigneCompteUneFois)
{
    // A CRLF counted as two breaks would give the third token a line above 3. Each text ends with
    // a break, so the split per line has a fourth, empty line.
    for (const char* t : {"a\r\nb\rc\n", "a\nb\nc\n", "a\rb\r\nc\r"}) {
        const TxJetonsColores j = xJetonsColores(U(t));
        ASSERT_EQ(j.size(), 3) << t;
        EXPECT_EQ(j[2].Ligne, 3);
        EXPECT_EQ(xJetonsParLigne(U(t)).size(), 4) << t;
        EXPECT_TRUE(xJetonsParLigne(U(t)).last().isEmpty());
    }
    // An empty text still has one line, though it has no token.
    EXPECT_EQ(xJetonsParLigne(QString()).size(), 1);
    EXPECT_TRUE(xJetonsColores(QString()).isEmpty());
}

TEST(Coloration, ParLigneSansLesCommentaires)
{
    const QString t = U("x = 1 ' note\r\nImprimer \"A\"");
    const auto lignes = xJetonsParLigne(t);
    ASSERT_EQ(lignes.size(), 2);
    // The comment is left out here, so x, = and 1 remain.
    EXPECT_EQ(lignes[0].size(), 3);
    const TxJetonsColores l2 = xJetonsDeLaLigne(t, 2);
    ASSERT_EQ(l2.size(), 2);
    EXPECT_EQ(l2[1].Debut, 24);
    EXPECT_EQ(l2[1].Ligne, 2);
    EXPECT_EQ(t.mid(l2[1].Debut - 1, l2[1].Longueur), U("\"A\""));
    EXPECT_TRUE(xJetonsDeLaLigne(t, 0).isEmpty());
    EXPECT_TRUE(xJetonsDeLaLigne(t, 3).isEmpty());
}

TEST(Coloration, AdressageDuTexte)
{
    const QString t = U("ab\r\ncde\nf");
    EXPECT_EQ(xDebutsDeLignes(t), (QVector<int32_t>{1, 5, 9}));
    EXPECT_EQ(xLignes(t), (QStringList{U("ab"), U("cde"), U("f")}));
    // A final break opens an empty last line, which starts one past the end of the text.
    EXPECT_EQ(xDebutsDeLignes(U("a\r")), (QVector<int32_t>{1, 3}));
    // The second argument is a position, not a line number: 5 is where "cde" starts.
    EXPECT_EQ(xLongueurDeLigne(t, 5), 3);
    EXPECT_EQ(xLongueurDeLigne(t, 99), 0);
    EXPECT_EQ(xPosition(t, 2, 2), 6);
    EXPECT_EQ(xPosition(t, 9, 99), 10); // last line, after its end
    EXPECT_EQ(xPosition(t, -3, 0), 1);
    const TxLigneColonne lc = xLigneColonne(t, 7);
    EXPECT_EQ(lc.Ligne, 2);
    EXPECT_EQ(lc.Colonne, 3);
    const TxLigneColonne fin = xLigneColonne(t, 500);
    EXPECT_EQ(fin.Ligne, 3);
    EXPECT_EQ(fin.Colonne, 2);
    EXPECT_EQ(xLigneColonne(t, 3).Colonne, 3); // on the CR: one past the line
    // With the bounds crossed, the lower bound wins over the upper one.
    EXPECT_EQ(xBorner(5, 3, 1), 3);
}

TEST(Coloration, Identifiants)
{
    EXPECT_TRUE(xEstIdentifiant(U("Pièce_2")));
    EXPECT_TRUE(xEstIdentifiant(U("_x")));
    EXPECT_FALSE(xEstIdentifiant(U("2x")));
    EXPECT_FALSE(xEstIdentifiant(U("a b")));
    EXPECT_FALSE(xEstIdentifiant(QString()));
}

} // namespace
