// Sheets of the document editor: a new quote, a stored invoice with its
// lines, a supplier invoice and an internal transfer. Each runs on a scratch
// copy of the model with an administrator signed in.
#include "data/catalogue/Articles.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/lists/LectureFond.h"
#include "data/reference/ListesChoix.h"
#include "data/vehicles/VehiculesDocuments.h"
#include "ui/foundation/Dialogues.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/editor/BandeVehicules.h"
#include "ui/editor/BoiteVehicules.h"
#include "ui/editor/Editeur.h"
#include "tests/ui/editor/galerie/DossierGalerie.h"
#include "ui/editor/PiecesEnAttente.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_editeur {

using namespace galerie_editeur;

// Fills the document editor with quotes, invoices, a transfer and a repair order, and shows the
// vehicles dialog on its own. Sheets start from Dossier and return an empty function if the
// scratch copy did not open. A document then takes one of two ways to the editor: saved as a draft
// and opened by its id, or left in memory and opened by the key DeposerPieceEnAttente returns.
// Articles and vehicles are stored beforehand, since documents and composed articles refer to them
// by code or id. The typed quote goes further and drives the open form cell by cell.
std::function<void()> PlancheDevisNouveau(TxVue* vue, bool)
{
    if (!Dossier(vue)->Dossier)
        return {};
    Editeur(vue, QStringLiteral("VENTES.DEVIS.FICHE"), QString());
    return {};
}

std::function<void()> PlancheFacture(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("FACCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Révision 60 000 km");
    p.ReferenceClient = QStringLiteral("BC-2291");
    p.Lignes = {Ligne("FH-203", "Filtre à huile", 1, 12.5), Ligne("HM-5W30", "Huile moteur 5W30", 4.5, 9.8),
                Ligne("MO", "Main-d'œuvre vidange", 1.5, 58)};
    const qint64 id = TxPiecesVente::EnregistrerBrouillon(p);
    Editeur(vue, QStringLiteral("VENTES.FACTURES.FICHE"), QString::number(id));
    return {};
}

