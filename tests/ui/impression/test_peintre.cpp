// The page painter draws what the PDF shows.
#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/preview/Peintre.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Texte.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::report;

namespace {

// Pixels per millimetre at 96 dpi, about 3.78: a width of 210 mm gives 794 pixels.
constexpr double Ppp96 = 96 / 25.4;

// Paints one page on a white image whose size comes from the page in millimetres. The page index
// is not checked, so it must exist in the document.
QImage Peindre(const TxDocumentRendu& d, int page = 0, const TxOptionsPeintre& options = {}, const QString& images = {})
{
    QImage image(int(std::lround(d.LargeurPage * Ppp96)), int(std::lround(d.HauteurPage * Ppp96)), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    TxOptionsPeintre o = options;
    // Pictures added with AjouterImage are named by a key, so the painter needs the document that
    // holds them. A document chosen by the caller is kept, and the copy leaves the caller's
    // options unchanged.
    if (!o.Document)
        o.Document = &d;
    PeindrePage(&p, d.Pages[size_t(page)].get(), Ppp96, {}, images, o);
    // Painting must be finished before the image is handed over.
    p.end();
    return image;
}

// Compares channel by channel and ignores alpha. The default gap of 40 leaves room for two
// renderers that smooth edges differently; the tests pass 8 where a flat colour is expected.
bool Proche(QRgb a, QRgb b, int ecart = 40)
{
    return std::abs(qRed(a) - qRed(b)) <= ecart && std::abs(qGreen(a) - qGreen(b)) <= ecart
        && std::abs(qBlue(a) - qBlue(b)) <= ecart;
}

// Counts the pixels darker than mid-grey, as a measure of ink. QRect's bottom and right are the
// last pixels inside, hence the <= in both loops. The rectangle must lie within the image.
int Sombres(const QImage& image, const QRect& r)
{
    int n = 0;
    for (int y = r.top(); y <= r.bottom(); ++y)
        for (int x = r.left(); x <= r.right(); ++x)
            n += qGray(image.pixel(x, y)) < 128;
    return n;
}

TEST(Peintre, Refus)
{
    auto d = test::Document(1);
    QImage image(10, 10, QImage::Format_RGB32);
    QPainter p(&image);
    const struct {
        QPainter* Peintre;
        const TxPageRendue* Page;
        double Echelle;
        // The text is part of the contract: each case must throw ExReport with exactly this
        // message.
        const char* Message;
    } cas[] = {{nullptr, d->Pages[0].get(), 1, "Peintre : aucun canevas"},
               {&p, nullptr, 1, "Peintre : aucune page à peindre"},
               {&p, d->Pages[0].get(), 0, "Peintre : l'échelle doit être positive"},
               {&p, d->Pages[0].get(), -2, "Peintre : l'échelle doit être positive"}};
    for (const auto& c : cas) {
        try {
            PeindrePage(c.Peintre, c.Page, c.Echelle, {}, {});
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.Message;
        } catch (const ExReport& e) {
            EXPECT_EQ(e.Message(), U(c.Message));
        }
    }
}

TEST(Peintre, CommeLePdfA96Dpi)
{
    EXIGER_OUTIL("pdftoppm");
    auto d = test::Document(1);
    auto& prims = d->Pages[0]->Primitives;
    prims.push_back(test::Cadre(20, 20, 60, 30, 0x000000, 0x3366CC));
    prims.push_back(test::Trait(20, 80, 180, 80, 0xFF0000, 1.5));
    TxStyle st = test::Style(U("Arial"), 24);
    prims.push_back(test::Texte(20, 100, U("Total"), st));
    // The same document goes through the PDF writer and through the painter at one resolution, so
    // a given pixel is the same place in both images.
    const QImage pdf = test::Rendu(PdfEnOctets(d.get(), {}), 96);
    const QImage ecran = Peindre(*d);
    ASSERT_EQ(pdf.size(), ecran.size());
    const auto px = [](double mm) { return int(std::lround(mm * Ppp96)); };
    // In order: the middle of the frame, the line, two blank places, 1 mm inside the frame's
    // corner, and the line near its right end.
    const QPoint sondes[] = {{px(50), px(35)},  {px(100), px(80)}, {px(150), px(150)},
                             {px(10), px(10)},  {px(21), px(21)},  {px(170), px(80)}};
    for (const QPoint& s : sondes)
        EXPECT_TRUE(Proche(pdf.pixel(s), ecran.pixel(s)))
            << s.x() << "," << s.y() << " pdf " << std::hex << pdf.pixel(s) << " écran " << ecran.pixel(s);
    // Agreement alone would also hold if both images were blank, so the fill and the line are
    // checked against their own colours.
    EXPECT_TRUE(Proche(ecran.pixel(px(50), px(35)), qRgb(0x33, 0x66, 0xCC), 8));
    EXPECT_TRUE(Proche(ecran.pixel(px(100), px(80)), qRgb(0xFF, 0, 0), 8));
    // The word covers the same place with about as much ink.
    const QRect mot(px(18), px(98), px(40), px(14));
    const int a = Sombres(pdf, mot), b = Sombres(ecran, mot);
    // Guards the next comparison, which two empty areas would pass.
    EXPECT_GT(a, 100);
    // Glyphs are smoothed differently, so a fifth is allowed: with 500 dark pixels in the PDF, the
    // screen may have 400 to 600.
    EXPECT_NEAR(b, a, a / 5);
    EXPECT_EQ(Sombres(ecran, QRect(px(18), px(115), px(40), px(10))), 0);
}

TEST(Peintre, LeNombreDePages)
{
    auto d = test::Document(1);
    d->Pages[0]->Primitives.push_back(test::Texte(20, 20, U("Page 1 / ") + MarqueNbPages));
    auto attendu = test::Document(1);
    attendu->Pages[0]->Primitives.push_back(test::Texte(20, 20, U("Page 1 / 12")));
    TxOptionsPeintre o;
    // The document has a single page, so the 12 can come from this option alone. The image must
    // then equal, pixel for pixel, the one with 12 written out.
    o.NbPages = 12;
    EXPECT_EQ(Peindre(*d, 0, o), Peindre(*attendu));
}

TEST(Peintre, UneImageIllisibleNeDessineRien)
{
    QTemporaryDir t;
    // Begins like a PNG but holds no picture, so the file is found and its decoding fails. The
    // other name, absente.png, is not on disk at all.
    const QString fichier = test::Poser(t, U("casse.png"), QByteArray("\x89PNG pas une image", 19));
    auto d = test::Document(1);
    d->Pages[0]->Primitives.push_back(test::Image(10, 10, 50, 50, U("casse.png")));
    d->Pages[0]->Primitives.push_back(test::Image(70, 10, 50, 50, U("absente.png")));
    QImage blanc(Peindre(*test::Document(1)));
    // Exact equality with a blank page: neither a placeholder nor a border may be drawn.
    EXPECT_EQ(Peindre(*d, 0, {}, t.path()), blanc);
    EXPECT_FALSE(ImageLisible(U("casse.png"), t.path()));
    double r = 0;
    EXPECT_FALSE(ProportionsImage(U("casse.png"), t.path(), r));

    QImage png(40, 20, QImage::Format_RGB32);
    png.fill(Qt::green);
    ASSERT_TRUE(png.save(t.filePath(U("vert.png"))));
    ViderCacheImages();
    EXPECT_TRUE(ImageLisible(U("vert.png"), t.path()));
    // Here the full path is given with an empty folder, where the line above gives a bare name and
    // its folder. The ratio is width over height, 40 / 20 = 2.
    ASSERT_TRUE(ProportionsImage(t.filePath(U("vert.png")), {}, r));
    EXPECT_DOUBLE_EQ(r, 2.0);
    auto v = test::Document(1);
    v->Pages[0]->Primitives.push_back(test::Image(10, 10, 50, 50, U("vert.png")));
    // 35 mm is the centre of a zone that runs from 10 to 60 mm.
    EXPECT_TRUE(Proche(Peindre(*v, 0, {}, t.path()).pixel(int(35 * Ppp96), int(35 * Ppp96)), qRgb(0, 255, 0), 8));
}

TEST(Peintre, DessinSvgDuModeleEtImageDuDocument)
{
    QTemporaryDir t;
    test::Poser(t, U("rond.svg"),
                "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 10 10\"><circle cx=\"5\" cy=\"5\" r=\"5\" "
                "fill=\"#FF0000\"/></svg>");
    auto d = test::Document(1);
    d->Pages[0]->Primitives.push_back(test::Image(10, 10, 40, 40, U("rond.svg")));
    QImage png(8, 8, QImage::Format_RGB32);
    png.fill(Qt::blue);
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    png.save(&b, "PNG");
    const QString cle = d->AjouterImage(octets);
    ASSERT_FALSE(cle.isEmpty());
    // An empty file name with a key takes the picture from the document instead of the folder.
    d->Pages[0]->Primitives.push_back(test::Image(100, 10, 40, 40, {}, cle));
    const QImage i = Peindre(*d, 0, {}, t.path());
    EXPECT_TRUE(Proche(i.pixel(int(30 * Ppp96), int(30 * Ppp96)), qRgb(255, 0, 0), 8));
    EXPECT_TRUE(Proche(i.pixel(int(11 * Ppp96), int(11 * Ppp96)), qRgb(255, 255, 255), 8)); // outside the circle
    EXPECT_TRUE(Proche(i.pixel(int(120 * Ppp96), int(30 * Ppp96)), qRgb(0, 0, 255), 8));
    double r = 0;
    // The drawing has no pixel size; its 10 by 10 viewBox gives the ratio.
    ASSERT_TRUE(ProportionsImage(U("rond.svg"), t.path(), r));
    EXPECT_DOUBLE_EQ(r, 1.0);
}

TEST(Peintre, ImageDuDocumentGardeSesProportions)
{
    // A square picture of a field in a wide zone and in a tall one is drawn
    // square and centred; from a file it fills the zone.
    QTemporaryDir t;
    QImage carre(4, 4, QImage::Format_RGB32);
    carre.fill(Qt::red);
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    carre.save(&b, "PNG");
    // The same bytes serve as file and as document picture, so a difference in drawing comes from
    // the route alone.
    test::Poser(t, U("carre.png"), octets);
    auto d = test::Document(1);
    const QString cle = d->AjouterImage(octets);
    ASSERT_FALSE(cle.isEmpty());
    d->Pages[0]->Primitives << test::Image(10, 20, 60, 20, {}, cle) << test::Image(10, 50, 60, 20, U("carre.png"))
                            << test::Image(100, 20, 20, 60, {}, cle);
    const QImage i = Peindre(*d, 0, {}, t.path());
    const auto pixel = [&](double xMm, double yMm) { return i.pixel(int(xMm * Ppp96), int(yMm * Ppp96)); };
    // The 60 by 20 zone at x = 10 leaves a 20 mm square from 30 to 50, so 15 and 65 are white
    // while 31 and 49 are red. The file fills its zone, so 15 and 65 are red there. In the 20 by
    // 60 zone at y = 20 the square runs from 40 to 60, with white at 25 and 75.
    const struct {
        double X, Y;
        QRgb Couleur;
    } cas[] = {
        {40, 30, qRgb(255, 0, 0)},     {15, 30, qRgb(255, 255, 255)}, {65, 30, qRgb(255, 255, 255)},
        {31, 21, qRgb(255, 0, 0)},     {49, 39, qRgb(255, 0, 0)},     {15, 60, qRgb(255, 0, 0)},
        {65, 60, qRgb(255, 0, 0)},     {110, 25, qRgb(255, 255, 255)}, {110, 50, qRgb(255, 0, 0)},
        {110, 75, qRgb(255, 255, 255)},
    };
    for (const auto& c : cas)
        EXPECT_TRUE(Proche(pixel(c.X, c.Y), c.Couleur, 8)) << c.X << " " << c.Y;
}

TEST(Peintre, PoliceDuStyle)
{
    QFont f;
    TxStyle st = test::Style(U("Police Inexistante"), 12, true, true);
    st.Souligne = true;
    PoserPoliceDuStyle(f, st, 4);
    EXPECT_EQ(f.family(), U("Arial"));
    // 12 points are 4.23 mm; at 4 pixels per millimetre that is 16.93, rounded to 17.
    EXPECT_EQ(f.pixelSize(), int(std::lround(12 * 25.4 / 72 * 4)));
    EXPECT_TRUE(f.bold());
    EXPECT_TRUE(f.italic());
    EXPECT_TRUE(f.underline());
}

} // namespace
