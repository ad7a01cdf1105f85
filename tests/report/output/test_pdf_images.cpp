/*
 * Checks how PNG, BMP and JPEG pictures are read and how they are placed in a PDF. Small builders
 * make each file byte by byte, so that a single header field or row can be made wrong; Lu turns
 * the reading into one comparable string. PNG and BMP are decoded to RGB rows from the top, while
 * a JPEG keeps its own bytes and is passed on with its filter. The document cases then draw such
 * pictures by file name or by key and check object sharing, scaling and position. A picture that
 * cannot be read draws nothing and does not stop the writing.
 */
#include "report/output/PdfImages.h"

#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "tests/report/output/OutilsPdf.h"
#include "tests/support/Enfant.h"
#include "tests/support/Outils.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QImage>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <zlib.h>

#include <cstdio>
#include <cstdlib>

#include <jpeglib.h>

using namespace zov::report;
using namespace zov::test;

namespace {

// Most significant byte first, as PNG wants its numbers: 2 becomes 00 00 00 02.
QByteArray U32(uint32_t v)
{
    QByteArray r(4, '\0');
    for (int i = 0; i < 4; ++i)
        r[i] = char(v >> (24 - 8 * i));
    return r;
}

// The length counts the data alone, while the checksum covers the four letters of the chunk type
// as well.
QByteArray Morceau(const char* sorte, const QByteArray& donnees)
{
    const QByteArray corps = QByteArray(sorte) + donnees;
    return U32(uint32_t(donnees.size())) + corps
         + U32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(corps.constData()), uInt(corps.size()))));
}

// A PNG of those raw rows (each with its filter byte).
QByteArray Png(uint32_t largeur, uint32_t hauteur, int profondeur, int type, const QByteArray& rangees,
               const QByteArray& palette = {}, int entrelace = 0)
{
    // The two zero bytes are the compression and filter methods, for which PNG defines only 0.
    const QByteArray entete = U32(largeur) + U32(hauteur) + char(profondeur) + char(type) + '\0' + '\0'
                            + char(entrelace);
    QByteArray r = QByteArray("\x89PNG\r\n\x1a\n", 8) + Morceau("IHDR", entete);
    if (!palette.isEmpty())
        r += Morceau("PLTE", palette);
    // What follows those four bytes is a complete zlib stream, which is what IDAT holds.
    r += Morceau("IDAT", qCompress(rangees).mid(4)); // qCompress puts the length first
    return r + Morceau("IEND", {});
}

// Least significant byte first, the order of BMP: 2835, or 0x0B13, becomes 13 0B. Higher bits are
// dropped, which U32Le relies on for its lower half.
QByteArray U16Le(uint32_t v)
{
    QByteArray r(2, '\0');
    r[0] = char(v);
    r[1] = char(v >> 8);
    return r;
}
QByteArray U32Le(uint32_t v) { return U16Le(v) + U16Le(v >> 16); }

// A BMP with an info header of 40 bytes; rows as stored (padding included).
QByteArray Bmp(int32_t largeur, int32_t hauteur, int bits, uint32_t compression, const QByteArray& rangees,
               const QByteArray& palette = {}, uint32_t couleurs = 0)
{
    // Pixels start after the file header of 14 bytes, the info header of 40 and the palette. With
    // two palette entries of four bytes that is 62.
    const uint32_t debut = 14 + 40 + uint32_t(palette.size());
    QByteArray r = "BM" + U32Le(debut + uint32_t(rangees.size())) + U32Le(0) + U32Le(debut);
    // A negative height passes through the unsigned conversion with its bits unchanged, and in BMP
    // it means that the rows are stored from the top.
    r += U32Le(40) + U32Le(uint32_t(largeur)) + U32Le(uint32_t(hauteur)) + U16Le(1) + U16Le(bits) + U32Le(compression)
       + U32Le(uint32_t(rangees.size())) + U32Le(2835) + U32Le(2835) + U32Le(couleurs) + U32Le(0);
    return r + palette + rangees;
}

QByteArray Jpeg(const QImage& image)
{
    QByteArray r;
    QBuffer b(&r);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "JPG");
    return r;
}

