#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/Marque.h"

#include <QFontMetrics>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <gtest/gtest.h>

#include <cmath>
#include <iostream>
#include <vector>

using namespace zov;

namespace {

QImage Vierge(int l = 40, int h = 40)
{
    QImage image(l, h, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

int Alpha(const QImage& image, int x, int y) { return qAlpha(image.pixel(x, y)); }

TEST(Dessin, Melanger)
{
    const struct {
        TColor A, B;
        float F;
        TColor Attendu;
    } cas[] = {
        {Hex(0x000000), Hex(0xFFFFFF), 0.5f, Hex(0x808080)},
        {Hex(0x000000), Hex(0xFFFFFF), 1.7f, Hex(0xFFFFFF)},
        {Hex(0x000000), Hex(0xFFFFFF), -0.4f, Hex(0x000000)},
        {Hex(0x000000), Hex(0x010305), 0.5f, Hex(0x000202)}, // 0.5, 1.5, 2.5: halves to even
        {Hex(0x1F6FC4), Hex(0x1F6FC4), 0.3f, Hex(0x1F6FC4)},
    };
    for (const auto& c : cas)
        EXPECT_EQ(Melanger(c.A, c.B, c.F), c.Attendu) << c.F;
    EXPECT_EQ(Eclaircir(Hex(0x000000), 0.5f), Hex(0x808080));
    EXPECT_EQ(Assombrir(Hex(0xFFFFFF), 1.0f), Hex(0x000000));
    EXPECT_EQ(VersArgb(Hex(0x102030), 0x80), 0x80102030u);
}

// The antialiased halo, as it was always painted.
void HaloLisse(QPainter& p, const QRect& r, const QPoint& centre, int rx, int ry, TColor c, uint8_t alpha)
{
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.translate(centre);
    p.scale(rx, ry);
    QRadialGradient g(QPointF(0, 0), 1.0);
    g.setColorAt(0, VersQColor(c, alpha));
    g.setColorAt(1, VersQColor(c, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
    p.restore();
}

// Tall gradients and halos are painted in bands of rows; the pixels must be
// those of one fill, as the rail's background was painted before.
TEST(Dessin, DegradeEtHaloEnBandesCommeUnSeulRemplissage)
{
    const auto halo = HaloLisse;
    auto degrade = [](QPainter& p, const QRect& r, TColor haut, TColor bas) {
        QLinearGradient g(0, r.top() - 1, 0, r.top() + r.height() + 1);
        g.setColorAt(0, VersQColor(haut));
        g.setColorAt(1, VersQColor(bas));
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.fillRect(r, g);
        p.restore();
    };
    const struct {
        QSize Taille;
        QImage::Format Format;
        QPointF Decalage;
        QRect Zone; // empty: the whole image
    } cas[] = {
        {QSize(236, 860), QImage::Format_RGB32, {}, {}},
        {QSize(354, 1290), QImage::Format_RGB32, {}, {}},
        {QSize(236, 860), QImage::Format_ARGB32_Premultiplied, {}, {}},
        {QSize(300, 500), QImage::Format_RGB32, QPointF(3, 7), QRect(10, 33, 200, 401)},
        {QSize(300, 500), QImage::Format_RGB32, QPointF(0.5, 0.5), QRect(0, 0, 299, 499)},
        {QSize(120, 37), QImage::Format_RGB32, {}, {}},
    };
    const TColor haut = Hex(0x14213D), bas = Hex(0x0B1220), accent = Hex(0x3D7BFF), texte = Hex(0xE8EEF9);
    for (const auto& c : cas) {
        const QRect tout = c.Zone.isEmpty() ? QRect(QPoint(0, 0), c.Taille) : c.Zone;
        const int w = tout.width(), h = tout.height();
        QImage attendue(c.Taille, c.Format), vue(c.Taille, c.Format);
        attendue.fill(Qt::white);
        vue.fill(Qt::white);
        {
            QPainter p(&attendue);
            p.translate(c.Decalage);
            degrade(p, tout, haut, bas);
            halo(p, tout, tout.topLeft() + QPoint(w / 8, h - h / 12), w + w / 4, h / 2, accent, 64);
            halo(p, tout, tout.topLeft() + QPoint(w + w / 10, h / 14), w - w / 4, h / 4, Melanger(accent, texte, 0.35f), 34);
        }
        {
            QPainter p(&vue);
            p.translate(c.Decalage);
            DegradeVertical(p, tout, haut, bas);
            Halo(p, tout, tout.topLeft() + QPoint(w / 8, h - h / 12), w + w / 4, h / 2, accent, 64);
            Halo(p, tout, tout.topLeft() + QPoint(w + w / 10, h / 14), w - w / 4, h / 4, Melanger(accent, texte, 0.35f), 34);
        }
        int differents = 0;
        for (int y = 0; y < c.Taille.height(); ++y)
            for (int x = 0; x < c.Taille.width(); ++x)
                differents += attendue.pixel(x, y) != vue.pixel(x, y) ? 1 : 0;
        EXPECT_EQ(differents, 0) << c.Taille.width() << "x" << c.Taille.height() << " format " << int(c.Format) << " decalage "
                                 << c.Decalage.x();
    }
}

// Pixels of b that differ from a, split by the coverage the antialiased
// ellipse gives them (an opaque copy of it in couverture).
struct TxEcarts {
    int Bord = 0; // partly covered pixels that differ
    int Autres = 0; // other pixels that differ
    int Canal = 0; // the largest gap in one channel of the others
};

TxEcarts Ecarts(const QImage& a, const QImage& b, const QImage& couverture)
{
    TxEcarts e;
    const int l = a.width(), h = a.height();
    for (int y = 0; y < h; ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(a.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(b.constScanLine(y));
        const auto* lc = reinterpret_cast<const QRgb*>(couverture.constScanLine(y));
        for (int x = 0; x < l; ++x) {
            if (la[x] == lb[x])
                continue;
            const int alpha = qAlpha(lc[x]);
            if (alpha > 0 && alpha < 255) {
                ++e.Bord;
                continue;
            }
            ++e.Autres;
            for (int decalage : {0, 8, 16, 24})
                e.Canal = std::max(e.Canal, std::abs(int((la[x] >> decalage) & 0xFF) - int((lb[x] >> decalage) & 0xFF)));
        }
    }
    return e;
}

// A large halo is filled without antialiasing: the pixels the antialiasing
// covers only in part must be those of the antialiased fill, at every alpha,
// size, scale and offset, and near the bound above all (the smaller radius
// just reaching it); below it the halo is the antialiased one. Elsewhere the
// raster engine steps its gradient along each run of pixels, and the runs of
// the two fills start apart: a rare pixel takes the next step of the colour
// table, at most 1 off in a channel.
TEST(Dessin, HaloSansLissageCommeLeHaloLisse)
{
    const struct {
        QImage::Format Format;
        bool Transparente; // else over an opaque gradient
        qreal Ratio; // the image's device pixel ratio
        qreal Echelle; // the painter's own scale
        qreal Rotation;
        QPointF Decalage;
        double Allonge; // rayonX / rayonY
        int Pas; // of the alphas swept
        bool Entier; // the whole ellipse, else its top left quarter
    } cas[] = {
        {QImage::Format_RGB32, false, 1, 1, 0, {}, 1.37, 3, false},
        {QImage::Format_RGB32, false, 1, 1, 0, {}, 0.61, 7, false},
        {QImage::Format_ARGB32_Premultiplied, true, 1, 1, 0, {}, 1.0, 11, false},
        {QImage::Format_ARGB32_Premultiplied, false, 1, 1, 0, QPointF(0.5, 0.5), 2.3, 13, false},
        {QImage::Format_RGB32, false, 1, 1, 0, QPointF(0.25, 0.75), 1.1, 13, false},
        {QImage::Format_RGB32, false, 1, 1, 0, QPointF(0.9, 0.1), 0.8, 17, false},
        {QImage::Format_RGB32, false, 1, 1.5, 0, QPointF(0.3, 0.6), 1.2, 17, false},
        {QImage::Format_RGB32, false, 2, 1, 0, {}, 1.5, 17, false},
        {QImage::Format_ARGB32_Premultiplied, false, 1.25, 1.25, 0, QPointF(0.1, 0.4), 0.9, 19, false},
        {QImage::Format_RGB32, false, 1, 1, 30, QPointF(0.2, 0.7), 1.6, 37, true},
        {QImage::Format_RGB32, false, 1, 1, 0, {}, 1.25, 31, true},
    };
    const TColor haut = Hex(0x14213D), bas = Hex(0x0B1220), accent = Hex(0x3D7BFF);
    auto ellipse = [](QPainter& p, const QRect& r, const QPoint& centre, int rx, int ry, TColor, uint8_t) {
        p.save();
        p.setClipRect(r, Qt::IntersectClip);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.translate(centre);
        p.scale(rx, ry);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(0, 0), 1.0, 1.0);
        p.restore();
    };
    int balayes = 0;
    for (const auto& c : cas) {
        std::vector<int> alphas;
        for (int a = 1; a <= 255; a += c.Pas)
            alphas.push_back(a);
        alphas.push_back(255);
        for (int alpha : alphas) {
            // Just at the bound, just below; and small halos, as on the
            // folded rail.
            const double echelle = c.Ratio * c.Echelle;
            const int borne = 2 * alpha + 8;
            for (double rayon : {std::ceil(borne / echelle), std::floor((borne - 0.5) / echelle), 4.0, 17.0}) {
                const int ry = int(rayon), rx = int(std::ceil(rayon * c.Allonge));
                const bool lisse = std::min(rx, ry) * echelle < borne;
                const int marge = c.Entier ? std::max(rx, ry) + 4 : 0;
                const QSize logique(rx + 6 + marge, ry + 6 + marge);
                const QSize taille(int(std::ceil(logique.width() * echelle)), int(std::ceil(logique.height() * echelle)));
                const QPoint centre(c.Entier ? marge + 3 : rx + 3, c.Entier ? marge + 3 : ry + 3);
                const QRect zone(2, 1, logique.width() - 3, logique.height() - 2);
                QImage attendue(taille, c.Format);
                if (c.Transparente)
                    attendue.fill(Qt::transparent);
                else {
                    QPainter p(&attendue);
                    DegradeVertical(p, QRect(QPoint(0, 0), taille), haut, bas);
                }
                attendue.setDevicePixelRatio(c.Ratio);
                QImage vue = attendue.copy(), couverture(taille, QImage::Format_ARGB32_Premultiplied);
                vue.setDevicePixelRatio(c.Ratio);
                couverture.fill(Qt::transparent);
                couverture.setDevicePixelRatio(c.Ratio);
                auto peindre = [&](QImage& image, auto&& halo) {
                    QPainter p(&image);
                    p.translate(c.Decalage);
                    if (c.Rotation != 0) {
                        p.translate(centre);
                        p.rotate(c.Rotation);
                        p.translate(-centre);
                    }
                    p.scale(c.Echelle, c.Echelle);
                    halo(p, zone, centre, rx, ry, accent, uint8_t(alpha));
                };
                peindre(attendue, HaloLisse);
                peindre(vue, Halo);
                peindre(couverture, ellipse);
                ++balayes;
                const TxEcarts e = Ecarts(attendue, vue, couverture);
                const int bord = int((rx + ry) * echelle * (c.Entier ? 4 : 1));
                const auto quoi = [&] {
                    return testing::Message() << "alpha " << alpha << " rayons " << rx << "x" << ry << " format " << int(c.Format)
                                              << " ratio " << c.Ratio << " echelle " << c.Echelle << " rotation " << c.Rotation
                                              << " decalage " << c.Decalage.x() << "," << c.Decalage.y();
                };
                EXPECT_EQ(e.Bord, 0) << quoi();
                if (lisse) {
                    EXPECT_EQ(e.Autres, 0) << quoi();
                }
                EXPECT_LE(e.Canal, 1) << quoi();
                EXPECT_LE(e.Autres, bord / 32 + 2) << quoi();
            }
        }
    }
    EXPECT_GT(balayes, 500);
}

// The background DegradeVertical and Halo paint on an RGB32 image through
// the raster engine: what TxFondHalos must give.
QImage FondPeint(const QSize& taille, TColor haut, TColor bas, const std::vector<TxHalo>& halos, const std::vector<TColor>& couleurs)
{
    QImage image(taille, QImage::Format_RGB32);
    QPainter p(&image);
    const QRect tout(QPoint(0, 0), taille);
    DegradeVertical(p, tout, haut, bas);
    for (size_t k = 0; k < halos.size(); ++k)
        Halo(p, tout, halos[k].Centre, halos[k].RayonX, halos[k].RayonY, couleurs[k], halos[k].Alpha);
    return image;
}

struct TxComparaison {
    long Pixels = 0, Differents = 0;
    int Canal = 0; // the largest gap in one channel
};

void Comparer(const QImage& attendue, const QImage& vue, TxComparaison& c)
{
    ASSERT_EQ(vue.size(), attendue.size());
    ASSERT_EQ(vue.format(), QImage::Format_RGB32);
    for (int y = 0; y < attendue.height(); ++y) {
        const auto* la = reinterpret_cast<const QRgb*>(attendue.constScanLine(y));
        const auto* lb = reinterpret_cast<const QRgb*>(vue.constScanLine(y));
        for (int x = 0; x < attendue.width(); ++x) {
            ++c.Pixels;
            if (la[x] == lb[x])
                continue;
            ++c.Differents;
            for (int decalage : {0, 8, 16, 24})
                c.Canal = std::max(c.Canal, std::abs(int((la[x] >> decalage) & 0xFF) - int((lb[x] >> decalage) & 0xFF)));
        }
    }
}

// The rail's background, folded and wide, short and tall, at 96 and 144 dpi,
// in the colours of every theme and in extreme ones: one geometry per size,
// recoloured, against the gradient and halos painted afresh.
TEST(Dessin, FondHalosCommeLeDegradeEtSesHalosPeints)
{
    test::TxEtatUi etat;
    struct TxCouleursFond {
        TColor Haut, Bas, Accent, Second;
    };
    std::vector<TxCouleursFond> couleurs;
    for (int theme = 0; theme < 6; ++theme) {
        ChoisirTheme(theme);
        const TxCouleursTheme& c = Couleurs();
        couleurs.push_back({c.RailDegradeHaut, c.RailDegradeBas, c.RailAccent, Melanger(c.RailAccent, c.RailTexte, 0.35f)});
    }
    couleurs.push_back({Hex(0x000000), Hex(0xFFFFFF), Hex(0xFFFFFF), Hex(0xFF00FF)});
    couleurs.push_back({Hex(0xFFFFFF), Hex(0x000000), Hex(0x000000), Hex(0x00FF80)});
    couleurs.push_back({Hex(0x808080), Hex(0x808080), Hex(0x01FE7F), Hex(0xFE0180)});
    const QSize tailles[] = {
        {236, 860}, {236, 300}, {236, 1290}, {354, 1290}, {354, 500}, {237, 861}, // wide
        {56, 860},  {56, 240},  {84, 1290},  {84, 333},  {57, 1101},             // folded
        {236, 37},  {9, 15},    {3, 5},      {1, 1},
    };
    TxComparaison total;
    for (const QSize& taille : tailles) {
        const int w = taille.width(), h = taille.height();
        const std::vector<TxHalo> halos{{QPoint(w / 8, h - h / 12), w + w / 4, h / 2, 64},
                                        {QPoint(w + w / 10, h / 14), w - w / 4, h / 4, 34}};
        const TxFondHalos fond(taille, halos);
        QImage vue;
        for (const TxCouleursFond& c : couleurs) {
            fond.Peindre(vue, c.Haut, c.Bas, {c.Accent, c.Second});
            TxComparaison une;
            Comparer(FondPeint(taille, c.Haut, c.Bas, halos, {c.Accent, c.Second}), vue, une);
            EXPECT_LE(une.Canal, 1) << w << "x" << h << " couleurs " << std::hex << c.Accent;
            EXPECT_LE(une.Differents * 200, une.Pixels) << w << "x" << h << " couleurs " << std::hex << c.Accent;
            total.Pixels += une.Pixels;
            total.Differents += une.Differents;
        }
    }
    std::cout << "fond des halos : " << total.Differents << " pixels differents sur " << total.Pixels << std::endl;
    EXPECT_EQ(total.Differents, 0);
}

// Other halos: every opacity, wholly inside the picture or cut by its edges,
// small (antialiased) and large (filled plainly), flat and tall, overlapping.
TEST(Dessin, FondHalosAToutesLesOpacites)
{
    const struct {
        QSize Taille;
        std::vector<TxHalo> Halos; // alphas set by the sweep
    } cas[] = {
        {{300, 200}, {{QPoint(150, 100), 120, 80, 0}}},
        {{300, 200}, {{QPoint(-20, -10), 200, 150, 0}, {QPoint(310, 190), 90, 60, 0}}},
        {{120, 90}, {{QPoint(60, 45), 3, 5, 0}, {QPoint(20, 80), 40, 2, 0}, {QPoint(100, 10), 11, 30, 0}}},
        {{120, 400}, {{QPoint(60, 200), 59, 199, 0}, {QPoint(60, 200), 150, 20, 0}}},
        {{64, 64}, {{QPoint(0, 0), 0, 10, 0}, {QPoint(500, 500), 20, 20, 0}, {QPoint(32, 32), 1, 1, 0}}},
    };
    const TColor haut = Hex(0x14213D), bas = Hex(0xE8EEF9), accent = Hex(0x3D7BFF), second = Hex(0xFFB020);
    const int alphas[] = {1, 2, 17, 34, 64, 100, 127, 128, 200, 254, 255};
    TxComparaison total;
    for (const auto& c : cas) {
        for (int alpha : alphas) {
            std::vector<TxHalo> halos = c.Halos;
            std::vector<TColor> teintes;
            for (size_t k = 0; k < halos.size(); ++k) {
                halos[k].Alpha = uint8_t(std::max(1, (alpha + int(k) * 37) % 256));
                teintes.push_back(k % 2 ? second : accent);
            }
            QImage vue;
            TxFondHalos(c.Taille, halos).Peindre(vue, haut, bas, teintes);
            TxComparaison une;
            Comparer(FondPeint(c.Taille, haut, bas, halos, teintes), vue, une);
            EXPECT_LE(une.Canal, 1) << c.Taille.width() << "x" << c.Taille.height() << " alpha " << alpha;
            total.Pixels += une.Pixels;
            total.Differents += une.Differents;
        }
    }
    std::cout << "halos a toutes les opacites : " << total.Differents << " pixels differents sur " << total.Pixels << std::endl;
    EXPECT_EQ(total.Differents, 0);
}

TEST(Dessin, RemplirArrondi)
{
    // Radius 6 on 10 x 10: too small for the arcs, a plain rectangle.
    QImage petit = Vierge();
    {
        QPainter p(&petit);
        RemplirArrondi(p, QRect(0, 0, 10, 10), 6, Hex(0xFF0000));
    }
    EXPECT_GT(Alpha(petit, 0, 0), 40);
    EXPECT_EQ(Alpha(petit, 5, 5), 255);
    // The same radius on 30 x 30 rounds the corners off.
    QImage grand = Vierge();
    {
        QPainter p(&grand);
        RemplirArrondi(p, QRect(0, 0, 30, 30), 6, Hex(0xFF0000));
    }
    EXPECT_EQ(Alpha(grand, 0, 0), 0);
    EXPECT_EQ(Alpha(grand, 15, 15), 255);
    // No radius, opaque: every pixel, corners included.
    QImage plein = Vierge();
    {
        QPainter p(&plein);
        RemplirArrondi(p, QRect(2, 2, 10, 10), 0, Hex(0xFF0000));
        RemplirArrondi(p, QRect(20, 20, 0, 10), 4, Hex(0xFF0000)); // empty: nothing
    }
    EXPECT_EQ(Alpha(plein, 2, 2), 255);
    EXPECT_EQ(Alpha(plein, 11, 11), 255);
    EXPECT_EQ(Alpha(plein, 12, 12), 0);
    EXPECT_EQ(Alpha(plein, 20, 25), 0);
}

TEST(Dessin, OmbreEnAnneaux)
{
    test::TxEtatUi etat;
    // Inside the shape the four rings overlap: 1 - (1 - a/255)^4.
    auto centre = [](uint8_t opacite) {
        QImage image = Vierge();
        QPainter p(&image);
        Ombre(p, QRect(10, 10, 20, 20), 4, 4, opacite);
        p.end();
        return Alpha(image, 20, 20);
    };
    const int a22 = centre(22); // rings of alpha 5 (22 div 4): about 19.4
    EXPECT_GE(a22, 18);
    EXPECT_LE(a22, 21);
    const int a2 = centre(2); // 2 div 4 is 0: at least 1 per ring
    EXPECT_GE(a2, 3);
    EXPECT_LE(a2, 5);
    QImage rien = Vierge();
    {
        QPainter p(&rien);
        Ombre(p, QRect(10, 10, 20, 20), 4, 0, 22);
    }
    EXPECT_EQ(Alpha(rien, 20, 20), 0);
}

TEST(Dessin, PreparerPolice)
{
    test::TxEtatUi etat;
    QImage image = Vierge();
    QPainter p(&image);
    PreparerPolice(p, Polices().Nom, 9, false, Hex(0x102030), 96);
    EXPECT_EQ(p.font().pixelSize(), 12);
    EXPECT_EQ(DeQColor(p.pen().color()), Hex(0x102030));
    PreparerPolice(p, Polices().Nom, 9, true, Hex(0x102030), 144);
    EXPECT_EQ(p.font().pixelSize(), 18);
    EXPECT_TRUE(p.font().bold());
}

TEST(Dessin, Glyphes)
{
    test::TxEtatUi etat;
    QImage image = Vierge();
    QPainter p(&image);
    const QFont avant(QStringLiteral("Liberation Serif"), 7);
    p.setFont(avant);
    DessinerGlyphe(p, 0, image.rect(), 20, Hex(0x000000));
    DessinerGlyphe(p, -5, image.rect(), 20, Hex(0x000000));
    EXPECT_EQ(p.font(), avant);
    p.end();
    EXPECT_EQ(image, Vierge());
    QPainter q(&image);
    DessinerGlyphe(q, 0xE73E, image.rect(), 24, Hex(0x000000));
    EXPECT_EQ(q.font(), QFont());
    q.end();
    EXPECT_NE(image, Vierge()); // the check mark of the icon font
}

TEST(Dessin, ChaqueIconeExisteDansLaPolice)
{
    test::TxEtatUi etat;
    const QFontMetrics fm(QFont(Polices().NomIcones));
    for (int code : CodesIcones())
        EXPECT_TRUE(fm.inFontUcs4(GlypheIcone(code))) << std::hex << code;
    EXPECT_EQ(GlypheIcone(0x41), char32_t(0x41));
    EXPECT_EQ(GlypheIcone(0), char32_t(0));
}

TEST(Dessin, LigneSansSonPointFinal)
{
    QImage image = Vierge();
    {
        QPainter p(&image);
        TracerLigne(p, 2, 5, 12, 5, Hex(0x000000));
    }
    EXPECT_EQ(Alpha(image, 2, 5), 255);
    EXPECT_EQ(Alpha(image, 11, 5), 255);
    EXPECT_EQ(Alpha(image, 12, 5), 0);
    EXPECT_EQ(Alpha(image, 5, 6), 0);
}

// Lines across or down are filled as rectangles: the pixels of the 1 px
// pen's line, whatever the direction, length, offset, clip or format.
TEST(Dessin, LigneDroiteCommeLeTraitDuStylo)
{
    auto trait = [](QPainter& p, int x1, int y1, int x2, int y2, TColor c) {
        const int dx = x2 - x1, dy = y2 - y1;
        if (std::abs(dx) >= std::abs(dy))
            x2 -= dx > 0 ? 1 : -1;
        else
            y2 -= dy > 0 ? 1 : -1;
        p.save();
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(QPen(VersQColor(c), 0));
        p.drawLine(x1, y1, x2, y2);
        p.restore();
    };
    const struct {
        QImage::Format Format;
        QPoint Decalage;
        bool Lisse; // the painter's antialiasing on
        QRect Coupe; // empty: none
    } cas[] = {
        {QImage::Format_RGB32, {}, false, {}},
        {QImage::Format_ARGB32_Premultiplied, {}, true, {}},
        {QImage::Format_RGB32, QPoint(3, -2), false, QRect(5, 4, 30, 20)},
        {QImage::Format_ARGB32_Premultiplied, QPoint(-4, 7), true, QRect(0, 0, 17, 41)},
    };
    const struct {
        int X1, Y1, X2, Y2;
    } traits[] = {
        {2, 5, 12, 5}, {12, 5, 2, 5}, {0, 0, 40, 0}, {3, 3, 5, 3}, {3, 3, 4, 3}, {7, 1, 7, 30}, {7, 30, 7, 1},
        {0, 39, 0, -5}, {-10, 20, 60, 20}, {9, 9, 9, 11}, {9, 9, 9, 10}, {4, 4, 20, 9}, {20, 2, 3, 30},
    };
    for (const auto& c : cas)
        for (const auto& t : traits) {
            QImage attendue(40, 40, c.Format), vue(40, 40, c.Format);
            attendue.fill(QColor(0x30, 0x60, 0x90));
            vue.fill(QColor(0x30, 0x60, 0x90));
            auto peindre = [&](QImage& image, auto&& ligne) {
                QPainter p(&image);
                p.setRenderHint(QPainter::Antialiasing, c.Lisse);
                p.translate(c.Decalage);
                if (!c.Coupe.isEmpty())
                    p.setClipRect(c.Coupe);
                ligne(p, t.X1, t.Y1, t.X2, t.Y2, Hex(0xE8C547));
            };
            peindre(attendue, trait);
            peindre(vue, TracerLigne);
            EXPECT_EQ(attendue, vue) << t.X1 << "," << t.Y1 << " - " << t.X2 << "," << t.Y2 << " format " << int(c.Format)
                                     << " decalage " << c.Decalage.x() << "," << c.Decalage.y();
        }
}

TEST(Dessin, TexteVide)
{
    QImage image = Vierge();
    QPainter p(&image);
    p.setBrush(Qt::red);
    EcrireTexte(p, QString(), image.rect(), Qt::AlignLeft);
    EXPECT_EQ(p.brush().style(), Qt::SolidPattern);
    p.end();
    EXPECT_EQ(image, Vierge());
}

// The text drawer keeps its laid-out lines: they must give the pixels of
// QPainter::drawText, whatever the alignment, overflow, offset, font or image.
TEST(Dessin, TextesGardesCommeDrawText)
{
    test::TxEtatUi etat;
    auto reference = [](QPainter& p, const QString& texte, const QRect& r, int format) {
        int drapeaux = format & int(Qt::AlignHorizontal_Mask | Qt::AlignVertical_Mask);
        drapeaux |= (format & ftCoupureMots) ? int(Qt::TextWordWrap) : int(Qt::TextSingleLine);
        if (format & ftRaccourci)
            drapeaux |= Qt::TextShowMnemonic;
        QString t = texte;
        if ((format & ftEllipse) && !(format & ftCoupureMots))
            t = p.fontMetrics().elidedText(t, Qt::ElideRight, std::max(0, r.width()),
                                           (format & ftRaccourci) ? int(Qt::TextShowMnemonic) : 0);
        p.drawText(r, drapeaux, t);
    };
    const QString textes[] = {
        QStringLiteral("Atelier"),
        QStringLiteral("Réparations effectuées à l'atelier"),
        QStringLiteral("  espaces autour  "),
        QStringLiteral("fiffl ligatures AVAWTo"),
        QStringLiteral("&Fichier && outils"),
        QStringLiteral("deux\tcolonnes\nlignes"),
        QStringLiteral("Un texte bien plus long que la zone qui le reçoit, coupé ou raccourci"),
        QStringLiteral("€ 1 234,56 — ✓"),
    };
    const int formats[] = {
        Qt::AlignLeft | Qt::AlignVCenter | ftLigneSeule,
        Qt::AlignHCenter | Qt::AlignVCenter | ftLigneSeule,
        Qt::AlignRight | Qt::AlignVCenter | ftLigneSeule,
        Qt::AlignLeft | Qt::AlignTop,
        Qt::AlignRight | Qt::AlignBottom,
        Qt::AlignHCenter | Qt::AlignBottom | ftEllipse,
        Qt::AlignLeft | Qt::AlignVCenter | ftEllipse | ftRaccourci,
        Qt::AlignLeft | Qt::AlignTop | ftCoupureMots,
    };
    const QRect zones[] = {QRect(3, 2, 157, 21), QRect(0, 0, 40, 9), QRect(-7, 5, 120, 30), QRect(10, 10, 1, 1)};
    const QPointF decalages[] = {QPointF(0, 0), QPointF(0.5, 0.5), QPointF(-13, 4), QPointF(0.3, -0.7)};
    QFont grasse(Polices().Nom);
    grasse.setPixelSize(17);
    grasse.setBold(true);
    QFont italique(Polices().Nom);
    italique.setPixelSize(11);
    italique.setItalic(true);
    QFont soulignee = PolicePour(Polices().Nom, 9, false, 96);
    soulignee.setUnderline(true);
    QFont barree = grasse;
    barree.setStrikeOut(true);
    const QFont polices[] = {PolicePour(Polices().Nom, 9, false, 96), PolicePour(Polices().Nom, 9, true, 144), grasse, italique,
                             soulignee, barree};
    const QImage::Format images[] = {QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied};
    int comparees = 0;
    for (const QImage::Format fmt : images)
        for (const QFont& police : polices)
            for (const QPointF& decalage : decalages)
                for (const int format : formats)
                    for (const QRect& zone : zones) {
                        QImage attendue(180, 40, fmt), vue(180, 40, fmt);
                        attendue.fill(Qt::white);
                        vue.fill(Qt::white);
                        for (int passe = 0; passe < 2; ++passe) {
                            QImage& image = passe == 0 ? attendue : vue;
                            QPainter p(&image);
                            p.translate(decalage);
                            p.setFont(police);
                            p.setPen(QColor(20, 40, 90));
                            for (const QString& t : textes) {
                                if (passe == 0)
                                    reference(p, t, zone, format);
                                else
                                    EcrireTexte(p, t, zone, format);
                                p.translate(0, 0.25);
                            }
                        }
                        ++comparees;
                        ASSERT_EQ(attendue, vue) << police.toString().toStdString() << " format " << std::hex << format << std::dec
                                                 << " zone " << zone.x() << "," << zone.width() << " decalage " << decalage.x();
                    }
    EXPECT_EQ(comparees, 2 * 6 * 4 * 8 * 4);
    // The glyphs of the icon font, at sizes and offsets.
    for (const QPointF& decalage : decalages)
        for (int hauteur : {12, 16, 24}) {
            QImage attendue(60, 40, QImage::Format_RGB32), vue(60, 40, QImage::Format_RGB32);
            attendue.fill(Qt::white);
            vue.fill(Qt::white);
            const QRect r(4, 3, 31, 29);
            for (int code : {0xE73E, 0xE76C, 0xE711}) {
                const char32_t g = GlypheIcone(code);
                {
                    QPainter p(&attendue);
                    p.translate(decalage);
                    QFont f(Polices().NomIcones);
                    f.setPixelSize(hauteur);
                    f.setBold(false);
                    f.setItalic(false);
                    p.setFont(f);
                    p.setPen(QColor(200, 30, 10));
                    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, QString::fromUcs4(&g, 1));
                }
                QPainter p(&vue);
                p.translate(decalage);
                DessinerGlyphe(p, code, r, hauteur, Rgb(200, 30, 10));
            }
            EXPECT_EQ(attendue, vue) << hauteur << " decalage " << decalage.x();
        }
}

TEST(Dessin, MarqueEtTexteOrdinaire)
{
    test::TxEtatUi etat;
    QImage image = Vierge(400, 60);
    QPainter p(&image);
    PreparerPolice(p, Polices().Nom, 12, false, Hex(0x000000), 96);
    EXPECT_EQ(LargeurMarque(p, QStringLiteral("Atelier")), LargeurTexte(p, QStringLiteral("Atelier")));
    EXPECT_EQ(LargeurMarque(p, QString()), 0);
    // "Zov" then a table word: the logo alone, its width from the table.
    const int h = p.font().pixelSize();
    EXPECT_EQ(LargeurMarque(p, QStringLiteral("Zov Rivura")), int(std::lround(LargeurMotMarque(QStringLiteral("Rivura"), h))));
    const int dessinee = DessinerMarque(p, QStringLiteral("Zov Rivura"), QRect(0, 0, 400, 60), true);
    EXPECT_EQ(dessinee, LargeurMarque(p, QStringLiteral("Zov Rivura")));
    // Another word follows as text.
    EXPECT_GT(LargeurMarque(p, QStringLiteral("Zov Atelier")), int(LargeurMotMarque(QString(), h)));
    p.end();
    EXPECT_NE(image, Vierge(400, 60));
}

} // namespace
