/*
 * Paints the widgets' basic shapes and text on a QPainter the caller owns: mixed and
 * contrast-checked colours, rounded boxes, gradients, shadows, lines, labels, icons and the brand
 * mark. Rounded shapes share one path builder and a half-pixel shift, so fills and borders given
 * the same rectangle line up. Text goes out in the font and pen already set on the painter, so
 * PreparerPolice or an equivalent comes first. State kept between calls is small: a per-thread
 * cache of finished boxes, the hook told of cut texts, and the brand typeface once chosen.
 */
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Contraste.h"
#include "core/Types.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Marque.h"

#include <QFontInfo>
#include <QHash>
#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QRadialGradient>
#include <QTransform>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Pixel centres on whole coordinates, as the shapes are defined.
class TxDemiPixel {
public:
    // Lives as long as the drawing it serves: the constructor saves the painter before changing it
    // and the destructor restores it, so the painter must outlive this object and saves made
    // inside its scope must be closed before it ends.
    explicit TxDemiPixel(QPainter& p) : FP(p)
    {
        FP.save();
        FP.setRenderHint(QPainter::Antialiasing, true);
        // Qt puts the centre of pixel 0 at 0.5 when antialiasing. With this shift a path at x = 0
        // runs through that centre, and a 1 px pen fills exactly that column instead of half of
        // two.
        FP.translate(0.5, 0.5);
    }
    ~TxDemiPixel() { FP.restore(); }

private:
    QPainter& FP;
};

QColor Argb(TColor c, uint8_t alpha) { return VersQColor(c, alpha); }

bool TranslationEntiere(const QTransform& t)
{
    // The order of QTransform's types matters here: only identity and translation come at or below
    // TxTranslate, so scaling, rotation and shear are refused before the offsets are looked at.
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

QPainterPath CheminArrondi(const QRect& r, int rayon)
{
    QPainterPath chemin;
    AjouterRectangleArrondi(chemin, r, rayon);
    return chemin;
}

} // namespace

TColor Melanger(TColor c1, TColor c2, float fraction)
{
    // Clamped so that a fraction outside 0..1 gives one of the two colours, never a channel beyond
    // them.
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    // Rounds to nearest, halves to even in the default rounding mode: halfway from 0 to 255 is
    // 127.5 and gives 128, halfway from 0 to 1 is 0.5 and gives 0.
    auto canal = [f](int a, int b) { return uint8_t(std::clamp(int(std::nearbyint(a + (b - a) * f)), 0, 255)); };
    return Rgb(canal(Rouge(c1), Rouge(c2)), canal(Vert(c1), Vert(c2)), canal(Bleu(c1), Bleu(c2)));
}

TColor Eclaircir(TColor c, float fraction) { return Melanger(c, Hex(0xFFFFFF), fraction); }
TColor Assombrir(TColor c, float fraction) { return Melanger(c, Hex(0x000000), fraction); }

