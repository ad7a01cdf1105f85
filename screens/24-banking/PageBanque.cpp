/*
 * Builds the text fields, check boxes and list entries used by the banking forms. The two control
 * builders put a new control on the page at a fixed height, name it and return it for further
 * setup.
 */
#include "screens/24-banking/PageBanque.h"

#include "core/Langue.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Fiche.h"

#include <QScrollArea>

namespace zov {

TZov_Champ* ChampPlace(QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur, int longueur,
                       bool majuscules)
{
    auto* c = xPlacer(new TZov_Champ, page, x, y, largeur, 72);
    // The name must be Latin-1 text, since it is converted as such.
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    c->SetLongueurMax(longueur);
    c->SetMajuscules(majuscules);
    return c;
}

TZov_Case* CasePlacee(QWidget* page, const char* nom, const QString& libelle, int x, int y, int largeur)
{
    auto* c = xPlacer(new TZov_Case, page, x, y, largeur, 24);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    return c;
}

TxCodeLibelle Element(const QString& code, const QString& libelle)
{
    TxCodeLibelle e;
    e.Code = code;
    e.Libelle = libelle;
    return e;
}


} // namespace zov
