/*
 * Holds the helpers that the third-party forms and lists build on: the wording of a refused
 * deletion, makers for four kinds of field, and two ways to select a stored value in a drop-down.
 * The makers place a control, name it, title it and make a change mark the form modified. The two
 * selectors add a stored value that is absent from the list, so they are to be called once the
 * list has its rows.
 */
#include "screens/18-third-parties/Tiers.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/reference/ListesChoix.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/forms/Fiche.h"

namespace zov {

QString TexteRefusSuppression(int32_t n, const QString& singulier, const QString& pluriel)
{
    // n picks the singular or plural text and also fills its %d: 1 gives "1 client nomme…", 3
    // gives "3 clients nomment…".
    return Format(TraduirePluriel(singulier, pluriel, n), {QVariant(n)}) + QStringLiteral("\r\n\r\n")
        + Traduire("Décochez « Fiche active » dans sa fiche pour cesser de le proposer.");
}

TZov_Champ* ChampTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur,
                       int longueurMax)
{
    auto* c = xPlacer(new TZov_Champ, page, x, y, largeur, 0);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetTitre(titre);
    // A longueurMax of 0 or less sets no limit.
    if (longueurMax > 0)
        c->SetLongueurMax(longueurMax);
    // The handler holds a bare pointer to the form, so the form must outlive the field; the same
    // goes for the three makers below.
    c->OnChange = [fiche](QObject*) { fiche->MarquerModifiee(); };
    return c;
}

TZov_ListeDeroulante* ListeTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& titre, int x, int y,
                                 int largeur)
{
    auto* l = xPlacer(new TZov_ListeDeroulante, page, x, y, largeur, 0);
    l->setObjectName(QString::fromLatin1(nom));
    l->SetTitre(titre);
    l->SetAvecVide(true);
    l->OnChange = [fiche](QObject*) { fiche->MarquerModifiee(); };
    return l;
}

TZov_Case* CaseTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& libelle, int x, int y, int largeur)
{
    auto* c = xPlacer(new TZov_Case, page, x, y, largeur, 24);
    c->setObjectName(QString::fromLatin1(nom));
    c->SetLibelle(libelle);
    c->OnChange = [fiche](QObject*) { fiche->MarquerModifiee(); };
    return c;
}

TZov_Nombre* NombreTiers(TxVueFiche* fiche, QWidget* page, const char* nom, const QString& titre, int x, int y, int largeur,
                         int decimales)
{
    auto* n = xPlacer(new TZov_Nombre, page, x, y, largeur, 0);
    n->setObjectName(QString::fromLatin1(nom));
    n->SetTitre(titre);
    n->SetDecimales(decimales);
    n->OnChange = [fiche](QObject*) { fiche->MarquerModifiee(); };
    return n;
}

void ChoisirCodeGarde(TZov_ListeDeroulante* liste, const QString& code, const QString& libelle)
{
    const QString c = Rogner(code);
    if (c.isEmpty()) {
        liste->SetIndexElement(-1);
        return;
    }
    // A missing code is added, then chosen by a second call. Without a label the code stands in
    // for it: "G7" shows as "G7".
    if (!liste->ChoisirCode(c)) {
        liste->Ajouter(c, libelle.isEmpty() ? c : libelle);
        liste->ChoisirCode(c);
    }
}

void ChoisirTiersGarde(TZov_ListeDeroulante* liste, int32_t id)
{
    if (id <= 0) {
        liste->SetIndexElement(-1);
        return;
    }
    if (!liste->ChoisirDonnee(id)) {
        // The match is on the id held as the row's data; the code is made up from it, so id 57
        // missing from the list becomes a row "#57" with the label TxReferences gives.
        liste->Ajouter(QStringLiteral("#") + QString::number(id), TxReferences::LibelleTiers(id), id);
        liste->ChoisirDonnee(id);
    }
}

} // namespace zov
