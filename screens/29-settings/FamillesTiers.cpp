/*
 * Provides the lists and forms for customer and supplier families, both kinds built on the same
 * reference list and reference form classes. A description function gives each list its queries,
 * columns and service; the same service function feeds the matching form, so list and form delete
 * a family under the same rule. In a form, Charger reads the family into FFamille and Afficher
 * copies it to the controls. On saving, Valider checks the code of a new family, then Ecrire
 * gathers the fields into a copy, stores it and makes that copy the new FFamille. The customer
 * form also keeps FClients, the rows its drawing delegate reads by index.
 */
#include "screens/29-settings/FamillesTiers.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/ListesChoix.h"
#include "ui/forms/Blocs.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Sections.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/ReglesCouleur.h"

#include <QPainter>
#include <QStyledItemDelegate>

#include <cmath>
#include <memory>

namespace zov {

namespace {

// Most customers the form reads and lists for one family. MajClients also uses it as a threshold:
// a result shorter than this is known to be complete.
constexpr int ClientsListes = 200;

// Builds the refusal shown when customers still carry the family. The count is used twice, once to
// pick the singular or plural sentence and once to fill %d: 3 gives « 3 clients sont rattachés...
// ».
QString RefusClients(int32_t n)
{
    return Format(TraduirePluriel("%d client est rattaché à cette famille : elle ne peut pas être supprimée.",
                                  "%d clients sont rattachés à cette famille : elle ne peut pas être supprimée.", n),
                  {n});
}

QString RefusFournisseurs(int32_t n)
{
    return Format(TraduirePluriel("%d fournisseur est rattaché à cette famille : elle ne peut pas être supprimée.",
                                  "%d fournisseurs sont rattachés à cette famille : elle ne peut pas être supprimée.", n),
                  {n});
}

// Binds the customer family operations into the service shared by the list and the form. The
// refusal pairs the usage count with its wording, so a family still carried by customers is
// explained with the number of them.
TxServiceReference ServiceClient()
{
    TxServiceReference s;
    s.Refus = RefusSiPorte(&TxFamillesClient::NbUtilisations, &RefusClients);
    s.Supprimer = [](const QString& code) { TxFamillesClient::Supprimer(code); };
    // Same name as the one Ecrire passes to TxReferences::Vider after a save; the two must stay
    // equal to designate the same reference list.
    s.Liste = QStringLiteral("famillesclient");
    return s;
}

// Supplier counterpart of ServiceClient: same shape, with the count, wording, deletion and list
// name of the supplier families.
TxServiceReference ServiceFournisseur()
{
    TxServiceReference s;
    s.Refus = RefusSiPorte(&TxFamillesFournisseur::NbUtilisations, &RefusFournisseurs);
    s.Supprimer = [](const QString& code) { TxFamillesFournisseur::Supprimer(code); };
    s.Liste = QStringLiteral("famillesfournisseur");
    return s;
}

// Describes the customer family list to the generic list class. The column keys below must match
// the names or aliases returned by the SQL, since a column finds its value through them.
TxListeReference DescriptionClient()
{
    TxListeReference d;
    d.Titre = Traduire("Familles client");
    d.CleFiche = QStringLiteral("TIERS.FAMILLES.FICHE");
    d.Singulier = Traduire("famille client");
    d.Pluriel = Traduire("familles client");
    d.Feminin = true;
    d.Sql = &TxVueFamillesClient::Sql;
    // The keys without the count of customers, which only a page reads.
    d.SqlCles = [] {
        return QStringLiteral("SELECT F.CODE, F.LIBELLE, F.CODE_PARENT, P.LIBELLE AS PARENT_LIBELLE, F.TYPE_TARIF, "
                              "F.CATEGORIE_VENTE, F.MODE_REGLEMENT, F.FRAIS_FACTURATION FROM FAMILLES_CLIENT F LEFT JOIN "
                              "FAMILLES_CLIENT P ON P.CODE = F.CODE_PARENT");
    };
    // Must name the columns of SqlCles exactly. NB_CLIENTS is left out, as that query does not
    // compute it.
    d.ColonnesLegeres = {QStringLiteral("CODE"),           QStringLiteral("LIBELLE"),        QStringLiteral("CODE_PARENT"),
                         QStringLiteral("PARENT_LIBELLE"), QStringLiteral("TYPE_TARIF"),     QStringLiteral("CATEGORIE_VENTE"),
                         QStringLiteral("MODE_REGLEMENT"), QStringLiteral("FRAIS_FACTURATION")};
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 280, true},
                  {QStringLiteral("PARENT_LIBELLE"), Traduire("Rattachée à"), tcTexte, 200},
                  {QStringLiteral("NB_CLIENTS"), Traduire("Clients"), tcEntier, 90},
                  {QStringLiteral("TYPE_TARIF"), Traduire("Type de tarif"), tcTexte, 130},
                  {QStringLiteral("CATEGORIE_VENTE"), Traduire("Catégorie de vente"), tcTexte, 150},
                  {QStringLiteral("MODE_REGLEMENT"), Traduire("Mode de règlement"), tcTexte, 220},
                  {QStringLiteral("FRAIS_FACTURATION"), Traduire("Frais de factur."), tcMontant, 120, false, false},
                  {QStringLiteral("CODE_PARENT"), Traduire("Code parent"), tcTexte, 110, false, false}};
    // The row of a family nobody carries is greyed.
    d.Grisages = {{QStringLiteral("NB_CLIENTS"), QStringLiteral("0")}};
    // The list gets its own service object, but from the same function as the form, so a change to
    // the refusal or the deletion reaches both.
    d.Service = ServiceClient();
    d.AlerterEchec = false;
    return d;
}

