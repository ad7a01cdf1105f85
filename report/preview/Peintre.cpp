/*
 * Paints one rendered page on a QPainter, primitive by primitive, in the order the page holds
 * them. PeindrePage checks its arguments and hands over to a short-lived TxPeinture. Lines,
 * frames, text origins and SVG points are worked out in points from the bottom left corner, then
 * mapped to pixels by one transform, while raster pictures go from millimetres to pixels directly.
 * Decoded pictures and loaded fonts live in one process-wide cache behind a mutex, which the query
 * functions at the end also use and ViderCacheImages partly empties.
 */
#include "report/preview/Peintre.h"

#include "report/language/Valeur.h"
#include "report/output/Pdf.h"
#include "report/output/PdfImages.h"
#include "report/output/PdfPage.h"
#include "report/output/Polices.h"
#include "report/output/Svg.h"
#include "platform/rtl/Fichiers.h"

#include <QFile>
#include <QGlyphRun>
#include <QHash>
#include <QImage>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>

namespace zov::report {

namespace {

constexpr double K = PointsParMm;
// Distance of a Bezier control point from the start of a quarter circle, as a share of the radius:
// a radius of 10 gives 5.523.
constexpr double Kappa = 0.5523;
// Sideways shift per unit of height for a simulated italic, the tangent of 12 degrees.
constexpr double PenteItalique = 0.21256;

// Red sits in the high byte: 0xFF8000 gives 255, 128, 0. The value -1 would come out white, so
// callers for which it means "no colour" must test it first.
QColor Couleur(int32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }
QColor Encre(int32_t c) { return c == -1 ? QColor(Qt::black) : Couleur(c); }

// Pictures and drawings read once, by resolved path or by content.
struct TxCacheImages {
    // Guards the three tables. Picture decoding runs outside it, font loading inside it.
    QMutex Verrou;
    // Also holds the copies on white, under keys of their own. A null picture here means the key
    // is a drawing or could not be read.
    QHash<QString, QImage> Images;
    QHash<QString, TxDessinSvg> Dessins;
    QHash<QString, QRawFont> Polices;
};

// The static local is built on first use, and the language makes that construction thread-safe.
TxCacheImages& Cache()
{
    static TxCacheImages c;
    return c;
}

// The picture of bytes: raster first, else SVG; false when neither.
bool Decoder(const QByteArray& octets, QImage& image, TxDessinSvg& dessin)
{
    if (octets.isEmpty())
        return false;
    // Bytes taken for SVG never reach the raster decoder, and a drawing without a positive width
    // and height counts as unreadable.
    if (EstSvg(octets))
        return LireSvg(octets, dessin) && dessin.Largeur > 0 && dessin.Hauteur > 0;
    image = QImage::fromData(octets);
    return !image.isNull();
}

// One entry per key; an unreadable one is kept as empty.
void Lire(const QString& cle, const std::function<QByteArray()>& octets, QImage& image, TxDessinSvg& dessin)
{
    // The lock is dropped while the bytes are fetched and decoded, so a slow picture does not
    // block other threads. Two threads may then decode the same key; the later insert simply
    // replaces the earlier one.
    TxCacheImages& c = Cache();
    {
        QMutexLocker l(&c.Verrou);
        const auto i = c.Images.constFind(cle);
        // Presence in Images alone decides a hit, because both tables are filled together below. A
        // failed read is a hit too: it is not tried again until the cache is emptied.
        if (i != c.Images.constEnd()) {
            image = *i;
            dessin = c.Dessins.value(cle);
            return;
        }
    }
    QImage lue;
    TxDessinSvg d;
    // A drawing refused for its size may already be partly filled, so both results are reset
    // before they are stored.
    if (!Decoder(octets(), lue, d)) {
        lue = {};
        d = {};
    }
    QMutexLocker l(&c.Verrou);
    c.Images.insert(cle, lue);
    c.Dessins.insert(cle, d);
    image = lue;
    dessin = d;
}

// The picture on white, kept beside it: each page then hands the printer
// the same picture, which it stores once.
QImage SurBlanc(const QString& cle, const QImage& image)
{
    if (!image.hasAlphaChannel())
        return image;
    TxCacheImages& c = Cache();
    const QString blanc = QStringLiteral("blanc:") + cle;
    {
        QMutexLocker l(&c.Verrou);
        const auto i = c.Images.constFind(blanc);
        if (i != c.Images.constEnd())
            return *i;
    }
    QImage opaque(image.size(), QImage::Format_RGB32);
    // With the same pixel ratio on both sides, drawing at 0, 0 covers the copy exactly, even for a
    // high-density picture.
    opaque.setDevicePixelRatio(image.devicePixelRatio());
    opaque.fill(Qt::white);
    {
        // The block ends the painter before the picture is copied into the cache; an image must
        // not be shared while it is being painted on.
        QPainter p(&opaque);
        p.drawImage(0, 0, image);
    }
    QMutexLocker l(&c.Verrou);
    c.Images.insert(blanc, opaque);
    return opaque;
}

// Reads no more than the ceiling PlafondFichierEdition allows. A failed read gives empty bytes,
// which Decoder refuses, so the failure is cached like any unreadable picture.
QByteArray OctetsFichier(const QString& chemin)
{
    TxLectureBornee lu = LireFichierBorne(chemin, PlafondFichierEdition);
    return lu.Lu() ? std::move(lu.Octets) : QByteArray();
}

// Succeeds with either a raster in image or a drawing that has at least one trace; callers look at
// image first. The prefix keeps path keys apart from the content keys that Image builds.
bool ImageDeFichier(const QString& fichier, const QString& dossier, QImage& image, TxDessinSvg& dessin,
                    QString* cleLue = nullptr)
{
    const QString chemin = CheminImage(fichier, dossier);
    if (chemin.isEmpty())
        return false;
    const QString cle = QStringLiteral("fichier:") + chemin;
    if (cleLue)
        *cleLue = cle;
    // The file is opened only when the key is not cached, so a picture changed on disk under the
    // same path keeps its old look until ViderCacheImages.
    Lire(cle, [&] { return OctetsFichier(chemin); }, image, dessin);
    return !image.isNull() || !dessin.Traces.isEmpty();
}

// The font file through the system's font engine when it resolves to the
// same family (printers then embed it as text), else read from the file.
QRawFont PoliceBrute(const TxPoliceTrueType* police, bool gras, bool italique, double pixels)
{
    TxCacheImages& c = Cache();
    // The size enters the key with two decimals, so sizes that round alike share the font loaded
    // first.
    const QString cle = police->Fichier() + (gras ? u'1' : u'0') + (italique ? u'1' : u'0') + QString::number(pixels, 'f', 2);
    QMutexLocker l(&c.Verrou);
    auto i = c.Polices.find(cle);
    if (i == c.Polices.end()) {
        QFont f(police->Famille());
        f.setBold(gras);
        f.setItalic(italique);
        f.setPixelSize(12);
        f.setStyleStrategy(QFont::NoFontMerging);
        QRawFont r = QRawFont::fromFont(f);
        // The font engine substitutes another face when it lacks the one asked for, so family,
        // weight and slant are all checked before its answer is accepted.
        if (!r.isValid() || r.familyName().compare(police->Famille(), Qt::CaseInsensitive) != 0
            || (r.weight() >= QFont::DemiBold) != gras || (r.style() != QFont::StyleNormal) != italique)
            r = QRawFont(police->Fichier(), 12);
        // QFont takes whole pixels only; the raw font is made at 12 and then set to the exact
        // fractional size.
        r.setPixelSize(pixels);
        i = c.Polices.insert(cle, r);
    }
    return *i;
}

// Serves for one painting of one page. It keeps references to the painter and the page, so both
// must outlive it.
class TxPeinture {
public:
    TxPeinture(QPainter& p, const TxPageRendue& page, double echelle, QPointF origine, const QString& dossier,
               const TxOptionsPeintre& options)
        : FP(p), FPage(page), FEchelle(echelle), FOrigine(origine), FDossier(dossier), FOptions(options)
    {
        const double hauteurMm = options.Document ? options.Document->HauteurPage : 297;
        FHauteurPt = hauteurMm * K;
        const int32_t n = options.NbPages > 0 ? options.NbPages : options.Document ? options.Document->NbPages() : 0;
        FNbPages = QString::number(n);
        // PDF user space (points, from the bottom left corner) to pixels.
        FPdf = QTransform(echelle / K, 0, 0, -echelle / K, origine.x(), origine.y() + hauteurMm * echelle);
    }

