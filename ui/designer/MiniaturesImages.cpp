/*
 * Turns an image file into a small opaque picture fitted in a square, and reports the source's own
 * dimensions. ChargerMiniature reads the bytes once, then takes one of two paths: an SVG is drawn
 * by the print engine, anything else is decoded by Qt and passed to RendreMiniature for flattening
 * and scaling. Failures come back as a null image with both dimensions at 0.
 */
#include "ui/designer/MiniaturesImages.h"

#include "platform/rtl/Fichiers.h"
#include "report/output/PdfImages.h"
#include "report/output/Svg.h"
#include "report/preview/Peintre.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <memory>

namespace zov {

TxCacheMiniatures& CacheMiniatures()
{
    static TxCacheMiniatures cache(400);
    return cache;
}

QImage RendreMiniature(const QImage& image, int32_t cote, const QColor& fond)
{
    if (image.isNull() || cote <= 0)
        return {};
    const QRect r = RectAjuste(QRect(0, 0, cote, cote), image.width(), image.height());
    if (r.isEmpty())
        return {};
    QImage resultat(r.size(), QImage::Format_RGB32);
    resultat.fill(fond);
    QPainter p(&resultat);
    QImage source = image;
    if (image.hasAlphaChannel()) {
        // Flattening needs a second full-size copy at 4 bytes a pixel, about 96 MB for 6000 x
        // 4000. That size is exactly the limit and still takes the copy; anything larger is
        // blended and shrunk in one draw.
        if (qint64(image.width()) * image.height() > 24000000) {
            p.setRenderHint(QPainter::SmoothPixmapTransform, true);
            p.drawImage(resultat.rect(), image);
            return resultat;
        }
        source = QImage(image.size(), QImage::Format_RGB32);
        source.fill(fond);
        QPainter a(&source);
        a.drawImage(0, 0, image);
    }
    // Equal size counts as enlarging. A 32 x 32 source in a 96 x 96 result keeps hard pixel edges;
    // smoothing applies once either side shrinks.
    const bool agrandir = r.width() >= source.width() && r.height() >= source.height();
    p.drawImage(0, 0, source.scaled(r.size(), Qt::IgnoreAspectRatio,
                                    agrandir ? Qt::FastTransformation : Qt::SmoothTransformation));
    return resultat;
}

QImage ChargerMiniature(const QString& fichier, int32_t cote, const QColor& fond, int32_t& largeur, int32_t& hauteur,
                        bool* tronquee)
{
    largeur = hauteur = 0;
    if (tronquee)
        *tronquee = false;
    // The bytes as printing reads them: bounded, never a device or a pipe.
    TxLectureBornee lu = LireFichierBorne(fichier, PlafondFichierEdition);
    if (!lu.Lu())
        return {};
    if (report::ExtensionMinuscule(fichier) == QLatin1String(".svg")) {
        report::TxDessinSvg dessin;
        if (!LireSvg(lu.Octets, dessin) || dessin.Largeur <= 0 || dessin.Hauteur <= 0)
            return {};
        // A drawing 0.3 wide would round to 0, so each side is held to at least 1 before the fit.
        const int w = std::max(1, int(std::lround(dessin.Largeur))), h = std::max(1, int(std::lround(dessin.Hauteur)));
        const QRect r = RectAjuste(QRect(0, 0, cote, cote), w, h);
        if (r.isEmpty())
            return {};
        QImage resultat(r.size(), QImage::Format_RGB32);
        resultat.fill(fond);
        // one picture on a page of the engine, one pixel a millimetre
        report::TxPageRendue page(1);
        report::TxPrimitive image;
        image.Sorte = report::spImage;
        // The engine gets the file's name, not the drawing parsed above, which serves only to
        // reject bad files and to give the size.
        image.Fichier = fichier;
        image.Largeur = r.width();
        image.Hauteur = r.height();
        page.Primitives.append(image);
        try {
            QPainter p(&resultat);
            p.setRenderHint(QPainter::Antialiasing, true);
            PeindrePage(&p, &page, 1, QPointF(0, 0), QString());
        } catch (const std::exception&) {
            // The dimensions are still 0 here, because they are set only after the painting
            // succeeds.
            return {};
        }
        largeur = w;
        hauteur = h;
        return resultat;
    }
    // Qt draws the part of a JPEG it has and greys the rest: one cut short
    // is refused, as printing refuses it.
    if (lu.Octets.startsWith("\xFF\xD8\xFF") && !report::JpegComplet(lu.Octets)) {
        if (tronquee)
            *tronquee = true;
        return {};
    }
    QBuffer tampon(&lu.Octets);
    tampon.open(QIODevice::ReadOnly);
    QImageReader lecteur(&tampon);
    const QSize taille = lecteur.size();
    if (!taille.isValid() || taille.isEmpty())
        return {};
    if (lecteur.format() == "jpeg") {
        // Dividing at decode time spares memory: with d = 8, a 4000 x 3000 photo is read as 500 x
        // 375. The size reported to the caller stays 4000 x 3000, since it comes from taille.
        const int32_t d = DiviseurJpeg(taille.width(), taille.height(), cote);
        if (d > 1)
            lecteur.setScaledSize(QSize(taille.width() / d, taille.height() / d));
    }
    const QImage lue = lecteur.read();
    const QImage r = RendreMiniature(lue, cote, fond);
    if (r.isNull())
        return {};
    largeur = taille.width();
    hauteur = taille.height();
    return r;
}

} // namespace zov