TxListeReference DescriptionFournisseur()
{
    TxListeReference d;
    d.Titre = Traduire("Familles fournisseur");
    d.CleFiche = QStringLiteral("TIERS.FAMILLES_FOURNISSEUR.FICHE");
    d.Singulier = Traduire("famille fournisseur");
    d.Pluriel = Traduire("familles fournisseur");
    d.Feminin = true;
    // The LEFT JOIN keeps families without a parent, whose PARENT_LIBELLE is then null. The count
    // is a subquery per family, so an unused family still comes out, with 0, which is the value
    // the greying rule below looks for.
    d.Sql = [] {
        return QStringLiteral("SELECT F.CODE, F.LIBELLE, F.CODE_PARENT,  P.LIBELLE AS PARENT_LIBELLE,  "
                              "(SELECT COUNT(*) FROM TIERS_FOURNISSEUR T WHERE T.FAMILLE = F.CODE)    AS NB_FOURNISSEURS  FROM "
                              "FAMILLES_FOURNISSEUR F  LEFT JOIN FAMILLES_FOURNISSEUR P ON P.CODE = F.CODE_PARENT");
    };
    d.Colonnes = {{QStringLiteral("CODE"), Traduire("Code"), tcTexte, 120, true},
                  {QStringLiteral("LIBELLE"), Traduire("Libellé"), tcTexte, 300, true},
                  {QStringLiteral("PARENT_LIBELLE"), Traduire("Rattachée à"), tcTexte, 220},
                  {QStringLiteral("NB_FOURNISSEURS"), Traduire("Fournisseurs"), tcEntier, 110},
                  {QStringLiteral("CODE_PARENT"), Traduire("Code parent"), tcTexte, 110, false, false}};
    d.Grisages = {{QStringLiteral("NB_FOURNISSEURS"), QStringLiteral("0")}};
    d.Service = ServiceFournisseur();
    d.AlerterEchec = false;
    return d;
}

// Replaces the content of a drop-down list. Emptying first lets Charger run again on the same form
// without doubling the entries. Donnee travels with each entry because representatives are chosen
// by that number, not by their code.
void Remplir(TZov_ListeDeroulante* l, const QVector<TxCodeLibelle>& elements)
{
    l->Vider();
    for (const TxCodeLibelle& e : elements)
        l->Ajouter(e.Code, e.Libelle, e.Donnee);
}