// The order of the arguments does not matter, since the lighter colour is always put on top. The
// result runs from 1 for equal colours to 21 for black on white: (1 + 0.05) / (0 + 0.05).
double RapportContraste(TColor a, TColor b)
{
    const auto canal = [](int v) {
        const double c = v / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const auto luminance = [&](TColor c) {
        return 0.2126 * canal(Rouge(c)) + 0.7152 * canal(Vert(c)) + 0.0722 * canal(Bleu(c));
    };
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// Keeps the text colour when it already contrasts enough, else moves it by fortieths towards black
// or white and stops at the first step that does, so as much of the hue as possible survives. When
// even the pole falls short, the pole comes back: the ratio is then not met. One of the two poles
// always gives about 4.58 or more, so requests up to 4.5 are met.
TColor LisibleSur(TColor texte, TColor fond, double rapport)
{
    if (RapportContraste(texte, fond) >= rapport)
        return texte;
    // The pole is chosen by its contrast with the background, not with the text: a dark text on a
    // dark background goes to white, even if its contrast first drops on the way. White wins a
    // tie.
    const TColor pole = RapportContraste(Hex(0xFFFFFF), fond) >= RapportContraste(Hex(0x000000), fond) ? Hex(0xFFFFFF)
                                                                                                       : Hex(0x000000);
    for (int i = 1; i <= 40; ++i) {
        const TColor c = Melanger(texte, pole, float(i) / 40.0f);
        if (RapportContraste(c, fond) >= rapport)
            return c;
    }
    return pole;
}

TColor CouleurAlerte(TColor fond) { return LisibleSur(Couleurs().Danger, fond, RapportCoeurAlerte); }

uint32_t VersArgb(TColor c, uint8_t alpha)
{
    // Straight alpha, not premultiplied: alpha 255 with channels 0x12, 0x34, 0x56 gives
    // 0xFF123456. Widening before the shift keeps an alpha of 128 or more out of the sign bit of
    // an int.
    return (uint32_t(alpha) << 24) | (uint32_t(Rouge(c)) << 16) | (uint32_t(Vert(c)) << 8) | Bleu(c);
}

// Adds to the path without clearing it. The outline stops at width - 1 and height - 1, the centres
// of the last pixels once shifted by TxDemiPixel. For a 10 x 6 box at 0,0 with radius 2, the
// right-hand arcs start at 10 - 4 - 1 = 5 and end at 9, the lower ones end at 5.
void AjouterRectangleArrondi(QPainterPath& chemin, const QRect& r, int rayon)
{
    const int d = 2 * rayon;
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const int droite = l + w, bas = t + h;
    // A radius too large for the box gives square corners, not a smaller radius.
    if (rayon <= 0 || w < d || h < d) {
        chemin.addRect(QRectF(l, t, w - 1, h - 1));
        return;
    }
    // Angles turn the other way than GDI+'s: the y axis points down in both,
    // Qt counts them counter-clockwise on screen.
    chemin.arcMoveTo(QRectF(l, t, d, d), 180);
    // arcTo first draws a straight line from the current point to the start of its arc: the sides
    // come from there, and closeSubpath adds the left one. The arcs must therefore keep this
    // clockwise order.
    chemin.arcTo(QRectF(l, t, d, d), 180, -90);
    chemin.arcTo(QRectF(droite - d - 1, t, d, d), 90, -90);
    chemin.arcTo(QRectF(droite - d - 1, bas - d - 1, d, d), 0, -90);
    chemin.arcTo(QRectF(l, bas - d - 1, d, d), 270, -90);
    chemin.closeSubpath();
}

void RemplirRect(QPainter& p, const QRect& r, TColor c) { p.fillRect(r, VersQColor(c)); }

void RemplirArrondi(QPainter& p, const QRect& r, int rayon, TColor c, uint8_t alpha)
{
    if (r.isEmpty())
        return;
    // The shortcut fills whole pixels up to the rectangle's edge, where the path below ends at the
    // centres of the outer ones and covers them by half.
    if (rayon <= 0 && alpha == 255) {
        RemplirRect(p, r, c);
        return;
    }
    TxDemiPixel demi(p);
    p.fillPath(CheminArrondi(r, rayon), Argb(c, alpha));
}

void TracerArrondi(QPainter& p, const QRect& r, int rayon, TColor c, float epaisseur, uint8_t alpha)
{
    if (r.isEmpty())
        return;
    TxDemiPixel demi(p);
    // The pen straddles the outline: at 1 px it fills just the outermost pixels of the rectangle,
    // and at 2 px it reaches half a pixel outside.
    p.strokePath(CheminArrondi(r, rayon), QPen(Argb(c, alpha), epaisseur));
}

namespace {

// A border of up to 2 px, drawn on half-pixel centres, touches one pixel
// beyond the rectangle on each side, antialiasing included.
constexpr float EpaisseurMaxBoite = 2.0f;

// Whatever changes the pixels of a cached box, its position left out. A new parameter of
// PeindreBoite has to be added here, or one box would be served the image of another. The
// thickness is an integer so that equality and hash agree exactly.
struct TxCleBoite {
    int Largeur, Hauteur, Rayon;
    TColor Fond, Remplissage, Bord;
    int Epaisseur; // in hundredths of a pixel
    QImage::Format Format;
    bool operator==(const TxCleBoite&) const = default;
};

size_t qHash(const TxCleBoite& c, size_t graine = 0)
{
    return qHashMulti(graine, c.Largeur, c.Hauteur, c.Rayon, c.Fond, c.Remplissage, c.Bord, c.Epaisseur, int(c.Format));
}

// The blending rounds by the format of what it lands on: the copy is drawn
// in that of its device (a window's backing store and an opaque pixmap hold
// RGB32).
QImage::Format FormatDe(const QPaintDevice* d)
{
    // The device type is checked before each cast: QPaintDevice itself does not tell its pixel
    // format.
    if (d->devType() == QInternal::Image)
        return static_cast<const QImage*>(d)->format();
    if (d->devType() == QInternal::Pixmap && static_cast<const QPixmap*>(d)->hasAlphaChannel())
        return QImage::Format_ARGB32_Premultiplied;
    return QImage::Format_RGB32;
}

// Used both for direct painting and for the cached image, so the two look alike. The fill goes
// first because the border must cover its half-covered edge pixels; clNone leaves out either part.
void PeindreBoite(QPainter& p, const QRect& r, int rayon, TColor remplissage, TColor bord, float epaisseur)
{
    if (remplissage != clNone)
        RemplirArrondi(p, r, rayon, remplissage);
    if (bord != clNone)
        TracerArrondi(p, r, rayon, bord, epaisseur);
}

// A whole-pixel shift only: the rasteriser gives the same pixels wherever
// the box lands.
bool DecalageEntier(const QPainter& p)
{
    const QTransform t = p.deviceTransform();
    if (t.type() > QTransform::TxTranslate)
        return false;
    return t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

} // namespace

// The surroundings are painted too: a margin of MargeBoiteArrondie on each side is overwritten
// with the background colour, so neighbours inside it must be drawn afterwards.
void BoiteArrondieSurFond(QPainter& p, const QRect& r, int rayon, TColor fond, TColor remplissage, TColor bord,
                          float epaisseur)
{
    if (r.isEmpty())
        return;
    const QPaintDevice* d = p.device();
    // The cached image is already blended on its background at one image pixel per device pixel.
    // It can replace direct drawing only at full opacity, in plain source-over mode, unscaled and
    // on whole pixels, with a border that fits the margin.
    if (epaisseur > EpaisseurMaxBoite || !d || d->devicePixelRatioF() != 1.0 || p.opacity() != 1.0
        || p.compositionMode() != QPainter::CompositionMode_SourceOver || !DecalageEntier(p)) {
        RemplirRect(p, r.adjusted(-MargeBoiteArrondie, -MargeBoiteArrondie, MargeBoiteArrondie, MargeBoiteArrondie), fond);
        PeindreBoite(p, r, rayon, remplissage, bord, epaisseur);
        return;
    }
    // Painting runs on the window's thread; a report rendered on another
    // keeps its own copies.
    thread_local QHash<TxCleBoite, QImage> images;
    const QImage::Format format = FormatDe(d);
    const TxCleBoite cle{r.width(), r.height(), rayon, fond, remplissage, bord, int(std::lround(epaisseur * 100)), format};
    auto it = images.constFind(cle);
    if (it == images.constEnd()) {
        // Bounds the memory: at 256 images the whole cache is emptied, and the boxes in use are
        // drawn again as they come. It has to happen before the insertion, which sets the iterator
        // used below.
        if (images.size() >= 256)
            images.clear();
        const int m = MargeBoiteArrondie;
        QImage image(r.width() + 2 * m, r.height() + 2 * m, format);
        image.fill(VersQColor(fond));
        {
            // This painter ends with its block, before the image is stored and shared by the
            // cache.
            QPainter q(&image);
            PeindreBoite(q, QRect(m, m, r.width(), r.height()), rayon, remplissage, bord, epaisseur);
        }
        it = images.insert(cle, image);
    }
    p.drawImage(r.topLeft() - QPoint(MargeBoiteArrondie, MargeBoiteArrondie), it.value());
}

void DegradeVertical(QPainter& p, const QRect& r, TColor haut, TColor bas)
{
    if (r.isEmpty())
        return;
    // The gradient starts one pixel before the box and ends one after it, so neither pure colour
    // is reached inside. For 10 rows from 0 it runs from -1 to 11: the first row, centred at 0.5,
    // is at 1.5 / 12 and the last at 10.5 / 12.
    QLinearGradient g(0, r.top() - 1, 0, r.top() + r.height() + 1);
    g.setColorAt(0, VersQColor(haut));
    g.setColorAt(1, VersQColor(bas));
    p.fillRect(r, g);
}

void DegradeArrondi(QPainter& p, const QRect& r, int rayon, TColor c1, TColor c2, uint8_t alpha1, uint8_t alpha2,
                    bool horizontal)
{
    if (r.isEmpty())
        return;
    QLinearGradient g = horizontal ? QLinearGradient(r.left() - 1, 0, r.left() + r.width() + 1, 0)
                                   : QLinearGradient(0, r.top() - 1, 0, r.top() + r.height() + 1);
    g.setColorAt(0, Argb(c1, alpha1));
    g.setColorAt(1, Argb(c2, alpha2));
    TxDemiPixel demi(p);
    p.fillPath(CheminArrondi(r, rayon), g);
}

void Halo(QPainter& p, const QRect& r, const QPoint& centre, int rayonX, int rayonY, TColor c, uint8_t alpha)
{
    if (rayonX <= 0 || rayonY <= 0 || r.isEmpty())
        return;
    // A unit circle's gradient, stretched to the ellipse.
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, Argb(c, alpha));
    g.setColorAt(1, Argb(c, 0));
    p.save();
    // Set before the translation, while the rectangle is still in the caller's coordinates, and
    // intersected so that the caller's own clip holds.
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(centre);
    // Zero radii were turned away above, as they would flatten this scale. With radii 40 and 20, a
    // point 20 to the right or 10 below the centre lies halfway and gets about half the alpha.
    p.scale(rayonX, rayonY);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

void TracerLigne(QPainter& p, int x1, int y1, int x2, int y2, TColor c)
{
    if (x1 == x2 && y1 == y2)
        return;
    // Step back one pixel along the major axis so the end point stays bare.
    const int dx = x2 - x1, dy = y2 - y1;
    // From (2,5) to (6,5) the pixels 2 to 5 are drawn; from (6,5) to (2,5), 6 down to 3. Lines
    // chained end to end thus paint no joint twice.
    if (std::abs(dx) >= std::abs(dy))
        x2 -= dx > 0 ? 1 : -1;
    else
        y2 -= dy > 0 ? 1 : -1;
    // A row or column of whole pixels is those pixels filled: the same
    // pixels as the one-pixel pen, without a save, a pen and a restore for
    // each of the many rules a grid or a sheet draws.
    if ((x1 == x2) != (y1 == y2) && TranslationEntiere(p.deviceTransform())) {
        // This QRect constructor includes both corners and needs the upper left one first, hence
        // the min and max for lines drawn backwards.
        p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))), VersQColor(c));
        return;
    }
    // Slanted lines come here, as do lines of a single pixel, whose ends are equal after the step
    // back, and painters that are scaled, rotated or off whole pixels.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // Width 0 is Qt's cosmetic pen: one device pixel whatever the scale.
    p.setPen(QPen(VersQColor(c), 0));
    p.drawLine(x1, y1, x2, y2);
    p.restore();
}

