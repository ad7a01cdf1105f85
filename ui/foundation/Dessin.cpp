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
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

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

void TracerArrondiNet(QPainter& p, const QRect& r, int rayon, TColor c)
{
    if (r.isEmpty())
        return;
    if (!ImageSansEchelle(p)) {
        TracerArrondi(p, r, rayon, c, 1);
        return;
    }
    QPainterPath chemin;
    AjouterRectangleArrondi(chemin, r, rayon);
    // Each segment of a one-pixel pen is drawn on its own, without caps in a
    // closed outline: a long straight one keeps a one-pixel stub at each end
    // (its end pixels, in their order among the corners' strokes), its inner
    // pixels are filled after.
    QPainterPath bouts;
    QVector<QRect> pleins;
    QPointF ici;
    for (int i = 0; i < chemin.elementCount(); ++i) {
        const QPainterPath::Element e = chemin.elementAt(i);
        const QPointF la(e.x, e.y);
        if (e.isMoveTo()) {
            bouts.moveTo(la);
        } else if (e.isLineTo()) {
            const bool entiers = la.x() == std::floor(la.x()) && la.y() == std::floor(la.y()) && ici.x() == std::floor(ici.x())
                && ici.y() == std::floor(ici.y());
            const QPointF d = la - ici;
            const int longueur = int(std::abs(d.x()) + std::abs(d.y()));
            if (entiers && (d.x() == 0 || d.y() == 0) && longueur >= 3) {
                const QPointF pas = d / longueur;
                bouts.lineTo(ici + pas);
                bouts.moveTo(la - pas);
                bouts.lineTo(la);
                const QPoint a = (ici + pas).toPoint(), b = (la - pas).toPoint();
                pleins << QRect(QPoint(std::min(a.x(), b.x()), std::min(a.y(), b.y())), QPoint(std::max(a.x(), b.x()), std::max(a.y(), b.y())));
            } else {
                bouts.lineTo(la);
            }
        } else if (e.isCurveTo()) {
            const QPainterPath::Element c1 = chemin.elementAt(i + 1), c2 = chemin.elementAt(i + 2);
            bouts.cubicTo(la, QPointF(c1.x, c1.y), QPointF(c2.x, c2.y));
            i += 2;
            ici = QPointF(c2.x, c2.y);
            continue;
        }
        ici = la;
    }
    // Half a pixel off, antialiased, as TracerArrondi strokes.
    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(0.5, 0.5);
    QPen stylo(VersQColor(c), 1);
    stylo.setCapStyle(Qt::FlatCap); // open ends of the stubs, as the closed outline's
    p.strokePath(bouts, stylo);
    p.restore();
    for (const QRect& z : pleins)
        RemplirRect(p, z, c);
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

namespace {

// The ellipse of a halo filled with a brush: its gradient, or a plain colour
// that shows which pixels it covers and how much.
void RemplirHalo(QPainter& p, const QRect& r, const QPoint& centre, int rayonX, int rayonY, uint8_t alpha, const QBrush& pinceau)
{
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, !BordTransparent(p.deviceTransform(), rayonX, rayonY, alpha));
    p.translate(centre);
    p.scale(rayonX, rayonY);
    p.setPen(Qt::NoPen);
    p.setBrush(pinceau);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

// Code run before (in the libraries) may leave the upper halves of the AVX
// registers in use: each SSE instruction of a pass then waits on them, three
// to four times slower (measured on the theme switch). A pass of SSE
// instructions clears them first, where the processor has them.
#if defined(__SSE2__) && (defined(__x86_64__) || defined(__i386__)) && defined(__GNUC__)
__attribute__((target("avx"))) void ViderHautsAvx() { _mm256_zeroupper(); }

void LibererRegistresAvx()
{
    static const bool avx = __builtin_cpu_supports("avx");
    if (avx)
        ViderHautsAvx();
}
#else
void LibererRegistresAvx() {}
#endif

// The raster engine's gradients: a table of 1024 premultiplied colours,
// interpolated at 16 bits a channel between premultiplied ends.
constexpr int TailleTable = 1024;
using TxTable = std::array<uint32_t, TailleTable>;

uint32_t Premultiplier16(uint32_t c, uint32_t a)
{
    const uint32_t x = c * a;
    return (x + (x >> 16) + 0x8000u) >> 16;
}

uint32_t Vers8(uint32_t c)
{
    const uint32_t x = c + 0x80u;
    return (x - (x >> 8)) >> 8;
}

void RemplirTable(TxTable& table, TColor c0, uint8_t alpha0, TColor c1, uint8_t alpha1)
{
    using Canaux = std::array<uint32_t, 4>; // blue, green, red, alpha
    auto premultiplie = [](TColor c, uint8_t alpha) {
        const uint32_t a = alpha * 257u;
        return Canaux{Premultiplier16(Bleu(c) * 257u, a), Premultiplier16(Vert(c) * 257u, a), Premultiplier16(Rouge(c) * 257u, a), a};
    };
    auto argb = [](const Canaux& v) { return Vers8(v[0]) | Vers8(v[1]) << 8 | Vers8(v[2]) << 16 | Vers8(v[3]) << 24; };
    const Canaux debut = premultiplie(c0, alpha0), fin = premultiplie(c1, alpha1);
    Canaux cumul;
    std::array<int, 4> pas;
    const double inverse = 1.0 / (TailleTable - 1);
    for (int k = 0; k < 4; ++k) {
        cumul[k] = debut[k] << 16;
        pas[k] = qRound((double(fin[k] << 16) - cumul[k]) * inverse);
        cumul[k] += 1u << 15;
    }
    table[0] = argb(debut);
    for (int i = 1; i < TailleTable - 1; ++i) {
        Canaux v;
        for (int k = 0; k < 4; ++k) {
            cumul[k] += uint32_t(pas[k]);
            v[k] = (cumul[k] >> 16) & 0xFFFF;
        }
        table[i] = argb(v);
    }
    table[TailleTable - 1] = argb(fin);
}

// Where a row's run of a halo starts in its gradient. The engine fetches
// the run from its first pixel on, stepping the squared distance to the
// centre four pixels at a time in single precision; the same steps give the
// same table index.
struct TxPasHalo {
    float Det[4], Pas4[4], Pas16, Pas6;
};

TxPasHalo DepartHalo(const QTransform& inv, int x, int y)
{
    const double rx = inv.m21() * (y + 0.5) + inv.dx() + inv.m11() * (x + 0.5);
    const double ry = inv.m22() * (y + 0.5) + inv.dy() + inv.m12() * (x + 0.5);
    const double dRx = inv.m11(), dRy = inv.m12();
    double det = rx * rx + ry * ry;
    double dDet = 2 * (rx * dRx + ry * dRy) + (dRx * dRx + dRy * dRy);
    const double ddDet = 2 * (dRx * dRx + dRy * dRy);
    TxPasHalo pas;
    for (int i = 0; i < 4; ++i) {
        pas.Det[i] = float(det);
        pas.Pas4[i] = float(4 * dDet);
        det += dDet;
        dDet += ddDet;
    }
    pas.Pas16 = float(16 * ddDet);
    pas.Pas6 = float(6 * ddDet);
    return pas;
}

// The table indices of a row's run of n pixels of a halo.
void IndexHalo(uint16_t* index, int n, TxPasHalo pas)
{
    constexpr float Dernier = TailleTable - 1;
    int i = 0;
#if defined(__SSE2__)
    const __m128 nul = _mm_setzero_ps(), dernier = _mm_set1_ps(Dernier), moitie = _mm_set1_ps(0.5f);
    const __m128 pas16 = _mm_set1_ps(pas.Pas16), pas6 = _mm_set1_ps(pas.Pas6);
    __m128 det = _mm_loadu_ps(pas.Det), pas4 = _mm_loadu_ps(pas.Pas4);
    for (; i + 4 <= n; i += 4) {
        const __m128 t = _mm_add_ps(_mm_mul_ps(_mm_sqrt_ps(_mm_max_ps(nul, det)), dernier), moitie);
        alignas(16) int32_t k[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(k), _mm_cvttps_epi32(_mm_min_ps(dernier, _mm_max_ps(nul, t))));
        for (int j = 0; j < 4; ++j)
            index[i + j] = uint16_t(k[j]);
        det = _mm_add_ps(_mm_add_ps(det, pas4), pas6);
        pas4 = _mm_add_ps(pas4, pas16);
    }
    _mm_storeu_ps(pas.Det, det);
    _mm_storeu_ps(pas.Pas4, pas4);
#endif
    for (; i < n; i += 4) {
        for (int j = 0; j < 4 && i + j < n; ++j)
            index[i + j] = uint16_t(std::min(Dernier, std::max(0.0f, std::sqrt(std::max(0.0f, pas.Det[j])) * Dernier + 0.5f)));
        for (int j = 0; j < 4; ++j) {
            pas.Det[j] = (pas.Det[j] + pas.Pas4[j]) + pas.Pas6;
            pas.Pas4[j] += pas.Pas16;
        }
    }
}

// A halo's colours over a run of n pixels, source over (times their
// coverage when some are partly covered).
void MelangerHalo(uint32_t* d, const uint16_t* index, const uint8_t* couverture, int n, const TxTable& table)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i rb = _mm_set1_epi32(0x00FF00FF), demi = _mm_set1_epi16(0x80), plein = _mm_set1_epi16(0xFF);
    const __m128i zero = _mm_setzero_si128();
    // Each 16-bit lane of v times the same lane of a, over 255.
    auto mul = [&](__m128i v, __m128i a) {
        __m128i ag = _mm_mullo_epi16(_mm_srli_epi16(v, 8), a);
        __m128i br = _mm_mullo_epi16(_mm_and_si128(v, rb), a);
        br = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(br, _mm_srli_epi16(br, 8)), demi), 8);
        ag = _mm_andnot_si128(rb, _mm_add_epi16(_mm_add_epi16(ag, _mm_srli_epi16(ag, 8)), demi));
        return _mm_or_si128(ag, br);
    };
    for (; i + 4 <= n; i += 4) {
        __m128i s = _mm_setr_epi32(int(table[index[i]]), int(table[index[i + 1]]), int(table[index[i + 2]]),
                                   int(table[index[i + 3]]));
        if (couverture) {
            uint32_t quatre;
            std::memcpy(&quatre, couverture + i, 4);
            __m128i c = _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(quatre)), zero);
            s = mul(s, _mm_unpacklo_epi16(c, c));
        }
        __m128i a = _mm_srli_epi32(s, 24);
        a = _mm_sub_epi16(plein, _mm_or_si128(a, _mm_slli_epi32(a, 16)));
        auto* p = reinterpret_cast<__m128i*>(d + i);
        _mm_storeu_si128(p, _mm_add_epi8(s, mul(_mm_loadu_si128(p), a)));
    }