// The customers of the family, drawn as the form's table: code in bold,
// name, address, postal code and town, country; inactive ones faint.
class TxDessinClients : public QStyledItemDelegate {
public:
    // The delegate only borrows the vector: it must outlive the delegate and keep its address. The
    // form passes its own FClients member, whose content MajClients replaces in place.
    TxDessinClients(QObject* parent, const QVector<TxClientDeFamille>* clients) : QStyledItemDelegate(parent), FClients(clients) {}
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override
    {
        // The row number is the only link between a list item and its customer, so the items must
        // stay in the order of FClients. Sorting or filtering the widget alone would draw the
        // wrong customers.
        const int ligne = i.row();
        // FClients is replaced before the list items are rebuilt, so a row may for a moment have
        // no customer behind it; nothing is drawn then.
        if (ligne < 0 || ligne >= FClients->size())
            return;
        const TxClientDeFamille& c = (*FClients)[ligne];
        const bool choisi = o.state & QStyle::State_Selected;
        const TxCouleursTheme& t = Couleurs();
        // Selection wins over the striping, where odd rows take the second shade: row 0 plain, row
        // 1 shaded, row 2 plain.
        p->fillRect(o.rect, VersQColor(choisi ? t.AccentPale : (ligne % 2 ? t.SurfaceSurvol : t.Surface)));
        // An inactive customer is faint only while unselected; on the selection background the
        // normal text colour is used for everybody.
        p->setPen(VersQColor(choisi || c.Actif ? t.Texte : t.TexteFaible));
        const int ppp = PixelsParPouce(o.widget);
        // Trimming the joined text removes the separating space when one half is missing: an empty
        // postal code with « Lyon » gives « Lyon », without a leading blank.
        const QString cellules[] = {c.Code, c.Nom, c.Adresse, Rogner(c.CodePostal + u' ' + c.Ville), c.Pays};
        // Same five widths as the heading labels placed in the form's constructor. Change both
        // together, or headings and cells drift apart; their sum, 720, is also the width of the
        // list.
        const int largeurs[] = {110, 200, 180, 150, 80};
        // The 10 units of inset put the text under the headings: the list starts at 20 and the
        // headings at 30.
        int x = o.rect.left() + Echelle(10, ppp);
        for (int k = 0; k < 5; ++k) {
            QFont f = o.font;
            f.setBold(k == 0);
            p->setFont(f);
            // Each cell is 8 units narrower than its column, which leaves a gap between two long
            // texts. The elision below measures with the same font as the drawing, so the bold
            // code is cut at its real width.
            const int w = Echelle(largeurs[k] - 8, ppp);
            const QRect r(x, o.rect.top(), w, o.rect.height());
            p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, QFontMetrics(f).elidedText(cellules[k], Qt::ElideRight, w));
            x += Echelle(largeurs[k], ppp);
        }
    }
    QSize sizeHint(const QStyleOptionViewItem& o, const QModelIndex&) const override
    {
        // Only the height carries meaning here: 24 units at the screen's scale. Painting relies on
        // the rectangle it receives, not on the width of 100.
        return QSize(100, Echelle(24, PixelsParPouce(o.widget)));
    }

private:
    const QVector<TxClientDeFamille>* FClients;
};

} // namespace

// Chooses the sentence under the customer table. The tests go from the most specific case down: a
// family not yet saved, no customer, more customers than rows, then the complete list. With 250
// customers and 200 rows, both numbers are given; with 200 and 200, only the total is.
QString TexteClientsDeFamille(bool nouvelle, int nombre, int listes)
{
    if (nouvelle)
        return Traduire("Les clients rattachés s'afficheront ici une fois la famille enregistrée.");
    if (nombre <= 0)
        return Traduire("Aucun client n'est rattaché à cette famille.");
    if (nombre > listes)
        return Format(Traduire("%d clients sont rattachés, les %d premiers sont listés. Les valeurs ci-dessus ne seront PAS "
                               "réappliquées à leurs fiches."),
                      {nombre, listes});
    return Format(TraduirePluriel("%d client est rattaché. Les valeurs ci-dessus ne seront PAS réappliquées à sa fiche.",
                                  "%d clients sont rattachés. Les valeurs ci-dessus ne seront PAS réappliquées à leurs fiches.",
                                  nombre),
                  {nombre});
}

// Same order as for customers, but without a partial case: the supplier form shows a count and no
// list, so the number alone is enough.
QString TexteFournisseursDeFamille(bool nouvelle, int nombre)
{
    if (nouvelle)
        return Traduire("Aucun fournisseur encore : la famille n'est pas enregistrée.");
    if (nombre <= 0)
        return Traduire("Aucun fournisseur ne porte cette famille.");
    return Format(TraduirePluriel("%d fournisseur porte cette famille.", "%d fournisseurs portent cette famille.", nombre),
                  {nombre});
}