// Gives the image being painted on when one logical unit is one pixel, else null. The image stays
// the device's, and a shifted painter is accepted: add the transform's offsets to a logical point
// to find its pixel.
const QImage* ImageSansEchelle(const QPainter& p)
{
    const QPaintDevice* d = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    if (!d || d->devType() != QInternal::Image || d->devicePixelRatioF() != 1 || !TranslationEntiere(p.deviceTransform()))
        return nullptr;
    return static_cast<const QImage*>(d);
}

// Stacks translucent boxes from the widest to the narrowest, so the shadow darkens towards the
// rectangle. Size 4 and opacity 40 give four layers of alpha 10, grown by 4, 3, 2, 1 and lowered
// by 2, 1, 1, 1. It also covers the rectangle itself, so the box is drawn after it.
void Ombre(QPainter& p, const QRect& r, int rayon, int taille, uint8_t opacite)
{
    if (taille <= 0)
        return;
    const uint8_t alpha = uint8_t(std::max(1, opacite / taille));
    for (int k = taille; k >= 1; --k) {
        const int descente = k == 1 ? 1 : k / 2;
        RemplirArrondi(p, r.adjusted(-k, -k, k, k).translated(0, descente), rayon + k, Couleurs().Ombre, alpha);
    }
}

QFont PolicePour(const QString& face, int points, bool gras, int dpi)
{
    QFont f(face);
    // Sized in pixels so that the dpi passed in decides, not the device's: 9 points at 96 dpi make
    // 12 px. Qt refuses a pixel size of 0, hence the minimum.
    f.setPixelSize(std::max(1, MulDiv(points, dpi, 72)));
    f.setBold(gras);
    f.setHintingPreference(QFont::PreferNoHinting);
    return f;
}

