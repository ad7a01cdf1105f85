/*
 * Compares the PDF operators written for texts, lines, frames and drawings with exact expected
 * strings, then checks a rendered page pixel by pixel. Most cases put one primitive on a fresh
 * document, write it through the checked PDF helper and read back the page's content. Positions go
 * in as millimetres from the top left and come out as points from the bottom left: 10 and 20 mm on
 * a 297 mm page give 28.346 and 785.197. Font folders are shared by the whole process, so the
 * tests that need other fonts change them for their own duration.
 */
#include "report/output/Pdf.h"
#include "report/output/PdfPage.h"

#include "report/language/Valeur.h"
#include "report/output/Polices.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Outils.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace zov::report;
using namespace zov::test;

namespace {

const QString DejaVuSans = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The content of the only page holding that primitive.
QString ContenuDe(const TxPrimitive& p, int pages = 1, const QString& dossier = {})
{
    // The primitive goes on the first page; further pages stay empty and serve to change the total
    // that replaces the page count mark.
    auto d = Document(pages);
    d->Pages[0]->Primitives << p;
    return Contenu(PdfVerifie(d.get(), dossier));
}

// The primitive is taken by value, so a table row can turn a freshly built one without touching
// another.
TxPrimitive Tourne(TxPrimitive p, int rotation)
{
    p.Rotation = rotation;
    return p;
}

TxPrimitive Ouvert(TxPrimitive p, TxBordsCadre ouvert)
{
    p.Ouvert = ouvert;
    return p;
}

// The code of a character written alone: its glyph's index in the subset.
QString Hexa(const TxStyle& style, char32_t c)
{
    // The style must resolve to a TrueType font. The code is the glyph's position in the list kept
    // for the subset, not its number in the font file, written as four upper case hexadecimal
    // digits: position 10 gives "000A".
    const TxPoliceTrueType* f = PoliceDuStyle(style);
    const uint16_t g = f->Glyphe(c);
    return QString::number(f->GlyphesRetenus({g}).indexOf(g), 16).toUpper().rightJustified(4, u'0');
}

} // namespace

// The baseline lies 0.8 times the font size below the text's top: 785.197 - 8 = 777.197 at size
// 10, and 775.597 at size 12. A size of 0 is written as 10 and an ink of -1 as black. Rotation
// turns around the top left corner, so at 90 degrees the 8 points move to x, 28.346 + 8 = 36.346,
// and 450 gives the same as 90. The underline runs 1 point below the baseline over the text's
// width, 22.23 points for "Total", and turns with it.
TEST(PdfPage, Textes)
{
    // The standard fonts, as a workstation without any TrueType font writes them.
    const TxPosteSansPolices sansPolices;
    TxStyle rouge;
    rouge.Encre = 0xFF0000;
    TxStyle sansEncre;
    sansEncre.Encre = -1;
    const TxStyle nul = Style("Arial", 0);
    const TxStyle souligne = [] {
        TxStyle s;
        s.Souligne = true;
        return s;
    }();
    const struct {
        TxPrimitive Primitive;
        int Pages;
        const char* Contenu;
    } cas[] = {
        {Texte(10, 20, "Total"), 1, "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (Total) Tj ET\n"},
        {Texte(10, 20, "Total", nul), 1, "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (Total) Tj ET\n"},
        {Texte(10, 20, "Gras", Style("Arial", 12, true)), 1, "BT /F2 12 Tf 0 0 0 rg 28.346 775.597 Td (Gras) Tj ET\n"},
        {Texte(10, 20, "I", Style("Helvetica", 10, false, true)), 1, "BT /F3 10 Tf 0 0 0 rg 28.346 777.197 Td (I) Tj ET\n"},
        {Texte(10, 20, "GI", Style("", 10, true, true)), 1, "BT /F4 10 Tf 0 0 0 rg 28.346 777.197 Td (GI) Tj ET\n"},
        {Texte(10, 20, "R", rouge), 1, "BT /F1 10 Tf 1 0 0 rg 28.346 777.197 Td (R) Tj ET\n"},
        {Texte(10, 20, "N", sansEncre), 1, "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (N) Tj ET\n"},
        {Texte(10, 20, "(a\\b)"), 1, "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (\\(a\\\\b\\)) Tj ET\n"},
        {Tourne(Texte(10, 20, "Total"), -90), 1, "BT /F1 10 Tf 0 0 0 rg 0 -1 1 0 20.346 785.197 Tm (Total) Tj ET\n"},
        {Tourne(Texte(10, 20, "Total"), 450), 1, "BT /F1 10 Tf 0 0 0 rg 0 1 -1 0 36.346 785.197 Tm (Total) Tj ET\n"},
        {Tourne(Texte(10, 20, "Total"), 180), 1, "BT /F1 10 Tf 0 0 0 rg -1 0 0 -1 28.346 793.197 Tm (Total) Tj ET\n"},
        {Tourne(Texte(10, 20, "Total"), 45), 1,
         "BT /F1 10 Tf 0 0 0 rg 0.707 0.707 -0.707 0.707 34.003 779.54 Tm (Total) Tj ET\n"},
        {Texte(10, 20, QStringLiteral("Page 3/") + MarqueNbPages), 12,
         "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (Page 3/12) Tj ET\n"},
        {Texte(10, 20, ""), 1, ""},
        {Texte(10, 20, "Total", souligne), 1,
         "BT /F1 10 Tf 0 0 0 rg 28.346 777.197 Td (Total) Tj ET\n0 0 0 RG 0.5 w 28.346 776.197 m 50.576 776.197 l S\n"},
        {Tourne(Texte(10, 20, "Total", souligne), 90), 1,
         "BT /F1 10 Tf 0 0 0 rg 0 1 -1 0 36.346 785.197 Tm (Total) Tj ET\n0 0 0 RG 0.5 w 37.346 785.197 m 37.346 "
         "807.427 l S\n"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ContenuDe(c.Primitive, c.Pages), QString::fromLatin1(c.Contenu)) << c.Contenu;
    }

    // The upper half of the code page goes into the string as its byte.
    auto d = Document(1);
    d->Pages[0]->Primitives << Texte(10, 20, QStringLiteral(u"é€"));
    // In code page 1252 é is E9 and the euro sign is 80. Building the expected text from Latin-1
    // keeps each byte as one character, so the comparison is made on bytes.
    EXPECT_TRUE(Contenu(PdfVerifie(d.get())).contains(QString::fromLatin1("(\xE9\x80) Tj")));
}