    void Peindre()
    {
        // Hints, pens, brushes and fonts set while painting are undone by the restore at the end,
        // so the caller gets its painter back as it was.
        FP.save();
        FP.setRenderHint(QPainter::Antialiasing, true);
        FP.setRenderHint(QPainter::SmoothPixmapTransform, true);
        for (const TxPrimitive& p : FPage.Primitives)
            if (!HorsDeVue(p))
                switch (p.Sorte) {
                case spTexte: Texte(p); break;
                case spTrait: Trait(p); break;
                case spRectangle: Rectangle(p); break;
                case spImage: Image(p); break;
                }
        FP.restore();
    }

private:
    // Whether the primitive lies wholly above or below the part that shows,
    // with a wide margin (accents, descenders, pen widths, smoothing).
    // Turned texts and pictures (a drawing may reach out of its box) are
    // always painted.
    bool HorsDeVue(const TxPrimitive& p) const
    {
        const QRectF& v = FOptions.Visible;
        if (v.isEmpty())
            return false;
        double haut = 0, bas = 0;
        const double epaisseur = p.Epaisseur > 0 ? p.Epaisseur : 0.3;
        switch (p.Sorte) {
        case spTexte: {
            if (p.Rotation % 360 != 0)
                return false;
            // Size in millimetres: 10 points make about 3.53. A text at Y 100 is then taken to
            // span roughly 94.7 to 108.8.
            const double em = (p.Style.Taille > 0 ? p.Style.Taille : 10) * 25.4 / 72;
            haut = p.Y - 1.5 * em;
            bas = p.Y + 2.5 * em;
            break;
        }
        case spTrait:
            haut = std::min(p.Y, p.Y2) - epaisseur;
            bas = std::max(p.Y, p.Y2) + epaisseur;
            break;
        case spRectangle:
            // Taking the minimum and maximum keeps the test right for a negative height.
            haut = std::min(p.Y, p.Y + p.Hauteur) - epaisseur;
            bas = std::max(p.Y, p.Y + p.Hauteur) + epaisseur;
            break;
        default: return false;
        }
        // Two millimetres plus four pixels: at 4 pixels per millimetre the margin is 3 mm, and it
        // widens as the scale shrinks.
        const double marge = 2 + 4 / FEchelle; // millimetres
        // The visible part is brought back from pixels to page millimetres. Only the vertical
        // extent is compared; a primitive off to the side is still painted.
        const double vueHaut = (v.top() - FOrigine.y()) / FEchelle, vueBas = (v.bottom() - FOrigine.y()) / FEchelle;
        return bas < vueHaut - marge || haut > vueBas + marge;
    }

