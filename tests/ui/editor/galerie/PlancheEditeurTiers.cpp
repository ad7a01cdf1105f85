// Sheets of the document editor's merged addresses, conditions and note
// page: a quote for a customer with two addresses and a contact, and a
// supplier order. Each runs on a scratch copy of the model.
#include "data/reference/Clients.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/foundation/Sections.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_editeur_tiers {

using namespace galerie_editeur;

// Only a depot: the sheets make their own third parties.
bool Ouvrir(TxVue* vue)
{
    // The state object is built on the sheet and its pointer is not kept: callers need only know
    // whether the copy opened, since they create their own customer or supplier.
    if (!OuvrirCopie(new TxEtatEditeur(vue), QStringLiteral("REUNION.FDB")))
        return false;
    ViderListesLivrees({"DEPOTS"}); // CENTRAL, not the model's depot, is the principal one
    Sql(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('CENTRAL', 'Central', TRUE)"));
    ConnecterAdministrateur();
    return true;
}

// Opens an unsaved document in a new form and brings up its ADRESSES section. The key is set
// before Ouvrir, and the section is activated last, once the document is loaded and the form
// shown.
void Montrer(TxVue* vue, const QString& cleVue, const TxPieceVente& piece)
{
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(cleVue);
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(DeposerPieceEnAttente(piece));
    f->show();
    f->Sections()->Activer(QStringLiteral("ADRESSES"));
}

std::function<void()> PlancheDevisReuni(TxVue* vue, bool)
{
    if (!Ouvrir(vue))
        return {};
    TxFicheClient c = TxClients::Nouveau();
    c.Code = QStringLiteral("GL");
    c.Actif = true;
    // A new customer already has its first address, so this one is filled in place; only the
    // second is appended.
    c.Adresses[0].Nom = QStringLiteral("Garage Lenoir");
    c.Adresses[0].Adresse = QStringLiteral("12 rue Oberkampf");
    c.Adresses[0].CodePostal = QStringLiteral("75011");
    c.Adresses[0].Ville = QStringLiteral("Paris");
    c.Adresses[0].FacturationPrincipale = true;
    c.Adresses[0].LivraisonPrincipale = false;
    // Copied once the first address is complete, so whatever is not overwritten below carries
    // over. The two flags are then swapped: billing stays with the first address and delivery goes
    // to the workshop, leaving one principal address for each use.
    TxAdresseTiers atelier = c.Adresses[0];
    atelier.Nom = QStringLiteral("Garage Lenoir - atelier");
    // The line break gives a street part of two lines, which the merged page has to fit.
    atelier.Adresse = QStringLiteral("Zone artisanale des Lilas\nBâtiment C");
    atelier.CodePostal = QStringLiteral("93260");
    atelier.Ville = QStringLiteral("Les Lilas");
    atelier.FacturationPrincipale = false;
    atelier.LivraisonPrincipale = true;
    atelier.Nouvelle = true;
    c.Adresses << atelier;
    TxContactTiers k;
    k.Vider();
    k.Nom = QStringLiteral("Julie Martin");
    k.Fonction = QStringLiteral("Comptable");
    k.Actif = true;
    k.Nouvelle = true;
    c.Contacts = {k};
    // The save comes before the quote, because NouvellePourClient takes the stored customer's id.
    const int32_t id = TxClients::Enregistrer(c);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(id, QStringLiteral("DEVCLI"));
    p.Objet = QStringLiteral("Embrayage complet");
    p.NbColis = 2;
    p.Note = QStringLiteral("Client prévenu par téléphone : véhicule disponible jeudi.");
    Montrer(vue, QStringLiteral("VENTES.DEVIS.FICHE"), p);
    return {};
}

std::function<void()> PlancheCommandeFournisseurReunie(TxVue* vue, bool)
{
    if (!Ouvrir(vue))
        return {};
    // The supplier is written by plain SQL in three steps: the TIERS row, its generated id read
    // back through the code, then the supplier and address rows that carry this id. The order
    // cannot change, as both need the id.
    Sql(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('PIECAUTO', 'FOURNISSEUR')"));
    const int32_t id = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'PIECAUTO'"), {}, 0);
    Sql(QStringLiteral("INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (?)"), {id});
    // Only the billing flag is given; the delivery flag is left to the column's default, unlike
    // the customer's two explicit addresses.
    Sql(QStringLiteral("INSERT INTO TIERS_ADRESSES (ID_TIERS, NOM, CODE_POSTAL, VILLE, FACTURATION_PRINCIPALE) "
                       "VALUES (?, 'Pièces Auto Distribution', '69007', 'Lyon', TRUE)"),
        {id});
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(id, QStringLiteral("CDEFOU"));
    p.ReferenceFournisseur = QStringLiteral("CF-4410");
    Montrer(vue, QStringLiteral("ACHATS.COMMANDES.FICHE"), p);
    return {};
}

// Runs at static initialisation; the supplier order is registered only if the quote's registration
// returned true.
const bool Inscrites =
    InscrirePlanche(QStringLiteral("editeur-page-reunie-devis"), QSize(Largeur, Hauteur), PlancheDevisReuni)
    && InscrirePlanche(QStringLiteral("editeur-page-reunie-commande-fournisseur"), QSize(Largeur, Hauteur),
                       PlancheCommandeFournisseurReunie);

} // namespace galerie_planche_editeur_tiers

} // namespace zov::test
