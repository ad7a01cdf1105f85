#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Marque.h"

#include <QFontInfo>
#include <QHash>
#include <QImage>
#include <QFontMetrics>
#include <QGlyphRun>
#include <QLinearGradient>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace zov {

namespace {

// Qt's raster engine hands a fill of more than about 96 spans to its thread
// pool, whose wake-ups cost more than the painting: a tall rectangle is filled
// in bands of rows few enough to stay on this thread, each band its own rows
// of the one fill; under a scaling transform, or a translation by a fraction
// of a pixel, the bands would not fall on rows, and it is filled at once.
// (A shape clipped to bands is rasterized whole for each band: dearer.)
constexpr int RangsParBande = 16;

template <class Peindre>
void EnBandes(QPainter& p, const QRect& zone, Peindre peindre)
{
    const QTransform& t = p.transform();
    const bool rangsEntiers = t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
    if (zone.height() <= RangsParBande || !rangsEntiers) {
        peindre(zone);
        return;
    }
    for (int y = zone.top(); y <= zone.bottom(); y += RangsParBande)
        peindre(QRect(zone.left(), y, zone.width(), std::min(RangsParBande, zone.bottom() + 1 - y)));
}

// Pixel centres on whole coordinates, as the shapes are defined.
class TxDemiPixel {
public:
    explicit TxDemiPixel(QPainter& p) : FP(p)
    {
        FP.save();
        FP.setRenderHint(QPainter::Antialiasing, true);
        FP.translate(0.5, 0.5);
    }
    ~TxDemiPixel() { FP.restore(); }

private:
    QPainter& FP;
};

QColor Argb(TColor c, uint8_t alpha) { return VersQColor(c, alpha); }

bool TranslationEntiere(const QTransform& t)
{
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) && t.dy() == std::floor(t.dy());
}

// A halo's gradient fades to alpha 0 at its ellipse. The pixels that
// antialiasing covers only in part have their centres within a pixel's half
// diagonal of it, where the colour is alpha x 0.71 / r at most (r the smaller
// radius in device pixels), which rounds to 0 once r is well above
// 1.42 x alpha: then the plain fill leaves them as the antialiased one does,
// at a quarter of the cost (the bound keeps a margin for the gradient's table
// steps). Elsewhere a rare pixel may take the next step of the colour table,
// 1 off in a channel: Qt steps the gradient along each run of pixels, and the
// plain fill's runs start where the partly covered pixels begin.
bool BordTransparent(const QTransform& t, int rayonX, int rayonY, uint8_t alpha)
{
    if (t.type() > QTransform::TxShear)
        return false;
    // Smallest singular value of the ellipse's linear map to device pixels.
    const double a = t.m11() * rayonX, b = t.m12() * rayonX, c = t.m21() * rayonY, d = t.m22() * rayonY;
    const double somme = a * a + b * b + c * c + d * d, det = std::abs(a * d - b * c);
    const double grand = std::sqrt((somme + std::sqrt(std::max(0.0, somme * somme - 4 * det * det))) / 2);
    return grand > 0 && det / grand >= 2.0 * alpha + 8;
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
    const float f = std::clamp(fraction, 0.0f, 1.0f);
    auto canal = [f](int a, int b) { return uint8_t(std::clamp(int(std::nearbyint(a + (b - a) * f)), 0, 255)); };
    return Rgb(canal(Rouge(c1), Rouge(c2)), canal(Vert(c1), Vert(c2)), canal(Bleu(c1), Bleu(c2)));
}

TColor Eclaircir(TColor c, float fraction) { return Melanger(c, Hex(0xFFFFFF), fraction); }
TColor Assombrir(TColor c, float fraction) { return Melanger(c, Hex(0x000000), fraction); }

uint32_t VersArgb(TColor c, uint8_t alpha)
{
    return (uint32_t(alpha) << 24) | (uint32_t(Rouge(c)) << 16) | (uint32_t(Vert(c)) << 8) | Bleu(c);
}

void AjouterRectangleArrondi(QPainterPath& chemin, const QRect& r, int rayon)
{
    const int d = 2 * rayon;
    const int l = r.left(), t = r.top(), w = r.width(), h = r.height();
    const int droite = l + w, bas = t + h;
    if (rayon <= 0 || w < d || h < d) {
        chemin.addRect(QRectF(l, t, w - 1, h - 1));
        return;
    }
    // Angles turn the other way than GDI+'s: the y axis points down in both,
    // Qt counts them counter-clockwise on screen.
    chemin.arcMoveTo(QRectF(l, t, d, d), 180);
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
    p.strokePath(CheminArrondi(r, rayon), QPen(Argb(c, alpha), epaisseur));
}

