/*
 * Checks the helpers that read and write fragments of SQL, choose a foreign key and compare values
 * as they were read, then the root whose values are fixed at construction. The helpers work on
 * plain arguments and results, so no test here opens a database. Many cases concern input that
 * can't be interpreted with certainty: the helpers then answer with an empty list, -1 or an
 * unknown kind instead of guessing.
 */
#include "report/sources/NomsSql.h"
#include "report/sources/RacineFigee.h"
#include "tests/report/language/Valeurs.h"
#include "tests/support/Texte.h"

#include <gtest/gtest.h>

using namespace zov::report;

namespace {


TEST(NomsSql, ColonnesDeTri)
{
    // An empty list means that the order can't be expressed as plain columns: a position, an
    // expression or a trailing comma discards the whole clause. Only the outermost ORDER BY
    // counts, and one inside a string literal is ignored.
    const struct {
        const char* Sql;
        QStringList Colonnes;
    } cas[] = {
        {"SELECT * FROM T ORDER BY T.NOM DESC, \"CODE\"", {U("NOM"), U("CODE")}},
        {"SELECT * FROM T ORDER BY 2", {}},
        {"SELECT * FROM (SELECT * FROM U ORDER BY A) ORDER BY B", {U("B")}},
        {"SELECT * FROM (SELECT * FROM U ORDER BY A)", {}},
        {"SELECT 'ORDER BY X' FROM T", {}},
        {"SELECT * FROM T ORDER BY UPPER(NOM)", {}},
        {"SELECT * FROM T\norder\tby A nulls last,B", {U("A"), U("B")}},
        {"SELECT * FROM T ORDER BY A,", {}},
    };
    for (const auto& c : cas)
        EXPECT_EQ(ColonnesDeTri(U(c.Sql)), c.Colonnes) << c.Sql;
    // A quote inside a name is doubled, so B"C becomes "B""C", and the leading space lets the
    // clause be appended directly to a statement.
    EXPECT_EQ(ClauseOrdre({U("A"), U("B\"C")}), U(" ORDER BY \"A\", \"B\"\"C\""));
    EXPECT_EQ(ClauseOrdre({}), QString());
    EXPECT_EQ(SansGuillemets(U(" \"a\"\"b\" ")), U("a\"b"));
    // A lone quote is not a pair and stays as it is.
    EXPECT_EQ(SansGuillemets(U("\"")), U("\""));
    EXPECT_TRUE(EstIdentifiant(U("$X_1")));
    EXPECT_FALSE(EstIdentifiant(U("1X")));
    // Accented letters are not accepted in an unquoted identifier.
    EXPECT_FALSE(EstIdentifiant(U("DÉSIGNATION")));
    EXPECT_EQ(CleNomEnClair(U(" Lignes "), U("Prix")), U("lignes|prix"));
    EXPECT_TRUE(EstDateIso(U("2024-03-05")));
    EXPECT_FALSE(EstDateIso(U("05/03/2024")));
}

TEST(NomsSql, CleDuMaitre)
{
    const TxCleEtrangere parTiers{U("FK_A"), U("TIERS"), {U("ID_TIERS")}, {U("ID")}};
    const TxCleEtrangere parPayeur{U("FK_B"), U("TIERS"), {U("ID_PAYEUR")}, {U("ID")}};
    const TxCleEtrangere memeNom1{U("FK_C"), U("P"), {U("ID_P")}, {U("id_p")}};
    const TxCleEtrangere memeNom2{U("FK_D"), U("Q"), {U("ID_Q")}, {U("ID_Q")}};
    const TxCleEtrangere propre{U("FK_E"), U("P"), {U("ID"), U("LIGNE")}, {U("ID"), U("LIGNE")}};
    // The result is the position in the list of keys, or -1. Here propre is at 1 and its columns
    // match the requested ones apart from case.
    EXPECT_EQ(CleEtrangereDuMaitre({parTiers, propre}, {U("id"), U("ligne")}), 1);
    // A single candidate is enough even when its column has another name. With several, the one
    // joining columns of the same name wins; none or two of those is ambiguous and gives -1.
    EXPECT_EQ(CleEtrangereDuMaitre({parPayeur}, {U("ID")}), 0);
    EXPECT_EQ(CleEtrangereDuMaitre({parTiers, parPayeur}, {U("ID")}), -1);
    EXPECT_EQ(CleEtrangereDuMaitre({parTiers, memeNom1}, {U("ID")}), 1);
    EXPECT_EQ(CleEtrangereDuMaitre({memeNom1, memeNom2}, {U("ID")}), -1);
    EXPECT_EQ(CleEtrangereDuMaitre({}, {U("ID")}), -1);
    EXPECT_EQ(TexteClesEtrangeres({parTiers, parPayeur}), U("FK_A (ID_TIERS), FK_B (ID_PAYEUR)"));
    // Two empty lists don't count as the same columns.
    EXPECT_FALSE(MemesNomsColonnes({}, {}));
}

TEST(NomsSql, ValeursLues)
{
    EXPECT_EQ(ComparerValeurLue(T("dupont"), T("DUPONT")), 0);
    EXPECT_EQ(ComparerValeurLue(T("Élan"), T("ELAN")), 0);
    EXPECT_LT(ComparerValeurLue(T("DUP"), T("DUPONT")), 0);
    EXPECT_GT(ComparerValeurLue(T("a_"), T("aZ")), 0); // "_" comes after the capitals
    // In binary, 0.1 + 0.2 isn't exactly 0.3, so numbers can't be compared bit for bit.
    EXPECT_EQ(ComparerValeurLue(N(0.1 + 0.2), N(0.3)), 0);
    EXPECT_EQ(ComparerValeurLue(T("05/03/2024"), T("2024-03-05")), 0);
    // An absent value compares equal to the text "0".
    EXPECT_EQ(ComparerValeurLue(TxValeur::Absente(), T("0")), 0);
    // For code 261 the second argument decides between text and image; an unknown code such as 99
    // gives scInconnue without an error.
    EXPECT_EQ(SorteDeTypeFirebird(261, 1), scTexte);
    EXPECT_EQ(SorteDeTypeFirebird(261, 0), scImage);
    EXPECT_EQ(SorteDeTypeFirebird(35, 0), scDate);
    EXPECT_EQ(SorteDeTypeFirebird(23, 0), scBooleen);
    EXPECT_EQ(SorteDeTypeFirebird(16, 0), scNombre);
    EXPECT_EQ(SorteDeTypeFirebird(37, 0), scTexte);
    EXPECT_EQ(SorteDeTypeFirebird(99, 0), scInconnue);
}

TEST(NomsSql, RacineFigee)
{
    // Three fields, one value and two kinds: whatever is missing at the end must read as a text or
    // as an unknown kind.
    TxRacineFigee r(U("DefSte"), {U("DÉSIGNATION"), U("LOGO"), U("CAPITAL")}, {T("Garage")},
                    {scTexte, scImage});
    r.PoserOctets(U(" Logo "), QByteArray("PNG"));
    // Fields are found without regard to case or accents, but ChampExiste doesn't strip quotes, as
    // the check on "LOGO" shows.
    EXPECT_EQ(r.Valeur(U("designation")).Texte, U("Garage"));
    EXPECT_EQ(r.Valeur(U("capital")).Sorte, svTexte);
    EXPECT_EQ(r.Octets(U("LOGO")), QByteArray("PNG"));
    EXPECT_TRUE(r.Octets(U("CAPITAL")).isEmpty());
    EXPECT_EQ(r.SorteChamp(U("logo")), scImage);
    EXPECT_EQ(r.SorteChamp(U("capital")), scInconnue);
    EXPECT_FALSE(r.ChampExiste(U("\"LOGO\"")));
    r.Suivant();
    r.AllerAuSignet(4);
    EXPECT_FALSE(r.Fin());
    EXPECT_EQ(r.Nombre(), 1);
    try {
        r.Valeur(U("X"));
        // Reached only if Valeur didn't throw.
        FAIL();
    } catch (const ExReport& e) {
        EXPECT_EQ(e.Message(), U("Champ X inconnu dans DefSte"));
    }
}

} // namespace