    // Takes points from the bottom left corner, not millimetres: callers multiply by K and turn Y
    // over first.
    QPointF Px(double x, double y) const { return FPdf.map(QPointF(x, y)); }
    // The width comes in points. Flat caps stop a line exactly at its ends, and an ink of -1 gives
    // black.
    QPen Plume(int32_t encre, double epaisseurPt) const
    {
        QPen pen(Encre(encre), epaisseurPt * FEchelle / K, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        return pen;
    }

    void Trait(const TxPrimitive& p)
    {
        // A thickness of zero or less falls back to 0.3 mm, which is 1.2 pixels at a scale of 4.
        const double e = p.Epaisseur > 0 ? p.Epaisseur : 0.3;
        FP.setPen(Plume(p.Style.Encre, e * K));
        FP.setBrush(Qt::NoBrush);
        FP.drawLine(Px(p.X * K, FHauteurPt - p.Y * K), Px(p.X2 * K, FHauteurPt - p.Y2 * K));
    }

    void Rectangle(const TxPrimitive& p)
    {
        // Here -1 means no fill or no outline, unlike in texts and lines, where an ink of -1 is
        // black.
        const bool remplir = p.Style.Fond != -1, tracer = p.Style.Encre != -1;
        if (!remplir && !tracer)
            return;
        const double x = p.X * K, w = p.Largeur * K, h = p.Hauteur * K;
        // The Y axis points up in this space, so y is the bottom edge and y + h the top one.
        const double y = FHauteurPt - p.Y * K - h;
        const QPen plume = tracer ? Plume(p.Style.Encre, (p.Epaisseur > 0 ? p.Epaisseur : 0.3) * K) : QPen(Qt::NoPen);
        const QBrush fond = remplir ? QBrush(Couleur(p.Style.Fond)) : QBrush(Qt::NoBrush);
        QPainterPath c;
        const auto m = [&](double a, double b) { c.moveTo(Px(a, b)); };
        const auto l = [&](double a, double b) { c.lineTo(Px(a, b)); };
        const auto k = [&](double a, double b, double d, double e, double f, double g) {
            c.cubicTo(Px(a, b), Px(d, e), Px(f, g));
        };
        if (p.Ouvert.EstVide()) {
            // The radius is capped at half of each side so that opposite corners cannot overlap: a
            // 20 by 6 mm frame with a rounding of 5 gets 3.
            const double r = std::min(std::min(p.Arrondi * K, w / 2), h / 2);
            if (r <= 0) {
                c.addPolygon(QPolygonF({Px(x, y), Px(x + w, y), Px(x + w, y + h), Px(x, y + h)}));
                c.closeSubpath();
            } else {
                const double q = Kappa * r;
                // The outline runs counter-clockwise on the page: bottom, right, top, left, with
                // one curve per corner.
                m(x + r, y);
                l(x + w - r, y);
                k(x + w - r + q, y, x + w, y + r - q, x + w, y + r);
                l(x + w, y + h - r);
                k(x + w, y + h - r + q, x + w - r + q, y + h, x + w - r, y + h);
                l(x + r, y + h);
                k(x + r - q, y + h, x, y + h - r + q, x, y + h - r);
                l(x, y + r);
                k(x, y + r - q, x + r - q, y, x + r, y);
                c.closeSubpath();
            }
            FP.setPen(plume);
            FP.setBrush(fond);
            FP.drawPath(c);
            return;
        }
        const bool hautOuvert = p.Ouvert.Contient(bcHaut), basOuvert = p.Ouvert.Contient(bcBas);
        const double yt = y + h;
        // The corners next to an open side stay square, so that the frame can continue there in a
        // straight line.
        double rt = hautOuvert ? 0 : p.Arrondi * K;
        double rb = basOuvert ? 0 : p.Arrondi * K;
        rt = std::max(std::min(rt, w / 2), 0.0);
        rb = std::max(std::min(rb, w / 2), 0.0);
        // Two rounded ends share the height, a single one may take it all: with the top open, a
        // height of 4 and a rounding of 6, the bottom radius becomes 4 if the width allows.
        const double limite = rt > 0 && rb > 0 ? h / 2 : h;
        rt = std::min(rt, limite);
        rb = std::min(rb, limite);
        const double ct = Kappa * rt, cb = Kappa * rb;
        const auto hautGauche = [&] { k(x, yt - rt + ct, x + rt - ct, yt, x + rt, yt); };
        const auto hautDroit = [&] { k(x + w - rt + ct, yt, x + w, yt - rt + ct, x + w, yt - rt); };
        // The fill needs a closed shape while the outline must leave out the open side, so they
        // are drawn as two paths, the fill first to keep the line on top.
        if (remplir) {
            m(x, y + rb);
            l(x, yt - rt);
            if (rt > 0)
                hautGauche();
            l(x + w - rt, yt);
            if (rt > 0)
                hautDroit();
            l(x + w, y + rb);
            if (rb > 0)
                k(x + w, y + rb - cb, x + w - rb + cb, y, x + w - rb, y);
            l(x + rb, y);
            if (rb > 0)
                k(x + rb - cb, y, x, y + rb - cb, x, y + rb);
            c.closeSubpath();
            FP.setPen(Qt::NoPen);
            FP.setBrush(fond);
            FP.drawPath(c);
            c = QPainterPath();
        }
        if (!tracer)
            return;
        if (hautOuvert && basOuvert) {
            m(x, yt);
            l(x, y);
            m(x + w, yt);
            l(x + w, y);
        } else if (hautOuvert) {
            m(x, yt);
            l(x, y + rb);
            if (rb > 0)
                k(x, y + rb - cb, x + rb - cb, y, x + rb, y);
            l(x + w - rb, y);
            if (rb > 0)
                k(x + w - rb + cb, y, x + w, y + rb - cb, x + w, y + rb);
            l(x + w, yt);
        } else {
            // The bottom stays unstroked: up the left side, across the top, down the right side.
            m(x, y);
            l(x, yt - rt);
            if (rt > 0)
                hautGauche();
            l(x + w - rt, yt);
            if (rt > 0)
                hautDroit();
            l(x + w, y);
        }
        FP.setPen(plume);
        FP.setBrush(Qt::NoBrush);
        FP.drawPath(c);
    }

    void Texte(const TxPrimitive& p)
    {
        // The page count marker is replaced before glyphs are laid out, since its digits change
        // the advances. An empty result draws nothing, not even an underline.
        const QString t = AvecNbPages(p.Texte, FNbPages);
        if (t.isEmpty())
            return;
        const TxStyle& st = p.Style;
        const double taille = st.Taille > 0 ? st.Taille : 10;
        const double pxParPt = FEchelle / K;
        const TxFontePage& fonte = Fonte(st, taille * pxParPt);
        const TxPoliceTrueType* police = fonte.Police;
        const bool gras = fonte.GrasSimule;
        const double pente = fonte.Pente;

        // Brings the angle into 0 to 359: -90 becomes 270 and 450 becomes 90. The quarter turns
        // below then get exact sines and cosines.
        const int32_t r = ((p.Rotation % 360) + 360) % 360;
        double cosinus = 1, sinus = 0;
        switch (r) {
        case 0: break;
        case 90: cosinus = 0, sinus = 1; break;
        case 180: cosinus = -1, sinus = 0; break;
        case 270: cosinus = 0, sinus = -1; break;
        default: cosinus = std::cos(r * M_PI / 180), sinus = std::sin(r * M_PI / 180);
        }
        // Moves from the text's anchor to its baseline, 0.8 of the size away, in the turned
        // direction. At 10 points, an unturned text has its baseline 8 points below Y; turned by
        // 90 it lies 8 points right of X.
        const double l = p.X * K + 0.8 * taille * sinus, h = FHauteurPt - p.Y * K - 0.8 * taille * cosinus;

        const QTransform avant = FP.worldTransform();
        // Text space: origin on the baseline, x along the text, y down, pixels.
        QTransform texte;
        texte.translate(Px(l, h).x(), Px(l, h).y());
        // Qt turns clockwise for positive angles when y points down, so the sign is reversed: 90
        // makes the text read upwards.
        texte.rotate(-double(r));
        // Multiplied on the left, the slant applies in text space before the rotation. A glyph
        // point 10 above the baseline (y = -10) moves about 2.1 to the right.
        if (pente != 0)
            texte = QTransform(1, 0, -pente, 1, 0, 0) * texte;
        // Combined with the painter's current transform rather than replacing it, so a caller's
        // own scaling or shift still holds.
        FP.setTransform(texte, true);
        const QColor encre = Encre(st.Encre);
        // Simulated bold spreads the glyphs by the width of its stroke, 3.2 % of the size: 0.32
        // points at 10 points.
        const double espace = gras ? taille * 32 / 1000 * pxParPt : 0;
        if (police) {
            const QRawFont& brute = fonte.Brute;
            QVector<quint32> glyphes = brute.glyphIndexesForString(t);
            QVector<QPointF> avances = brute.advancesForGlyphIndexes(glyphes, QRawFont::KernedAdvances);
            QVector<QPointF> positions(glyphes.size());
            double x = 0;
            for (qsizetype i = 0; i < glyphes.size(); ++i) {
                positions[i] = QPointF(x, 0);
                x += avances[i].x() + espace;
            }
            if (gras) {
                QPainterPath chemin;
                for (qsizetype i = 0; i < glyphes.size(); ++i)
                    chemin.addPath(brute.pathForGlyph(glyphes[i]).translated(positions[i]));
                // Filling and stroking in the same colour thickens each outline by half the pen
                // width on either side.
                FP.setPen(QPen(encre, taille * 32 / 1000 * pxParPt, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
                FP.setBrush(encre);
                FP.drawPath(chemin);
            } else {
                QGlyphRun run;
                run.setRawFont(brute);
                run.setGlyphIndexes(glyphes);
                run.setPositions(positions);
                FP.setPen(encre);
                FP.drawGlyphRun(QPointF(0, 0), run);
            }
        } else {
            QFont f;
            PoserPoliceDuStyle(f, st, FEchelle);
            // The underline is drawn by hand below for both branches; left on here, it would
            // appear twice.
            f.setUnderline(false);
            f.setLetterSpacing(QFont::AbsoluteSpacing, espace);
            FP.setFont(f);
            FP.setPen(encre);
            FP.drawText(QPointF(0, 0), t);
        }
        if (st.Souligne) {
            // The line sits a tenth of the size under the baseline and spans the primitive's
            // width, not the measured text. The text transform is still active, so it turns with
            // the text.
            const double y = 0.1 * taille * pxParPt;
            FP.setPen(QPen(encre, taille * 0.05 * pxParPt, Qt::SolidLine, Qt::FlatCap));
            FP.drawLine(QPointF(0, y), QPointF(p.Largeur * FEchelle, y));
        }
        FP.setWorldTransform(avant);
    }

    void Image(const TxPrimitive& p)
    {
        QImage image;
        TxDessinSvg dessin;
        QString cle;
        if (!p.Cle.isEmpty()) {
            if (!FOptions.Document || !FOptions.Document->ContientImage(p.Cle))
                return;
            const QByteArray octets = FOptions.Document->Image(p.Cle);
            // Keyed by content, so the same bytes stored under several keys or in several
            // documents are decoded once.
            cle = QStringLiteral("octets:%1:%2").arg(qHash(octets)).arg(octets.size());
            Lire(cle, [&] { return octets; }, image, dessin);
        } else if (!ImageDeFichier(p.Fichier, FDossier, image, dessin, &cle))
            return;
        if (!image.isNull()) {
            if (FOptions.ImagesSurBlanc)
                image = SurBlanc(cle, image);
            // A picture from a file is stretched to the whole box; one from the document's store
            // gets its frame from CadrerImage, which is given its pixel size.
            TxCadreImage c{p.X, p.Y, p.Largeur, p.Hauteur};
            if (!p.Cle.isEmpty())
                c = CadrerImage(p.X, p.Y, p.Largeur, p.Hauteur, image.width(), image.height());
            if (c.Largeur > 0 && c.Hauteur > 0)
                FP.drawImage(QRectF(FOrigine.x() + c.X * FEchelle, FOrigine.y() + c.Y * FEchelle, c.Largeur * FEchelle,
                                    c.Hauteur * FEchelle),
                             image);
            return;
        }
        // Reached when there is no raster. Stored bytes that could not be decoded arrive here as
        // an empty drawing, which Svg ignores.
        Svg(p, dessin);
    }

    void Svg(const TxPrimitive& p, const TxDessinSvg& d)
    {
        double sx = 0, sy = 0, ox = 0, oy = 0;
        if (d.Traces.isEmpty() || !PlacerDessin(d, p.Largeur * K, p.Hauteur * K, sx, sy, ox, oy))
            return;
        const double x0 = p.X * K + ox, y0 = FHauteurPt - p.Y * K - oy;
        // SVG y grows downwards and page points grow upwards, hence the subtraction. Removing d.X
        // and d.Y first brings the drawing's own corner to the placed origin.
        const auto point = [&](TxPointSvg q) { return Px(x0 + (q.X - d.X) * sx, y0 - (q.Y - d.Y) * sy); };
        for (const TxTraceSvg& t : d.Traces) {
            // A path without a starting point cannot be built, and one with neither fill nor ink
            // would show nothing.
            if (t.Segments.isEmpty() || t.Segments.first().Code != 'M' || (t.Fond == -1 && t.Encre == -1))
                continue;
            QPainterPath c;
            c.setFillRule(t.PairImpair ? Qt::OddEvenFill : Qt::WindingFill);
            for (const TxSegmentSvg& g : t.Segments)
                switch (g.Code) {
                case 'M': c.moveTo(point(g.P3)); break;
                case 'L': c.lineTo(point(g.P3)); break;
                case 'C': c.cubicTo(point(g.P1), point(g.P2), point(g.P3)); break;
                case 'Z': c.closeSubpath(); break;
                default: break;
                }
            if (t.Encre != -1) {
                // One pen width has to serve both axes, so it follows the geometric mean of the
                // scales: 2 and 8 give 4.
                QPen pen = Plume(t.Encre, t.Epaisseur * std::sqrt(sx * sy));
                pen.setJoinStyle(t.JointRond ? Qt::RoundJoin : t.JointBiseau ? Qt::BevelJoin : Qt::MiterJoin);
                pen.setCapStyle(t.BoutRond ? Qt::RoundCap : t.BoutCarre ? Qt::SquareCap : Qt::FlatCap);
                FP.setPen(pen);
            } else
                FP.setPen(Qt::NoPen);
            FP.setBrush(t.Fond != -1 ? QBrush(Couleur(t.Fond)) : QBrush(Qt::NoBrush));
            FP.drawPath(c);
        }
    }

    QPainter& FP;
    // A page's texts share a few styles: each one's font is looked up once.
    struct TxFontePage {
        QString Nom;
        bool Gras = false, Italique = false;
        double Pixels = 0;
        const TxPoliceTrueType* Police = nullptr;
        bool GrasSimule = false;
        double Pente = 0;
        QRawFont Brute;
    };
    const TxFontePage& Fonte(const TxStyle& st, double pixels)
    {
        // Exact comparison of sizes works because Texte computes them by the same expression each
        // time; a near miss would only add another entry.
        for (const TxFontePage& f : FFontes)
            if (f.Pixels == pixels && f.Gras == st.Gras && f.Italique == st.Italique && f.Nom == st.Police)
                return f;
        TxFontePage f;
        f.Nom = st.Police;
        f.Gras = st.Gras;
        f.Italique = st.Italique;
        f.Pixels = pixels;
        f.Police = PoliceOuArial(st);
        f.GrasSimule = f.Police ? GrasSimule(st) : st.Gras;
        f.Pente = (f.Police ? ItaliqueSimule(st) : st.Italique) ? PenteItalique : 0;
        // The raw font is asked for real bold or italic only where that trait is not simulated,
        // otherwise it would be applied twice. Without a font file Brute stays unset and Texte
        // goes through QFont.
        if (f.Police)
            f.Brute = PoliceBrute(f.Police, st.Gras && !f.GrasSimule, st.Italique && f.Pente == 0, pixels);
        FFontes.push_back(std::move(f));
        return FFontes.back();
    }
    // A deque keeps its elements in place when it grows at the end, so references returned by
    // Fonte stay valid.
    std::deque<TxFontePage> FFontes;

    const TxPageRendue& FPage;
    double FEchelle;
    QPointF FOrigine;
    QString FDossier;
    TxOptionsPeintre FOptions;
    double FHauteurPt = 0;
    QString FNbPages;
    QTransform FPdf;
};

} // namespace

void PeindrePage(QPainter* peintre, const TxPageRendue* page, double echelle, QPointF origine,
                 const QString& dossierImages, const TxOptionsPeintre& options)
{
    if (!peintre)
        throw ExReport(QStringLiteral("Peintre : aucun canevas"));
    if (!page)
        throw ExReport(QStringLiteral("Peintre : aucune page à peindre"));
    // Written as a negation so that a NaN scale is refused too; HorsDeVue and Px depend on a
    // positive scale.
    if (!(echelle > 0))
        throw ExReport(QStringLiteral("Peintre : l'échelle doit être positive"));
    TxPeinture(*peintre, *page, echelle, origine, dossierImages, options).Peindre();
}

// Both tables must go together, since Lire takes an entry in Images as proof that Dessins was
// filled. Copies on white go with them; loaded fonts stay.
void ViderCacheImages()
{
    TxCacheImages& c = Cache();
    QMutexLocker l(&c.Verrou);
    c.Images.clear();
    c.Dessins.clear();
}

// A picture of 800 by 400 gives 2; a drawing uses its declared size instead of pixels. On false,
// rapport is left untouched.
bool ProportionsImage(const QString& fichier, const QString& dossier, double& rapport)
{
    QImage image;
    TxDessinSvg dessin;
    if (!ImageDeFichier(fichier, dossier, image, dessin))
        return false;
    if (!image.isNull()) {
        if (image.height() <= 0)
            return false;
        rapport = double(image.width()) / image.height();
        return true;
    }
    if (dessin.Hauteur <= 0)
        return false;
    rapport = dessin.Largeur / dessin.Hauteur;
    return true;
}

// Decodes the picture to answer, and leaves it in the cache for a later painting.
bool ImageLisible(const QString& fichier, const QString& dossier)
{
    QImage image;
    TxDessinSvg dessin;
    return ImageDeFichier(fichier, dossier, image, dessin);
}

void PoserPoliceDuStyle(QFont& police, const TxStyle& style, double echelle)
{
    const TxPoliceTrueType* fichier = PoliceDuStyle(style);
    police.setFamily(fichier ? fichier->Famille() : QStringLiteral("Arial"));
    const double taille = style.Taille > 0 ? style.Taille : 10;
    // Rounded to whole pixels: 10 points at 4 pixels per millimetre is 14.1, so 14. The floor of 1
    // matters at tiny scales, because QFont rejects a pixel size of zero.
    police.setPixelSize(std::max(1, int(std::lround(taille * 25.4 / 72 * echelle))));
    police.setBold(style.Gras);
    police.setItalic(style.Italique);
    police.setUnderline(style.Souligne);
}

} // namespace zov::report
