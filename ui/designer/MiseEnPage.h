#pragma once
// The page of a template: one of three sheets or a free width and height,
// portrait or landscape, the four margins and the default font and size.
// Every input is checked on "Valider"; the header is written back only
// when something changed, in one undo step. Its routines also serve the
// designer's own font and size boxes.
//
// Qt forms: numbers read under the C locale; R rounds half to even.
#include "report/designer/Concepteur.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <cstdint>

class QPainter;
class QRect;

namespace zov {

inline constexpr int32_t FormatLibre = 3;

// Trimmed, "," as ".", finite and not negative; "" fails.
bool LireMesure(const QString& texte, double& valeur);
// Two decimals at most, "," as separator: 215,9.
QString TexteMesure(double valeur);
QString LibelleFormatPage(int32_t format);
// False for the free format (0 × 0).
bool DimensionsFormatPage(int32_t format, bool paysage, double& largeur, double& hauteur);
void ReconnaitreFormatPage(double largeur, double hauteur, int32_t& format, bool& paysage);

// The eight inputs as typed.
struct TxSaisiesPage {
    QString Largeur, Hauteur, Haut, Droite, Bas, Gauche, Police, Taille;
};
// True with the new header, or false with the first error.
bool ValiderMiseEnPage(const report::TxEnteteModele& avant, int32_t format, bool paysage, const TxSaisiesPage& saisies,
                       report::TxEnteteModele& entete, QString& erreur);
// Page, margins, size and font (case ignored) alike.
bool MemeMiseEnPage(const report::TxEnteteModele& a, const report::TxEnteteModele& b);

const QStringList& PolicesProposees();
const QVector<double>& TaillesProposees();
void DessinerPolice(QPainter& p, const QRect& r, const QString& nom, bool installee, bool choisie, double echelle,
                    bool grise);

class TFMiseEnPage {
public:
    TFMiseEnPage() = delete;
    // Modal; true when the header was changed.
    static bool Modifier(report::TxConcepteur* concepteur);
};

} // namespace zov
