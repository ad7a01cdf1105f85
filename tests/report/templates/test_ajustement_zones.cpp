/*
 * Checks how the text of a block's zones becomes the lines that are drawn: splitting, wrapping,
 * clipping, and counting the occurrences an overflowing text needs. The layout tests fill a TxBloc
 * through Ajouter, then pass it to LignesDesZones with an evaluator that gives each zone its text.
 * The result holds one list of lines per zone, in the order of Zones, and the last argument
 * receives the occurrence count. TxMesureEssai gives round figures at the default size, 1 mm per
 * plain character and 5 mm per line, so expected cuts can be counted by hand.
 */
#include "report/templates/AjustementZones.h"

#include "report/language/Valeur.h"
#include "report/templates/Rtf.h"
#include "tests/report/templates/MesureEssai.h"
#include "tests/support/Outils.h"

#include <gtest/gtest.h>

using namespace zov::report;
using zov::test::TxMesureEssai;

namespace {

// The block owns the zone through a unique_ptr, so the returned reference stays valid when later
// calls add zones and the container moves its pointers.
TxZone& Ajouter(TxBloc& b, TxSorteZone sorte, double largeur, double hauteur, const QString& texte = {})
{
    b.Zones.push_back(std::make_unique<TxZone>());
    TxZone& z = *b.Zones.back();
    z.Sorte = sorte;
    z.Largeur = largeur;
    z.Hauteur = hauteur;
    z.Texte = texte;
    return z;
}

} // namespace

TEST(AjustementZones, LignesTexte)
{
    EXPECT_EQ(LignesTexte(""), QStringList{""});
    // CR LF is one break and a lone CR is another; the final CR therefore opens an empty last
    // line. LF followed by CR, below, counts as two breaks.
    EXPECT_EQ(LignesTexte("a\r\n\r\nb\r"), (QStringList{"a", "", "b", ""}));
    EXPECT_EQ(LignesTexte("a\n\rb"), (QStringList{"a", "", "b"}));
}

TEST(AjustementZones, CoupeEtEcretage)
{
    TxMesureEssai m;
    const TxStyle s;
    // Wrapping breaks at spaces only: a word of 40 in a width of 30 stays whole, and shortening it
    // is left to Ecreter.
    EXPECT_EQ(CouperTexte(QString(40, 'x'), 30, s, m), QStringList{QString(40, 'x')});
    EXPECT_EQ(CouperTexte("aa  bb", 4, s, m), (QStringList{"aa", "bb"}));
    // "un deux trois" measures exactly 13, so a line that just fills the width is accepted.
    EXPECT_EQ(CouperTexte("un deux trois quatre", 13, s, m), (QStringList{"un deux trois", "quatre"}));
    EXPECT_EQ(CouperTexte("     ", 2, s, m), QStringList{"     "});
    EXPECT_EQ(CouperTexte("court", 5.01, s, m), QStringList{"court"});

    // Six characters would end inside "defgh", so the cut goes back to the last whole word and
    // drops the spaces before it. A single long word is cut by character instead.
    EXPECT_EQ(Ecreter("abc defgh", 6, s, &m), "abc");
    EXPECT_EQ(Ecreter("abc  defgh", 6, s, &m), "abc");
    EXPECT_EQ(Ecreter("abcdefgh", 3, s, &m), "abc");
    EXPECT_EQ(Ecreter("abcdefgh", 0.5, s, &m), "");
    EXPECT_EQ(Ecreter("abc", 3, s, &m), "abc");
    // The measure is required even though "abc" would fit in 3 without being cut.
    EXPECT_EQ(zov::test::Refus<ExReport>([&] { Ecreter("abc", 3, s, nullptr); }),
              QStringLiteral("Écrêter : aucune mesure de texte"));
    const QString riche = TexteRiche({{"gras", true}, {" fin"}});
    EXPECT_EQ(Ecreter(riche, 9, s, &m), TexteRiche({{"gras", true}}));
}

TEST(AjustementZones, ZoneBorneeASaHauteur)
{
    TxMesureEssai m;
    TxBloc b;
    // Lines 5 mm high: 12.5 mm hold two of three paragraphs, each clipped.
    Ajouter(b, szTexte, 4, 12.5, "premier\nsecond\ntroisième");
    TxZone& repliee = Ajouter(b, szChamp, 6, 20);
    repliee.Replie = true;
    Ajouter(b, szTexte, 10, 1, "haute\nbasse");
    int32_t n = 0;
    const auto lignes = LignesDesZones(b, [](const TxZone& z) { return z.Sorte == szTexte ? z.Texte : "un deux trois"; },
                                       m, nullptr, n);
    ASSERT_EQ(lignes.size(), 3);
    // Without Replie a paragraph is clipped to the width, 4 characters here; the Replie zone wraps
    // instead, since "un deux" needs 7 of its 6 mm.
    EXPECT_EQ(lignes[0], (QStringList{"prem", "seco"}));
    EXPECT_EQ(lignes[1], (QStringList{"un", "deux", "trois"}));
    EXPECT_EQ(lignes[2], QStringList{"haute"}) << "the first line is always kept";
    // No zone sets Deborde, so the lines cut off by the height ask for no further occurrence.
    EXPECT_EQ(n, 1);
}