// ----- Lists -------------------------------------------------------------------------------

TxVueFamillesClient::TxVueFamillesClient(QWidget* parent) : TxVueListeReference(DescriptionClient(), parent) {}

// Full query of the list, with the number of customers per family. The left join keeps first level
// families, and the counting subquery returns 0 rather than dropping a family nobody carries.
QString TxVueFamillesClient::Sql()
{
    return QStringLiteral("SELECT F.CODE, F.LIBELLE, F.CODE_PARENT,  P.LIBELLE AS PARENT_LIBELLE, "
                          "F.TYPE_TARIF, F.CATEGORIE_VENTE,  F.MODE_REGLEMENT, F.FRAIS_FACTURATION,  (SELECT COUNT(*) FROM "
                          "TIERS_CLIENT C WHERE C.FAMILLE = F.CODE)    AS NB_CLIENTS  FROM FAMILLES_CLIENT F  LEFT JOIN "
                          "FAMILLES_CLIENT P ON P.CODE = F.CODE_PARENT");
}

TxVueFamillesFournisseur::TxVueFamillesFournisseur(QWidget* parent) : TxVueListeReference(DescriptionFournisseur(), parent) {}

// ----- Customer family form ------------------------------------------------------------------

TxVueFicheFamilleClient::TxVueFicheFamilleClient(QWidget* parent) : TxVueFicheReference(ServiceClient(), parent)
{
    SetTitre(Traduire("Fiche famille client"));
    SetTitres({.Nouveau = Traduire("Nouvelle famille client"), .NouvelOnglet = Traduire("Nouvelle famille"),
               .Objet = TxObjet::La(Traduire("famille client")), .OngletParCode = true});
    QWidget* p = AjouterPageReference(this, 760, 640, GlypheColis);
    AjouterCode(p, 20, 16, 200, 20, true);
    AjouterLibelle(p, 240, 16, 500, 100);
    xPlacer(new TZov_Filet, p, 20, 100, 720, 7);
    auto* gabarit = xPlacer(new TZov_Etiquette, p, 20, 112, 720, 36);
    gabarit->SetRole(TxRoleTexte::rtFaible);
    gabarit->SetMultiligne(true);
    gabarit->SetTexte(Traduire("Ces valeurs sont RECOPIÉES dans la fiche client au rattachement, puis modifiables. Les changer ici "
                               "ne touche pas les clients déjà rattachés."));
    // The three columns share the page width, and the six lists, the amount and the boxes are
    // stacked in them by the block helper. What follows the blocks must therefore be placed from
    // b.Bas(), not from a fixed height.
    TxBlocs b(this, p, 3, 760, 100);
    // The parent family shows its code and label (« PRO - Professionnels »):
    // the first column takes the room the short captions of the others leave.
    b.DefinirColonne(0, 20, 280, 100);
    b.DefinirColonne(1, 316, 210, 80);
    b.DefinirColonne(2, 542, 198, 100);
    b.Descendre(136);
    b.Groupe(0, Traduire("Classement & commercial"));
    FLsParent = b.Liste(0, Traduire("Rattachée à"));
    FLsTypeTarif = b.Liste(0, Traduire("Type de tarif"));
    FLsRepresentant = b.Liste(0, Traduire("Représentant"));
    FLsSecteur = b.Liste(0, Traduire("Secteur géo."));
    b.Groupe(1, Traduire("Règlement et comptabilité"));
    FLsCategorie = b.Liste(1, Traduire("Catégorie"));
    FLsReglement = b.Liste(1, Traduire("Règlement"));
    FNbFrais = b.Nombre(1, Traduire("Frais fact."), 2, true);
    FNbFrais->SetEstMontant(true);
    // No fee and a fee of zero look the same on screen, an empty field; both are read back as a
    // number when saving.
    FNbFrais->SetZeroVide(true);
    b.Groupe(2, Traduire("Facturation"));
    FCbFactureParBl = b.Case_(2, Traduire("Une facture par BL"));
    FCbFactureParCde = b.Case_(2, Traduire("Une facture par commande"));
    // Gathers the lists once they are created, since the table copies their pointers. Each gets a
    // fixed, untranslated object name and accepts an empty choice, as none of these values is
    // mandatory.
    const struct {
        TZov_ListeDeroulante* Liste;
        const char* Nom;
    } noms[] = {{FLsParent, "Parent"},       {FLsTypeTarif, "TypeTarif"},   {FLsRepresentant, "Representant"},
                {FLsSecteur, "Secteur"},     {FLsCategorie, "Categorie"},   {FLsReglement, "Reglement"}};
    for (const auto& n : noms) {
        n.Liste->setObjectName(QString::fromLatin1(n.Nom));
        n.Liste->SetAvecVide(true);
    }
    // Opens the form of the chosen representative. The key is the numeric id written as text, for
    // example 12 gives « 12 »; without a choice the key is empty. The two other lists pass their
    // code directly.
    FLsRepresentant->SetOnGerer([this](QObject*) {
        const int32_t id = FLsRepresentant->DonneeCourante();
        TxVueFiche::OuvrirFiche(QStringLiteral("TIERS.REPRESENTANTS.FICHE"), QStringLiteral("TIERS.REPRESENTANTS"),
                                id > 0 ? QString::number(id) : QString());
    });
    FLsSecteur->SetOnGerer([this](QObject*) {
        TxVueFiche::OuvrirFiche(QStringLiteral("PARAM.SECTEURS_GEO.FICHE"), QStringLiteral("PARAM.SECTEURS_GEO"),
                                FLsSecteur->Valeur());
    });
    FLsReglement->SetOnGerer([this](QObject*) {
        TxVueFiche::OuvrirFiche(QStringLiteral("PARAM.REGLEMENTS.FICHE"), QStringLiteral("PARAM.REGLEMENTS"),
                                FLsReglement->Valeur());
    });
    b.Aligner();
    // From here everything is placed relative to the bottom of the blocks. With y at 400, the
    // headings are at 400, the list runs from 420 to 610, the sentence from 614 to 650 and the
    // page is at least 666 high.
    int y = b.Bas() + 26;
    const struct {
        const char* Titre;
        int Largeur;
    } colonnes[] = {{"Code", 110}, {"Nom", 200}, {"Adresse", 180}, {"CP et ville", 150}, {"Pays", 80}};
    int x = 30;
    for (const auto& c : colonnes) {
        auto* e = xPlacer(new TZov_Etiquette, p, x, y, c.Largeur - 8, 18);
        e->SetRole(TxRoleTexte::rtFaible);
        e->SetTexte(Traduire(QString::fromUtf8(c.Titre)));
        x += c.Largeur;
    }
    FListeClients = xPlacer(new TZov_Liste, p, 20, y + 20, 720, 190);
    FListeClients->setObjectName(QStringLiteral("Clients"));
    // The delegate is a child of the list and looks at the FClients member itself, so refreshing
    // that vector and the items is enough to refresh the table.
    FListeClients->setItemDelegate(new TxDessinClients(FListeClients, &FClients));
    connect(FListeClients, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* i) { OuvrirClient(FListeClients->row(i)); });
    FEtiClients = xPlacer(new TZov_Etiquette, p, 20, y + 214, 720, 36);
    FEtiClients->setObjectName(QStringLiteral("EtiClients"));
    FEtiClients->SetRole(TxRoleTexte::rtFaible);
    FEtiClients->SetMultiligne(true);
    // The page as tall as what it holds: no scroll bar where everything fits.
    p->setMinimumHeight(zov::Echelle(y + 214 + 36 + 16, PixelsParPouce(this)));
    DefinirTailleNaturelle(760, 690);
    // Comes last, once all the controls of the form exist.
    SurveillerControles(this);
}