void PreparerPolice(QPainter& p, const QString& face, int points, bool gras, TColor couleur, int dpi)
{
    p.setFont(PolicePour(face, points, gras, dpi));
    p.setPen(VersQColor(couleur));
}

namespace {
TxSurTexteCoupe& SurTexteCoupe()
{
    static TxSurTexteCoupe f;
    return f;
}
} // namespace

// An empty function turns the reports off, and with them the extra measuring in EcrireTexte.
void DefinirSurTexteCoupe(TxSurTexteCoupe f) { SurTexteCoupe() = std::move(f); }

void SignalerTexteCoupe(const QPainter& p, const QString& texte, const QRect& r)
{
    if (const TxSurTexteCoupe& f = SurTexteCoupe())
        f(p, texte, r);
}

// Keeps French punctuation from wrapping alone to the next line. Characters are replaced one for
// one, so the length and positions stay the same; of several spaces only the last changes.
QString AvecEspacesInsecables(const QString& texte)
{
    QString t = texte;
    for (qsizetype i = 1; i < t.size(); ++i) {
        const QChar c = t[i];
        if (t[i - 1] == u' ' && (c == u'?' || c == u'!' || c == u':' || c == u';'))
            t[i - 1] = QChar(0x00A0);
    }
    return t;
}

namespace {

// What a text with mnemonic marks shows: « && » an ampersand, « &x » x.
QString SansMarques(const QString& texte)
{
    QString t;
    t.reserve(texte.size());
    for (qsizetype i = 0; i < texte.size(); ++i) {
        // Skipping the mark and copying what follows handles both forms: the second ampersand of a
        // pair is never read as a mark. One that ends the text has nothing to mark and stays.
        if (texte[i] == u'&' && i + 1 < texte.size())
            ++i;
        t += texte[i];
    }
    return t;
}

} // namespace

