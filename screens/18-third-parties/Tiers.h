#pragma once
// What the third-party screens share: the refusal of a deletion, the
// fields of their "Conditions" and "Banque" pages, and the installer that
// registers the four lists and their forms.
#include "screens/18-third-parties/Installation.h"
#include "core/Types.h"

#include <QString>

class QWidget;

namespace zov {

class TZov_Case;
class TZov_Champ;
class TZov_ListeDeroulante;
class TZov_Nombre;
class TxVueFiche;

// The refusal of a deletion that n records still use, ending with the hint
// that keeps the record without proposing it.
QString TexteRefusSuppression(int32_t n, const QString& singulier, const QString& pluriel);

// Fields placed at 96-dpi positions, each marking the form modified.
TZov_Champ* ChampTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur,
                       int longueurMax);
TZov_ListeDeroulante* ListeTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& titre, int x, int y,
                                 int largeur);
TZov_Case* CaseTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& libelle, int x, int y, int largeur);
TZov_Nombre* NombreTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur,
                         int decimales);

// Chooses a code; a stored code the list no longer holds (an inactive
// representative, withdrawn terms) is added so that it shows and is kept.
void ChoisirCodeGarde(TZov_ListeDeroulante* liste, const QString& code, const QString& libelle = QString());
// The same for a third party named by its id (the list's data).
void ChoisirTiersGarde(TZov_ListeDeroulante* liste, int32_t id);

} // namespace zov