// A CMYK JPEG of one colour, written by libjpeg (Qt writes none).
QByteArray JpegCmjn(int largeur = 3, int hauteur = 2)
{
    jpeg_compress_struct c{};
    jpeg_error_mgr erreurs{};
    c.err = jpeg_std_error(&erreurs);
    jpeg_create_compress(&c);
    // With a null buffer and a size of zero, libjpeg allocates the memory itself and enlarges it
    // as needed; the caller then has to free it.
    unsigned char* tampon = nullptr;
    unsigned long taille = 0;
    jpeg_mem_dest(&c, &tampon, &taille);
    c.image_width = JDIMENSION(largeur);
    c.image_height = JDIMENSION(hauteur);
    c.input_components = 4;
    c.in_color_space = JCS_CMYK;
    // Must follow the colour space and component count, from which it derives the defaults, and
    // precede the start of compression.
    jpeg_set_defaults(&c);
    jpeg_start_compress(&c, TRUE);
    QByteArray rangee;
    for (int x = 0; x < largeur; ++x)
        rangee += QByteArray::fromHex("ff00ff00");
    while (c.next_scanline < c.image_height) {
        JSAMPROW p = reinterpret_cast<JSAMPROW>(rangee.data());
        jpeg_write_scanlines(&c, &p, 1);
    }
    // Buffer address and size are final only after this call, since the buffer may have been moved
    // while growing. Destroying the compressor does not free it, so the bytes are copied first.
    jpeg_finish_compress(&c);
    jpeg_destroy_compress(&c);
    const QByteArray r(reinterpret_cast<const char*>(tampon), qsizetype(taille));
    free(tampon);
    return r;
}

// Gives the size, then the pixels in hexadecimal when the reader decoded them, or else the filter
// name: "1x1 010203" for one decoded pixel, "5x4 DCTDecode" for a JPEG.
QString Lu(const QByteArray& octets, int* composantes = nullptr)
{
    TxImageLue image;
    if (!LireImage(octets, image))
        return QStringLiteral("illisible");
    if (composantes)
        *composantes = image.Composantes;
    return QStringLiteral("%1x%2 ").arg(image.Largeur).arg(image.Hauteur)
         + QString::fromLatin1(image.Filtre.isEmpty() ? image.Octets.toHex() : image.Filtre.toLatin1());
}

} // namespace

TEST(PdfImages, LecturePng)
{
    // Each row of data starts with its filter byte. Transparency is blended on white: black at
    // alpha 0x80 gives 255 - 128 = 127, or 7f. Of 16 bits the upper eight are kept, so 1234 gives
    // 12. In the 2 bit palette row, 70 holds the indices 1 and 3; 3 lies outside the two colours
    // and takes the first. Cutting at 45 bytes ends the file four bytes into the IDAT data. The
    // two large pictures bring a single row of data each.
    const struct {
        const char* Nom;
        QByteArray Octets;
        const char* Lu;
    } cas[] = {
        {"rgba opaque et transparent", Png(2, 1, 8, 6, QByteArray::fromHex("00ff0000ff00000000")), "2x1 ff0000ffffff"},
        {"rgb 16 bits", Png(1, 1, 16, 2, QByteArray::fromHex("00123456789abc")), "1x1 12569a"},
        {"gris 1 bit", Png(3, 1, 1, 0, QByteArray::fromHex("00a0")), "3x1 ffffff000000ffffff"},
        {"gris 16 bits", Png(1, 1, 16, 0, QByteArray::fromHex("00abcd")), "1x1 ababab"},
        {"gris et alpha", Png(1, 1, 8, 4, QByteArray::fromHex("000080")), "1x1 7f7f7f"},
        {"palette 2 bits, index hors palette", Png(2, 1, 2, 3, QByteArray::fromHex("0070"), QByteArray::fromHex("102030405060")),
         "2x1 405060102030"},
        {"filtre inconnu lu brut", Png(1, 1, 8, 2, QByteArray::fromHex("07010203")), "1x1 010203"},
        {"entrelacé", Png(1, 1, 8, 2, QByteArray::fromHex("00010203"), {}, 1), "illisible"},
        {"rgb 4 bits", Png(1, 1, 4, 2, QByteArray::fromHex("0012"), {}), "illisible"},
        {"palette 16 bits", Png(1, 1, 16, 3, QByteArray::fromHex("000000"), QByteArray::fromHex("102030")), "illisible"},
        {"palette absente", Png(1, 1, 8, 3, QByteArray::fromHex("0000")), "illisible"},
        {"type 5", Png(1, 1, 8, 5, QByteArray::fromHex("0000")), "illisible"},
        {"rangées manquantes", Png(1, 2, 8, 2, QByteArray::fromHex("00010203")), "illisible"},
        {"sans IDAT", QByteArray("\x89PNG\r\n\x1a\n", 8) + Morceau("IHDR", QByteArray::fromHex("00000001000000010802000000")) + Morceau("IEND", {}),
         "illisible"},
        {"morceau coupé", Png(1, 1, 8, 2, QByteArray::fromHex("00010203")).left(45), "illisible"},
        {"trop de pixels", Png(20000, 5000, 1, 0, QByteArray(2501, '\0')), "illisible"},
        {"données trop courtes pour les rangées", Png(4000, 4000, 8, 6, QByteArray(16001, '\0')), "illisible"},
        {"GIF", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14), "illisible"},
        {"trois octets", QByteArray("\x89PN", 3), "illisible"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Lu(c.Octets), QString::fromLatin1(c.Lu)) << c.Nom;
    }

    // Far more data than the rows: the reading stops where the picture ends.
    QByteArray rangees = QByteArray::fromHex("00010203");
    // 64 MiB of zeros compress to a small file, so a reader that unpacked everything would use far
    // more memory than the single pixel needs.
    rangees += QByteArray(64 * 1024 * 1024, '\0');
    EXPECT_EQ(Lu(Png(1, 1, 8, 2, rangees)), "1x1 010203");
}

