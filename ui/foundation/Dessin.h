#pragma once
// Drawing primitives of the themed controls. They keep no state; lengths are
// already device pixels (callers scale them). Rectangles are QRect with
// Qt's width and height; anti-aliased shapes place pixel centres on whole
// coordinates, so a 1 px outline of a rectangle lies on its edge pixels.
#include "ui/foundation/Theme.h"

#include <QFont>
#include <QGlyphRun>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <vector>

class QImage;
class QPainter;
class QPainterPath;
class QWidget;

namespace zov {

TColor Melanger(TColor c1, TColor c2, float fraction);
TColor Eclaircir(TColor c, float fraction);
TColor Assombrir(TColor c, float fraction);
uint32_t VersArgb(TColor c, uint8_t alpha);

void AjouterRectangleArrondi(QPainterPath& chemin, const QRect& r, int rayon);
void RemplirRect(QPainter& p, const QRect& r, TColor c);
void RemplirArrondi(QPainter& p, const QRect& r, int rayon, TColor c, uint8_t alpha = 255);
void TracerArrondi(QPainter& p, const QRect& r, int rayon, TColor c, float epaisseur = 1, uint8_t alpha = 255);
// TracerArrondi's one-pixel opaque outline, the same pixels: a line on pixel
// centres paints its inner pixels in the pen's colour whatever lies under
// them, so only its end pixels and the corners are stroked, the rest filled.
// Stroked whole when the painter is not a whole-pixel translation of its
// picture.
void TracerArrondiNet(QPainter& p, const QRect& r, int rayon, TColor c);
void DegradeVertical(QPainter& p, const QRect& r, TColor haut, TColor bas);
void DegradeArrondi(QPainter& p, const QRect& r, int rayon, TColor c1, TColor c2, uint8_t alpha1, uint8_t alpha2,
                    bool horizontal);
void Halo(QPainter& p, const QRect& r, const QPoint& centre, int rayonX, int rayonY, TColor c, uint8_t alpha);

// x times a / 255 in each channel, rounded as the raster engine does.
inline uint32_t MulOctets(uint32_t x, uint32_t a)
{
    uint64_t t = ((uint64_t(x) | (uint64_t(x) << 24)) & 0x00FF00FF00FF00FFull) * a;
    t = (t + ((t >> 8) & 0x00FF00FF00FF00FFull) + 0x0080008000800080ull) >> 8;
    t &= 0x00FF00FF00FF00FFull;
    return uint32_t(t) | uint32_t(t >> 24);
}

// A halo of TxFondHalos: its ellipse and opacity, not its colour.
struct TxHalo {
    QPoint Centre;
    int RayonX = 0, RayonY = 0;
    uint8_t Alpha = 0;
};

// A whole picture filled by DegradeVertical, then by Halo for each halo in
// turn, with the pixels the raster engine gives an RGB32 image of that size
// (its rounding and its steps along each row's run replayed). Which pixels a
// halo covers and where each falls in its gradient depend on the size alone:
// worked out once, each set of colours then costs one pass over the pixels.
class TxFondHalos {
public:
    TxFondHalos() = default;
    TxFondHalos(const QSize& taille, std::vector<TxHalo> halos);
    const QSize& Taille() const { return FTaille; }
    const std::vector<TxHalo>& Halos() const { return FHalos; }
    // One colour per halo; the image becomes an RGB32 one of the size.
    void Peindre(QImage& image, TColor haut, TColor bas, const std::vector<TColor>& couleurs) const;

private:
    struct TxRang {
        int Debut = 0, Fin = 0; // the row's covered pixels [Debut, Fin)
        uint32_t Decalage = 0; // of Debut in Index and Couverture
    };
    struct TxPlaces {
        std::vector<TxRang> Rangs; // one per row
        std::vector<uint16_t> Index; // into the gradient's colour table
        std::vector<uint8_t> Couverture; // empty when every pixel is covered whole
    };
    QSize FTaille;
    std::vector<TxHalo> FHalos;
    std::vector<TxPlaces> FPlaces;
};
// A 1 px line; as the Windows one, the end point itself is not painted.
void TracerLigne(QPainter& p, int x1, int y1, int x2, int y2, TColor c);
// The plain picture the painter draws on, when only a whole-pixel
// translation lies between them: pixels drawn once in its format at the same
// offsets within a pixel are then copied exactly. Null otherwise.
const QImage* ImageSansEchelle(const QPainter& p);
void Ombre(QPainter& p, const QRect& r, int rayon, int taille, uint8_t opacite);

// A face at a size in points for a DPI: pixel size = MulDiv(points, dpi, 72)
// (a character height); the face goes through Qt's substitutions.
QFont PolicePour(const QString& face, int points, bool gras, int dpi);
void PreparerPolice(QPainter& p, const QString& face, int points, bool gras, TColor couleur, int dpi);

// Text flags of EcrireTexte, besides Qt's alignment flags.
enum TxFormatTexte : int {
    ftLigneSeule = 0x100000,
    ftCoupureMots = 0x200000,
    ftEllipse = 0x400000,
    ftRaccourci = 0x800000, // "&" underlines the next letter
};
void EcrireTexte(QPainter& p, const QString& texte, const QRect& r, int format);
// The glyph runs EcrireTexte draws, with the painter's font, and their
// origin; false when it leaves the text to drawText or clips it to r.
bool PassagesTexte(QPainter& p, const QString& texte, const QRect& r, int format, QPointF& origine, QList<QGlyphRun>& passages);
int LargeurTexte(QPainter& p, const QString& texte);
int HauteurLigne(QPainter& p);

// The icon of a code point, centred in r, hauteur pixels high; nothing for a
// code of 0 or less.
void DessinerGlyphe(QPainter& p, int code, const QRect& r, int hauteur, TColor c);

QString PoliceMarque();
int DessinerMarque(QPainter& p, const QString& texte, const QRect& r, bool dessiner);
void DessinerMarqueDans(QPainter& p, const QString& texte, const QRect& r);
int LargeurMarque(QPainter& p, const QString& texte);

// The window manager of the Linux desktop decides window corners.
void ArrondirCoinsFenetre(QWidget* fenetre, bool arrondi);

} // namespace zov