void DegradeVertical(QPainter& p, const QRect& r, TColor haut, TColor bas)
{
    if (r.isEmpty())
        return;
    QLinearGradient g(0, r.top() - 1, 0, r.top() + r.height() + 1);
    g.setColorAt(0, VersQColor(haut));
    g.setColorAt(1, VersQColor(bas));
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    // The gradient is set on the whole rectangle: each band takes its rows.
    EnBandes(p, r, [&](const QRect& bande) { p.fillRect(bande, g); });
    p.restore();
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
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, !BordTransparent(p.deviceTransform(), rayonX, rayonY, alpha));
    p.translate(centre);
    p.scale(rayonX, rayonY);
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, Argb(c, alpha));
    g.setColorAt(1, Argb(c, 0));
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
    if (std::abs(dx) >= std::abs(dy))
        x2 -= dx > 0 ? 1 : -1;
    else
        y2 -= dy > 0 ? 1 : -1;
    // Across or down, on whole pixels, the line is a rectangle of them: the
    // raster engine fills it row by row, where it would draw the line pixel
    // by pixel (a tall one through its thread pool).
    if ((x1 == x2) != (y1 == y2) && TranslationEntiere(p.deviceTransform())) {
        p.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)), QPoint(std::max(x1, x2), std::max(y1, y2))),
                   VersQColor(c));
        return;
    }
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setPen(QPen(VersQColor(c), 0));
    p.drawLine(x1, y1, x2, y2);
    p.restore();
}

const QImage* ImageSansEchelle(const QPainter& p)
{
    const QPaintDevice* d = p.paintEngine() ? p.paintEngine()->paintDevice() : nullptr;
    if (!d || d->devType() != QInternal::Image || d->devicePixelRatioF() != 1 || !TranslationEntiere(p.deviceTransform()))
        return nullptr;
    return static_cast<const QImage*>(d);
}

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

struct TxCleRaccourci {
    QFont Police;
    int Dpi = 0;
    int Largeur = 0;
    int Drapeaux = 0;
    QString Texte;
    bool operator==(const TxCleRaccourci&) const = default;
};

size_t qHash(const TxCleRaccourci& c, size_t graine = 0)
{
    return qHashMulti(graine, c.Police, c.Dpi, c.Largeur, c.Drapeaux, c.Texte);
}

// Headers, tabs and the rail shorten the same texts to the same widths at
// every paint: each is laid out once. Per thread, as Qt's font engines are.
QString Raccourcir(QPainter& p, const QString& texte, int largeur, int drapeaux)
{
    thread_local QHash<TxCleRaccourci, QString> faits;
    TxCleRaccourci cle{p.font(), p.device() ? p.device()->logicalDpiY() : 0, largeur, drapeaux, texte};
    const auto it = faits.constFind(cle);
    if (it != faits.cend())
        return *it;
    if (faits.size() >= 1024)
        faits.clear();
    const QString court = p.fontMetrics().elidedText(texte, Qt::ElideRight, largeur, drapeaux);
    faits.insert(std::move(cle), court);
    return court;
}

} // namespace

namespace {

// A single line laid out as QPainter::drawText lays it out, kept with its
// glyph runs: shaping costs far more than drawing the glyphs.
struct TxTexteMis {
    QList<QGlyphRun> Passages;
    qreal Largeur = 0; // natural width, what drawText checks against the rectangle
    qreal Avance = 0;  // what drawText aligns
    qreal Hauteur = 0;
};

struct TxCleTexte {
    QFont Police;
    int Dpi = 0;
    QString Texte;
    bool operator==(const TxCleTexte&) const = default;
};

size_t qHash(const TxCleTexte& c, size_t graine = 0) { return qHashMulti(graine, c.Police, c.Dpi, c.Texte); }

// What drawText would change or treat apart (line breaks, tabs, length
// variants, mnemonics, right-to-left runs) is left to it.
bool LigneSimple(const QString& texte, bool mnemonique)
{
    for (const QChar c : texte) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x9C || (mnemonique && u == u'&'))
            return false;
        if (u >= 0x0590 && u < 0xE000) {
            switch (c.direction()) {
            case QChar::DirL:
            case QChar::DirEN:
            case QChar::DirES:
            case QChar::DirET:
            case QChar::DirCS:
            case QChar::DirNSM:
            case QChar::DirBN:
            case QChar::DirWS:
            case QChar::DirON: break;
            default: return false;
            }
        }
    }
    return true;
}