#endif
    for (; i < n; ++i) {
        uint32_t s = table[index[i]];
        if (couverture)
            s = MulOctets(s, couverture[i]);
        d[i] = s + MulOctets(d[i], 255 - (s >> 24));
    }
}

} // namespace

void Halo(QPainter& p, const QRect& r, const QPoint& centre, int rayonX, int rayonY, TColor c, uint8_t alpha)
{
    if (rayonX <= 0 || rayonY <= 0 || r.isEmpty())
        return;
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, Argb(c, alpha));
    g.setColorAt(1, Argb(c, 0));
    RemplirHalo(p, r, centre, rayonX, rayonY, alpha, g);
}

TxFondHalos::TxFondHalos(const QSize& taille, std::vector<TxHalo> halos) : FTaille(taille), FHalos(std::move(halos))
{
    const int w = taille.width(), h = taille.height();
    if (w <= 0 || h <= 0)
        return;
    // Which pixels the engine's own fill of each ellipse covers, and how
    // much: one byte a pixel, in a buffer kept from one size to the next
    // (fresh pages cost more than the fill).
    thread_local std::vector<uchar> tampon;
    const qsizetype pas = (w + 3) & ~3;
    tampon.resize(std::max(tampon.size(), size_t(pas) * size_t(h)));
    QImage masque(tampon.data(), w, h, pas, QImage::Format_Alpha8);
    LibererRegistresAvx();
    for (const TxHalo& halo : FHalos) {
        TxPlaces& places = FPlaces.emplace_back();
        places.Rangs.resize(size_t(h));
        if (halo.RayonX <= 0 || halo.RayonY <= 0)
            continue;
        masque.fill(0);
        {
            QPainter q(&masque);
            RemplirHalo(q, QRect(QPoint(0, 0), taille), halo.Centre, halo.RayonX, halo.RayonY, halo.Alpha, QBrush(Qt::white));
        }
        // The engine's inverse of the brush's transform, nudged as its own.
        QTransform m;
        m.translate(halo.Centre.x(), halo.Centre.y());
        m.scale(halo.RayonX, halo.RayonY);
        QTransform nudge;
        nudge.translate(1.0 / 65536, 1.0 / 65536);
        const QTransform inverse = (nudge * m).inverted();
        bool enPartie = false;
        for (int y = 0; y < h; ++y) {
            const uchar* ligne = masque.constScanLine(y);
            int debut = 0, fin = w;
            while (debut < w && ligne[debut] == 0)
                ++debut;
            if (debut == w)
                continue;
            while (ligne[fin - 1] == 0)
                --fin;
            const size_t n = size_t(fin - debut);
            places.Rangs[size_t(y)] = {debut, fin, uint32_t(places.Index.size())};
            places.Index.resize(places.Index.size() + n);
            IndexHalo(places.Index.data() + places.Index.size() - n, int(n), DepartHalo(inverse, debut, y));
            places.Couverture.insert(places.Couverture.end(), ligne + debut, ligne + fin);
            enPartie = enPartie || std::any_of(ligne + debut, ligne + fin, [](uchar c) { return c < 255; });
        }
        if (!enPartie)
            places.Couverture = {};
    }
}