void EcrireTexte(QPainter& p, const QString& brut, const QRect& r, int format)
{
    if (brut.isEmpty())
        return;
    const QString texte = AvecEspacesInsecables(brut);
    // Measured and told as it shows, its marks left out.
    const QString montre = (format & ftRaccourci) ? SansMarques(texte) : texte;
    // Only the alignment bits go to Qt as they are; the ft options are translated one by one
    // below.
    int drapeaux = format & int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    drapeaux |= (format & ftCoupureMots) ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
    if (format & ftRaccourci)
        drapeaux |= Qt::TextShowMnemonic;
    if (const TxSurTexteCoupe& f = SurTexteCoupe()) {
        // Cut short: what the ellipsis shows; clipped: a line wider than its
        // box by more than the rounding of a pixel, or lines past its foot.
        bool coupe;
        // Same priority as the drawing below: wrapping wins over the ellipsis. Wrapped text is
        // laid out at the box's width in a very tall rectangle, without vertical alignment, to get
        // its full height.
        if (format & ftCoupureMots)
            coupe = p.fontMetrics().boundingRect(QRect(r.topLeft(), QSize(std::max(0, r.width()), 100000)),
                                                 drapeaux & ~int(Qt::AlignVertical_Mask), texte).height() > r.height();
        else if (format & ftEllipse)
            coupe = p.fontMetrics().elidedText(texte, Qt::ElideRight, std::max(0, r.width()),
                                               (format & ftRaccourci) ? int(Qt::TextShowMnemonic) : 0) != texte;
        else
            coupe = QFontMetricsF(p.font(), p.device()).horizontalAdvance(montre) > r.width() + 1.0;
        // The listener gets the caller's text with its ordinary spaces, not the copy with
        // non-breaking ones.
        if (coupe)
            f(p, (format & ftRaccourci) ? SansMarques(brut) : brut, r);
    }
    QString t = texte;
    if ((format & ftEllipse) && !(format & ftCoupureMots))
        t = p.fontMetrics().elidedText(t, Qt::ElideRight, std::max(0, r.width()),
                                       (format & ftRaccourci) ? int(Qt::TextShowMnemonic) : 0);
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawText(r, drapeaux, t);
    p.restore();
}

