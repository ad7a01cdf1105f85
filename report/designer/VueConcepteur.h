#pragma once
// The designer's picture of a template: every block once, stacked under the
// top margin, its zones drawn by the page layout with placeholders in place
// of data, and where each block and zone lies on the sheet (page mm, margins
// included). A snapshot: copies only, never pointers into the template.
#include "report/designer/Concepteur.h"
#include "report/language/DocumentRendu.h"
#include "report/language/Interfaces.h"

#include <QString>
#include <QVector>

namespace zov::report {

struct TxVueBloc {
    int32_t Indice = 0;
    QString Nom;
    double Y = 0; // top of the block on the sheet
    double Hauteur = 0;
    QString Libelle; // margin label, empty when none fits
    bool Grise = false; // not printed
};

struct TxVueZone {
    TxRefZone Ref;
    TxSorteZone Sorte = szTexte;
    int32_t Lien = 0;
    TxRectMm Rect;
};

class TxVueConcepteur {
public:
    TxPageRendue Page{1};
    double LargeurPage = 0;
    double HauteurPage = 0; // margins and every block
    QVector<TxVueBloc> Blocs;
    QVector<TxVueZone> Zones; // block after block, in each block's order
};

TxVueConcepteur VueDuModele(const TxModele* modele, IxMesure* mesure);

// What the designer shows in a zone instead of its data.
QString TexteSubstitution(const TxZone* zone, IxMesure* mesure);
// The placeholder text of an image or barcode zone in that rectangle; an
// empty primitive for another sort, no zone or no measurer.
TxPrimitive PrimitiveSubstitution(const TxZone* zone, const TxRectMm& rect, IxMesure* mesure);
// File name of an image, or the field feeding it, else "Pas d'image".
QString LibelleImageZone(const TxZone* zone);
double MmEnPixels(double mm, double dpi);
// Arial 7 points: the margin labels.
TxStyle StylePetit();

} // namespace zov::report