// Unlike the customer invoice, this one is never saved here: the editor opens it from the pending
// documents. Its lines make 214.00 + 155.60 = 369.60 before tax.
std::function<void()> PlancheFactureFournisseur(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::NouvellePourFournisseur(etat->Fournisseur, QStringLiteral("FACFOU"));
    p.Facturation.Nom = QStringLiteral("Pièces Auto Distribution");
    p.ReferenceFournisseur = QStringLiteral("FA-88120");
    p.Lignes = {Ligne("PL-114", "Plaquettes avant", 10, 21.4), Ligne("DS-280", "Disques ventilés", 4, 38.9)};
    Editeur(vue, QStringLiteral("ACHATS.FACTURES.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

// An internal transfer has no third party, hence Nouvelle with the document type alone, and no
// customer or supplier id taken from the dossier.
std::function<void()> PlancheCession(TxVue* vue, bool)
{
    if (!Dossier(vue)->Dossier)
        return {};
    TxPieceVente p = TxPiecesVente::Nouvelle(QStringLiteral("CESINT"));
    p.Objet = QStringLiteral("Pneus pour le véhicule de courtoisie");
    p.Lignes = {Ligne("PN-205", "Pneu 205/55 R16", 4, 61)};
    Editeur(vue, QStringLiteral("VENTES.CESSIONS.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

// Stores an article and returns its id, which composed articles need for their components; a
// caller that only types the code later can drop it. The code is read as Latin-1, so keep it to
// plain ASCII; the label is UTF-8 and may carry accents.
int32_t ArticleGalerie(const char* code, const char* libelle, const char* type, double prix,
                       const QVector<TxComposanteArticle>& composantes = {}, bool impose = false)
{
    TxArticle a = TxArticles::Nouveau(QLatin1String(type));
    a.Code = QLatin1String(code);
    a.Libelle = QString::fromUtf8(libelle);
    a.GestionStock = true;
    a.CodeTva = QStringLiteral("N20");
    a.PrixBaseHt = Monnaie::DepuisDouble(prix);
    a.Composantes = composantes;
    a.ComposeImpose = impose;
    return TxArticles::Enregistrer(a);
}

// Ties a stored article to a quantity. The id must come from an article already saved, so
// components are created before the article that holds them.
TxComposanteArticle Composante(int32_t id, double q)
{
    TxComposanteArticle c;
    c.IdComposant = id;
    c.Quantite = q;
    c.Imprimer = true;
    return c;
}

// A quote typed line by line: a composed article spread over its imposed
// price, a bill of materials, a typed price and the stock of the current row.
std::function<void()> PlancheDevisSaisie(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    // UPDATE OR INSERT with MATCHING rewrites unit U if the model already has it, where a plain
    // INSERT could clash. Zero decimals means whole quantities.
    Sql(QStringLiteral("UPDATE OR INSERT INTO UNITES_MESURE (CODE, LIBELLE, DECIMALES) VALUES ('U', 'Unité', 0) "
                       "MATCHING (CODE)"));
    TxPreferences::Ecrire(QStringLiteral("PRIX.DECIMALES"), QStringLiteral("2"));
    const int32_t courroie = ArticleGalerie("COURROIE", "Courroie de distribution", "UNITE", 80);
    const int32_t galet = ArticleGalerie("GALET", "Galet tendeur", "UNITE", 40);
    const int32_t pompe = ArticleGalerie("POMPE", "Pompe à eau", "UNITE", 60);
    // The components add up to 80 + 40 + 60 = 180 while the imposed price is 150; the gap is what
    // makes the spreading visible.
    ArticleGalerie("KITDIST", "Kit de distribution", "COMPOSE", 150,
                   {Composante(courroie, 1), Composante(galet, 1), Composante(pompe, 1)}, true);
    // The imposed flag stays false here. The components come to 80 + 2 x 40 = 160, far from the
    // article's own 1250, so a mix-up between the two prices would show.
    ArticleGalerie("BLOCMOT", "Bloc moteur reconditionné", "NOMENCLATURE", 1250,
                   {Composante(courroie, 1), Composante(galet, 2)});
    ArticleGalerie("FH-203", "Filtre à huile", "UNITE", 12.5);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("DEVCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Distribution et moteur");
    auto* f = new TxVueFicheDevis(vue);
    f->SetCle(QStringLiteral("VENTES.DEVIS.FICHE"));
    f->setGeometry(0, 0, vue->Echelle(Largeur), vue->Echelle(Hauteur));
    f->Ouvrir(DeposerPieceEnAttente(p));
    f->show();
    // Row numbers count the component rows each article brings: the kit takes row 0 and its three
    // parts rows 1 to 3, the engine row 4 and its two parts rows 5 and 6, which leaves row 7 for
    // the filter. Changing a component list shifts the rows after it.
    f->SaisirCellule(0, clRef, QStringLiteral("KITDIST"));
    f->SaisirCellule(4, clRef, QStringLiteral("BLOCMOT"));
    f->SaisirCellule(7, clRef, QStringLiteral("FH-203"));
    // The reference goes in before quantity and price, so that these land on a line that already
    // has its article. The typed 10,90, with a decimal comma, stands against the catalogue's
    // 12.50.
    f->SaisirCellule(7, clQte, QStringLiteral("2"));
    f->SaisirCellule(7, clPu, QStringLiteral("10,90"));
    // LireStockDeLaLigne takes no row, so the current cell is placed on the filter's line first.
    f->FeLignes->PoserCourante(7, clPu);
    f->LireStockDeLaLigne();
    return {};
}

// Vehicles of the gallery: one with paint code and warranty in force.
int32_t VehiculeGalerie(int32_t client, const char* immat, const char* marque, const char* modele, int32_t km,
                        bool garantie)
{
    // A customer id of zero or less gives a vehicle without an owner.
    TxVehicule v = client > 0 ? TxVehicules::NouveauPourClient(client) : TxVehicules::Nouveau();
    v.Immatriculation = QLatin1String(immat);
    v.IdMarque = TxMarquesVehicule::Trouver(QString::fromUtf8(marque), true);
    // The model is looked up under its make, so IdMarque must be set first.
    v.IdModele = TxModelesVehicule::Trouver(v.IdMarque, QString::fromUtf8(modele), true);
    v.Kilometrage = km;
    // The flag brings the paint code along with the warranty. The paint tariff is saved first,
    // because the vehicle keeps only its id.
    if (garantie) {
        TxTarifPeinture t = TxTarifsPeinture::Nouveau();
        t.Code = QStringLiteral("KAD");
        t.Libelle = QStringLiteral("Gris platine");
        v.IdTarifPeinture = TxTarifsPeinture::Enregistrer(t);
        TxGarantieVehicule g;
        g.Vider();
        // Counted from today, so the warranty is still in force whenever the sheet is drawn; its
        // 100000 km limit also lies above the 51000 and 52340 km used below.
        g.Fin = DateHeure::Aujourdhui() + 400;
        g.Km = 100000;
        v.Garanties = {g};
    }
    return TxVehicules::Enregistrer(v);
}

// A repair order carrying two vehicles, the main one under warranty.
std::function<void()> PlancheOrdreVehicules(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    const int32_t a = VehiculeGalerie(etat->Client, "FG-482-KL", "Renault", "Mégane", 51000, true);
    const int32_t b = VehiculeGalerie(etat->Client, "DS-118-AZ", "Peugeot", "Partner", 0, false);
    TxPieceVente p = TxPiecesVente::NouvellePourClient(etat->Client, QStringLiteral("ORCLI"));
    p.Facturation.Nom = QStringLiteral("Garage Lenoir");
    p.Objet = QStringLiteral("Révision et freins");
    p.Vehicules = {VehiculeDePiece(a), VehiculeDePiece(b)};
    // The first vehicle is the main one. Its reading is changed on the document only: the file was
    // saved with 51000, the order says 52340.
    p.Vehicules[0].Kilometrage = 52340;
    p.Lignes = {Ligne("FH-203", "Filtre à huile", 1, 12.5), Ligne("PL-AV", "Plaquettes avant", 1, 64)};
    Editeur(vue, QStringLiteral("VENTES.OR.FICHE"), DeposerPieceEnAttente(p));
    return {};
}

// The vehicles dialog over a vehicle on file and a passing one.
std::function<void()> PlancheDialogueVehicules(TxVue* vue, bool)
{
    TxEtatEditeur* etat = Dossier(vue);
    if (!etat->Dossier)
        return {};
    const int32_t a = VehiculeGalerie(etat->Client, "FG-482-KL", "Renault", "Mégane", 51000, true);
    // A passing vehicle is described by its text fields and has no file behind it; this one gives
    // engine hours instead of a mileage.
    TxVehiculeDePiece passage;
    passage.Immatriculation = QStringLiteral("AB-123-CD");
    passage.Marque = QStringLiteral("Citroën");
    passage.Modele = QStringLiteral("C3");
    passage.Heures = 1250.5;
    // Shared so that the lambda connected to the sheet's destruction can hold the box after this
    // function returns.
    auto boite = std::make_shared<TxBoiteVehicules>(QVector<TxVehiculeDePiece>{VehiculeDePiece(a), passage}, etat->Client,
                                                    DateHeure::Aujourdhui());
    TxFenetreDialogue* f = boite->Creer();
    // The row is chosen before the refresh, so that the dialog is drawn with the vehicle on file
    // selected.
    boite->Ligne = 0;
    boite->Rafraichir();
    // Becomes a child of the sheet instead of a window; setParent hides the widget, so show() has
    // to come after it.
    f->setParent(vue, Qt::Widget);
    f->move(vue->Echelle(12), vue->Echelle(12));
    f->show();
    // The dialog lives as long as the sheet.
    QObject::connect(vue, &QObject::destroyed, [boite]() mutable { boite->Form = nullptr; });
    return {};
}

// One chain of && at static initialisation: a registration that returns false keeps the following
// ones from running, so the order matters.
const bool Inscrites = InscrirePlanche(QStringLiteral("editeur-devis-saisie"), QSize(Largeur, Hauteur), PlancheDevisSaisie)
    && InscrirePlanche(QStringLiteral("editeur-devis-nouveau"), QSize(Largeur, Hauteur), PlancheDevisNouveau)
    && InscrirePlanche(QStringLiteral("editeur-facture"), QSize(Largeur, Hauteur), PlancheFacture)
    && InscrirePlanche(QStringLiteral("editeur-facture-fournisseur"), QSize(Largeur, Hauteur), PlancheFactureFournisseur)
    && InscrirePlanche(QStringLiteral("editeur-cession"), QSize(Largeur, Hauteur), PlancheCession)
    && InscrirePlanche(QStringLiteral("editeur-or-vehicules"), QSize(Largeur, Hauteur), PlancheOrdreVehicules)
    && InscrirePlanche(QStringLiteral("editeur-vehicules-dialogue"), QSize(900, 320), PlancheDialogueVehicules);

} // namespace galerie_planche_editeur

} // namespace zov::test