TEST(PdfImages, FiltresPngCommeQt)
{
    // Five rows, one per filter, of random bytes: the pixels Qt's own reader finds.
    QByteArray rangees;
    // Filters 0 to 4 come in order, so the last three rows are computed from a row that was itself
    // filtered; an error in one row would spread to those below.
    for (int filtre = 0; filtre < 5; ++filtre) {
        rangees += char(filtre);
        for (int i = 0; i < 7 * 3; ++i)
            rangees += char(QRandomGenerator::global()->bounded(256));
    }
    const QByteArray png = Png(7, 5, 8, 2, rangees);
    TxImageLue image;
    // ASSERT is needed here, as the loop indexes the decoded bytes directly.
    ASSERT_TRUE(LirePng(png, image));
    const QImage qt = QImage::fromData(png, "PNG");
    ASSERT_FALSE(qt.isNull());
    for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < 7; ++x) {
            const qsizetype i = (y * 7 + x) * 3;
            const QRgb p = qt.pixel(x, y);
            // Qt's pixel is forced opaque before the comparison, since the reader returns no
            // alpha.
            EXPECT_EQ(QColor(uint8_t(image.Octets[i]), uint8_t(image.Octets[i + 1]), uint8_t(image.Octets[i + 2])).rgb(),
                      p | 0xFF000000)
                << x << "," << y;
        }
    }
}

