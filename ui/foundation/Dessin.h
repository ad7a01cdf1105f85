#pragma once
// Drawing primitives of the themed controls. They keep no state; lengths are
// already device pixels (callers scale them). Rectangles are QRect with
// Qt's width and height; anti-aliased shapes place pixel centres on whole
// coordinates, so a 1 px outline of a rectangle lies on its edge pixels.
#include "ui/foundation/Theme.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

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
// A rounded box on a plain background: the same pixels as filling r with
// `fond` around it, then RemplirArrondi(remplissage) and TracerArrondi(bord,
// epaisseur), either of them clNone for none, drawn once per look into an
// image and copied after (the boxes of fields and buttons are painted on
// every repaint of every form); painted directly when the
// painter does more than a whole-pixel shift. Its copy covers the background
// up to MargeBoiteArrondie pixels around r.
inline constexpr int MargeBoiteArrondie = 2;
void BoiteArrondieSurFond(QPainter& p, const QRect& r, int rayon, TColor fond, TColor remplissage, TColor bord,
                          float epaisseur);
void DegradeVertical(QPainter& p, const QRect& r, TColor haut, TColor bas);
void DegradeArrondi(QPainter& p, const QRect& r, int rayon, TColor c1, TColor c2, uint8_t alpha1, uint8_t alpha2,
                    bool horizontal);
void Halo(QPainter& p, const QRect& r, const QPoint& centre, int rayonX, int rayonY, TColor c, uint8_t alpha);

// A 1 px line drawn by the pen; as the Windows one, the end point itself is
// not painted.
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
// The text as it is shown: before « ? », « ! », « : » and « ; » a no-break
// space instead of a plain one, so that a sign never wraps alone to the
// next line. EcrireTexte and the measures of wrapped texts (labels, boxes)
// show and measure this form; the text itself keeps its plain spaces.
QString AvecEspacesInsecables(const QString& texte);
void EcrireTexte(QPainter& p, const QString& texte, const QRect& r, int format);
// Told of every text EcrireTexte cannot show whole in its box (cut short,
// clipped or wrapped past its foot), with the painter's font; the gallery's
// check of whole texts sets it, nobody else.
using TxSurTexteCoupe = std::function<void(const QPainter& p, const QString& texte, const QRect& r)>;
void DefinirSurTexteCoupe(TxSurTexteCoupe f);
// For a text cut short by its own painter (a grid's column title).
void SignalerTexteCoupe(const QPainter& p, const QString& texte, const QRect& r);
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