// Per thread, as Qt's font engines are.
const TxTexteMis& TexteMis(QPainter& p, const QString& texte)
{
    thread_local QHash<TxCleTexte, TxTexteMis> faits;
    TxCleTexte cle{p.font(), p.device() ? p.device()->logicalDpiY() : 0, texte};
    auto it = faits.constFind(cle);
    if (it != faits.cend())
        return *it;
    if (faits.size() >= 2048)
        faits.clear();
    TxTexteMis mis;
    QTextLayout mise(texte, cle.Police);
    QTextOption option;
    option.setTextDirection(p.layoutDirection());
    option.setAlignment(Qt::AlignLeft);
    mise.setTextOption(option);
    mise.beginLayout();
    QTextLine ligne = mise.createLine();
    if (ligne.isValid()) {
        ligne.setLineWidth(0x01000000);
        ligne.setPosition(QPointF(0, 0));
        mis.Hauteur = ligne.ascent() + ligne.descent();
        mis.Largeur = ligne.naturalTextWidth();
        mis.Avance = ligne.horizontalAdvance();
    }
    mise.endLayout();
    mis.Passages = mise.glyphRuns();
    return *faits.insert(std::move(cle), std::move(mis));
}

// drawText's placement of one line: aligned in r, its origin on Qt's 1/64
// pixel grid as the layout's own drawing puts it, clipped to r when it
// overflows. drawText rounds the line's start in device pixels, a glyph run
// each glyph: the same only when nothing is cut off the grid but at a
// coordinate of one sign. False when the line must be left to drawText.
bool PlacerLigne(const QPainter& p, const TxTexteMis& mis, const QRect& r, int drapeaux, QPointF& origine, bool& rogner)
{
    const QRectF zone(r);
    qreal x = 0, y = 0;
    if (drapeaux & Qt::AlignBottom)
        y = zone.height() - mis.Hauteur;
    else if (drapeaux & Qt::AlignVCenter)
        y = (zone.height() - mis.Hauteur) / 2;
    if (drapeaux & Qt::AlignRight)
        x = zone.width() - mis.Largeur;
    else if (drapeaux & Qt::AlignHCenter)
        x = (zone.width() - mis.Largeur) / 2;
    rogner = !zone.contains(QRectF(zone.x() + x, zone.y() + y, mis.Largeur, mis.Hauteur));
    if (drapeaux & Qt::AlignRight)
        x = zone.width() - mis.Avance;
    else if (drapeaux & Qt::AlignHCenter)
        x = (zone.width() - mis.Avance) / 2;
    auto surGrille = [](qreal v) { return qreal(int(v * 64)) / 64; };
    origine = QPointF(surGrille(zone.x() + x), surGrille(zone.y() + y));
    const QTransform& t = p.deviceTransform();
    auto exacte = [&](qreal decalage, qreal debut) { return decalage * 64 == std::floor(decalage * 64) || decalage + debut >= 0; };
    return t.type() <= QTransform::TxTranslate && exacte(t.dx(), origine.x()) && exacte(t.dy(), origine.y());
}

bool DessinerLigne(QPainter& p, const TxTexteMis& mis, const QRect& r, int drapeaux)
{
    QPointF origine;
    bool rogner = false;
    if (!PlacerLigne(p, mis, r, drapeaux, origine, rogner))
        return false;
    if (rogner) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
    }
    for (const QGlyphRun& passage : mis.Passages)
        p.drawGlyphRun(origine, passage);
    if (rogner)
        p.restore();
    return true;
}

// Lines are drawn by their glyphs, left to right, without decorations.
bool Gauche(const QPainter& p)
{
    const QFont& f = p.font();
    return p.layoutDirection() != Qt::RightToLeft && !f.underline() && !f.strikeOut() && !f.overline();
}

} // namespace

