#pragma once
// What the banking forms and lists build alike: the one page "Général",
// placed fields and boxes, the grey of inactive rows.
#include "core/Types.h"
#include "data/lists/Modele.h"

#include <QString>

class QWidget;

namespace zov {

class TxVueFiche;
class TZov_Case;
class TZov_Champ;

// The scrolled page of a small form at 96 dpi; returns its content.
QWidget* AjouterPageBanque(TxVueFiche* fiche, int largeur, int hauteur);
TZov_Champ* ChampPlace(QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur, int longueur,
                       bool majuscules);
TZov_Case* CasePlacee(QWidget* page, const char* nom, const QString& libelle, int x, int y, int largeur);
TxCodeLibelle Element(const QString& code, const QString& libelle);
// The whole line of a row whose ACTIF reads "Non" in the faint text colour.
void GriserInactives(TxListeReglesCouleur& regles);

} // namespace zov
