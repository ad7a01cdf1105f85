/*
 * Checks which fonts the PDF writer puts in a file and how it encodes text with them. Documents
 * are built in memory, written as plain PDF or PDF/A, then read back as numbered objects, as page
 * content and, where present, through the poppler tools. The object numbers rest on one layout:
 * eight objects for a one-page document without embedded fonts, then five for each embedded font
 * from object 9 on. Several tests rely on installed fonts, while the fixture at the end replaces
 * the font folders with one of small made fonts and restores them afterwards.
 */
#include "report/output/PdfPolices.h"

#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/output/Polices.h"
#include "tests/report/output/FabriquePolice.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Outils.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace zov::report;
using namespace zov::test;

namespace {

const QString Facture = QStringLiteral(u"Facture n° 42 € 12,50 été");

// The lines of pdffonts after its header, blanks squeezed.
QStringList PolicesListees(const QByteArray& pdf)
{
    QStringList r;
    const QStringList lignes = Poppler("pdffonts", {}, pdf).split(u'\n', Qt::SkipEmptyParts);
    // pdffonts prints a title line and a line of dashes first, so the fonts begin at index 2.
    for (qsizetype i = 2; i < lignes.size(); ++i)
        r << lignes[i].simplified();
    return r;
}

QString Hexa4(uint32_t v)
{
    return QString::number(v, 16).toUpper().rightJustified(4, u'0');
}

} // namespace

TEST(PdfPolices, PrefixesEtCodePoints)
{
    // The letters after ZOV are the rank in base 26, with A for 0: 27 is 0, 1, 1 and gives ABB;
    // 676 is 26 × 26 and gives BAA; 17575 is the last rank three letters can hold.
    const struct {
        int32_t Rang;
        const char* Prefixe;
    } cas[] = {{0, "ZOVAAA"}, {1, "ZOVAAB"}, {27, "ZOVABB"}, {676, "ZOVBAA"}, {17575, "ZOVZZZ"}};
    for (const auto& c : cas) {
        EXPECT_EQ(PrefixeSousEnsemble(c.Rang), QLatin1String(c.Prefixe)) << c.Rang;
    }

    const QString t = QStringLiteral(u"a\U0001F600") + QChar(0xD800) + u'b';
    QVector<uint32_t> points;
    // CodePointSuivant moves i itself, by two units over a surrogate pair, so the loop has no
    // step. The lone 0xD800 must come back as it is, without swallowing the b.
    for (qsizetype i = 0; i < t.size();)
        points << CodePointSuivant(t, i);
    EXPECT_EQ(points, (QVector<uint32_t>{'a', 0x1F600, 0xD800, 'b'}));
    EXPECT_EQ(UnicodeHexa(0x1F600), "D83DDE00");
    EXPECT_EQ(UnicodeHexa(0xE9), "00E9");
}

// A plain PDF embeds Arial too, as the installed Arial or its twin, each
// variant with its Unicode map: no reader puts a font of its own.
TEST(PdfPolices, ArialEnPdfSimpleIncorporeSaJumelle)
{
    auto d = Document(1);
    // Four texts need three fonts: the absent family falls back on regular Arial, already used by
    // the first text, and Helvetica shares Arial's files.
    d->Pages[0]->Primitives << Texte(10, 20, Facture) << Texte(10, 30, "Gras", Style("Arial", 10, true))
                            << Texte(10, 40, "Italique", Style("Helvetica", 10, false, true))
                            << Texte(10, 50, "Absente", Style("Police Absente"));
    const QByteArray pdf = PdfVerifie(d.get());
    const QMap<int, QByteArray> objets = Objets(pdf);
    EXPECT_EQ(objets.size(), 8 + 3 * 5);
    // The first object of each font is its Type0 dictionary, so with five objects per font the
    // references are 9, 14 and 19.
    EXPECT_TRUE(objets[7].contains("/Resources << /Font << /R1 9 0 R /R2 14 0 R /R3 19 0 R >> >>")) << objets[7].constData();
    EXPECT_FALSE(Contenu(pdf).contains("/F1"));
    if (OutilPresent("pdffonts")) {
        const QStringList polices = PolicesListees(pdf);
        ASSERT_EQ(polices.size(), 3);
        EXPECT_EQ(polices[0], "ZOVAAA+LiberationSans CID TrueType Identity-H yes yes yes 9 0");
        EXPECT_EQ(polices[1], "ZOVAAB+LiberationSans-Bold CID TrueType Identity-H yes yes yes 14 0");
        EXPECT_EQ(polices[2], "ZOVAAC+LiberationSans-Italic CID TrueType Identity-H yes yes yes 19 0");
    }
    if (OutilPresent("pdftotext")) {
        EXPECT_TRUE(TexteExtrait(pdf).contains(Facture));
    }
}