// Loads the family of that key, or prepares a new one when the key is blank. The lists are filled
// before Afficher because it selects values in them; in the opposite order the selections would be
// made in empty lists.
void TxVueFicheFamilleClient::Charger(const QString& cle)
{
    FFamille = Rogner(cle).isEmpty() ? TxFamillesClient::Nouveau() : TxFamillesClient::Lire(Rogner(cle));
    // A key that finds nothing comes back with Existant false. The error is raised here, before
    // any control is filled, so a deleted family is not shown as a new one that could be saved
    // again.
    if (!Rogner(cle).isEmpty() && !FFamille.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    // Its descendants are not offered: a family is never its own parent.
    Remplir(FLsParent, TxFamillesClient::Parents(FFamille.Code));
    Remplir(FLsTypeTarif, TxReferences::TypesTarif());
    Remplir(FLsCategorie, TxReferences::CategoriesVente());
    Remplir(FLsReglement, TxReferences::ModesReglement());
    Remplir(FLsSecteur, TxReferences::SecteursGeo());
    Remplir(FLsRepresentant, TxReferences::Representants());
    FLsSecteur->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("secteursgeo")));
    FLsRepresentant->SetTexteVide(TxReferences::TexteListeVide(QStringLiteral("representants")));
    Afficher();
}