// A workstation whose DejaVu Sans has no bold nor italic file: both are simulated.
class PdfPageSimulee : public ::testing::Test {
protected:
    QTemporaryDir Polices;
    void SetUp() override
    {
        // The copy comes before the folder is declared, so the font is there when the folder is
        // searched. If it fails, the test body does not run, but TearDown still does.
        ASSERT_TRUE(QFile::copy(DejaVuSans, Polices.filePath("DejaVuSans.ttf")));
        DefinirDossiersPolices({Polices.path()});
    }
    // Runs before the temporary folder is deleted, so later tests find the system fonts again.
    void TearDown() override { DefinirDossiersPolices(DossiersPolicesSysteme()); }
};

// Simulated italic slants the text matrix by 0.213. Simulated bold fills and strokes the glyph (2
// Tr) with a 0.32 point line, and adds the same 0.32 between characters. The q and Q around them
// keep these settings from reaching the next text. With a 90 degree turn the slant is applied
// first, which gives 0 1 -1 0.213.
TEST_F(PdfPageSimulee, GrasEtItaliqueSimules)
{
    const TxStyle droit = Style("DejaVu Sans");
    // One code serves the four rows, since the folder's single file supplies the glyph for every
    // variant.
    const QString a = Hexa(droit, 'A');
    const struct {
        TxPrimitive Primitive;
        QString Contenu;
    } cas[] = {
        {Texte(10, 20, "A", droit), "BT /R1 10 Tf 0 0 0 rg 28.346 777.197 Td <" + a + "> Tj ET\n"},
        {Texte(10, 20, "A", Style("DejaVu Sans", 10, false, true)),
         "q BT /R1 10 Tf 0 0 0 rg 1 0 0.213 1 28.346 777.197 Tm <" + a + "> Tj ET\nQ\n"},
        {Texte(10, 20, "A", Style("DejaVu Sans", 10, true)),
         "q BT /R1 10 Tf 0 0 0 rg 0 0 0 RG 0.32 w 1 j 2 Tr 0.32 Tc 28.346 777.197 Td <" + a + "> Tj ET\nQ\n"},
        {Tourne(Texte(10, 20, "A", Style("DejaVu Sans", 10, true, true)), 90),
         "q BT /R1 10 Tf 0 0 0 rg 0 0 0 RG 0.32 w 1 j 2 Tr 0.32 Tc 0 1 -1 0.213 36.346 785.197 Tm <" + a
             + "> Tj ET\nQ\n"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ContenuDe(c.Primitive), c.Contenu) << c.Contenu.toStdString();
    }
}