// Only a workstation without any Arial writes the standard Helvetica.
TEST(PdfPolices, SansArialLesPolicesStandard)
{
    // This needs a name: a temporary would be destroyed at the end of its own statement, before
    // the document is written.
    const TxPosteSansPolices sansPolices;
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, Facture) << Texte(10, 30, "Gras", Style("Arial", 10, true));
    const QByteArray pdf = PdfVerifie(d.get());
    EXPECT_EQ(Objets(pdf).size(), 8);
    EXPECT_FALSE(Contenu(pdf).contains("/R1"));
    if (OutilPresent("pdffonts")) {
        for (const QString& ligne : PolicesListees(pdf))
            EXPECT_TRUE(ligne.contains("Type 1 WinAnsi no no no")) << ligne.toStdString();
    }
    if (OutilPresent("pdftotext")) {
        EXPECT_TRUE(TexteExtrait(pdf).contains(Facture));
    }
}

TEST(PdfPolices, PdfAIncorporeArial)
{
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, Facture) << Texte(10, 40, "Absente", Style("Police Absente"))
                            << Texte(10, 60, "Gras", Style("Arial", 10, true));
    const QByteArray pdf = PdfAVerifie(d.get(), {});
    const QMap<int, QByteArray> objets = Objets(pdf);
    // The five objects of a font, in order: 9 the Type0 font, 10 its descendant, 11 the
    // descriptor, 12 the font file, 13 the Unicode map. The second font starts at 14, hence its
    // descriptor at 16.
    EXPECT_TRUE(objets[9].startsWith("<< /Type /Font /Subtype /Type0 /BaseFont /ZOVAAA+LiberationSans /Encoding "
                                     "/Identity-H /DescendantFonts [10 0 R] /ToUnicode 13 0 R >>"));
    EXPECT_TRUE(objets[14].startsWith("<< /Type /Font /Subtype /Type0 /BaseFont /ZOVAAB+LiberationSans-Bold "));
    EXPECT_TRUE(objets[7].contains("/Resources << /Font << /R1 9 0 R /R2 14 0 R >> >>"));
    EXPECT_TRUE(objets[11].contains(" /StemV 80 /FontFile2 12 0 R >>"));
    EXPECT_TRUE(objets[16].contains(" /StemV 120 /FontFile2 17 0 R >>"));
    // The missing font takes Arial as it is: no slant, no simulated bold.
    EXPECT_FALSE(Contenu(pdf).contains("Tm"));
    if (OutilPresent("pdffonts")) {
        const QStringList polices = PolicesListees(pdf);
        ASSERT_EQ(polices.size(), 2);
        EXPECT_EQ(polices[0], "ZOVAAA+LiberationSans CID TrueType Identity-H yes yes yes 9 0");
        EXPECT_EQ(polices[1], "ZOVAAB+LiberationSans-Bold CID TrueType Identity-H yes yes yes 14 0");
    }
    if (OutilPresent("pdftotext")) {
        EXPECT_TRUE(TexteExtrait(pdf).contains(Facture));
    }
}

