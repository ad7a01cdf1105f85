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

// A halo takes its colour at its opacity in its centre, fades along its
// ellipse and stops at its edge and at the rectangle given.
// The copied box gives the pixels drawn directly on the same background:
// each look and place, on a painter shifted by whole pixels, or drawn
// directly when it is scaled; nothing beyond its margin is touched.
TEST(Dessin, LaBoiteCopieeEstCelleQuiSeDessine)
{
    const TColor fond = Hex(0xF4F6F8), surface = Hex(0xFFFFFF);
    const struct {
        QRect Boite;
        int Rayon;
        TColor Remplissage, Bord;
        float Trait;
        QPoint Decalage;
        qreal Echelle;
    } cas[] = {
        {QRect(0, 21, 120, 30), 6, surface, Hex(0x8A94A6), 1.0f, {0, 0}, 1},
        {QRect(3, 5, 61, 24), 6, surface, Hex(0x1F6FC4), 1.6f, {0, 0}, 1},
        {QRect(7, 2, 40, 17), 3, Hex(0xEEF1F4), Hex(0xC62828), 1.4f, {11, 4}, 1},
        {QRect(1, 1, 9, 9), 6, surface, Hex(0x8A94A6), 1.0f, {0, 0}, 1}, // too small for its arcs
        {QRect(12, 9, 80, 36), 8, surface, Hex(0x1F6FC4), 1.6f, {-3, 2}, 1},
        {QRect(4, 4, 50, 24), 6, surface, Hex(0x8A94A6), 1.0f, {2, 2}, 1.5}, // scaled: drawn directly
        {QRect(0, 0, 96, 30), 6, clNone, Hex(0x8A94A6), 1.0f, {5, 7}, 1},  // a border only
        {QRect(0, 0, 96, 30), 6, surface, Hex(0x8A94A6), 1.0f, {1017, 40}, 1}, // far into a window
        {QRect(0, 21, 228, 30), 6, surface, Hex(0x1F6FC4), 1.6f, {700, 120}, 1},
        {QRect(0, 0, 96, 30), 6, Hex(0x1F6FC4), clNone, 1.0f, {5, 7}, 1},  // a fill only
    };
    // The first paint fills the copy, the second reads it; on an image with
    // alpha and on an opaque one, as a window's backing store is.
    for (QImage::Format format : {QImage::Format_ARGB32_Premultiplied, QImage::Format_RGB32, QImage::Format_ARGB32_Premultiplied})
        for (const auto& c : cas) {
            auto peindre = [&](bool copiee) {
                QImage image(1300, 200, format);
                image.fill(QColor(0x12, 0x34, 0x56));
                QPainter p(&image);
                p.translate(c.Decalage);
                p.scale(c.Echelle, c.Echelle);
                const QRect autour = c.Boite.adjusted(-MargeBoiteArrondie, -MargeBoiteArrondie, MargeBoiteArrondie,
                                                      MargeBoiteArrondie);
                if (copiee) {
                    BoiteArrondieSurFond(p, c.Boite, c.Rayon, fond, c.Remplissage, c.Bord, c.Trait);
                } else {
                    RemplirRect(p, autour, fond);
                    if (c.Remplissage != clNone)
                        RemplirArrondi(p, c.Boite, c.Rayon, c.Remplissage);
                    if (c.Bord != clNone)
                        TracerArrondi(p, c.Boite, c.Rayon, c.Bord, c.Trait);
                }
                return image;
            };
            const QImage directe = peindre(false), copiee = peindre(true);
            EXPECT_EQ(copiee, directe) << c.Boite.x() << "," << c.Boite.y() << " " << c.Boite.width() << "x"
                                       << c.Boite.height() << " trait " << c.Trait << " format " << int(format);
        }
}

TEST(Dessin, HaloDansSonEllipse)
{
    QImage image = Vierge(120, 60);
    {
        QPainter p(&image);
        Halo(p, QRect(0, 0, 100, 60), QPoint(50, 30), 40, 20, Hex(0x3060C0), 128);
    }
    const QColor centre = image.pixelColor(50, 30);
    EXPECT_NEAR(centre.alpha(), 128, 6); // the pixel centre lies half a pixel off
    EXPECT_NEAR(centre.blue(), 0xC0, 3);
    EXPECT_NEAR(centre.red(), 0x30, 3);
    const int mi = Alpha(image, 70, 30); // halfway along the long radius
    EXPECT_GT(mi, 40);
    EXPECT_LT(mi, 90);
    EXPECT_EQ(Alpha(image, 50, 55), 0);  // beyond the short radius
    EXPECT_EQ(Alpha(image, 5, 30), 0);   // beyond the long one
    EXPECT_EQ(Alpha(image, 110, 30), 0); // outside the rectangle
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

// A straight rule drawn as filled pixels is the one-pixel pen's line, in
// each direction, short or long, under a whole translation or a fractional
// one, clipped or not, and with a painter opacity.
TEST(Dessin, UneRegleDroiteEstLaLigneDuStyloDUnPixel)
{
    const QTransform translations[] = {QTransform(), QTransform::fromTranslate(3, -2), QTransform::fromTranslate(0.5, 1.25)};
    const int lignes[][4] = {{2, 5, 12, 5}, {12, 5, 2, 5}, {7, 1, 7, 30}, {7, 30, 7, 1}, {4, 4, 5, 4}, {4, 4, 4, 5}, {0, 0, 39, 0}, {3, 3, 20, 9}};
    for (const QTransform& t : translations)
        for (const auto& l : lignes)
            for (bool coupe : {false, true}) {
                const auto dessiner = [&](bool stylo) {
                    QImage image = Vierge();
                    QPainter p(&image);
                    p.setTransform(t);
                    p.setOpacity(0.6);
                    if (coupe)
                        p.setClipRect(QRect(5, 3, 10, 10));
                    if (!stylo) {
                        TracerLigne(p, l[0], l[1], l[2], l[3], Hex(0x3366CC));
                        return image;
                    }
                    // The line as it is drawn by the pen, its end point bare.
                    int x2 = l[2], y2 = l[3];
                    const int dx = x2 - l[0], dy = y2 - l[1];
                    if (std::abs(dx) >= std::abs(dy))
                        x2 -= dx > 0 ? 1 : -1;
                    else
                        y2 -= dy > 0 ? 1 : -1;
                    p.setRenderHint(QPainter::Antialiasing, false);
                    p.setPen(QPen(QColor(0x33, 0x66, 0xCC), 0));
                    p.drawLine(l[0], l[1], x2, y2);
                    return image;
                };
                EXPECT_EQ(dessiner(false), dessiner(true))
                    << l[0] << "," << l[1] << " -> " << l[2] << "," << l[3] << " dx " << t.dx() << " coupe " << coupe;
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
