/*
 * Decides by the file's extension whether a picture is stored as it came or redrawn, and does the
 * redrawing in memory. ReduireImage decodes the bytes, returns them untouched when they already
 * fit, and otherwise paints a scaled copy on white and encodes it as JPEG. The name is both an
 * input, which selects the decoder, and an output, which follows the new format. Decoding and
 * encoding failures leave through Illisible as EZov.
 */
#include "core/Images.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>

#include <cmath>

namespace zov {

namespace {

constexpr int CoteMax = 2000;
constexpr int Qualite = 85;

// The decoder for the name's extension, empty for any other file.
QByteArray FormatDuNom(const QString& nom)
{
    // Lower-cased first, so "SCAN.JPG" and "scan.jpg" take the same path.
    const QString ext = QFileInfo(nom).suffix().toLower();
    if (ext == QLatin1String("jpg") || ext == QLatin1String("jpeg") || ext == QLatin1String("jfif"))
        return "jpeg";
    if (ext == QLatin1String("png"))
        return "png";
    if (ext == QLatin1String("bmp"))
        return "bmp";
    return {};
}

// A JPEG cut short still decodes, its missing part painted grey: one whose
// data holds no end-of-image marker is refused instead.
bool JpegTronque(const QByteArray& d) { return !d.contains(QByteArrayLiteral("\xFF\xD9")); }

[[noreturn]] void Illisible(const QString& nom, const QString& raison)
{
    throw EZov(Format(Traduire("L'image %s ne se lit pas : %s"), {QFileInfo(nom).fileName(), raison}));
}

// Expects a name that has an extension, which holds once FormatDuNom has recognised it: the dot is
// kept from the name, so "plan.bmp" gives "plan." and then "plan.jpg".
QString AvecExtensionJpg(const QString& nom)
{
    const QString suffixe = QFileInfo(nom).suffix();
    return nom.left(nom.size() - suffixe.size()) + QStringLiteral("jpg");
}

} // namespace

QByteArray ReduireImage(const QByteArray& contenu, QString& nomFichier)
{
    if (contenu.isEmpty())
        return contenu;
    const QByteArray format = FormatDuNom(nomFichier);
    if (format.isEmpty())
        return contenu;

    QBuffer tampon;
    tampon.setData(contenu);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon, format);
    lecteur.setDecideFormatFromContent(false);
    QImage image;
    if (!lecteur.read(&image))
        Illisible(nomFichier, lecteur.errorString());
    // Checked after the decoder has succeeded, so that its own error message comes first when it
    // has one.
    if (format == "jpeg" && JpegTronque(contenu))
        Illisible(nomFichier, Traduire("le fichier JPEG est incomplet"));

    const int w = image.width();
    const int h = image.height();
    const int cote = std::max(w, h);
    // A side of exactly 2000 still passes through, byte for byte and under its own name. A bitmap
    // goes on whatever its size.
    if (w < 1 || h < 1 || (cote <= CoteMax && format != "bmp"))
        return contenu;

    // Capped at 1 so that a small bitmap is re-encoded without being enlarged. A 4000 x 3000
    // picture gets 0.5 and becomes 2000 x 1500; a 10000 x 2 strip gets 0.2, and its height,
    // rounded to 0, is raised to 1.
    const double echelle = std::min(1.0, double(CoteMax) / cote);
    const int nw = std::max(1, int(std::nearbyint(w * echelle)));
    const int nh = std::max(1, int(std::nearbyint(h * echelle)));

    // JPEG has no transparency: the white ground shows where a PNG was transparent.
    QImage sortie(nw, nh, QImage::Format_RGB32);
    sortie.fill(Qt::white);
    {
        QPainter p(&sortie);
        p.setRenderHint(QPainter::SmoothPixmapTransform, true);
        // A smooth scale first: drawing alone samples too coarsely when the
        // picture shrinks a lot.
        const QImage reduite = echelle < 1.0
            ? image.scaled(nw, nh, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            : image;
        p.drawImage(QRect(0, 0, nw, nh), reduite);
    }

    QByteArray jpeg;
    QBuffer ecrit(&jpeg);
    ecrit.open(QIODevice::WriteOnly);
    QImageWriter ecrivain(&ecrit, "jpeg");
    ecrivain.setQuality(Qualite);
    if (!ecrivain.write(sortie))
        Illisible(nomFichier, ecrivain.errorString());
    // Renamed only once the encoding has succeeded, so a caller that catches the exception still
    // holds the original name.
    nomFichier = AvecExtensionJpg(nomFichier);
    return jpeg;
}

} // namespace zov