TEST(PdfPolices, UnFichierPourDeuxStyles)
{
    // The name differs in case and outer blanks, and the size, colour and underline differ too;
    // none of these may embed the file twice.
    TxStyle souligne = Style(" dejavu sans ", 14);
    souligne.Souligne = true;
    souligne.Encre = 0x336699;
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, "AB", Style("DejaVu Sans")) << Texte(10, 30, "BA", souligne);
    const QByteArray pdf = PdfVerifie(d.get());
    const QMap<int, QByteArray> objets = Objets(pdf);
    EXPECT_EQ(objets.size(), 8 + 5);
    const TxPoliceTrueType* f = PoliceDuStyle(Style("DejaVu Sans"));
    ASSERT_TRUE(f);
    const uint16_t a = f->Glyphe('A'), b = f->Glyphe('B');
    ASSERT_EQ(b, a + 1);
    // The subset numbers its glyphs from 1, in the font's order: A is 1, B 2.
    EXPECT_EQ(f->GlyphesRetenus({a, b}), (QVector<uint16_t>{0, a, b}));
    // The width run begins at code 1 and gives the advances of A and B in thousandths of the em,
    // in subset order.
    EXPECT_TRUE(objets[10].contains(QStringLiteral("/W [1 [%1 %2]] /CIDToGIDMap /Identity")
                                        .arg(TexteNombre(f->AvanceMille(a)), TexteNombre(f->AvanceMille(b)))
                                        .toLatin1()))
        << objets[10].constData();
    const QByteArray carte = DonneesFlux(objets[13]);
    EXPECT_TRUE(carte.contains("2 beginbfchar\n<0001> <0041>\n<0002> <0042>\nendbfchar\n")) << carte.constData();
    // BA is written as codes 2 and 1, and 0x336699 as 51, 102 and 153 over 255. The left edge is
    // 10 mm, or 28.346 points. The height is 841.89 (A4) less 85.039 (30 mm) less 0.8 × 14 down to
    // the baseline, which gives 745.65.
    EXPECT_TRUE(Contenu(pdf).contains(QStringLiteral("BT /R1 14 Tf 0.2 0.4 0.6 rg 28.346 745.65 Td <00020001> Tj ET\n")));
}

TEST(PdfPolices, CarteUnicodeEnBlocs)
{
    // 101 characters of DejaVu Sans, an emoji among them, and one it lacks.
    QString texte;
    // The 94 characters from ! to ~, six accented capitals and the emoji make 101. « ? » is
    // already among them, so replacing the missing character adds no entry to the map.
    for (char16_t c = 0x21; c < 0x7F; ++c)
        texte += QChar(c);
    texte += QStringLiteral(u"ÀÁÂÃÄÅ\U0001F600\U0010FFFD");
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, texte, Style("DejaVu Sans"));
    const QByteArray pdf = PdfVerifie(d.get());
    const QByteArray carte = DonneesFlux(Objets(pdf)[13]);
    EXPECT_TRUE(carte.startsWith("/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"));
    EXPECT_TRUE(carte.endsWith("endbfchar\nendcmap\nCMapName currentdict /CMap defineresource pop\nend\nend"));
    // A bfchar block may hold at most 100 entries, so 101 of them take a second block.
    EXPECT_EQ(carte.count("100 beginbfchar\n"), 1);
    EXPECT_EQ(carte.count("1 beginbfchar\n"), 1);
    EXPECT_EQ(carte.count("endbfchar\n"), 2);
    // Codes are the glyphs' ranks in the subset.
    const TxPoliceTrueType* f = PoliceDuStyle(Style("DejaVu Sans"));
    QVector<uint16_t> glyphes;
    for (qsizetype i = 0; i < texte.size();)
        glyphes << f->Glyphe(CodePointSuivant(texte, i));
    const QVector<uint16_t> retenus = f->GlyphesRetenus(glyphes);
    const uint16_t rieur = f->Glyphe(0x1F600);
    ASSERT_NE(rieur, 0);
    EXPECT_TRUE(carte.contains(("<" + Hexa4(uint32_t(retenus.indexOf(rieur))) + "> <D83DDE00>\n").toLatin1()));
    EXPECT_FALSE(carte.contains("DBFFDFFD")); // the missing glyph maps to nothing
    // The missing character takes the glyph of « ? », as in PDF/A.
    const uint16_t question = f->Glyphe(u'?');
    // The missing character ends the text, so its code is the one just before the closing bracket.
    EXPECT_TRUE(Contenu(pdf).contains(QString(Hexa4(uint32_t(retenus.indexOf(question))) + QStringLiteral("> Tj"))));
    EXPECT_FALSE(Objets(pdf)[10].contains("/W [0 ["));
}