TEST(PdfImages, LectureBmp)
{
    const QByteArray palette = QByteArray::fromHex("0a141e00" "28323c00"); // (30, 20, 10) then (60, 50, 40)
    // BMP stores blue first and pads each row to four bytes: two pixels of 24 bits take six bytes
    // and two of padding. The first case stores a blue row and then a red one, and reads red first
    // because the picture starts at the bottom. In the 8 bit case, index 5 lies outside the two
    // colours and takes the first. Four 24 bit pixels make a row of 12 bytes, so a height of 4
    // needs 48 where only 16 are given.
    const struct {
        const char* Nom;
        QByteArray Octets;
        const char* Lu;
    } cas[] = {
        {"24 bits, du bas", Bmp(2, 2, 24, 0, QByteArray::fromHex("ff0000ff00000000" "0000ff0000ff0000")),
         "2x2 ff0000ff00000000ff0000ff"},
        {"32 bits, du haut, masques", Bmp(1, -1, 32, 3, QByteArray::fromHex("10203000")), "1x1 302010"},
        {"8 bits, index hors palette", Bmp(2, 1, 8, 0, QByteArray::fromHex("01050000"), palette, 2),
         "2x1 3c32281e140a"},
        {"4 bits", Bmp(2, 1, 4, 0, QByteArray::fromHex("10000000"), palette + QByteArray(56, '\0')),
         "2x1 3c32281e140a"},
        {"1 bit", Bmp(3, 1, 1, 0, QByteArray::fromHex("40000000"), palette), "3x1 1e140a3c32281e140a"},
        {"16 bits", Bmp(1, 1, 16, 0, QByteArray::fromHex("ffff0000")), "illisible"},
        {"RLE 8", Bmp(1, 1, 8, 1, QByteArray::fromHex("01000001"), palette, 2), "illisible"},
        {"24 bits avec masques", Bmp(1, 1, 24, 3, QByteArray::fromHex("01020300")), "illisible"},
        {"pixels manquants", Bmp(4, 4, 24, 0, QByteArray(16, '\0')), "illisible"},
        {"palette manquante", Bmp(1, 1, 8, 0, QByteArray::fromHex("00000000"), {}, 200), "illisible"},
        {"trop de pixels", Bmp(30000, 30000, 1, 0, QByteArray(64, '\0')), "illisible"},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(Lu(c.Octets), QString::fromLatin1(c.Lu)) << c.Nom;
    }
}

TEST(PdfImages, LectureJpeg)
{
    QImage gris(5, 4, QImage::Format_Grayscale8);
    gris.fill(128);
    QImage couleur(6, 3, QImage::Format_RGB32);
    couleur.fill(Qt::red);
    const QByteArray jpegGris = Jpeg(gris), jpegCouleur = Jpeg(couleur);
    int composantes = 0;
    EXPECT_EQ(Lu(jpegGris, &composantes), "5x4 DCTDecode");
    EXPECT_EQ(composantes, 1);
    EXPECT_EQ(Lu(jpegCouleur, &composantes), "6x3 DCTDecode");
    EXPECT_EQ(composantes, 3);
    TxImageLue image;
    ASSERT_TRUE(LireJpeg(JpegCmjn(), image));
    EXPECT_EQ(image.Composantes, 4);
    EXPECT_TRUE(image.Inverse);
    // The bytes are kept exactly as in the file, the CMYK values included; Inverse only records
    // that they must be read the other way round.
    EXPECT_EQ(image.Octets, JpegCmjn());
    EXPECT_EQ(QStringLiteral("%1x%2").arg(image.Largeur).arg(image.Hauteur), "3x2");

    EXPECT_FALSE(LireJpeg(QByteArray("\xFF\xD8\xFF\xDA\x00\x02\x00\x00", 8), image)); // scan before the frame
    // The frame gives a height of 0, and announces 17 bytes of header where only ten follow the
    // marker.
    EXPECT_FALSE(LireJpeg(QByteArray("\xFF\xD8\xFF\xC0\x00\x11\x08\x00\x00\x00\x03\x03\x00\x00", 14), image));
    // Cut inside its frame header.
    const QByteArray cmjn = JpegCmjn();
    // Eight bytes from the marker on reach the first byte of the width.
    EXPECT_FALSE(LireJpeg(cmjn.left(cmjn.indexOf("\xFF\xC0") + 8), image));
    // The image held the CMYK file from the earlier success; a failed reading must not leave those
    // bytes behind.
    EXPECT_TRUE(image.Octets.isEmpty());
}

