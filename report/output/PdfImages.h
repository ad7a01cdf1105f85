#pragma once
// Raster pictures of the PDF writer, read by readers of its own: JPEG by its
// header only (the data goes into the file unchanged), PNG and BMP decoded
// to 8-bit RGB, transparency laid on white. Interlaced PNG, 16-bit and
// run-length BMP and every other format are not read: such a picture draws
// nothing (unless it is an SVG drawing, report/output/Svg.h).
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <cstdint>

namespace zov::report {

struct TxImageLue {
    int32_t Largeur = 0, Hauteur = 0; // pixels
    int32_t Composantes = 0;          // 1 grey, 3 RGB, 4 CMYK
    QByteArray Octets;                // JPEG: the whole file; else rows from the top, no padding
    QString Filtre;                   // "DCTDecode" for JPEG data, empty for pixels
    bool Inverse = false;             // CMYK JPEG, written with an inverting Decode
};

struct TxImageObjet {
    QString Chemin; // the resolved file; empty for a picture of the document's store
    TxImageLue Image;
    int32_t Numero = 0; // its PDF object
};

// Pictures whose RGB pixels would pass this are not read.
inline constexpr qint64 PixelsRvbMax = qint64(256) * 1024 * 1024;

// False (and the picture cleared) for what cannot be read; never raises.
bool LireImage(const QByteArray& octets, TxImageLue& image);
bool LireImageFichier(const QString& fichier, TxImageLue& image);
// A truncated JPEG (no end marker after its first scan) is not read: it
// would print as half a picture.
bool LireJpeg(const QByteArray& octets, TxImageLue& image);
// The JPEG's markers are whole up to its first scan, and its end marker
// follows.
bool JpegComplet(QByteArrayView octets);
bool LirePng(const QByteArray& octets, TxImageLue& image);
bool LireBmp(const QByteArray& octets, TxImageLue& image);

// The file trimmed of blanks and control characters; a relative path is
// taken in the folder when there is one.
QString CheminImage(const QString& fichier, const QString& dossier);

// The box a picture of the document's store takes in its zone (millimetres):
// its proportions kept, as large as the zone allows, centred. A field's
// picture (a round logo) has no size of its own in the template, unlike a
// file the designer sized its zone to, which fills its zone. Unchanged when
// a size is not positive.
struct TxCadreImage {
    double X = 0, Y = 0, Largeur = 0, Hauteur = 0;
};
TxCadreImage CadrerImage(double x, double y, double largeur, double hauteur, double largeurPx, double hauteurPx);

} // namespace zov::report