TEST(PdfPolices, TexteRelu)
{
    EXIGER_OUTIL("pdftotext");
    const QString accents = QStringLiteral(u"Été à Noël € \U0001F600 œuvre");
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, Facture) << Texte(10, 40, accents, Style("DejaVu Sans"));
    for (const QByteArray& pdf : {PdfVerifie(d.get()), PdfAVerifie(d.get(), {})}) {
        const QString texte = TexteExtrait(pdf);
        EXPECT_TRUE(texte.contains(Facture)) << texte.toStdString();
        EXPECT_TRUE(texte.contains(accents)) << texte.toStdString();
    }
}

TEST(PdfPolices, DescripteurEtContoursDessines)
{
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, "HHHH", Style("DejaVu Sans", 40, false, true));
    const QByteArray pdf = PdfVerifie(d.get());
    const QByteArray descripteur = Objets(pdf)[11];
    // Flags 96 is 32 for a nonsymbolic font plus 64 for an italic one.
    EXPECT_TRUE(descripteur.contains(" /Flags 96 /FontBBox [")) << descripteur.constData();
    EXPECT_TRUE(descripteur.contains(" /ItalicAngle -11 ")) << descripteur.constData();
    const QByteArray fichier = Objets(pdf)[12];
    const qsizetype l1 = fichier.indexOf("/Length1 ");
    ASSERT_GT(l1, 0);
    // /Length1 gives the size of the font file once decoded; adding 9 skips the key and the blank
    // after it.
    EXPECT_EQ(DonneesFlux(fichier).size(), fichier.mid(l1 + 9).split(' ').value(0).toLongLong());
    if (OutilPresent("pdftoppm")) {
        // The subset's outlines are drawn: the letters darken their line.
        const QImage page = Rendu(pdf, 72);
        int sombres = 0;
        // At 72 dots per inch one pixel is one point. The text starts 10 mm from the left and 20
        // mm from the top, and its baseline lies at 56.7 + 0.8 × 40 = 88.7, inside the last row
        // scanned, 89.
        for (int x = 28; x < 200; ++x)
            for (int y = 57; y < 90; ++y)
                sombres += qGray(page.pixel(x, y)) < 128;
        EXPECT_GT(sombres, 300);
    }
}

// A workstation of small fonts only: no Arial, one font without "?", one with.
class PdfPolicesPdfA : public ::testing::Test {
protected:
    QTemporaryDir Dossier;
    void SetUp() override
    {
        TxPoliceEssai sansPoint;
        sansPoint.Famille = "Essai Sans";
        sansPoint.NomPostScript = "EssaiSans";
        sansPoint.Correspondances = {{'A', 1}, {' ', 2}};
        sansPoint.Ecrire(Dossier.path(), "sans.ttf");
        TxPoliceEssai point;
        point.Famille = "Essai Point";
        point.NomPostScript = "EssaiPoint";
        // Bit 1 of macStyle marks an italic face, so the tests ask for this family in italic.
        point.MacStyle = 2;
        point.Correspondances = {{'A', 1}, {'?', 3}};
        point.Ecrire(Dossier.path(), "point.ttf");
        DefinirDossiersPolices({Dossier.path()});
    }
    // Runs before the fixture's members are destroyed, so the font search no longer points at the
    // temporary folder when it is deleted.
    void TearDown() override { DefinirDossiersPolices(DossiersPolicesSysteme()); }