TEST(AjustementZones, LignesRichesEmpilees)
{
    TxMesureEssai m;
    TxBloc b;
    TxZone& z = Ajouter(b, szChamp, 100, 12);
    // A 20-point first line (10 mm) leaves no room for a second one.
    int32_t n = 0;
    auto lignes = LignesDesZones(b, [](const TxZone&) { return R"({\rtf1\fs40 Grand\par\fs20 petit\par\fs20 petit})"; },
                                 m, nullptr, n);
    EXPECT_EQ(lignes[0], QStringList{TexteRiche({{"Grand", false, false, false, 20}})});
    z.Style.Taille = 20;
    lignes = LignesDesZones(b, [](const TxZone&) { return R"({\rtf1\fs40 Grand titre\par\fs20 petit})"; }, m, nullptr, n);
    // The text at 40 half-points now outweighs the rest, 11 characters to 5, where it was 5 to 10
    // above. The line comes back as plain text, without the size mark the earlier result carried.
    EXPECT_EQ(lignes[0], (QStringList{"Grand titre"})) << "the dominant size is the zone's, one line fits";
}

TEST(AjustementZones, Occurrences)
{
    TxMesureEssai m;
    TxBloc b;
    TxZone& cinq = Ajouter(b, szChamp, 5, 5);
    cinq.Deborde = true;
    TxZone& trois = Ajouter(b, szFormule, 5, 5);
    trois.Deborde = true;
    TxZone& statistique = Ajouter(b, szChamp, 1, 5);
    statistique.Deborde = true;
    statistique.Statistique = stSomme;
    const TxEvaluationZone eval = [&](const TxZone& z) -> QString {
        // Zones are told apart by address, which works because the evaluator receives the block's
        // own zones and not copies.
        if (&z == &cinq)
            return "aaa bbb ccc\nddd eee";
        if (&z == &trois)
            return "a b c d e f";
        return "1 2 3 4 5 6 7";
    };
    int32_t n = 0;
    auto lignes = LignesDesZones(b, eval, m, nullptr, n);
    // An overflowing zone returns all its lines although its 5 mm hold one; the surplus becomes
    // occurrences, here five lines for five occurrences.
    EXPECT_EQ(lignes[0], (QStringList{"aaa", "bbb", "ccc", "ddd", "eee"}));
    EXPECT_EQ(lignes[1], (QStringList{"a b c", "d e f"}));
    EXPECT_EQ(n, 7) << "the statistic zone counts here";
    // NombreOccurrences skips zones with a statistic, so the largest count is 5 and not the 7
    // lines of the sum. An empty evaluator gives 1.
    EXPECT_EQ(NombreOccurrences(b, eval, m), 5);
    EXPECT_EQ(NombreOccurrences(b, {}, m), 1);
    statistique.Statistique = stAucune;
    EXPECT_EQ(NombreOccurrences(b, eval, m), 7);
}

TEST(AjustementZones, ImagesEtCodesBarres)
{
    TxMesureEssai m;
    TxBloc b;
    TxZone& image = Ajouter(b, szImage, 10, 10);
    image.Champ = "LOGO";
    TxZone& fichier = Ajouter(b, szImage, 10, 10);
    fichier.Fichier = "logo.png";
    Ajouter(b, szCodeBarre, 10, 10);
    Ajouter(b, szCadre, 10, 10, "rien");
    TxDocumentRendu doc;
    const QString cle = doc.AjouterImage(QByteArray::fromHex("89504E470D0A1A0A0000000D49484452"));
    ASSERT_FALSE(cle.isEmpty());
    QString valeurImage = "inconnue";
    // valeurImage is captured by reference: assigning the key further down changes what this
    // evaluator returns.
    const TxEvaluationZone eval = [&](const TxZone& z) { return z.Sorte == szImage ? valeurImage : QString(); };
    int32_t n = 0;
    auto lignes = LignesDesZones(b, eval, m, &doc, n);
    // An image value that is not a key of the document gives no line, a bar code gives its value
    // even when empty, and a frame ignores its own text.
    EXPECT_EQ(lignes, (QVector<QStringList>{{}, {}, {""}, {}}));
    valeurImage = cle;
    lignes = LignesDesZones(b, eval, m, &doc, n);
    EXPECT_EQ(lignes[0], QStringList{cle});
    lignes = LignesDesZones(b, eval, m, nullptr, n);
    EXPECT_EQ(lignes, (QVector<QStringList>{{}, {}, {}, {}})) << "the designer draws neither";
    EXPECT_EQ(EvaluationParDefaut(*b.Zones[3]), "");
}