int LargeurTexte(QPainter& p, const QString& texte) { return p.fontMetrics().horizontalAdvance(texte); }
int HauteurLigne(QPainter& p) { return p.fontMetrics().height(); }

void DessinerGlyphe(QPainter& p, int code, const QRect& r, int hauteur, TColor c)
{
    if (code <= 0)
        return;
    const char32_t glyphe = GlypheIcone(code);
    QFont f(Polices().NomIcones);
    f.setPixelSize(std::max(1, hauteur));
    p.save();
    p.setFont(f);
    p.setPen(VersQColor(c));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUcs4(&glyphe, 1));
    p.restore();
}

QString PoliceMarque()
{
    // Chosen at the first call and kept: a later change of Polices() does not alter it.
    static const QString face = PoliceDisponible(QStringLiteral("Century Gothic")) ? QStringLiteral("Century Gothic")
                                                                                   : Polices().NomTitre;
    return face;
}

// Draws or only measures along the same path, so that the width returned matches what is drawn.
// The text takes one of three forms: plain when it does not start with the mark's first letter,
// the word mark then the rest when it starts with the whole mark, else the sign followed by the
// rest in bold.
int DessinerMarque(QPainter& p, const QString& texte, const QRect& r, bool dessiner)
{
    static const QString CMarque = QStringLiteral("Zov");
    if (!texte.startsWith(CMarque.at(0))) {
        const int w = LargeurTexte(p, texte);
        if (dessiner)
            EcrireTexte(p, texte, QRect(r.left(), r.top(), w, r.height()), Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule);
        return w;
    }
    const bool motMarque = texte.startsWith(CMarque);
    const QString reste = motMarque ? Rogner(texte.mid(CMarque.size())) : texte.mid(1);
    p.save();
    const QFont police = p.font();
    const TColor texteCouleur = DeQColor(p.pen().color());
    const TColor secondaire = Melanger(texteCouleur, Hex(0xA6A6A6), 0.55f);
    // pixelSize() is -1 for a font set in points; QFontInfo then gives the size really used.
    const int h = police.pixelSize() > 0 ? police.pixelSize() : QFontInfo(police).pixelSize();
    const int y = BaseMarque(r.top(), r.height(), h);
    const TColor rouge = Hex(0xFF0000);
    double w = 0;
    QString suite;
    if (motMarque) {
        w = dessiner ? DessinerLogo(p, true, reste, r.left(), y, h, rouge, texteCouleur, secondaire)
                     : LargeurMotMarque(reste, h);
        // A rest that EstMotMarque accepts is left to the logo calls above, and nothing is added
        // here. Any other becomes ordinary text after a gap of 0.3 of the height, 6 px at 20.
        if (!reste.isEmpty() && !EstMotMarque(reste)) {
            w += 0.3 * h;
            QFont f(PoliceMarque());
            f.setPixelSize(h);
            p.setFont(f);
            p.setPen(VersQColor(secondaire));
            suite = reste;
        }
    } else {
        w = dessiner ? DessinerSigle(p, r.left(), y, h, rouge) : 0.806541 * h;
        QFont f = police;
        f.setBold(true);
        // Set even when only measuring, because LargeurTexte below reads the painter's current
        // font.
        p.setFont(f);
        p.setPen(VersQColor(texteCouleur));
        suite = reste;
    }
    // Rounded once, after the gap is added, so the text starts on a whole pixel: at height 20 the
    // measured sign is 16.13 wide and the text starts at 16.
    int x = r.left() + int(std::lround(w));
    if (!suite.isEmpty()) {
        if (dessiner)
            p.drawText(QPoint(x, y), suite);
        x += LargeurTexte(p, suite);
    }
    p.restore();
    return x - r.left();
}

void DessinerMarqueDans(QPainter& p, const QString& texte, const QRect& r) { DessinerMarque(p, texte, r, true); }
// The empty rectangle is enough, as the width is counted from its left edge; the painter serves
// for its font, which is put back.
int LargeurMarque(QPainter& p, const QString& texte) { return DessinerMarque(p, texte, QRect(), false); }

void ArrondirCoinsFenetre(QWidget*, bool) {}

} // namespace zov
