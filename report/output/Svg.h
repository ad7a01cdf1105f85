#pragma once
// SVG pictures without an SVG library: a small XML reader for the subset
// logos and simple drawings use (paths, basic shapes, groups with inherited
// fill and stroke, nested transforms), turning a picture into shapes made
// only of straight lines and cubic curves, and the placement of such a
// drawing in a box. Text, pictures, references, gradients, patterns,
// clipping, masks, markers, style sheets and opacity are not drawn.
//
// Positions in texts are 0-based. Nothing here raises, and nothing is shared
// between calls: any number of threads may read pictures at once.
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVector>

namespace zov::report {

struct TxPointSvg {
    double X = 0, Y = 0;
    bool operator==(const TxPointSvg&) const = default;
};

// 'M' starts a subpath at P3, 'L' draws a line to P3, 'C' a cubic curve with
// control points P1 and P2 to P3, 'Z' closes the subpath (P3 is its start).
// Only 'C' uses P1 and P2; the others have P1 = P2 = P3.
struct TxSegmentSvg {
    char Code = 'M';
    TxPointSvg P1, P2, P3;
};

// One painted shape, in the picture's user units. Colours are 0xRRGGBB,
// -1 for none; no join flag means mitre, no cap flag means butt.
struct TxTraceSvg {
    QVector<TxSegmentSvg> Segments;
    int32_t Fond = -1;
    bool PairImpair = false;
    int32_t Encre = -1;
    double Epaisseur = 1;
    bool JointRond = false, JointBiseau = false;
    bool BoutRond = false, BoutCarre = false;
};

struct TxDessinSvg {
    double X = 0, Y = 0, Largeur = 0, Hauteur = 0; // the picture's box, normally its viewBox
    QVector<TxTraceSvg> Traces;                     // in painting order
    bool Etirer = false;                            // fill the target box, ratio not kept
    double AlignX = 0.5, AlignY = 0.5;              // 0, 0.5 or 1 when the ratio is kept
};

// (x, y) -> (A·x + C·y + E, B·x + D·y + F).
struct TxMatrice {
    double A = 1, B = 0, C = 0, D = 1, E = 0, F = 0;
};

// One tag of the XML text: names lower-cased, the element's without its
// namespace prefix.
struct TxBalise {
    QString Nom;
    QHash<QString, QString> Attributs;
    bool Fermante = false;
    bool AutoFermee = false;
};

// What an element hands down to its children.
struct TxEtatSvg {
    TxMatrice M; // from the element's coordinates to the picture's
    int32_t Fond = 0;
    int32_t Encre = -1;
    bool PairImpair = false;
    double Epaisseur = 1; // before transformation
    bool JointRond = false, JointBiseau = false;
    bool BoutRond = false, BoutCarre = false;
    bool Cache = false; // the element and all it holds are not drawn
};

// ---------------------------------------------------------------- reading

// True when a usable drawing was read: the bytes are SVG, an svg element was
// met and a box was found (its viewBox, its width and height, else the
// bounds of what it draws). Broken markup ends the reading where it stands.
bool LireSvg(const QByteArray& octets, TxDessinSvg& dessin);
bool EstSvg(const QByteArray& octets);

// The next element tag at or after pos; pos is left after it. Comments,
// CDATA sections, declarations and processing instructions are skipped.
bool BaliseSuivante(const QString& texte, qsizetype& pos, TxBalise& balise);
QString DecoderEntites(const QString& texte);
// 0xRRGGBB; aucune is true (and the result -1) for a value meaning no paint.
// What cannot be read is black.
int32_t LireCouleur(const QString& valeur, bool& aucune);
// From the style attribute, else from the attribute of that name.
bool ProprieteStyle(const TxBalise& balise, const QString& propriete, QString& valeur);
double NombreAttribut(const TxBalise& balise, const QString& nom, double defaut);
void AppliquerPresentation(const TxBalise& balise, TxEtatSvg& etat);
void LireAlignement(const QString& valeur, TxDessinSvg& dessin);
QVector<TxSegmentSvg> SegmentsForme(const TxBalise& balise);
bool EstElementIgnore(const QString& nom);

// ---------------------------------------------------------------- geometry

// Applies m2 first, then m1.
TxMatrice MultiplierMatrices(const TxMatrice& m1, const TxMatrice& m2);
TxPointSvg AppliquerMatrice(const TxMatrice& m, TxPointSvg p);
// The factor of stroke widths: √|A·D − B·C|.
double FacteurEchelle(const TxMatrice& m);
bool EstSeparateur(QChar c);
// One number at pos, separators before it skipped; pos is left after it, or
// where it was when there is none.
bool LireNombreSvg(const QString& texte, qsizetype& pos, double& valeur);
// One arc flag: a single "0" or "1".
bool LireDrapeau(const QString& texte, qsizetype& pos, double& valeur);
// The number at the start of the text (units after it ignored), or defaut.
double NombreOuDefaut(const QString& texte, double defaut);
void AjouterSegment(QVector<TxSegmentSvg>& segments, char code, TxPointSvg p1, TxPointSvg p2, TxPointSvg p3);
// The path data of a "d" attribute; malformed data ends the path there.
QVector<TxSegmentSvg> LireChemin(const QString& chemin);
// One elliptical arc as cubic curves, one per quarter turn or part of one.
void ArcEnCourbes(QVector<TxSegmentSvg>& segments, TxPointSvg depart, double rx, double ry, double rotation,
                  bool grandArc, bool sens, TxPointSvg arrivee);
TxMatrice LireTransformation(const QString& texte);
// Scales and offsets that show the whole drawing in a box of that size: a
// drawing point (px, py) lands at (decalageX + (px − X) × echelleX,
// decalageY + (py − Y) × echelleY) from the box's top left corner, y down.
// False for an empty drawing or box.
bool PlacerDessin(const TxDessinSvg& dessin, double largeur, double hauteur, double& echelleX, double& echelleY,
                  double& decalageX, double& decalageY);

} // namespace zov::report
