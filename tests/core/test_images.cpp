/*
 * Builds solid-colour pictures in memory, passes their encoded bytes and a file name to
 * ReduireImage, then decodes what comes back. The name is an in-out argument, so the tests check
 * it after the call as well as the bytes. Three outcomes are covered: content handed back
 * untouched, a picture re-encoded under a .jpg name, and a refusal when the content cannot be
 * decoded.
 */
#include "core/Images.h"
#include "core/Types.h"
#include "tests/support/Outils.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

class Images : public ::testing::Test {
protected:
    // Set before the first test of the suite, so that Qt needs no display if it starts a GUI
    // platform.
    static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }
};

QByteArray Encoder(const QImage& image, const char* format)
{
    QByteArray d;
    QBuffer b(&d);
    b.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&b, format));
    return d;
}

QByteArray Photo(int w, int h, const char* format)
{
    QImage i(w, h, QImage::Format_RGB32);
    i.fill(QColor(30, 120, 200));
    return Encoder(i, format);
}

// A failed decode gives a null image of size 0 x 0, which then fails the callers' size checks.
QImage Lire(const QByteArray& d)
{
    QImage i;
    i.loadFromData(d);
    return i;
}

// The first luminance quantisation value: 5 for libjpeg's quality 85
// (16 scaled by 200 - 2 x 85 percent, rounded).
int PremierQuantifiant(const QByteArray& jpeg)
{
    // The marker FF DB is followed by two length bytes and one byte for precision and table
    // number, so the first value sits 5 bytes after the marker's start.
    const int i = int(jpeg.indexOf(QByteArrayLiteral("\xFF\xDB")));
    return i < 0 ? -1 : uchar(jpeg.at(i + 5));
}

TEST_F(Images, GrandePhotoReduiteEnJpeg85)
{
    QString nom = QStringLiteral("photo.JPEG");
    const QByteArray r = ReduireImage(Photo(4000, 3000, "JPG"), nom);
    EXPECT_EQ(nom, QStringLiteral("photo.jpg"));
    const QImage i = Lire(r);
    EXPECT_EQ(i.size(), QSize(2000, 1500));
    EXPECT_EQ(PremierQuantifiant(r), 5);
}

TEST_F(Images, CasDuTableau)
{
    // The BMP is small enough to keep its size but still becomes a JPEG. For the strip, 1 x 2000 /
    // 3000 gives 0.67 and the height must come out as 1, not 0. For the tall one, 1001 x 2000 /
    // 4001 gives 500.
    struct {
        const char* Nom;
        int W, H;
        const char* Format;
        const char* NomFinal;
        QSize Taille;
        bool Inchange;
    } cas[] = {
        {"carte.png", 1500, 1000, "PNG", "carte.png", {1500, 1000}, true},
        {"petite.jpg", 1500, 1000, "JPG", "petite.jpg", {1500, 1000}, true},
        {"scan.bmp", 1500, 1000, "BMP", "scan.jpg", {1500, 1000}, false},
        {"bande.png", 3000, 1, "PNG", "bande.jpg", {2000, 1}, false},
        {"haute.png", 1001, 4001, "PNG", "haute.jpg", {500, 2000}, false},
    };
    for (const auto& c : cas) {
        const QByteArray source = Photo(c.W, c.H, c.Format);
        QString nom = QString::fromLatin1(c.Nom);
        const QByteArray r = ReduireImage(source, nom);
        EXPECT_EQ(nom, QString::fromLatin1(c.NomFinal)) << c.Nom;
        EXPECT_EQ(r == source, c.Inchange) << c.Nom;
        EXPECT_EQ(Lire(r).size(), c.Taille) << c.Nom;
    }
}

TEST_F(Images, TransparentDevientBlanc)
{
    QImage i(2500, 100, QImage::Format_ARGB32);
    // Qt::transparent is black with zero alpha, so merely dropping the alpha channel would give
    // black. The width of 2500 forces a reduction.
    i.fill(Qt::transparent);
    QString nom = QStringLiteral("logo.png");
    const QImage r = Lire(ReduireImage(Encoder(i, "PNG"), nom));
    ASSERT_FALSE(r.isNull());
    const QColor c = r.pixelColor(10, 10);
    EXPECT_GE(c.red(), 250);
    EXPECT_GE(c.green(), 250);
    EXPECT_GE(c.blue(), 250);
}

TEST_F(Images, AutresFichiersInchanges)
{
    const QByteArray pdf = QByteArrayLiteral("%PDF-1.4 ...");
    QString nom = QStringLiteral("facture.pdf");
    EXPECT_EQ(ReduireImage(pdf, nom), pdf);
    EXPECT_EQ(nom, QStringLiteral("facture.pdf"));
    // Empty content comes back empty even under an image name; it is not refused as unreadable.
    QString vide = QStringLiteral("vide.jpg");
    EXPECT_TRUE(ReduireImage(QByteArray(), vide).isEmpty());
    EXPECT_EQ(vide, QStringLiteral("vide.jpg"));
}

TEST_F(Images, ImageIllisibleRefuseeAvecLErreurDuLecteur)
{
    EXPECT_GT(QImageReader::allocationLimit(), 0) << "the reader keeps its allocation limit";
    const QByteArray jpeg = Photo(3000, 2000, "JPG");
    // Plain text, a JPEG cut in half and a bare PNG signature. The half file still has a valid
    // start, so a partly decoded picture must not be accepted.
    struct {
        const char* Nom;
        QByteArray Contenu;
    } cas[] = {
        {"faux.jpg", QByteArrayLiteral("ceci n'est pas une image")},
        {"coupee.jpg", jpeg.left(jpeg.size() / 2)},
        {"faux.png", QByteArrayLiteral("\x89PNG\r\n\x1A\n tronqué")},
    };
    for (const auto& c : cas) {
        QString nom = QString::fromLatin1(c.Nom);
        const QString m = Refus([&] { ReduireImage(c.Contenu, nom); });
        EXPECT_TRUE(m.startsWith(QStringLiteral("L'image %1 ne se lit pas : ").arg(QLatin1String(c.Nom)))) << m.toStdString();
        EXPECT_EQ(nom, QString::fromLatin1(c.Nom));
    }
}

} // namespace