    // Returns the first hex string of the page content, brackets included, or the message if the
    // writer refuses, so that one table can list both outcomes.
    QString Ecrire(const QString& texte, const TxStyle& style, bool pdfA = true)
    {
        auto d = Document(1);
        d->Pages[0]->Primitives << Texte(10, 20, texte, style);
        try {
            const QByteArray pdf = pdfA ? PdfAVerifie(d.get(), {}) : PdfVerifie(d.get());
            const QString c = Contenu(pdf);
            return c.mid(c.indexOf(u'<'), c.indexOf(u'>') - c.indexOf(u'<') + 1);
        } catch (const ExReport& e) {
            return e.Message();
        }
    }
};

TEST_F(PdfPolicesPdfA, CaracteresRemplaces)
{
    const TxStyle sans = Style("Essai Sans"), point = Style("Essai Point", 10, false, true);
    const struct {
        QString Texte;
        TxStyle Style;
        bool PdfA;
        // In the first row the four kinds of blank all take the space glyph, code 2. Z is missing
        // from both fonts: PDF/A replaces it by « ? » or refuses, while plain PDF writes code 0.
        // In the last row the tab also becomes « ? », as that font maps no space.
        const char* Resultat;
    } cas[] = {
        {QStringLiteral(u"A\u00A0\t\u2009\u3000"), sans, true, "<00010002000200020002>"},
        {"AZ", sans, true,
         "PDF/A : le caractère U+005A n'existe pas dans la police « EssaiSans », qui n'a pas non plus de « ? » pour le "
         "remplacer"},
        {QStringLiteral(u"\U0001F600"), sans, true,
         "PDF/A : le caractère U+1F600 n'existe pas dans la police « EssaiSans », qui n'a pas non plus de « ? » pour "
         "le remplacer"},
        {"AZ", sans, false, "<00010000>"},
        // In the subset « A » is 1 and « ? » (glyph 3 of the font) 2.
        {"AZ\t", point, true, "<000100020002>"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Ecrire(c.Texte, c.Style, c.PdfA), QString::fromUtf8(c.Resultat)) << c.Texte.toStdString();
    }

    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, "A", point);
    const QByteArray descripteur = Objets(PdfAVerifie(d.get(), {}))[11];
    EXPECT_TRUE(descripteur.contains("/FontName /ZOVAAA+EssaiPoint /Flags 96 ")) << descripteur.constData();
}

TEST_F(PdfPolicesPdfA, SansArialAucunePolice)
{
    // The message quotes the first 40 of these 45 characters.
    const QString long45 = QString(45, u'x');
    EXPECT_EQ(Ecrire(long45, Style("Arial")),
              QStringLiteral("PDF/A : aucune police incorporable pour le texte « %1 » (police « Arial » ; Arial "
                             "introuvable ou interdite d'incorporation sur ce poste)")
                  .arg(QString(40, u'x')));
    EXPECT_EQ(Ecrire("B", Style("Autre")), "PDF/A : aucune police incorporable pour le texte « B » (police « Autre » ; "
                                           "Arial introuvable ou interdite d'incorporation sur ce poste)");
    // A plain PDF falls back to the standard fonts.
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, "B", Style("Autre"));
    // The standard font takes a literal string instead of hex codes. The height is 841.89 - 56.693
    // (20 mm) - 0.8 × 10 = 777.197.
    EXPECT_EQ(Contenu(PdfVerifie(d.get())), "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (B) Tj ET\n");
}