// Copies FFamille to the controls, then refreshes the customers. It expects the lists to be filled
// already, and goes through no input check.
void TxVueFicheFamilleClient::Afficher()
{
    ChCode()->SetTexte(FFamille.Code);
    ChLibelle()->SetTexte(FFamille.Libelle);
    FLsParent->SetValeur(FFamille.CodeParent);
    FLsTypeTarif->SetValeur(FFamille.TypeTarif);
    FLsCategorie->SetValeur(FFamille.CategorieVente);
    FLsReglement->SetValeur(FFamille.ModeReglement);
    FLsSecteur->SetValeur(FFamille.SecteurGeo);
    FNbFrais->SetValeur(FFamille.FraisFacturation.VersDouble());
    FCbFactureParBl->SetCoche(FFamille.UneFactureParBl);
    FCbFactureParCde->SetCoche(FFamille.UneFactureParCde);
    // Clears the former choice first. The next test then both tries the family's representative
    // and learns from the result whether the list holds it; if id 12 is absent, an entry 12 is
    // added and chosen.
    FLsRepresentant->ChoisirDonnee(0);
    if (FFamille.IdRepresentant > 0 && !FLsRepresentant->ChoisirDonnee(FFamille.IdRepresentant)) {
        // An inactive representative stays shown and kept.
        FLsRepresentant->Ajouter(QString::number(FFamille.IdRepresentant),
                                 TxReferences::LibelleTiers(FFamille.IdRepresentant) + Traduire(" (inactif)"),
                                 FFamille.IdRepresentant);
        FLsRepresentant->ChoisirDonnee(FFamille.IdRepresentant);
    }
    // The code is what customer records store in their FAMILLE column, so it can be typed only
    // until the first save. After that the field is locked and its message says why.
    ChCode()->SetLectureSeule(FFamille.Existant);
    ChCode()->SetMessage(FFamille.Existant ? Traduire("Figé : les fiches client le portent") : Traduire("Il ne pourra plus changer"));
    MajClients();
}

// Reloads the customers and rebuilds the list in the same order, one item per customer. An unsaved
// family has no customers to look for, so no query is made. The item text is just the code, as the
// delegate draws the rest from FClients.
void TxVueFicheFamilleClient::MajClients()
{
    FClients = FFamille.Existant ? TxFamillesClient::Clients(FFamille.Code, ClientsListes) : QVector<TxClientDeFamille>();
    FListeClients->clear();
    for (const TxClientDeFamille& c : FClients)
        FListeClients->addItem(c.Code);
    // No row starts selected, so none of the customers is drawn with the selection colours before
    // a click.
    FListeClients->setCurrentRow(-1);
    // Fewer than listed: the list is the count, no second read.
    const int n = !FFamille.Existant              ? 0
        : FClients.size() < ClientsListes ? int(FClients.size())
                                          : TxFamillesClient::NbUtilisations(FFamille.Code);
    // With 37 customers read, the total is 37 without another query. With 200 read there may be
    // more, so the real count is fetched; 250 then gives the sentence about the first 200.
    FEtiClients->SetTexte(TexteClientsDeFamille(!FFamille.Existant, n, int(FClients.size())));
}

// Takes a row number, as FClients and the list share the same order. The bounds are checked
// because the method is public and can be called with any row; one outside the list does nothing.
void TxVueFicheFamilleClient::OuvrirClient(int ligne)
{
    if (ligne >= 0 && ligne < FClients.size())
        TxVueFiche::OuvrirFiche(QStringLiteral("TIERS.CLIENTS.FICHE"), QStringLiteral("TIERS.CLIENTS"),
                                QString::number(FClients[ligne].Id));
}

