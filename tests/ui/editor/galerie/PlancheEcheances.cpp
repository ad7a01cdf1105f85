// Sheets of the editor's schedule and paint ingredients: an invoice paid in
// two instalments, and the ingredients box of a body-shop invoice.
#include "core/Preferences.h"
#include "data/documents/IngredientsPiece.h"
#include "data/payments/AppuisPaiements.h"
#include "data/reference/ListesChoix.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/editor/BoiteIngredients.h"

#include <memory>

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_echeances {

using namespace galerie_editeur;

// An invoice paid in two instalments whose first was typed: the plan and
// the link back to the payment mode.
std::function<void()> PlancheFactureEcheancier(TxVue* vue, bool)
{
    // Dossier comes first: the SQL and the saves below need the open copy, and etat supplies the
    // customer's id.
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    Sql(QStringLiteral("INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('DEUXFOIS', 'En deux fois')"));
    // Half is due at once and half after 30 days; the shares add up to 100.
    Sql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS) VALUES "
                       "('DEUXFOIS', 1, 50, 0)"));
    Sql(QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS) VALUES "
                       "('DEUXFOIS', 2, 50, 30)"));
    InstallerAppuisPaiementsDeLaPlanche(vue);
    // The payment mode was inserted by plain SQL, behind the back of TxReferences, so what it
    // holds is emptied before the invoice names DEUXFOIS.
    TxReferences::Vider();
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Embrayage complet");
    p.ModeReglement = QStringLiteral("DEUXFOIS");
    // 420 plus 4 x 58 makes 652 before tax, the base of the two instalments.
    p.Lignes = {Ligne("KIT-EMB", "Kit d'embrayage", 1, 420), Ligne("MO", "Main-d'œuvre embrayage", 4, 58)};
    const qint64 id = TxPiecesVente::EnregistrerBrouillon(p);
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(QStringLiteral("VENTES.FACTURES.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(QString::number(id));
    f->show();
    QString message;
    // Typed last, once the stored draft is open and has its plan: row 0 is the first instalment,
    // whose computed half gives way to 250.
    f->EcrireCelluleEcheance(0, 2, QStringLiteral("250"), message);
    return {};
}

// The paint-ingredients box of a body-shop invoice, held by the sheet.
class TxGardeBoite : public QObject {
public:
    using QObject::QObject;
    // The box is no child of the sheet, but this guard is: deleting the sheet deletes the guard,
    // and the box with it.
    std::unique_ptr<TxBoiteIngredients> Boite;
};

std::function<void()> PlancheIngredients(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    // Preferences are stored as text, with a decimal comma as in 0,5 below. They and the reduction
    // step are written before the box is built, so that it can find them.
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.INGREDIENT_BASE"), QStringLiteral("9"));
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.SUPPLEMENT"), QStringLiteral("5"));
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.PRISE_EN_CHARGE"), QStringLiteral("0,5"));
    TxPreferences::Ecrire(QStringLiteral("PEINTURE.PLAFOND_MIN"), QStringLiteral("50"));
    TxAbattementPeinture palier;
    // The step starts at 10 hours and the paint line has 12, so the sheet lies beyond the
    // threshold.
    palier.HeuresMin = 10;
    palier.Taux = 10;
    TxAbattementsPeinture::Enregistrer(palier);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("FACCLI"));
    TxLigneVente l = Ligne("MO-PEINT", "Peinture aile avant droite", 12, 62);
    l.Ingredient = true;
    p.Lignes = {l};
    // The document goes straight to the box, with neither a save nor the editor in between, so its
    // totals are computed here.
    p.CalculerTotaux();
    auto* garde = new TxGardeBoite(vue);
    garde->Boite = std::make_unique<TxBoiteIngredients>(p);
    QWidget* fenetre = garde->Boite->Form;
    // Reparenting turns the form into a child widget placed in the sheet's coordinates; Qt hides
    // it on the way, so show() must follow.
    fenetre->setParent(vue, Qt::Widget);
    fenetre->move(vue->Echelle(20), vue->Echelle(20));
    fenetre->show();
    return {};
}

// Evaluated at static initialisation; the second sheet is registered only if the first call
// returned true.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("editeur-facture-echeancier"), QSize(Largeur, Hauteur), PlancheFactureEcheancier)
    && InscrirePlanche(QStringLiteral("editeur-ingredients"), QSize(1040, 420), PlancheIngredients);

} // namespace galerie_planche_echeances

} // namespace zov::test