void TxFondHalos::Peindre(QImage& image, TColor haut, TColor bas, const std::vector<TColor>& couleurs) const
{
    if (image.size() != FTaille || image.format() != QImage::Format_RGB32)
        image = QImage(FTaille, QImage::Format_RGB32);
    const int w = FTaille.width(), h = FTaille.height();
    Q_ASSERT(couleurs.size() == FHalos.size());
    if (w <= 0 || h <= 0 || couleurs.size() < FHalos.size())
        return;
    // DegradeVertical's row colours, as the engine steps a vertical gradient
    // in fixed point from (0, -1) to (0, h + 1).
    TxTable lineaire;
    RemplirTable(lineaire, haut, 255, bas, 255);
    const double dy = double(h + 1) - (-1.0), l = dy * dy, pente = dy / l, origine = pente;
    const int pasLigne = int((pente * 1.0 * (TailleTable - 1)) * 256);
    const int departLigne = int((((pente * (1.0 * 0.5 + 0.0) + origine) * (TailleTable - 1)) * 256));
    std::vector<TxTable> tables(FHalos.size());
    for (size_t k = 0; k < FHalos.size(); ++k)
        RemplirTable(tables[k], couleurs[k], FHalos[k].Alpha, couleurs[k], 0);
    LibererRegistresAvx();
    uchar* bits = image.bits();
    const qsizetype pasImage = image.bytesPerLine();
    for (int y = 0; y < h; ++y) {
        auto* ligne = reinterpret_cast<uint32_t*>(bits + y * pasImage);
        const int i = std::clamp((pasLigne * y + departLigne + 128) >> 8, 0, TailleTable - 1);
        std::fill_n(ligne, w, lineaire[size_t(i)]);
        for (size_t k = 0; k < FPlaces.size(); ++k) {
            const TxPlaces& places = FPlaces[k];
            const TxRang& rang = places.Rangs[size_t(y)];
            if (rang.Fin > rang.Debut)
                MelangerHalo(ligne + rang.Debut, places.Index.data() + rang.Decalage,
                             places.Couverture.empty() ? nullptr : places.Couverture.data() + rang.Decalage,
                             rang.Fin - rang.Debut, tables[k]);
        }
    }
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
