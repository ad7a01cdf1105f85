/*
 * Carries a stock vehicle from the parc to a draft sales document, and provides the smaller
 * dialogs around that sale. xVendreVehicule runs the main path: TxBoiteVente reads the stock
 * record, refuses what cannot be sold and collects buyer, date, price and trade-in; Preparer turns
 * the fields into a TxPieceVente, which is left as pending and opened in the editor through its
 * key. TxZonesReprise is the group of trade-in fields shared by the sale dialog and the
 * stand-alone one, and must be refilled when the customer changes. The boxes own their window
 * while their widget pointers are borrowed, so results are read before a box is destroyed.
 */
#include "screens/19-vehicles/VenteVO.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Types.h"
#include "data/reference/FormatMonnaie.h"
#include "data/vehicles/Vehicules.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "ui/editor/PiecesEnAttente.h"
#include "ui/forms/Choix.h"
#include "ui/forms/Fiche.h"
#include "ui/forms/Tableau.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/MessagesErreur.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/Registre.h"

namespace zov {

namespace {

// Common settings of the amount fields in these dialogs: two decimals, a minimum of 0 and a fixed
// height of 24. Callers choose just the place and the width.
TZov_Nombre* Montant(QWidget* parent, int x, int y, int largeur)
{
    auto* n = xPlacer(new TZov_Nombre(parent), parent, x, y, largeur, 24);
    n->SetCompact(true);
    n->SetDecimales(2);
    n->SetMinimum(0);
    n->SetZeroVide(true);
    return n;
}

// A field without a value gives a default Monnaie, which counts as zero here. Code that reads an
// amount through this function cannot tell a blank field from a typed 0.
Monnaie EnMonnaie(const TZov_Nombre* n) { return n->AValeur() ? Monnaie::DepuisDouble(n->Valeur()) : Monnaie(); }

TZov_Date* Jour(QWidget* parent, int x, int y)
{
    auto* d = xPlacer(new TZov_Date(parent), parent, x, y, 140, 24);
    d->SetCompact(true);
    return d;
}

// User preference holding the kind of document last prepared, COMMANDE or FACTURE. xVendreVehicule
// writes it and the TxBoiteVente constructor reads it back.
const QString ClePreparer = QStringLiteral("VOVN.PREPARER");

} // namespace

// ---------------------------------------------------------------------------
// Trade-in fields

TxZonesReprise::TxZonesReprise(QWidget* parent, int x, int y, int largeur)
{
    // The widgets are children of the parent window, which deletes them; this object just keeps
    // pointers and must not be used once that window is gone. Labels sit 4 pixels lower than their
    // fields so that the texts line up.
    LsVehicule = xPlacer(new TZov_ListeDeroulante(parent), parent, x, y, largeur, 24);
    LsVehicule->setObjectName(QStringLiteral("Reprise"));
    LsVehicule->SetCompact(true);
    LsVehicule->SetAvecVide(true);
    LsVehicule->SetAvecCode(false);
    LsVehicule->SetIndication(Traduire("Aucune reprise"));
    AjouterEtiquette(parent, Traduire("Valeur TTC"), x, y + 38, 76, TxRoleTexte::rtCorps);
    NbValeur = Montant(parent, x + 80, y + 34, 110);
    NbValeur->setObjectName(QStringLiteral("ValeurReprise"));
    AjouterEtiquette(parent, Traduire("Type de TVA"), x + 204, y + 38, 82, TxRoleTexte::rtCorps);
    // The VAT list takes the width that is left, with a floor of 120. A width of 520 leaves 230
    // and one of 450 leaves 160; below 410 the floor wins and the list runs past the requested
    // width.
    LsTypeTva = xPlacer(new TZov_ListeDeroulante(parent), parent, x + 290, y + 34, std::max(120, largeur - 290), 24);
    LsTypeTva->setObjectName(QStringLiteral("TvaReprise"));
    LsTypeTva->SetCompact(true);
    LsTypeTva->SetAvecVide(false);
    LsTypeTva->SetAvecCode(false);
    LsTypeTva->Ajouter(QStringLiteral("MARGE"), LibelleTypeTvaVO(QStringLiteral("MARGE")));
    LsTypeTva->Ajouter(QStringLiteral("TVA"), LibelleTypeTvaVO(QStringLiteral("TVA")));
    // There is no empty entry in this list, so a starting choice is made here. It is the same
    // regime that Lire falls back on.
    LsTypeTva->ChoisirCode(QStringLiteral("MARGE"));
}

// Lists the vehicles of one customer and can be called again for another one.
void TxZonesReprise::Remplir(int32_t idClient)
{
    // Emptied before the id is tested: with no customer (0 or less) the vehicles of the previous
    // one must not stay on offer.
    LsVehicule->Vider();
    if (idClient <= 0)
        return;
    try {
        for (const TxVehiculeDeClient& v : TxVehicules::DuClient(idClient)) {
            if (!v.Actif)
                continue;
            // The plate names the vehicle, or the VIN when there is no plate.
            const QString ref = v.Immatriculation.isEmpty() ? v.Vin : v.Immatriculation;
            // The entry's code is the vehicle id written as text; Lire converts it back, so the
            // two must keep the same form.
            LsVehicule->Ajouter(QString::number(v.Id), Rogner(ref + QStringLiteral("  ") + v.Marque + u' ' + v.Modele), v.Id);
        }
    } catch (const std::exception&) {
        // The list stays as filled so far.
    }
}

// Gathers the three fields without checking them against each other: a value typed with no vehicle
// chosen is still returned, with IdVehicule at 0.
TxReprise TxZonesReprise::Lire() const
{
    TxReprise r;
    bool ok = false;
    const int32_t id = LsVehicule->Valeur().toInt(&ok);
    // Zero stands for no trade-in vehicle. The empty entry does not convert to a number and gives
    // 0, while "42" gives 42.
    r.IdVehicule = ok && id > 0 ? id : 0;
    r.ValeurTTC = EnMonnaie(NbValeur);
    // Anything other than the exact code TVA is read as the margin scheme, so the result holds one
    // of two known codes.
    r.TypeTva = LsTypeTva->Valeur() == QLatin1String("TVA") ? QStringLiteral("TVA") : QStringLiteral("MARGE");
    return r;
}

// ---------------------------------------------------------------------------
// Stock vehicles for the edited document

TxBoiteParcAVendre::TxBoiteParcAVendre(const QVector<int32_t>& sauf)
{
    // The sort is appended to the shared query, so that query must keep the aliases V and P and
    // must not end with an ORDER BY of its own. Vehicles without a plate come last, and the stock
    // id settles ties so that the order is stable.
    auto q = Connexion().Requete(TxVentesVO::SqlAVendre() + QStringLiteral(" ORDER BY V.IMMAT_CLE NULLS LAST, V.VIN, P.ID_VOVN"));
    for (bool l = q->Ouvrir(); l; l = q->Suivant()) {
        const int32_t id = q->Champ(QStringLiteral("ID_VOVN")).Entier();
        // Skipped before anything is stored, so the row numbers of the table count the kept
        // vehicles and not the rows of the query.
        if (sauf.contains(id))
            continue;
        TxVehiculeAVendre v;
        v.IdParc = id;
        v.Immatriculation = Rogner(q->Champ(QStringLiteral("IMMATRICULATION")).Texte());
        v.Vin = Rogner(q->Champ(QStringLiteral("VIN")).Texte());
        v.Designation = Rogner(Rogner(q->Champ(QStringLiteral("MARQUE")).Texte()) + u' ' + Rogner(q->Champ(QStringLiteral("MODELE")).Texte())
                         + u' ' + Rogner(q->Champ(QStringLiteral("VERSION_MODELE")).Texte()));
        // An empty model leaves two spaces between make and version. The loop is needed because
        // one pass only halves a run: four spaces become two, then one.
        while (v.Designation.contains(QStringLiteral("  ")))
            v.Designation.replace(QStringLiteral("  "), QStringLiteral(" "));
        v.Statut = Rogner(q->Champ(QStringLiteral("GENRE")).Texte()) + QStringLiteral(" · ")
                   + Rogner(q->Champ(QStringLiteral("STATUT")).Texte());
        v.PrixVenteTTC = q->Champ(QStringLiteral("PRIX_VENTE_TTC")).Devise();
        FVehicules << v;
        // FKm is filled in step with FVehicules: the same index is the same vehicle in both.
        FKm << q->Champ(QStringLiteral("KILOMETRAGE")).Entier();
    }
    // The query is released before the window is built; from here on the dialog works on the
    // copied rows.
    q.reset();
    // Third list with the same index, one tick per vehicle, all clear at first. The rows are not
    // sorted or removed afterwards, which would put the three lists out of step.
    FCoches = QVector<bool>(FVehicules.size(), false);

    FForm.reset(CreerFenetreDialogue(Traduire("Véhicule du parc VO/VN"), 900, 520));
    TxFenetreDialogue* f = FForm.get();
    const QString aide = Traduire("Les véhicules en stock du parc VO/VN. Cochez ceux que ce document vend : chacun prend une "
                                  "ligne, à son immatriculation et à son prix de vente.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, 14, 860, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    // Placed a second time because the height depends on how the text wraps at 860 pixels, and
    // that changes with the language. It does not go below 18.
    xPlacer(e, f, 20, 14, 860, std::max(18, HauteurTexte(aide, 860)));
    FTab = xPlacer(new TZov_Tableau(f), f, 20, 62, 860, 394);
    FTab->setObjectName(QStringLiteral("Parc"));
    FTab->SetLignesLibres(false);
    FTab->SetMessageVide(Traduire("Aucun véhicule en stock dans le parc VO/VN."));
    auto colonne = [](const char* cle, const QString& titre, int largeur, TxTypeCellule type, bool droite) {
        TxColonneTableau c = ColonneTableau(QLatin1String(cle), titre, largeur, type);
        c.Droite = droite;
        return c;
    };
    // The position of a column is its number in Cellule and in OnEcrireCellule: 0 is the tick, 4
    // the mileage, 5 the price. Moving or inserting a column means changing both.
    FTab->DefinirColonnes({colonne("COCHE", QString(), 36, ceCase, false),
                           colonne("IMMAT", Traduire("Immatriculation"), 130, ceFige, false),
                           colonne("VEHICULE", Traduire("Véhicule"), 270, ceFige, false),
                           colonne("ETAT", Traduire("Statut"), 180, ceFige, false),
                           colonne("KM", Traduire("Kilométrage"), 100, ceFige, true),
                           colonne("PRIX", Traduire("Prix de vente TTC"), 130, ceFige, true)});
    // The callbacks keep a pointer to this box, so it has to live as long as the table. It does,
    // since it owns the window, and its unique_ptr member rules out a copy.
    FTab->OnLireCellule = [this](QObject*, int l, int c) { return Cellule(l, c); };
    // The tick is the one cell that can be written; false refuses the entry. The text "1" ticks
    // the row and any other text clears it, the same convention as in Cellule.
    FTab->OnEcrireCellule = [this](QObject*, int l, int c, const QString& v, QString&) {
        if (c != 0 || l < 0 || l >= FCoches.size())
            return false;
        FCoches[l] = v == QLatin1String("1");
        MajNombre();
        return true;
    };
    FTab->SetNbLignes(int(FVehicules.size()));
    FEtiNombre = AjouterEtiquette(f, QString(), 20, 474, 300, TxRoleTexte::rtFaible);
    FEtiNombre->setObjectName(QStringLiteral("Nombre"));
    AjouterBouton(f, Traduire("Annuler"), 650, 468, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    FBtValider = ToucheEnregistrer(AjouterBouton(f, Traduire("Ajouter"), 770, 468, 110, TxGenreBouton::gbPrimaire));
    FBtValider->SetModalResult(mrOk);
    // Called last because it uses both the count label and the Add button. With nothing ticked
    // yet, it disables the button.
    MajNombre();
}

// Defined here and not in the header, where TxFenetreDialogue is just declared: the unique_ptr
// needs the complete type to delete it.
TxBoiteParcAVendre::~TxBoiteParcAVendre() = default;

// Gives the table its text, cell by cell, from the lists loaded by the constructor; no query is
// run while the table paints. A row or column out of range gives an empty text.
QString TxBoiteParcAVendre::Cellule(int ligne, int colonne) const
{
    if (ligne < 0 || ligne >= FVehicules.size())
        return {};
    const TxVehiculeAVendre& v = FVehicules[ligne];
    switch (colonne) {
    case 0:
        return FCoches[ligne] ? QStringLiteral("1") : QString();
    case 1:
        return v.Reference();
    case 2:
        return v.Designation;
    case 3:
        return v.Statut;
    case 4:
        // A mileage below 1 is left blank, so a zero is not shown as if it had been read on the
        // vehicle.
        return FKm[ligne] < 1 ? QString() : FormaterDecimales(double(FKm[ligne]), 0);
    case 5:
        // A zero price is blank too: the vehicle stays in the list and can be ticked without a
        // sale price.
        return v.PrixVenteTTC == Monnaie() ? QString() : FormaterMontantSymbole(v.PrixVenteTTC);
    default:
        return {};
    }
}

// Ticks a row from code. The table did not make this change itself, so it has to be repainted
// here; a row out of range is ignored.
void TxBoiteParcAVendre::Cocher(int ligne, bool coche)
{
    if (ligne < 0 || ligne >= FCoches.size())
        return;
    FCoches[ligne] = coche;
    FTab->update();
    MajNombre();
}

// Returns stock ids, not vehicle ids, in the order of the table whatever the order of ticking.
QVector<int32_t> TxBoiteParcAVendre::Choisis() const
{
    QVector<int32_t> r;
    for (int i = 0; i < FVehicules.size(); ++i)
        if (FCoches[i])
            r << FVehicules[i].IdParc;
    return r;
}

// Has to follow any change to FCoches. It keeps the Add button disabled while nothing is ticked,
// so the button cannot confirm an empty choice.
void TxBoiteParcAVendre::MajNombre()
{
    const int n = int(std::count(FCoches.begin(), FCoches.end(), true));
    FEtiNombre->SetTexte(n > 0 ? Format(TraduirePluriel(QStringLiteral("%d véhicule coché"), QStringLiteral("%d véhicules cochés"), n),
                                        {QVariant(n)})
                               : QString());
    FBtValider->setEnabled(n > 0);
}

// ---------------------------------------------------------------------------
// Trade-in dialog

TxBoiteReprise::TxBoiteReprise(int32_t idClient)
{
    // The customer is fixed for the life of this dialog, so the vehicle list is filled once, at
    // the end of the constructor. The caller reads the result through Zones() while the box still
    // exists.
    FForm.reset(CreerFenetreDialogue(Traduire("Reprise d'un véhicule"), 560, 240));
    TxFenetreDialogue* f = FForm.get();
    const QString aide = Traduire("Le véhicule que vous reprenez à ce client : il doit être au fichier, à son nom. Sa valeur vient "
                                  "en moins sur le document ; il entrera dans le parc VO/VN quand la facture prendra son numéro.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, 14, 520, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    xPlacer(e, f, 20, 14, 520, std::max(18, HauteurTexte(aide, 520)));
    FZones = std::make_unique<TxZonesReprise>(f, 20, 76, 520);
    FZones->Remplir(idClient);
    AjouterBouton(f, Traduire("Annuler"), 310, 188, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Ajouter"), 430, 188, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
}

TxBoiteReprise::~TxBoiteReprise() = default;

// ---------------------------------------------------------------------------
// Sale dialog

TxBoiteVente::TxBoiteVente(int32_t idParc)
{
    // Everything that can refuse the sale is tested before the window is created. The exception
    // leaves the constructor, so the caller gets no half-built dialog.
    FParc = TxParcVO::Lire(idParc);
    // An id below 1 is how an absent record shows: the vehicle may have left the parc since the
    // list was displayed.
    if (FParc.Id < 1)
        throw EZov(Traduire("Ce véhicule n'est plus dans le parc VO/VN."));
    // Sold and destroyed are tested ahead of the general Ferme(), so that each keeps its own
    // message even if Ferme() holds for it too.
    if (FParc.Statut == QLatin1String("VENDU"))
        throw EZov(Traduire("Ce véhicule est déjà vendu."));
    if (FParc.Statut == QLatin1String("DETRUIT"))
        throw EZov(Traduire("Ce véhicule est détruit : il ne se vend plus."));
    if (FParc.Ferme())
        throw EZov(Traduire("Ce véhicule est sorti du parc VO/VN : il ne se vend plus."));
    // A vehicle held by an order is sold by turning that order into an invoice. The message names
    // the customer and the order so that the user can find it.
    if (FParc.ParCommande())
        throw EZov(Format(Traduire("Ce véhicule est réservé pour %s par le bon de commande %s : ouvrez ce bon de commande et "
                                   "transférez-le en facture."),
                          {FParc.ReservePour, FParc.NumeroCommande}));
    const TxVehicule v = TxVehicules::Lire(FParc.IdVehicule);
    // Read once and kept: MajChiffres needs it again at each change of price.
    FCessions = TxParcVO::Cessions(FParc);
    const QString ref = Rogner(v.Immatriculation).isEmpty() ? Rogner(v.Vin) : Rogner(v.Immatriculation);
    const QString entete = Rogner(ref + QStringLiteral("  ") + v.Marque + u' ' + v.Modele + u' ' + v.VersionModele);

    FForm.reset(CreerFenetreDialogue(Traduire("Vendre ce véhicule"), 620, 474));
    TxFenetreDialogue* f = FForm.get();
    AjouterEtiquette(f, entete, 20, 14, 580, TxRoleTexte::rtTitre)->setObjectName(QStringLiteral("Entete"));
    AjouterEtiquette(f, Traduire("Acheteur"), 20, 56, 130, TxRoleTexte::rtCorps);
    // This list does not load the customers. It stays empty until PoserAcheteur puts the chosen
    // one in it, and its search callback opens the chooser.
    FLsAcheteur = xPlacer(new TZov_ListeDeroulante(f), f, 150, 52, 450, 24);
    FLsAcheteur->setObjectName(QStringLiteral("Acheteur"));
    FLsAcheteur->SetCompact(true);
    FLsAcheteur->SetAvecVide(true);
    FLsAcheteur->SetAvecCode(false);
    FLsAcheteur->SetIndication(Traduire("Choisir un client…"));
    FLsAcheteur->SetOnRechercher([this](QObject*) { ChercherAcheteur(); });

    AjouterEtiquette(f, Traduire("Préparer"), 20, 90, 130, TxRoleTexte::rtCorps);
    FBtCommande = AjouterBouton(f, Traduire("Un bon de commande"), 150, 86, 170, TxGenreBouton::gbSecondaire);
    FBtCommande->setObjectName(QStringLiteral("Commande"));
    FBtCommande->OnClick = [this](QObject*) { PoserChoix(true); };
    FBtFacture = AjouterBouton(f, Traduire("La facture"), 322, 86, 110, TxGenreBouton::gbSecondaire);
    FBtFacture->setObjectName(QStringLiteral("Facture"));
    FBtFacture->OnClick = [this](QObject*) { PoserChoix(false); };
    FEtiDate = AjouterEtiquette(f, Traduire("Date de la facture"), 20, 124, 130, TxRoleTexte::rtCorps);
    FDtDate = Jour(f, 150, 120);
    FDtDate->setObjectName(QStringLiteral("Date"));
    FDtDate->SetValeur(DateHeure::Depuis(JourCourant()));

    AjouterEtiquette(f, Traduire("Prix de vente TTC"), 20, 158, 130, TxRoleTexte::rtCorps);
    FNbPrix = Montant(f, 150, 154, 140);
    FNbPrix->setObjectName(QStringLiteral("Prix"));
    // The price is set before OnChange is connected, because MajChiffres writes to FEtiChiffres,
    // which is still null at this point.
    FNbPrix->SetValeur(FParc.PrixVenteTTC.VersDouble());
    FNbPrix->OnChange = [this](QObject*) { MajChiffres(); };
    TZov_Etiquette* tva = AjouterEtiquette(f, LibelleTypeTvaVO(FParc.TypeTva), 306, 158, 220, TxRoleTexte::rtFaible);
    tva->setToolTip(Traduire("Le type de TVA du véhicule, sur sa fiche du parc."));

    AjouterEtiquette(f, Traduire("Reprise"), 20, 202, 130, TxRoleTexte::rtCorps);
    // The vehicle list stays empty for now: it depends on the buyer, and PoserAcheteur fills it.
    FReprise = std::make_unique<TxZonesReprise>(f, 150, 198, 450);

    FEtiLivraison = AjouterEtiquette(f, Traduire("Livraison prévue le"), 20, 280, 130, TxRoleTexte::rtCorps);
    FDtLivraison = Jour(f, 150, 276);
    FDtLivraison->setObjectName(QStringLiteral("Livraison"));
    FEtiAcompte = AjouterEtiquette(f, Traduire("Acompte demandé TTC"), 310, 280, 150, TxRoleTexte::rtCorps);
    FNbAcompte = Montant(f, 464, 276, 120);
    FNbAcompte->setObjectName(QStringLiteral("Acompte"));
    FEtiChiffres = AjouterEtiquette(f, QString(), 20, 318, 580, TxRoleTexte::rtFaible);
    FEtiChiffres->setObjectName(QStringLiteral("Chiffres"));
    FEtiExplication = AjouterEtiquette(f, QString(), 20, 350, 580, TxRoleTexte::rtFaible);
    FEtiExplication->setObjectName(QStringLiteral("Explication"));
    AjouterBouton(f, Traduire("Annuler"), 270, 422, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    FBtPreparer = AjouterBouton(f, Traduire("Préparer la facture"), 390, 422, 210, TxGenreBouton::gbPrimaire);
    FBtPreparer->setObjectName(QStringLiteral("Preparer"));
    // The button just closes the window with mrOk. The document is prepared afterwards by
    // xVendreVehicule, which shows the window again if that fails.
    FBtPreparer->SetModalResult(mrOk);

    // The order is the default choice: a missing or unknown preference, or one that cannot be
    // read, leads to it, and just FACTURE, in any letter case, selects the invoice. Without
    // reservations the preference is not read; the invoice is imposed and the order button
    // disabled.
    if (TxParcVO::AvecReservations()) {
        try {
            FCommande = Rogner(TxPreferences::LireUtilisateur(Session().Utilisateur().Id, ClePreparer, QStringLiteral("COMMANDE")))
                            .compare(QLatin1String("FACTURE"), Qt::CaseInsensitive)
                        != 0;
        } catch (const std::exception&) {
            FCommande = true;
        }
    } else {
        FCommande = false;
        FBtCommande->setEnabled(false);
    }
    // Both calls touch widgets created all along the constructor, so they come last.
    MontrerChoix();
    MajChiffres();
}

TxBoiteVente::~TxBoiteVente() = default;

// The height is worked out from the text the label holds at that moment, so this is called after
// SetTexte, not before.
void TxBoiteVente::Ajuster(TZov_Etiquette* e, int x, int y, int largeur)
{
    e->SetMultiligne(true);
    xPlacer(e, e->parentWidget(), x, y, largeur, std::max(18, HauteurTexte(e->Texte(), largeur)));
}

// Asking for an order where reservations are not available gives an invoice, as in the
// constructor.
void TxBoiteVente::PoserChoix(bool commande)
{
    FCommande = commande && TxParcVO::AvecReservations();
    MontrerChoix();
}

// Brings the whole window in line with FCommande without changing it. The two buttons act as a
// switch, the primary style marking the current choice.
void TxBoiteVente::MontrerChoix()
{
    FBtCommande->SetGenre(FCommande ? TxGenreBouton::gbPrimaire : TxGenreBouton::gbSecondaire);
    FBtFacture->SetGenre(FCommande ? TxGenreBouton::gbSecondaire : TxGenreBouton::gbPrimaire);
    FEtiDate->SetTexte(FCommande ? Traduire("Date du bon") : Traduire("Date de la facture"));
    FBtPreparer->SetLibelle(FCommande ? Traduire("Préparer le bon de commande") : Traduire("Préparer la facture"));
    FEtiExplication->SetTexte(
        FCommande ? Traduire("Le bon de commande s'ouvre en brouillon, sur « Vente VO/VN ». Quand il prend son numéro, le "
                             "véhicule est réservé pour ce client ; la reprise n'entre dans le parc qu'à la facture.")
                  : Traduire("La facture s'ouvre en brouillon, sur « Vente VO/VN » : vous y ajoutez ce que vous voulez. Le "
                             "véhicule quitte le parc quand elle prend son numéro."));
    Ajuster(FEtiDate, 20, 124, 130);
    Ajuster(FEtiExplication, 20, 350, 580);
    // Delivery date and deposit concern the order alone. Hiding them keeps what was typed, so it
    // is back if the user returns to the order, and Preparer ignores it for an invoice.
    for (QWidget* w : {static_cast<QWidget*>(FEtiLivraison), static_cast<QWidget*>(FDtLivraison),
                       static_cast<QWidget*>(FEtiAcompte), static_cast<QWidget*>(FNbAcompte)})
        w->setVisible(FCommande);
}

// Works out cost and margin again for the typed price, at opening and then at each change.
void TxBoiteVente::MajChiffres()
{
    // The figures are purchase figures: nothing for who may not see them.
    if (!Session().VoitPrixAchat()) {
        FEtiChiffres->SetTexte(QString());
        return;
    }
    // Done on a copy, so that FParc keeps the price read from the stock record.
    TxVehiculeParc p = FParc;
    p.PrixVenteTTC = EnMonnaie(FNbPrix);
    // Under the margin scheme the price is not split and both amounts are equal. Otherwise the tax
    // is taken out, at the default rate if the vehicle has none: 12,000 incl. tax at 20 % gives
    // 12,000 / 1.2 = 10,000.
    if (p.SurLaMarge())
        p.PrixVenteHT = p.PrixVenteTTC;
    else {
        const double taux = p.TauxTvaVente > 0 ? p.TauxTvaVente : TauxTvaParDefautVO();
        p.PrixVenteHT = ArrondirAuCentime(p.PrixVenteTTC.VersDouble() / (1 + taux / 100));
    }
    const TxChiffresVO c = p.Chiffres(FCessions);
    // Without a sale price there is no margin to show, so the text is limited to the cost.
    FEtiChiffres->SetTexte(c.AvecPrixDeVente ? Format(Traduire("Prix de revient %s · Marge HT %s"),
                                                      {FormaterMontantSymbole(c.PrixRevient), FormaterMontantSymbole(c.MargePrevue)})
                                             : Format(Traduire("Prix de revient %s"), {FormaterMontantSymbole(c.PrixRevient)}));
    Ajuster(FEtiChiffres, 20, 318, 580);
}

// Leaving the chooser without a choice keeps the current buyer and the trade-in already entered.
void TxBoiteVente::ChercherAcheteur()
{
    TxLigneChoix ligne;
    if (ChoisirClientActif(Traduire("Acheteur du véhicule"), ligne))
        PoserAcheteur(ligne.Id);
}

// Sets the buyer and everything that depends on it. An id that is not found leaves no buyer at
// all, rather than the previous one.
void TxBoiteVente::PoserAcheteur(int32_t idClient)
{
    FIdAcheteur = 0;
    FLsAcheteur->Vider();
    QString nom, adresse;
    bool fournisseur = false;
    if (idClient > 0 && TxParcVO::IdentiteTiers(idClient, nom, adresse, fournisseur)) {
        FIdAcheteur = idClient;
        FLsAcheteur->Ajouter(QString::number(idClient), nom, idClient);
        FLsAcheteur->ChoisirCode(QString::number(idClient));
    }
    // Goes through FIdAcheteur and not the parameter, so a rejected id empties the trade-in list.
    // The vehicle of an earlier buyer cannot remain selected.
    FReprise->Remplir(FIdAcheteur);
}

// The entries are passed on as they stand, a missing buyer as 0. The box is not changed, so this
// can be called again after the user has corrected something.
TxPieceVente TxBoiteVente::Preparer() const
{
    const Monnaie prix = EnMonnaie(FNbPrix);
    const TxReprise reprise = FReprise->Lire();
    if (FCommande)
        return TxVentesVO::CommandeDeVente(FParc.Id, FIdAcheteur, FDtDate->Valeur(), prix, reprise, FDtLivraison->Valeur(),
                                           EnMonnaie(FNbAcompte));
    return TxVentesVO::FactureDeVente(FParc.Id, FIdAcheteur, FDtDate->Valeur(), prix, reprise);
}

// The box is built once and shown as often as needed. False covers a refused vehicle, a cancelled
// dialog and a missing editor hook; the first shows a message, the others say nothing.
bool xVendreVehicule(int32_t idParc)
{
    if (!TxVentesVO::Disponible()) {
        Informer(TraduirePhrase("Le dossier n'est pas encore au niveau de la vente VO/VN : fermez-le et rouvrez-le."));
        return false;
    }
    std::unique_ptr<TxBoiteVente> b;
    try {
        b = std::make_unique<TxBoiteVente>(idParc);
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("La vente"), TxObjet::Le(Traduire("véhicule"))));
        return false;
    }
    TxPieceVente piece;
    // Left by cancelling or by a successful preparation. After an error the same box is shown
    // again with its entries intact, so the user corrects one field instead of starting over.
    for (;;) {
        if (MontrerModal(b->Form()) != mrOk)
            return false;
        try {
            piece = b->Preparer();
            break;
        } catch (const std::exception& e) {
            const TxObjet document = b->Commande() ? TxObjet::Le(Traduire("bon de commande")) : TxObjet::La(Traduire("facture"));
            MontrerException(e, {}, EchecDe(Traduire("La préparation"), document));
        }
    }
    // Read before the box is destroyed on the next line; the choice is still needed for the
    // preference and for the screen to open.
    const bool commande = b->Commande();
    b.reset();
    try {
        // Remembered only once a document has been prepared, so a cancelled dialog does not change
        // the next default.
        TxPreferences::EcrireUtilisateur(Session().Utilisateur().Id, ClePreparer,
                                         commande ? QStringLiteral("COMMANDE") : QStringLiteral("FACTURE"));
    } catch (const std::exception&) {
        // Only a remembered choice.
    }
    // Tested before the document is deposited, so that none is left pending with no screen to
    // collect it.
    if (!SurOuvrirFiche)
        return false;
    // The editor receives a key in place of a record id, since the document has no record yet. The
    // kind decides both the screen and the rights key that go with it.
    const QString cle = DeposerPieceEnAttente(piece);
    if (commande)
        SurOuvrirFiche(QStringLiteral("VENTES.COMMANDES.FICHE"), cle, TxPiecesVente::CleDroits(QStringLiteral("CDECLI")));
    else
        SurOuvrirFiche(QStringLiteral("VENTES.FACTURES.FICHE"), cle, TxPiecesVente::CleDroits(QStringLiteral("FACCLI")));
    return true;
}

// ---------------------------------------------------------------------------
// Sales accounts

void xComptesDeVente()
{
    std::unique_ptr<TxFenetreDialogue> fenetre(CreerFenetreDialogue(Traduire("Comptes de vente du module VO/VN"), 520, 270));
    TxFenetreDialogue* f = fenetre.get();
    const QString aide = Traduire("Le compte que prend la ligne d'un véhicule vendu, ou repris. Vide : celui que le dossier "
                                  "donne au code de TVA de la ligne. Il reste modifiable sur chaque ligne.");
    TZov_Etiquette* e = AjouterEtiquette(f, aide, 20, 14, 480, TxRoleTexte::rtFaible);
    e->SetMultiligne(true);
    xPlacer(e, f, 20, 14, 480, std::max(18, HauteurTexte(aide, 480)));
    struct Ligne {
        int Y;
        const char* Libelle;
        const char* Cle;
        const char* Nom;
    };
    // One table drives both the fields and the saving. The field created for row i is champs[i],
    // so nothing may be skipped in the loop that fills champs.
    static const Ligne lignes[] = {{76, "Ventes de véhicules d'occasion", "VOVN.COMPTE_VO", "CompteVO"},
                                   {110, "Ventes de véhicules neufs", "VOVN.COMPTE_VN", "CompteVN"},
                                   {144, "Reprises", "VOVN.COMPTE_REPRISE", "CompteReprise"}};
    QVector<TZov_Champ*> champs;
    for (const Ligne& l : lignes) {
        AjouterEtiquette(f, Traduire(QString::fromUtf8(l.Libelle)), 20, l.Y + 4, 200, TxRoleTexte::rtCorps);
        auto* c = xPlacer(new TZov_Champ(f), f, 220, l.Y, 180, 24);
        c->setObjectName(QLatin1String(l.Nom));
        c->SetCompact(true);
        QString valeur;
        // An account that cannot be read shows as empty and does not prevent the form from
        // opening.
        try {
            valeur = Rogner(TxPreferences::Lire(QLatin1String(l.Cle), QString()));
        } catch (const std::exception&) {
        }
        c->SetTexte(valeur);
        champs << c;
    }
    AjouterBouton(f, Traduire("Annuler"), 270, 218, 110, TxGenreBouton::gbSecondaire)->SetModalResult(mrCancel);
    ToucheEnregistrer(AjouterBouton(f, Traduire("Enregistrer"), 390, 218, 110, TxGenreBouton::gbPrimaire))->SetModalResult(mrOk);
    if (MontrerModal(f) != mrOk)
        return;
    // The three together: a failure keeps none of them.
    try {
        // The lambda captures by reference, which holds because it runs inside this call, while
        // the fields and their window still exist. An emptied field is written as an empty text,
        // which the help above describes as the default account.
        Connexion().DansTransaction([&] {
            for (int i = 0; i < champs.size(); ++i)
                TxPreferences::Ecrire(QLatin1String(lignes[i].Cle), Rogner(champs[i]->Texte()));
        });
    } catch (const std::exception& e) {
        MontrerException(e, {}, EchecDe(Traduire("L'enregistrement"), TxObjet::Les(Traduire("comptes de vente"))));
    }
}

} // namespace zov
