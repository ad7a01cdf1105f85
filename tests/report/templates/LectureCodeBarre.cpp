/*
 * Turns the primitives of a rendered document into images, and has zbarimg read the barcodes in
 * them. PeindreRectangles makes the sharp black and white picture meant for decoding, PeindrePage
 * a coloured one for the eye. LireCodeBarre passes its image through a temporary PNG and reports
 * failures as text in angle brackets, so a failed comparison shows the cause.
 */
#include "tests/report/templates/LectureCodeBarre.h"

#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zov::test {

QString Zbarimg()
{
    return QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
}

QImage PeindreRectangles(const QVector<report::TxPrimitive>& primitives, double pixelsParMm, double marge)
{
    // The bounds start inverted, so the first rectangle replaces them all; still inverted after
    // the loop means there was none, and a null image is returned.
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    for (const auto& p : primitives)
        if (p.Sorte == report::spRectangle) {
            x0 = std::min(x0, p.X);
            y0 = std::min(y0, p.Y);
            x1 = std::max(x1, p.X + p.Largeur);
            y1 = std::max(y1, p.Y + p.Hauteur);
        }
    if (x1 < x0)
        return {};
    // From here x0 and y0 are the image's origin, while x1 and y1 still exclude the margin, hence
    // its addition in the size below.
    x0 -= marge;
    y0 -= marge;
    // Edges are rounded, not widths, so touching bars share an edge. At 4 pixels per mm, a bar
    // from 0.35 to 0.7 mm covers pixels 1 to 3; rounding its width alone would give 1 pixel and
    // leave a gap.
    auto px = [&](double mm, double origine) { return int(std::lround((mm - origine) * pixelsParMm)); };
    QImage image(px(x1 + marge, x0), px(y1 + marge, y0), QImage::Format_Grayscale8);
    image.fill(Qt::white);
    QPainter peintre(&image);
    for (const auto& p : primitives)
        if (p.Sorte == report::spRectangle) {
            const int gauche = px(p.X, x0), haut = px(p.Y, y0);
            peintre.fillRect(gauche, haut, px(p.X + p.Largeur, x0) - gauche, px(p.Y + p.Hauteur, y0) - haut,
                             Qt::black);
        }
    return image;
}

QImage PeindrePage(const report::TxPageRendue& page, double largeur, double hauteur, double pixelsParMm)
{
    using namespace report;
    QImage image(int(largeur * pixelsParMm), int(hauteur * pixelsParMm), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter peintre(&image);
    peintre.setRenderHint(QPainter::Antialiasing);
    // From here coordinates and pen widths are in millimetres.
    peintre.scale(pixelsParMm, pixelsParMm);
    // Takes red, green and blue from the low 24 bits; callers test for SansCouleur first.
    auto couleur = [](int32_t c) { return QColor::fromRgb(QRgb(0xFF000000u | uint32_t(c))); };
    for (const TxPrimitive& p : page.Primitives) {
        QPen crayon(p.Style.Encre == SansCouleur ? QColor(Qt::transparent) : couleur(p.Style.Encre),
                    std::max(p.Epaisseur, 0.1));
        switch (p.Sorte) {
        case spRectangle: {
            const QRectF r(p.X, p.Y, p.Largeur, p.Hauteur);
            if (p.Style.Fond != SansCouleur)
                peintre.fillRect(r, couleur(p.Style.Fond));
            // Without ink the fill stays, but no side is drawn.
            if (p.Style.Encre == SansCouleur)
                break;
            peintre.setPen(crayon);
            // Only the top and bottom sides can be left open.
            if (!p.Ouvert.Contient(bcHaut))
                peintre.drawLine(r.topLeft(), r.topRight());
            if (!p.Ouvert.Contient(bcBas))
                peintre.drawLine(r.bottomLeft(), r.bottomRight());
            peintre.drawLine(r.topLeft(), r.bottomLeft());
            peintre.drawLine(r.topRight(), r.bottomRight());
            break;
        }
        case spTrait:
            peintre.setPen(crayon);
            peintre.drawLine(QPointF(p.X, p.Y), QPointF(p.X2, p.Y2));
            break;
        case spImage:
            peintre.setPen(QPen(Qt::darkGray, 0.2));
            peintre.drawRect(QRectF(p.X, p.Y, p.Largeur, p.Hauteur));
            peintre.drawLine(QPointF(p.X, p.Y), QPointF(p.X + p.Largeur, p.Y + p.Hauteur));
            break;
        case spTexte: {
            // At size 10, h is about 3.53 mm and the grey box about 2.47 mm high.
            const double h = p.Style.Taille * 0.35277777777777775;
            peintre.save();
            peintre.translate(p.X, p.Y);
            // Qt turns clockwise for positive angles, so the sign is reversed; save and restore
            // keep the turn from reaching later primitives.
            peintre.rotate(-p.Rotation);
            peintre.fillRect(QRectF(0, h * 0.15, p.Largeur, h * 0.7), QColor(150, 150, 150));
            peintre.restore();
            break;
        }
        }
    }
    return image;
}

QString LireCodeBarre(const QImage& image, const QStringList& options)
{
    QTemporaryDir dossier;
    const QString fichier = dossier.filePath(QStringLiteral("code.png"));
    if (!image.save(fichier))
        return QStringLiteral("<image non écrite>");
    QProcess p;
    p.start(Zbarimg(), QStringList{QStringLiteral("--raw"), QStringLiteral("-q")} + options + QStringList{fichier});
    // Also false when the program could not be started, so a missing zbarimg ends here too.
    if (!p.waitForFinished(30000))
        return QStringLiteral("<zbarimg ne répond pas>");
    QStringList lus = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (lus.isEmpty()) {
        const QString garde = qEnvironmentVariable("ZOV_IMAGES_ILLISIBLES");
        if (!garde.isEmpty())
            image.save(garde + QStringLiteral("/illisible-") + QString::number(qHash(image.constBits())) + QStringLiteral(".png"));
        return QStringLiteral("<rien lu> ") + QString::fromUtf8(p.readAllStandardError());
    }
    // Sorting makes the result independent of the order in which symbols are found.
    lus.sort();
    return lus.join(QLatin1Char(' '));
}

} // namespace zov::test
