#pragma once
// What the report windows (designer, its dialogs, the parametrage list)
// share besides their toolbar: the faces they write in, their glyphs, their
// placing, their message and question boxes and the message band under
// their toolbar. Lengths are design pixels at 96 dpi times the scale.
#include "core/MessageBoite.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QRect>
#include <QString>
#include <QVector>

class QFont;
class QPainter;
class QWidget;

namespace zov {

// The first installed face (itself or its stand-in) of each list.
QString PoliceTexte();
QString PoliceTitre();
QString PoliceCode();
// The toolbars' face: the text face.
inline QString PoliceBarre() { return PoliceTexte(); }
bool PoliceInstallee(const QString& nom);
// Pixel height -(points x 96 / 72 x scale) rounded, at least 1.
void PoserPolice(QFont& police, const QString& nom, double points, bool gras, double echelle);
void PoserPolice(QPainter& p, const QString& nom, double points, bool gras, TColor couleur, double echelle);
// A glyph of the icon font (code points of GlypheIcone), centred in r.
void PeindreGlyphe(QPainter& p, int code, const QRect& r, TColor couleur, double echelle);

// Windows
void HabillerFenetre(QWidget* fenetre, TColor fond);
void CentrerFenetre(QWidget* fenetre);
// A row of buttons ending at droite, the gap between.
QVector<QRect> DisposerBoutons(const QVector<int>& largeurs, int droite, int haut, int hauteur, int ecart);

// Message and question boxes
enum TxSorteQuestion : uint8_t { sqInfo, sqQuestion, sqAlerte, sqErreur };
void MontrerMessage(const TxMessageBoite& message, const QString& titre, TxSorteQuestion sorte);
// "Oui" and "Non"; true only for "Oui".
bool DemanderConfirmation(const TxMessageBoite& message, const QString& titre, bool nonParDefaut, TxSorteQuestion sorte,
                          TxGenreBouton genreOui = TxGenreBouton::gbPrimaire);

// Message band
QRect RectFermerBandeau(const QRect& r, double echelle);
int HauteurBandeau(int largeur, const QString& texte, double echelle);
TColor FondBandeau(bool erreur);
void PeindreBandeau(QPainter& p, const QRect& r, const QString& texte, bool erreur, bool survolFermer, double echelle,
                    bool avecFermer, const QString& lien = {}, bool survolLien = false);

} // namespace zov