TEST(PdfPage, VraieVarianteSansSimulation)
{
    const TxStyle italique = Style("DejaVu Sans", 10, false, true);
    // Needs a real italic file in the system folders. With it the text is placed by a plain Td,
    // with no slanted matrix and no q and Q.
    ASSERT_TRUE(PoliceDuStyle(italique) && PoliceDuStyle(italique)->Italique());
    EXPECT_EQ(ContenuDe(Texte(10, 20, "A", italique)),
              "BT /R1 10 Tf 0 0 0 rg 28.346 777.197 Td <" + Hexa(italique, 'A') + "> Tj ET\n");
}

TEST(PdfPage, TraitsEtCadres)
{
    const struct {
        TxPrimitive Primitive;
        const char* Contenu;
    } cas[] = {
        {Trait(10, 20, 20, 20), "0 0 0 RG 0.85 w 28.346 785.197 m 56.693 785.197 l S\n"},
        {Trait(10, 20, 10, 30, 0x0000FF, 1), "0 0 1 RG 2.835 w 28.346 785.197 m 28.346 756.85 l S\n"},
        {Cadre(10, 20, 30, 10, -1, -1), ""},
        {Cadre(10, 20, 30, 10, 0), "0 0 0 RG 0.85 w 28.346 756.85 85.039 28.346 re S\n"},
        {Cadre(10, 20, 30, 10, -1, 0xFF0000), "1 0 0 rg 28.346 756.85 85.039 28.346 re f\n"},
        {Cadre(10, 20, 30, 10, 0, 0xFF0000), "1 0 0 rg 0 0 0 RG 0.85 w 28.346 756.85 85.039 28.346 re B\n"},
        {Ouvert(Cadre(10, 20, 30, 10, 0), {bcHaut, bcBas}),
         "0 0 0 RG 0.85 w 28.346 785.197 m 28.346 756.85 l 113.386 785.197 m 113.386 756.85 l S\n"},
        {Ouvert(Cadre(10, 20, 30, 10, -1, 0xFF0000, 2), {bcHaut}),
         "1 0 0 rg 28.346 762.52 m 28.346 785.197 l 113.386 785.197 l 113.386 762.52 l 113.386 759.389 110.848 "
         "756.85 107.717 756.85 c 34.016 756.85 l 30.885 756.85 28.346 759.389 28.346 762.52 c h f \n"},
        {Ouvert(Cadre(10, 20, 30, 10, 0, -1, 2), {bcBas}),
         "0 0 0 RG 0.85 w 28.346 756.85 m 28.346 779.528 l 28.346 782.659 30.885 785.197 34.016 785.197 c 107.717 "
         "785.197 l 110.848 785.197 113.386 782.659 113.386 779.528 c 113.386 756.85 l S\n"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ContenuDe(c.Primitive), QString::fromLatin1(c.Contenu)) << c.Contenu;
    }

    // A radius above half the height is half the height: 14.173 points.
    const QString arrondi = ContenuDe(Cadre(10, 20, 30, 10, 0, -1, 100));
    // The straight part of the bottom edge shrinks by the reduced radius at both ends: from 28.346
    // + 14.173 = 42.52 to 113.386 - 14.173 = 99.213.
    EXPECT_TRUE(arrondi.startsWith("0 0 0 RG 0.85 w 42.52 756.85 m 99.213 756.85 l ")) << arrondi.toStdString();
    EXPECT_TRUE(arrondi.endsWith(" 42.52 756.85 c h S\n")) << arrondi.toStdString();
}