// Only a new family needs the check, since the code of a saved one is locked. The typed code is
// normalised exactly as in Ecrire, so « pro » with a trailing blank is compared, and later saved,
// as PRO.
bool TxVueFicheFamilleClient::Valider()
{
    if (FFamille.Existant)
        return true;
    if (TxFamillesClient::Existe(Rogner(ChCode()->Texte()).toUpper())) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheFamilleClient::Ecrire()
{
    // The fields are gathered into a copy. If saving throws, FFamille still holds the last stored
    // state, and its Existant flag still tells whether the code may be edited.
    TxFamilleClient f = FFamille;
    if (!f.Existant)
        f.Code = Rogner(ChCode()->Texte()).toUpper();
    f.Libelle = Rogner(ChLibelle()->Texte());
    f.CodeParent = FLsParent->Valeur();
    f.TypeTarif = FLsTypeTarif->Valeur();
    f.CategorieVente = FLsCategorie->Valeur();
    f.ModeReglement = FLsReglement->Valeur();
    // Rounds the typed amount to four decimals before converting it to money: 12.34567 becomes
    // 123456.7, rounds to 123457 and gives 12.3457. This removes binary noise from the double.
    f.FraisFacturation = Monnaie::DepuisDouble(std::round(FNbFrais->Valeur() * 10000.0) / 10000.0);
    f.SecteurGeo = FLsSecteur->Valeur();
    // Zero means no representative; a negative value from a list without a choice is brought back
    // to it.
    f.IdRepresentant = std::max(0, FLsRepresentant->DonneeCourante());
    f.UneFactureParBl = FCbFactureParBl->Coche();
    f.UneFactureParCde = FCbFactureParCde->Coche();
    TxFamillesClient::Enregistrer(f);
    // The reference list is dropped only after the write has succeeded, so its next reading can
    // include the new label or family.
    TxReferences::Vider(QStringLiteral("famillesclient"));
    // From now on the form edits a saved family: the next save keeps the code, and Valider no
    // longer looks for a duplicate.
    FFamille = f;
    FFamille.Existant = true;
    // Only what depends on the family now being saved is refreshed: the locked code and the
    // customer area, whose sentence for an unsaved family no longer applies.
    ExecuterEnChargement([&] {
        ChCode()->SetLectureSeule(true);
        ChCode()->SetMessage(Traduire("Figé : les fiches client le portent"));
        MajClients();
    });
    return FFamille.Code;
}

// Deletes through the service given to the base class at construction, hence with the refusal
// built by ServiceClient.
bool TxVueFicheFamilleClient::SupprimerFiche() { return SupprimerParService(FFamille.Code); }

TxIdentiteReference TxVueFicheFamilleClient::Identite() { return {FFamille.Existant, FFamille.Code, FFamille.Libelle}; }

// Reads the stored parent in FFamille, not the choice in the list, so the subtitle follows a new
// parent only after saving. It shows the parent's code, not its label.
QString TxVueFicheFamilleClient::SousTitreFiche()
{
    return Rogner(FFamille.CodeParent).isEmpty() ? Traduire("Famille de premier niveau")
                                                 : Format(Traduire("Rattachée à %s"), {FFamille.CodeParent});
}

// ----- Supplier family form ------------------------------------------------------------------

TxVueFicheFamilleFournisseur::TxVueFicheFamilleFournisseur(QWidget* parent) : TxVueFicheReference(ServiceFournisseur(), parent)
{
    SetTitre(Traduire("Fiche famille fournisseur"));
    SetTitres({.Nouveau = Traduire("Nouvelle famille fournisseur"), .Objet = TxObjet::La(Traduire("famille fournisseur"))});
    // Positions on this page are fixed, unlike the customer form: there are no blocks of variable
    // height and no table below them.
    QWidget* p = AjouterPageReference(this, 640, 290, GlypheColis);
    AjouterCode(p, 20, 16, 230, 20, true);
    AjouterLibelle(p, 270, 16, 350, 80);
    FLsParent = xPlacer(new TZov_ListeDeroulante, p, 20, 104, 420, 72);
    FLsParent->setObjectName(QStringLiteral("Parent"));
    FLsParent->SetTitre(Traduire("Rattachée à"));
    FLsParent->SetAvecVide(true);
    FLsParent->SetMessage(Traduire("Vide : famille de premier niveau"));
    FEtiRole = xPlacer(new TZov_Etiquette, p, 20, 196, 600, 40);
    FEtiRole->SetRole(TxRoleTexte::rtFaible);
    FEtiRole->SetMultiligne(true);
    FEtiRole->SetTexte(Traduire("Une famille fournisseur classe les fournisseurs pour les éditions et les statistiques. Elle ne "
                                "pré-remplit rien dans la fiche, contrairement à une famille client."));
    FEtiFournisseurs = xPlacer(new TZov_Etiquette, p, 20, 248, 600, 24);
    FEtiFournisseurs->setObjectName(QStringLiteral("EtiFournisseurs"));
    FEtiFournisseurs->SetRole(TxRoleTexte::rtFaible);
    DefinirTailleNaturelle(640, 420);
    SurveillerControles(this);
}

// Same path as the customer form: blank key for a new family, error for a vanished one, then the
// parents before Afficher, which selects one. There is no other list to fill.
void TxVueFicheFamilleFournisseur::Charger(const QString& cle)
{
    FFamille = Rogner(cle).isEmpty() ? TxFamilleFournisseur() : TxFamillesFournisseur::Lire(Rogner(cle));
    if (!Rogner(cle).isEmpty() && !FFamille.Existant)
        throw EZov(Format(Traduire("Ce code n'existe plus : %s"), {cle}));
    Remplir(FLsParent, TxFamillesFournisseur::Parents(FFamille.Code));
    Afficher();
}

// Shows the whole family and serves both after loading and after saving. The usage count is
// queried only for a saved family; a new one passes 0 and gets its own sentence.
void TxVueFicheFamilleFournisseur::Afficher()
{
    ChCode()->SetTexte(FFamille.Code);
    ChLibelle()->SetTexte(FFamille.Libelle);
    FLsParent->SetValeur(FFamille.CodeParent);
    ChCode()->SetLectureSeule(FFamille.Existant);
    ChCode()->SetMessage(FFamille.Existant ? Traduire("Figé : les fiches fournisseur le portent")
                                          : Traduire("Il ne pourra plus changer"));
    FEtiFournisseurs->SetTexte(TexteFournisseursDeFamille(
        !FFamille.Existant, FFamille.Existant ? TxFamillesFournisseur::NbUtilisations(FFamille.Code) : 0));
}

// Same rule as for customer families: only a new code is looked up, trimmed and in capitals as
// Ecrire will store it. A duplicate is reported on the field, which takes the focus.
bool TxVueFicheFamilleFournisseur::Valider()
{
    if (FFamille.Existant)
        return true;
    if (TxFamillesFournisseur::Existe(Rogner(ChCode()->Texte()).toUpper())) {
        ChCode()->Refuser(Traduire("Ce code est déjà attribué"));
        ChCode()->Focaliser();
        return false;
    }
    return true;
}

QString TxVueFicheFamilleFournisseur::Ecrire()
{
    // Works on a copy, as in the customer form, so a failed save leaves FFamille describing what
    // is stored.
    TxFamilleFournisseur f = FFamille;
    if (!f.Existant)
        f.Code = Rogner(ChCode()->Texte()).toUpper();
    f.Libelle = Rogner(ChLibelle()->Texte());
    f.CodeParent = FLsParent->Valeur();
    TxFamillesFournisseur::Enregistrer(f);
    TxReferences::Vider(QStringLiteral("famillesfournisseur"));
    FFamille = f;
    FFamille.Existant = true;
    // The whole form is shown again, unlike the customer one. The fields thus take the stored
    // spelling: a code typed « abc » reappears as ABC, locked, with the supplier count below.
    ExecuterEnChargement([&] { Afficher(); });
    return FFamille.Code;
}

bool TxVueFicheFamilleFournisseur::SupprimerFiche() { return SupprimerParService(FFamille.Code); }

TxIdentiteReference TxVueFicheFamilleFournisseur::Identite() { return {FFamille.Existant, FFamille.Code, FFamille.Libelle}; }

// Based on the saved parent, so choosing another one in the list changes the subtitle only once
// the family is saved.
QString TxVueFicheFamilleFournisseur::SousTitreFiche()
{
    return Rogner(FFamille.CodeParent).isEmpty() ? Traduire("Famille de premier niveau")
                                                 : Format(Traduire("Rattachée à %s"), {FFamille.CodeParent});
}

} // namespace zov
