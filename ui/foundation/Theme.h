#pragma once
// Colour themes, metrics at 96 dpi, font faces and the DPI of controls. The
// palette is process-wide and read at every paint on the main thread; a theme
// change fills it again and repaints every window.
//
// DPI: Qt's own scaling is off (QT_ENABLE_HIGHDPI_SCALING=0 before the
// application object), so widget pixels are device pixels and a length at
// 96 dpi is converted with Echelle(length, PixelsParPouce(control)).
#include "core/OptionsAffichage.h"

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <optional>

class QWidget;

namespace zov {

// A colour as $00BBGGRR; clNone means "no colour of its own".
using TColor = uint32_t;
inline constexpr TColor clNone = 0x1FFFFFFF;

constexpr TColor Rgb(uint8_t r, uint8_t g, uint8_t b) { return TColor(r) | (TColor(g) << 8) | (TColor(b) << 16); }
// #RRGGBB written as 0xRRGGBB.
constexpr TColor Hex(uint32_t rrggbb) { return Rgb((rrggbb >> 16) & 0xFF, (rrggbb >> 8) & 0xFF, rrggbb & 0xFF); }
inline uint8_t Rouge(TColor c) { return c & 0xFF; }
inline uint8_t Vert(TColor c) { return (c >> 8) & 0xFF; }
inline uint8_t Bleu(TColor c) { return (c >> 16) & 0xFF; }
QColor VersQColor(TColor c, int alpha = 255);
TColor DeQColor(const QColor& c);

struct TxCouleursTheme {
    TColor Fond, FondEspace, Surface, SurfaceSurvol, SurfaceEnfoncee, Bordure, BordureForte, Texte, TexteFaible,
        TexteSurAccent, Accent, AccentSurvol, AccentEnfonce, AccentPale, RailFond, RailSurvol, RailTexte,
        RailTexteFaible, RailDegradeHaut, RailDegradeBas, RailAccent, Succes, Alerte, Danger, Ombre;
    // Behind a cell that flags a missing value, under Danger text.
    TColor FondDanger;
};
static_assert(sizeof(TxCouleursTheme) == 26 * sizeof(TColor));

struct TxMesuresTheme {
    int RayonPetit = 4;
    int RayonMoyen = 7;
    int RayonGrand = 12;
    int MargeCarte = 12;
    int HauteurChamp = 34;
    int HauteurBouton = 34;
    int HauteurEnTete = 56;
    int HauteurOnglets = 38;
    int HauteurElementRail = 38;
    int LargeurRail = 236;
    int LargeurRailReduite = 56;
};

struct TxPolices {
    QString Nom, NomTitre, NomIcones, NomMono;
    int Taille = 0, TaillePetite = 0, TailleTitre = 0, TailleGrandTitre = 0;
};

TxCouleursTheme& Couleurs();
TxMesuresTheme& Mesures();
TxPolices& Polices();
uint8_t ThemeCourant();

QString NomTheme(int id); // untranslated display name
QString CleTheme(int id);
int ThemeDeCle(const QString& cle);
void ChoisirTheme(int id);
// ChoisirTheme, then the metrics and the font faces.
void AppliquerTheme(int id);

// Whether the face or its Linux stand-in is installed.
bool PoliceDisponible(const QString& face);
QString PremierePoliceDisponible(const QStringList& faces, const QString& defaut);
// Test seam: the list of installed families; nullopt gives back the system's.
void DefinirPolicesInstallees(const std::optional<QStringList>& familles);

// The DPI of the screen the control is on (the primary screen for nullptr).
int PixelsParPouce(const QWidget* controle = nullptr);
// Test seam: every PixelsParPouce gives dpi; 0 gives back the screens'.
void ForcerPixelsParPouce(int dpi);
int Echelle(int valeur, int dpi);

// The work area (screen less the task bars) of the monitor nearest to a
// point in screen coordinates; popups, window placement and the login
// windows are kept inside it.
QRect ZoneDeTravail(const QPoint& point);
// Test seam: every ZoneDeTravail gives that rectangle; an empty one gives
// back the screens'.
void ForcerZoneDeTravail(const QRect& zone);
// A window's rectangle (its client area, as setGeometry takes it) brought
// within a work area, its frame counted: no larger than the area, moved in
// when it lies beyond. The frame is the window's own once it has one, else
// room for a title bar and borders.
QRect DansLaZone(const QWidget* fenetre, const QRect& rect, const QRect& zone);
int MulDiv(int a, int b, int c);

bool LigneColoree(int index);

// The six palettes in id order, as stored.
const TxCouleursTheme& PaletteDuTheme(int id);

} // namespace zov