// A drawing keeps its proportions and is centred in its box. The 10 by 5 one, in a box of 20 by 20
// mm, doubles to 20 by 10 mm with 5 mm free above and below, so it starts 15 mm from the top, at
// 799.37. Its line width of 2 becomes 4 mm, or 11.339 points. Spaces and tabs around a file name
// are ignored. A box without width, a broken or absent file and a drawing holding just text all
// write nothing, and the PDF must still pass its checks.
TEST(PdfPage, ImagesEtDessins)
{
    QTemporaryDir dossier;
    Poser(dossier, "carre.svg", "<svg viewBox='0 0 10 10'><rect width='10' height='10' fill='red'/></svg>");
    Poser(dossier, "large.svg",
          "<svg viewBox='0 0 10 5'><path d='M0 0 L10 5 Z' fill='red' stroke='blue' stroke-width='2' "
          "fill-rule='evenodd' stroke-linejoin='round' stroke-linecap='square'/></svg>");
    Poser(dossier, "casse.svg", "<svg viewBox='0 0 10 10'><!-- ");
    Poser(dossier, "texte.svg", "<svg viewBox='0 0 10 10'><text>logo</text></svg>");
    const struct {
        TxPrimitive Primitive;
        const char* Contenu;
    } cas[] = {
        {Image(10, 10, 10, 10, "carre.svg"),
         "q 1 0 0 rg 28.346 813.543 m 56.693 813.543 l 56.693 785.197 l 28.346 785.197 l h f Q\n"},
        {Image(10, 10, 10, 10, " carre.svg\t"),
         "q 1 0 0 rg 28.346 813.543 m 56.693 813.543 l 56.693 785.197 l 28.346 785.197 l h f Q\n"},
        {Image(10, 10, 20, 20, "large.svg"), "q 1 0 0 rg 0 0 1 RG 11.339 w 1 j 2 J 28.346 799.37 m 85.039 771.024 l "
                                             "h B* Q\n"},
        {Image(10, 10, 0, 20, "carre.svg"), ""},
        {Image(10, 10, 10, 10, "casse.svg"), ""},
        {Image(10, 10, 10, 10, "texte.svg"), ""},
        {Image(10, 10, 10, 10, "absent.svg"), ""},
        {Image(10, 10, 10, 10, ""), ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(ContenuDe(c.Primitive, 1, dossier.path()), QString::fromLatin1(c.Contenu)) << c.Contenu;
    }

    // A drawing of the document's store, read once for every primitive.
    auto d = Document(2);
    const QString cle = d->AjouterImage("<svg viewBox='0 0 10 10'><rect width='10' height='10' fill='red'/></svg>");
    ASSERT_EQ(cle, "image1");
    // Both pages get two images, but "image2" is a key the store never gave out, so one drawing
    // per page is expected.
    for (const auto& page : d->Pages)
        page->Primitives << Image(10, 10, 10, 10, {}, cle) << Image(10, 10, 10, 10, {}, "image2");
    const QByteArray pdf = PdfVerifie(d.get());
    for (int page : {0, 1}) {
        EXPECT_EQ(Contenu(pdf, page), "q 1 0 0 rg 28.346 813.543 m 56.693 813.543 l 56.693 785.197 l 28.346 785.197 "
                                      "l h f Q\n");
    }
}

TEST(PdfPage, PixelsDeLaPage)
{
    EXIGER_OUTIL("pdftoppm");
    QTemporaryDir dossier;
    Poser(dossier, "logo.svg", "<svg viewBox='0 0 10 10'><circle cx='5' cy='5' r='5' fill='#0000ff'/></svg>");
    auto d = Document(1);
    d->Pages[0]->Primitives << Cadre(10, 10, 50, 20, -1, 0xFF0000) << Image(100, 10, 20, 20, "logo.svg")
                            << Trait(10, 100, 190, 100, 0x00FF00, 2)
                            << Ouvert(Cadre(10, 150, 50, 20, 0, -1), {bcHaut, bcBas});
    // At 72 dots per inch one pixel is one point, which lets the millimetres below convert
    // directly.
    const QImage page = Rendu(PdfVerifie(d.get(), dossier.path()), 72);
    ASSERT_FALSE(page.isNull());
    const auto pixel = [&](double xMm, double yMm) {
        // The mask drops the alpha byte, so that colours compare as plain RGB values.
        return page.pixelColor(int(xMm * 72 / 25.4), int(yMm * 72 / 25.4)).rgb() & 0xFFFFFF;
    };
    EXPECT_EQ(pixel(35, 20), 0xFF0000u);  // inside the red box
    EXPECT_EQ(pixel(110, 20), 0x0000FFu); // the circle's centre
    // The point is 9 mm from the centre both ways, about 12.7 mm in all, beyond the 10 mm radius.
    EXPECT_EQ(pixel(101, 11), 0xFFFFFFu); // outside the circle, inside its box
    EXPECT_EQ(pixel(100, 100), 0x00FF00u);
    // At 150.2 mm this is pixel row 425, the one a line along the top edge, at 425.2 points, would
    // colour.
    EXPECT_EQ(pixel(35, 150.2), 0xFFFFFFu); // the open top of the frame
    // The line is 2 mm thick and centred on 100 mm, so it covers 99 to 101.
    EXPECT_EQ(pixel(35, 100.5), 0x00FF00u);
}
