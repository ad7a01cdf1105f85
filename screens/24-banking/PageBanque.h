#pragma once
// What the banking forms and lists build alike: the one page "Général",
// placed fields and boxes, the grey of inactive rows.
#include "core/Types.h"
#include "ui/lists/ReglesCouleur.h"

#include <QString>

class QWidget;

namespace zov {

class TxVueFiche;
class TZov_Case;
class TZov_Champ;

TZov_Champ* ChampPlace(QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur, int longueur,
                       bool majuscules);
TZov_Case* CasePlacee(QWidget* page, const char* nom, const QString& libelle, int x, int y, int largeur);
TxCodeLibelle Element(const QString& code, const QString& libelle);

} // namespace zov