namespace {

// What EcrireTexte draws: its Qt flags and the text, shortened; whether it
// is one line drawn by its glyph runs.
bool PreparerTexte(QPainter& p, const QString& texte, const QRect& r, int format, int& drapeaux, QString& t)
{
    drapeaux = format & int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
    t = texte;
    if (format & ftCoupureMots)
        drapeaux |= Qt::TextWordWrap;
    else
        drapeaux |= Qt::TextSingleLine;
    if (format & ftRaccourci)
        drapeaux |= Qt::TextShowMnemonic;
    if ((format & ftEllipse) && !(format & ftCoupureMots)) {
        t = Raccourcir(p, t, std::max(0, r.width()), (format & ftRaccourci) ? int(Qt::TextShowMnemonic) : 0);
    }
    return !(format & ftCoupureMots) && !t.isEmpty() && Gauche(p) && LigneSimple(t, format & ftRaccourci);
}

} // namespace

bool PassagesTexte(QPainter& p, const QString& texte, const QRect& r, int format, QPointF& origine, QList<QGlyphRun>& passages)
{
    int drapeaux = 0;
    QString t;
    bool rogner = false;
    if (texte.isEmpty() || !PreparerTexte(p, texte, r, format, drapeaux, t))
        return false;
    const TxTexteMis& mis = TexteMis(p, t);
    if (!PlacerLigne(p, mis, r, drapeaux, origine, rogner) || rogner)
        return false;
    passages = mis.Passages;
    return true;
}

void EcrireTexte(QPainter& p, const QString& texte, const QRect& r, int format)
{
    if (texte.isEmpty())
        return;
    int drapeaux = 0;
    QString t;
    if (PreparerTexte(p, texte, r, format, drapeaux, t) && DessinerLigne(p, TexteMis(p, t), r, drapeaux))
        return;
    p.save();
    p.setBrush(Qt::NoBrush);
    p.drawText(r, drapeaux, t);
    p.restore();
}

int LargeurTexte(QPainter& p, const QString& texte) { return p.fontMetrics().horizontalAdvance(texte); }
int HauteurLigne(QPainter& p) { return p.fontMetrics().height(); }

namespace {

// Kept by size: a font made anew at each glyph resolves its face again.
// Per thread, as Qt's font engines are.
const QFont& PoliceGlyphes(int pixels)
{
    thread_local QString nom;
    thread_local QHash<int, QFont> parTaille;
    if (nom != Polices().NomIcones) {
        nom = Polices().NomIcones;
        parTaille.clear();
    }
    auto i = parTaille.find(pixels);
    if (i == parTaille.end()) {
        QFont f(nom);
        f.setPixelSize(pixels);
        f.setBold(false);
        f.setItalic(false);
        i = parTaille.insert(pixels, f);
    }
    return *i;
}

} // namespace

void DessinerGlyphe(QPainter& p, int code, const QRect& r, int hauteur, TColor c)
{
    if (code <= 0)
        return;
    const char32_t glyphe = GlypheIcone(code);
    p.save();
    p.setFont(PoliceGlyphes(std::max(1, hauteur)));
    p.setPen(VersQColor(c));
    const QString texte = QString::fromUcs4(&glyphe, 1);
    if (!Gauche(p) || !LigneSimple(texte, false) || !DessinerLigne(p, TexteMis(p, texte), r, Qt::AlignCenter))
        p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texte);
    p.restore();
}

QString PoliceMarque()
{
    static const QString face = PoliceDisponible(QStringLiteral("Century Gothic")) ? QStringLiteral("Century Gothic")
                                                                                   : Polices().NomTitre;
    return face;
}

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
    const QString reste = motMarque ? texte.mid(CMarque.size()).trimmed() : texte.mid(1);
    p.save();
    const QFont police = p.font();
    const TColor texteCouleur = DeQColor(p.pen().color());
    const TColor secondaire = Melanger(texteCouleur, Hex(0xA6A6A6), 0.55f);
    const int h = police.pixelSize() > 0 ? police.pixelSize() : QFontInfo(police).pixelSize();
    const int y = BaseMarque(r.top(), r.height(), h);
    const TColor rouge = Hex(0xFF0000);
    double w = 0;
    QString suite;
    if (motMarque) {
        w = dessiner ? DessinerLogo(p, true, reste, r.left(), y, h, rouge, texteCouleur, secondaire)
                     : LargeurMotMarque(reste, h);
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
        p.setFont(f);
        p.setPen(VersQColor(texteCouleur));
        suite = reste;
    }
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
int LargeurMarque(QPainter& p, const QString& texte) { return DessinerMarque(p, texte, QRect(), false); }

void ArrondirCoinsFenetre(QWidget*, bool) {}

} // namespace zov