// A JPEG cut short would print as half a picture, greyed below the cut: it
// is not read. Bytes after the end marker do not count.
TEST(PdfImages, JpegTronqueRefuse)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::blue);
    const QByteArray entier = Jpeg(image);
    const qsizetype scan = entier.indexOf("\xFF\xDA");
    ASSERT_GT(scan, 0);
    struct Cas {
        const char* Nom;
        QByteArray Octets;
        bool Lu;
    };
    // Removing two bytes takes away the end marker FF D9. The cut at scan + 14 falls just behind
    // the scan header, which takes two bytes of marker and twelve of header for three components,
    // so no picture data is left.
    const Cas cas[] = {
        {"entier", entier, true},
        {"suivi d'octets", entier + QByteArray("\0\0fin", 5), true},
        {"sans sa marque de fin", entier.left(entier.size() - 2), false},
        {"coupé dans ses données", entier.left((scan + entier.size()) / 2), false},
        {"coupé après l'en-tête du balayage", entier.left(scan + 14), false},
    };
    for (const Cas& c : cas) {
        TxImageLue lue;
        // The three functions must agree, since a file accepted by one and refused by another
        // would be treated differently depending on the way in.
        EXPECT_EQ(LireJpeg(c.Octets, lue), c.Lu) << c.Nom;
        EXPECT_EQ(LireImage(c.Octets, lue), c.Lu) << c.Nom;
        EXPECT_EQ(JpegComplet(c.Octets), c.Lu) << c.Nom;
    }
}

// A picture a template names that is a device or a pipe is not read: it
// draws nothing, in a child whose memory is capped.
TEST(PdfImages, FichierSansFinNonLu)
{
    QTemporaryDir d;
    QString zero, tube;
    ASSERT_TRUE(PoserFichiersSansFin(d.path(), zero, tube, QStringLiteral(".png")));
    for (const QString& chemin : {zero, tube}) {
        const TxIssueEnfant e = DansUnEnfantBorne([&] {
            TxImageLue image;
            return std::string(LireImageFichier(chemin, image) ? "lue" : "non lue");
        });
        // Fini is checked apart from the text: an endless device would fill the memory and a pipe
        // without a writer could block for good, and then there would be no answer to compare.
        EXPECT_TRUE(e.Fini) << chemin.toStdString() << " : " << e.Texte;
        EXPECT_EQ(e.Texte, "non lue") << chemin.toStdString();
    }
}

TEST(PdfImages, CheminsResolus)
{
    // Blanks and line ends around the name are removed, an absolute path ignores the folder, and
    // without a folder the name stays relative. A blank name gives an empty path and not the
    // folder itself.
    EXPECT_EQ(CheminImage(" \tlogo.png\r\n", "/modeles"), "/modeles/logo.png");
    EXPECT_EQ(CheminImage("/ailleurs/logo.png", "/modeles"), "/ailleurs/logo.png");
    EXPECT_EQ(CheminImage("logo.png", ""), "logo.png");
    EXPECT_EQ(CheminImage("  ", "/modeles"), "");
}

// A path written on another system: both separators, the rest as before.
TEST(PdfImages, CheminsDesDeuxSeparateurs)
{
    const struct {
        const char* Fichier;
        const char* Attendu;
    } cas[] = {
        {"Images\\logo.png", "/modeles/Images/logo.png"},
        {"Images/logo.png", "/modeles/Images/logo.png"},
        {"Images\\sous/logo.png", "/modeles/Images/sous/logo.png"},
        {"\\ailleurs\\logo.png", "/ailleurs/logo.png"},
        {"/ailleurs/logo.png", "/ailleurs/logo.png"},
    };
    for (const auto& c : cas)
        EXPECT_EQ(CheminImage(QString::fromUtf8(c.Fichier), QStringLiteral("/modeles")), QString::fromUtf8(c.Attendu)) << c.Fichier;
    QTemporaryDir d;
    ASSERT_TRUE(QDir(d.path()).mkpath(QStringLiteral("Images")));
    const QByteArray png = Png(2, 1, 8, 6, QByteArray::fromHex("00ff0000ff00000000"));
    QFile f(d.path() + QStringLiteral("/Images/logo.png"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(png);
    f.close();
    TxImageLue image;
    // The same conversion on a real file: on Linux a backslash is an ordinary character in a name,
    // so the unconverted path would find nothing.
    EXPECT_TRUE(LireImageFichier(CheminImage(QStringLiteral("Images\\logo.png"), d.path()), image));
}

// Gives each case its own temporary folder with a logo of 2 x 1 pixels, one opaque red and one
// fully transparent, which reads as white.
class PdfImagesDocument : public ::testing::Test {
protected:
    QTemporaryDir Dossier;
    QByteArray Rouge = Png(2, 1, 8, 6, QByteArray::fromHex("00ff0000ff00000000"));
    void SetUp() override { Poser(Dossier, "logo.png", Rouge); }
};

TEST_F(PdfImagesDocument, UnLogoSurChaquePage)
{
    auto d = Document(3);
    // A relative and an absolute name of one file share a single object. The third name differs in
    // case, finds no file and draws nothing.
    for (const auto& page : d->Pages)
        page->Primitives << Image(10, 20, 30, 10, "logo.png") << Image(10, 40, 30, 10, Dossier.filePath("logo.png"))
                         << Image(10, 60, 30, 10, "Logo.png");
    const QByteArray pdf = PdfVerifie(d.get(), Dossier.path());
    const QMap<int, QByteArray> objets = Objets(pdf);
    // Six fixed objects, a page and its contents three times, then one picture for the whole
    // document.
    EXPECT_EQ(objets.size(), 6 + 6 + 1);
    for (int page = 0; page < 3; ++page) {
        EXPECT_TRUE(objets[7 + 2 * page].contains(" /XObject << /Im1 13 0 R >> >>")) << page;
        // The matrix holds width, height and lower left corner in points: 30 mm is 85.039, 10 mm
        // is 28.346, and the bottom edge lies 297 - 20 - 10 = 267 mm up, or 756.85.
        EXPECT_EQ(Contenu(pdf, page), "q 85.039 0 0 28.346 28.346 756.85 cm /Im1 Do Q\n"
                                      "q 85.039 0 0 28.346 28.346 700.157 cm /Im1 Do Q\n");
    }
    EXPECT_TRUE(objets[13].startsWith("<< /Type /XObject /Subtype /Image /Width 2 /Height 1 /ColorSpace /DeviceRGB "
                                      "/BitsPerComponent 8 /Filter /FlateDecode /Length "));
    EXPECT_EQ(DonneesFlux(objets[13]).toHex(), "ff0000ffffff");
}

TEST_F(PdfImagesDocument, ImagesDuDocumentParCle)
{
    auto d = Document(2);
    const QString rouge = d->AjouterImage(Rouge);
    const QString bleu = d->AjouterImage(Png(1, 1, 8, 2, QByteArray::fromHex("000000ff")));
    // Adding the same bytes again returns the existing key, so a picture repeated on many rows is
    // stored once.
    EXPECT_EQ(d->AjouterImage(Rouge), rouge);
    d->Pages[0]->Primitives << Image(10, 20, 30, 10, {}, bleu) << Image(10, 20, 30, 10, "logo.png");
    // No picture has the key "image9"; it gets no number, as the list of three below shows.
    d->Pages[1]->Primitives << Image(10, 20, 30, 10, {}, rouge) << Image(10, 20, 30, 10, {}, bleu)
                            << Image(10, 20, 30, 10, {}, "image9");
    const QByteArray pdf = PdfVerifie(d.get(), Dossier.path());
    const QMap<int, QByteArray> objets = Objets(pdf);
    // Numbered in the order first met: the blue key, the file, the red key.
    EXPECT_TRUE(objets[7].contains(" /XObject << /Im1 11 0 R /Im2 12 0 R /Im3 13 0 R >>"));
    EXPECT_EQ(DonneesFlux(objets[11]).toHex(), "0000ff");
    EXPECT_EQ(DonneesFlux(objets[13]).toHex(), "ff0000ffffff");
    // A picture of the document keeps its proportions in its zone: the 2 x 1
    // red one is 20 mm wide and the 1 x 1 blue one 10 mm, centred in 30 mm.
    EXPECT_TRUE(Contenu(pdf, 0).startsWith("q 28.346 0 0 28.346 56.693 756.85 cm /Im1 Do Q\n"
                                           "q 85.039 0 0 28.346 28.346 756.85 cm /Im2 Do Q\n"));
    EXPECT_TRUE(Contenu(pdf, 1).startsWith("q 56.693 0 0 28.346 42.52 756.85 cm /Im3 Do Q\n"
                                           "q 28.346 0 0 28.346 56.693 756.85 cm /Im1 Do Q\n"));
}

TEST_F(PdfImagesDocument, ImageDuDocumentGardeSesProportions)
{
    // A square picture of a field in a wide zone: fitted, centred, never
    // stretched; the same picture from a file fills its zone.
    const QByteArray carre = Png(2, 2, 8, 2, QByteArray::fromHex("00ff0000ff0000" "00ff0000ff0000"));
    Poser(Dossier, "carre.png", carre);
    auto d = Document(1);
    const QString cle = d->AjouterImage(carre);
    d->Pages[0]->Primitives << Image(10, 20, 60, 20, {}, cle) << Image(10, 50, 60, 20, "carre.png")
                            << Image(100, 20, 20, 60, {}, cle);
    const QByteArray pdf = PdfVerifie(d.get(), Dossier.path());
    // The square is 20 mm wide in the 60 mm zone, so it starts at 10 + 20 = 30 mm, or 85.039. In
    // the tall zone it is centred in height: its bottom is 60 mm down, and 297 - 60 = 237 mm is
    // 671.811. File and key give two objects although the bytes are equal.
    EXPECT_EQ(Contenu(pdf), "q 56.693 0 0 56.693 85.039 728.504 cm /Im1 Do Q\n"
                            "q 170.079 0 0 56.693 28.346 643.465 cm /Im2 Do Q\n"
                            "q 56.693 0 0 56.693 283.465 671.811 cm /Im1 Do Q\n");
    if (OutilPresent("pdftoppm")) {
        const QImage page = Rendu(pdf, 72);
        ASSERT_FALSE(page.isNull());
        // Converts millimetres from the top left to a pixel at 72 dots per inch; the mask drops
        // the alpha, which would otherwise be FF.
        const auto pixel = [&](double xMm, double yMm) {
            return page.pixelColor(int(xMm * 72 / 25.4), int(yMm * 72 / 25.4)).rgb() & 0xFFFFFF;
        };
        EXPECT_EQ(pixel(40, 30), 0xFF0000u);
        // Left and right of the fitted square the zone stays white, while the same abscissa
        // further down is red, as the file fills its zone.
        EXPECT_EQ(pixel(15, 30), 0xFFFFFFu);
        EXPECT_EQ(pixel(65, 30), 0xFFFFFFu);
        EXPECT_EQ(pixel(15, 60), 0xFF0000u);
        EXPECT_EQ(pixel(110, 25), 0xFFFFFFu);
        EXPECT_EQ(pixel(110, 50), 0xFF0000u);
    }
}

TEST_F(PdfImagesDocument, ImagesIllisiblesSansDessin)
{
    // The standard fonts, as a workstation without any TrueType font writes them.
    const TxPosteSansPolices sansPolices;
    const struct {
        const char* Nom;
        QByteArray Octets;
    } illisibles[] = {
        {"entrelace.png", Png(1, 1, 8, 2, QByteArray::fromHex("00010203"), {}, 1)},
        {"seize.bmp", Bmp(1, 1, 16, 0, QByteArray::fromHex("ffff0000"))},
        {"rle.bmp", Bmp(1, 1, 8, 1, QByteArray::fromHex("01000001"), QByteArray(8, '\0'), 2)},
        {"logo.gif", QByteArray("GIF89a\x01\x00\x01\x00\x00\x00\x00;", 14)},
    };
    auto d = Document(1);
    for (const auto& i : illisibles) {
        Poser(Dossier, i.Nom, i.Octets);
        d->Pages[0]->Primitives << Image(10, 20, 30, 10, i.Nom);
    }
    d->Pages[0]->Primitives << Texte(10, 50, "Suite");
    const QByteArray pdf = PdfVerifie(d.get(), Dossier.path());
    // Six fixed objects, the page and its contents: no object was written for the four pictures.
    // The text after them is still drawn.
    EXPECT_EQ(Objets(pdf).size(), 8);
    EXPECT_EQ(Contenu(pdf), "BT /F1 10 Tf 0 0 0 rg 28.346 692.157 Td (Suite) Tj ET\n");
}

TEST_F(PdfImagesDocument, EspacesDeCouleurEtCmjn)
{
    QImage gris(5, 4, QImage::Format_Grayscale8);
    gris.fill(128);
    Poser(Dossier, "gris.jpg", Jpeg(gris));
    const QString cmjn = Poser(Dossier, "cmjn.jpg", JpegCmjn());
    auto d = Document(1);
    d->Pages[0]->Primitives << Image(10, 20, 30, 10, "gris.jpg") << Image(10, 40, 30, 10, "cmjn.jpg");
    const QByteArray pdf = PdfVerifie(d.get(), Dossier.path());
    const QMap<int, QByteArray> objets = Objets(pdf);
    EXPECT_TRUE(objets[9].startsWith("<< /Type /XObject /Subtype /Image /Width 5 /Height 4 /ColorSpace /DeviceGray "
                                     "/BitsPerComponent 8 /Filter /DCTDecode /Length "));
    // The JPEG is embedded byte for byte, without being decoded and compressed again.
    EXPECT_EQ(DonneesFlux(objets[9]), Jpeg(gris));
    // The reversed pairs in /Decode undo the inverted CMYK values; without them the picture would
    // print as its negative.
    EXPECT_TRUE(objets[10].startsWith("<< /Type /XObject /Subtype /Image /Width 3 /Height 2 /ColorSpace /DeviceCMYK "
                                      "/BitsPerComponent 8 /Filter /DCTDecode /Decode [1 0 1 0 1 0 1 0] /Length "));
    if (OutilPresent("pdfimages")) {
        const QString liste = Poppler("pdfimages", {"-list"}, pdf);
        // The line break inside the raw string is part of the pattern and ties it to the start of
        // a line. The columns are page, number, type, width, height, colour, components, bits and
        // encoding.
        EXPECT_TRUE(liste.contains(QRegularExpression(R"(
\s*1\s+0\s+image\s+5\s+4\s+gray\s+1\s+8\s+jpeg)"))) << liste.toStdString();
        EXPECT_TRUE(liste.contains(QRegularExpression(R"(
\s*1\s+1\s+image\s+3\s+2\s+cmyk\s+4\s+8\s+jpeg)"))) << liste.toStdString();
    }

    // In PDF/A the CMYK picture stops the writing, by file and by field.
    EXPECT_EQ(Refus<ExReport>([&] { PdfAEnOctets(d.get(), Dossier.path(), {}); }),
              QStringLiteral("PDF/A : l'image « %1 » est en CMJN ; un PDF/A de profil RVB ne la porte pas "
                             "(l'enregistrer en RVB)")
                  .arg(cmjn));
    auto champ = Document(1);
    champ->Pages[0]->Primitives << Image(10, 20, 30, 10, {}, champ->AjouterImage(JpegCmjn()));
    EXPECT_EQ(Refus<ExReport>([&] { PdfAEnOctets(champ.get(), {}, {}); }),
              "PDF/A : l'image d'un champ est en CMJN ; un PDF/A de profil RVB ne la porte pas (l'enregistrer en RVB)");
}

TEST_F(PdfImagesDocument, BmpDuBasALEndroit)
{
    // The byte checks elsewhere cannot tell whether a picture is upside down on paper, so this
    // case depends on a real rendering.
    EXIGER_OUTIL("pdftoppm");
    // Stored from the bottom: a blue row, then a red one.
    Poser(Dossier, "deux.bmp", Bmp(1, 2, 24, 0, QByteArray::fromHex("ff000000" "0000ff00")));
    auto d = Document(1);
    d->Pages[0]->Primitives << Image(0, 0, 100, 100, "deux.bmp");
    const QImage page = Rendu(PdfVerifie(d.get(), Dossier.path()), 36);
    ASSERT_FALSE(page.isNull());
    const auto pixel = [&](double xMm, double yMm) {
        return page.pixelColor(int(xMm * 36 / 25.4), int(yMm * 36 / 25.4)).rgb() & 0xFFFFFF;
    };
    // Near the top of the 100 mm square the red row must show, although it is stored last, and the
    // blue one near the bottom. The third point lies to the right of the picture.
    EXPECT_EQ(pixel(50, 10), 0xFF0000u);
    EXPECT_EQ(pixel(50, 90), 0x0000FFu);
    EXPECT_EQ(pixel(150, 50), 0xFFFFFFu);
}
