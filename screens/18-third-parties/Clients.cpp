/*
 * Shows the customer list and the customer form, both built on the shared third-party views. The
 * form works on two records, FTiers for what all third parties have and FExt for the customer's
 * conditions. Loading splits a customer into both and displays them; saving copies the fields back
 * into them, stores them and reads the stored row again. Vehicles and e-invoicing addresses are
 * pages of their own, refilled from FTiers.Id after each load and save. The base constructor does
 * not run this class's overrides, so the building calls are made in the constructors here.
 */
#include "screens/18-third-parties/Clients.h"

#include "core/Connexion.h"
#include "core/Langue.h"
#include "core/Preferences.h"
#include "core/Types.h"
#include "data/lists/Source.h"
#include "data/reference/Familles.h"
#include "data/reference/ListesChoix.h"
#include "einvoice/Modele.h"
#include "screens/18-third-parties/AdressesFeClient.h"
#include "screens/18-third-parties/Tiers.h"
#include "ui/forms/ClesFiche.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Icones.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Sections.h"
#include "ui/forms/Choix.h"
#include "ui/forms/PageVehiculesClient.h"
#include "ui/forms/TarifsClient.h"
#include "ui/lists/ActifEnMasse.h"

#include <QPointer>
#include <QScrollArea>
#include <QTimer>

namespace zov {

// ----- List ------------------------------------------------------------------

TxVueClients::TxVueClients(QWidget* parent) : TxVueListeTiers(parent)
{
    SetTitre(Traduire("Clients"));
    Construire();
    FMenuActif = TxMenuActif::Brancher(this, Grille(), caClients, QStringLiteral("TIERS.CLIENTS"));
}

void TxVueClients::AjouterColonnesEnPlus()
{
    AjouterColonne(QStringLiteral("FAMILLE"), Traduire("Famille"), tcTexte, 110, true);
}

QString TxVueClients::NomSingulier() { return Traduire("client"); }
QString TxVueClients::NomPluriel() { return Traduire("clients"); }

// A refusal leaves as an EZov carrying its reason, so the caller gets true only after the deletion
// has been asked for. The form's SupprimerFiche makes the same check but shows the message and
// returns false.
bool TxVueClients::SupprimerCle(const QString& cle)
{
    const int32_t id = IdDeCle(cle);
    const QString motif = TxClients::MotifNonSuppression(id);
    if (!motif.isEmpty())
        throw EZov(motif);
    TxClients::Supprimer(id);
    return true;
}

// ----- Form ------------------------------------------------------------------

TxVueFicheClient::TxVueFicheClient(QWidget* parent) : TxVueFicheTiers(parent)
{
    SetTitre(Traduire("Fiche client"));
    ConstruirePages();
    ConstruireConditions();
    ConstruireBanque();
    ConstruireAdressesFe();
    // The page needs both the hook and the right to see vehicles. Otherwise FPageVehicules stays
    // null, which RemplirVehicules tests before using it.
    if (SurCreerPageVehiculesClient && Autorise(QStringLiteral("VEHICULES.FICHIER"), dVoir)) {
        FPageVehicules = SurCreerPageVehiculesClient(this);
        if (FPageVehicules)
            Sections()->Ajouter(QStringLiteral("VEHICULES"), Traduire("Véhicules"), FPageVehicules->Page(), 59396);
    }
    DefinirTailleNaturelle(900, 770);
    SurveillerControles(this);
    // Filled once the pages exist, since every list it touches is created by them. Charger fills
    // them again, so a form reused for another customer offers the current reference data.
    RemplirListesClient();
}

// The bare names ("Famille", "TypeTarif") are fixed identifiers and stay out of Traduire; only the
// labels are translated. A control added here also needs its line in AfficherConditions and in
// LireConditions.
void TxVueFicheClient::ConstruireConditions()
{
    QWidget* p = Page(FPageConditions, 420);
    FLsFamille = ListeTiers(this, p, "Famille", Traduire("Famille"), 20, 16, 280);
    FLsFamille->OnChange = [this](QObject*) {
        // Displaying a stored customer also sets this list. Without this test the family's
        // template would be applied again over the conditions saved for that customer.
        if (EnChargement())
            return;
        // Marked before the template is applied, because AppliquerFamille returns early on an
        // empty or unknown family, and clearing the family is a change too.
        MarquerModifiee();
        AppliquerFamille(FLsFamille->Valeur());
    };
    FLsTypeTarif = ListeTiers(this, p, "TypeTarif", Traduire("Type de tarif"), 320, 16, 260);
    FLsCategorie = ListeTiers(this, p, "CategorieVente", Traduire("Catégorie de vente"), 600, 16, 280);
    FLsReglement = ListeTiers(this, p, "ModeReglement", Traduire("Mode de règlement"), 20, 80, 280);
    FLsRepresentant = ListeTiers(this, p, "Representant", Traduire("Représentant"), 320, 80, 260);
    FLsTransporteur = ListeTiers(this, p, "Transporteur", Traduire("Transporteur"), 600, 80, 280);
    FLsSecteur = ListeTiers(this, p, "Secteur", Traduire("Secteur géographique"), 20, 144, 280);
    FLsDepot = ListeTiers(this, p, "Depot", Traduire("Dépôt par défaut"), 320, 144, 260);
    FNbFrais = NombreTiers(this, p, "FraisFacturation", Traduire("Frais de facturation"), 600, 144, 130, 2);
    FNbRemise = NombreTiers(this, p, "Remise", Traduire("Remise %"), 20, 208, 130, 2);
    FNbEscompte = NombreTiers(this, p, "Escompte", Traduire("Escompte %"), 170, 208, 130, 2);
    FNbRemisePied = NombreTiers(this, p, "RemisePied", Traduire("Remise pied %"), 320, 208, 125, 2);
    FNbEscomptePied = NombreTiers(this, p, "EscomptePied", Traduire("Escompte pied %"), 455, 208, 125, 2);
    FNbPort = NombreTiers(this, p, "MontantPort", Traduire("Port"), 600, 208, 130, 2);
    FNbFranco = NombreTiers(this, p, "SeuilFranco", Traduire("Franco de port"), 750, 208, 130, 2);
    FNbEncours = NombreTiers(this, p, "EncoursAutorise", Traduire("Encours autorisé"), 20, 272, 160, 2);
    FLsDepassement = ListeTiers(this, p, "EncoursDepasse", Traduire("Encours dépassé"), 200, 272, 240);
    FCbFactureBl = CaseTiers(this, p, "UneFactureParBl", Traduire("Une facture par BL"), 20, 340, 260);
    FCbFactureCde = CaseTiers(this, p, "UneFactureParCde", Traduire("Une facture par commande"), 320, 340, 260);
    FCbSansRelance = CaseTiers(this, p, "ExclureRelances", Traduire("Exclu des relances"), 600, 340, 280);
    FCbActive = CaseTiers(this, p, "FicheActive", Traduire("Fiche active"), 20, 380, 260);
    Sections()->Ajouter(QStringLiteral("CONDITIONS"), Traduire("Conditions"), FPageConditions, GlypheConditions);
}

void TxVueFicheClient::ConstruireBanque()
{
    QWidget* p = Page(FPageBanque, 220);
    FChIban = ChampTiers(this, p, "Iban", Traduire("IBAN"), 20, 16, 420, 34);
    FChIban->SetMajuscules(true);
    FChBic = ChampTiers(this, p, "Bic", Traduire("BIC"), 460, 16, 200, 11);
    FChBic->SetMajuscules(true);
    // Both bank fields share one handler: each keystroke marks the form as modified and refreshes
    // the notices, which take the two values through LireChampsAvis.
    for (TZov_Champ* c : {FChIban, FChBic})
        c->OnChange = [this](QObject*) {
            MarquerModifiee();
            MajAvis();
        };
    FChTitulaire = ChampTiers(this, p, "Titulaire", Traduire("Titulaire du compte"), 20, 80, 420, 100);
    FChMandat = ChampTiers(this, p, "MandatSepa", Traduire("Référence du mandat SEPA"), 460, 80, 300, 35);
    FCbMandatPonctuel = CaseTiers(this, p, "MandatPonctuel", Traduire("Mandat ponctuel"), 20, 144, 260);
    Sections()->Ajouter(QStringLiteral("BANQUE"), Traduire("Banque"), FPageBanque, GlypheBanque);
}

void TxVueFicheClient::ConstruireAdressesFe()
{
    QWidget* p = Page(FZoneFe, 400);
    TxHoteAdressesFe hote;
    // The host's functions read the form when they are called, not when the page is built. The
    // page therefore sees the new id as soon as a first save has put it in FTiers.
    hote.IdClient = [this] { return FTiers.Id; };
    hote.Consultation = [this] { return Consultation(); };
    hote.SirenEnTete = [this] {
        // ok stays false when the type list is missing or its value is not a number. Only
        // identifier type 1 yields a SIREN; any other type gives an empty string, even if the
        // field holds digits.
        bool ok = false;
        const int t = LsTypeIdent() ? LsTypeIdent()->Valeur().toInt(&ok) : 0;
        return ok && t == 1 && ChIdentifiant() ? SirenDe(ChIdentifiant()->Texte()) : QString();
    };
    hote.Particulier = [this] {
        return LsStatut() && LsStatut()->Valeur().compare(QStringLiteral("PARTICULIER"), Qt::CaseInsensitive) == 0;
    };
    FPageFe = new TxPageAdressesFe(this, p, std::move(hote));
    Sections()->Ajouter(QStringLiteral("ADRESSES_FE"), Traduire("Adresses de facturation électronique"), FZoneFe, GlypheCourriel);
}

void TxVueFicheClient::RemplirListesClient()
{
    RemplirListes();
    FLsFamille->Definir(TxReferences::FamillesClient());
    FLsTypeTarif->Definir(TxReferences::TypesTarif());
    FLsCategorie->Definir(TxReferences::CategoriesVente());
    FLsReglement->Definir(TxReferences::ModesReglement());
    FLsRepresentant->Definir(TxReferences::Representants());
    FLsTransporteur->Definir(TxReferences::Transporteurs());
    FLsSecteur->Definir(TxReferences::SecteursGeo());
    // Four of the lists get their own text for when they have nothing to offer, looked up by the
    // name of the reference table.
    for (auto [liste, nom] : {std::pair{FLsFamille, "famillesclient"}, std::pair{FLsRepresentant, "representants"},
                              std::pair{FLsTransporteur, "transporteurs"}, std::pair{FLsSecteur, "secteursgeo"}})
        liste->SetTexteVide(TxReferences::TexteListeVide(QLatin1String(nom)));
    // One depot only: documents take the main one, nothing to choose.
    FMultiDepot = TxPreferences::MultiDepot();
    // The preference is kept in FMultiDepot so that display and reading follow the same answer as
    // this filling, even if the preference changes while the form is open.
    FLsDepot->setVisible(FMultiDepot);
    if (FMultiDepot)
        FLsDepot->Definir(TxReferences::Depots());
    // These choices are added one at a time, and this method runs in the constructor and at each
    // Charger. Without emptying the list first, the three entries would pile up.
    FLsDepassement->Vider();
    FLsDepassement->Ajouter(QStringLiteral("RIEN"), Traduire("Ne rien faire"));
    FLsDepassement->Ajouter(QStringLiteral("AVERTIR"), Traduire("Avertir"));
    FLsDepassement->Ajouter(QStringLiteral("REFUSER"), Traduire("Refuser le document"));
    FLsDepassement->SetIndication(Traduire("Préférence du dossier"));
}

TxObjet TxVueFicheClient::Sorte() { return TxObjet::Le(Traduire("client")); }

QString TxVueFicheClient::LibelleCode() { return Traduire("Code client"); }

bool TxVueFicheClient::CodePris(const QString& code, int32_t id) { return TxClients::CodePris(code, id); }

// The key takes three forms: a copy key duplicates an existing customer, a positive number reads
// that one, and anything else starts a new one. So "42" reads customer 42, while "" and "0" both
// give a blank form.
void TxVueFicheClient::Charger(const QString& cle)
{
    RemplirListesClient();
    int32_t copie = 0;
    TxFicheClient c;
    if (EstCleCopie(cle, Qt::CaseSensitive)) {
        copie = int32_t(IdDeCleCopie(cle));
        c = TxClients::Copier(copie);
    } else {
        bool ok = false;
        const int id = cle.toInt(&ok);
        c = ok && id > 0 ? TxClients::Lire(id) : TxClients::Nouveau();
    }
    // Everything below works on FTiers and FExt, so the split comes before any display.
    TxClients::Separer(c, FTiers, FExt);
    TiersCharge();
    if (copie > 0)
        ReprendreEntrepriseCopiee(copie);
    AfficherIdentite();
    AfficherConditions();
    // A customer stored without a currency is shown in euros; FTiers.Devise itself stays empty.
    PoserDevise(xLibelleDevise(FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise));
    StatutChange();
    RemplirVehicules();
    FPageFe->Remplir(FTiers.Id);
}

void TxVueFicheClient::ApresChargement()
{
    TxVueFicheTiers::ApresChargement();
    // Once the form shows and its lock is known: the offer of the directory.
    QPointer<TxVueFicheClient> moi(this);
    // The zero delay lets the current loading finish before anything is offered to the user. With
    // the form as context, Qt drops the call if the form is destroyed in the meantime.
    QTimer::singleShot(0, this, [moi] {
        if (moi && moi->FPageFe)
            moi->FPageFe->ProposerAnnuaire();
    });
}

void TxVueFicheClient::VerrouChange()
{
    TxVueFicheTiers::VerrouChange();
    // The address page holds no lock of its own and asks Consultation through its host, so it has
    // to be told when the answer may have changed.
    FPageFe->MajEtat();
}

void TxVueFicheClient::RemplirVehicules()
{
    if (FPageVehicules)
        FPageVehicules->Remplir(FTiers.Id > 0 ? FTiers.Id : 0);
}

// Only the vehicles are read again, so what the user has typed in the other pages is kept.
void TxVueFicheClient::DonneesChangeesAilleurs(const QString& cle)
{
    TxVueFicheTiers::DonneesChangeesAilleurs(cle);
    if (cle == QLatin1String("VEHICULES.FICHIER.FICHE"))
        RemplirVehicules();
}

// The mirror of LireConditions, bank fields included. A value read there but not displayed here
// would be overwritten at the next save with whatever its control held.
void TxVueFicheClient::AfficherConditions()
{
    ChoisirCodeGarde(FLsFamille, FExt.Famille);
    ChoisirCodeGarde(FLsTypeTarif, FExt.TypeTarif);
    ChoisirCodeGarde(FLsCategorie, FExt.CategorieVente);
    ChoisirCodeGarde(FLsReglement, FExt.ModeReglement);
    ChoisirTiersGarde(FLsRepresentant, FExt.IdRepresentant);
    ChoisirTiersGarde(FLsTransporteur, FExt.IdTransporteur);
    ChoisirCodeGarde(FLsSecteur, FExt.SecteurGeo);
    if (FMultiDepot)
        ChoisirTiersGarde(FLsDepot, FExt.IdDepotDefaut);
    // Amounts of type Monnaie go through a double for the numeric fields and come back with
    // DepuisDouble; the percentages are plain numbers already.
    FNbFrais->SetValeur(FExt.FraisFacturation.VersDouble());
    FNbRemise->SetValeur(FExt.Remise);
    FNbEscompte->SetValeur(FExt.Escompte);
    FNbRemisePied->SetValeur(FExt.RemisePied);
    FNbEscomptePied->SetValeur(FExt.EscomptePied);
    FNbPort->SetValeur(FExt.MontantPort.VersDouble());
    FNbFranco->SetValeur(FExt.SeuilFrancoPort.VersDouble());
    FNbEncours->SetValeur(FExt.EncoursAutorise.VersDouble());
    ChoisirCodeGarde(FLsDepassement, FExt.EncoursDepasse);
    FCbFactureBl->SetCoche(FExt.UneFactureParBl);
    FCbFactureCde->SetCoche(FExt.UneFactureParCde);
    FCbSansRelance->SetCoche(FExt.ExclureRelances);
    FCbActive->SetCoche(FTiers.Actif);
    FChIban->SetTexte(FTiers.Iban);
    FChBic->SetTexte(FTiers.Bic);
    FChTitulaire->SetTexte(FTiers.TitulaireCompte);
    FChMandat->SetTexte(FTiers.MandatSepa);
    FCbMandatPonctuel->SetCoche(FTiers.MandatPonctuel);
}

// Overwrites the conditions in FExt and the bank fields and active flag in FTiers with what the
// screen shows. Valider and Ecrire both call it before using the records.
void TxVueFicheClient::LireConditions()
{
    FExt.Famille = FLsFamille->Valeur();
    FExt.TypeTarif = FLsTypeTarif->Valeur();
    FExt.CategorieVente = FLsCategorie->Valeur();
    FExt.ModeReglement = FLsReglement->Valeur();
    // With no line selected the index is negative and 0 is stored, meaning no representative. The
    // carrier and the depot follow the same rule.
    FExt.IdRepresentant = FLsRepresentant->IndexElement() >= 0 ? FLsRepresentant->DonneeCourante() : 0;
    FExt.IdTransporteur = FLsTransporteur->IndexElement() >= 0 ? FLsTransporteur->DonneeCourante() : 0;
    FExt.SecteurGeo = FLsSecteur->Valeur();
    // Without the depot list the stored depot stays as it was.
    if (FMultiDepot)
        FExt.IdDepotDefaut = FLsDepot->IndexElement() >= 0 ? FLsDepot->DonneeCourante() : 0;
    FExt.FraisFacturation = Monnaie::DepuisDouble(FNbFrais->Valeur());
    FExt.Remise = FNbRemise->Valeur();
    FExt.Escompte = FNbEscompte->Valeur();
    FExt.RemisePied = FNbRemisePied->Valeur();
    FExt.EscomptePied = FNbEscomptePied->Valeur();
    FExt.MontantPort = Monnaie::DepuisDouble(FNbPort->Valeur());
    FExt.SeuilFrancoPort = Monnaie::DepuisDouble(FNbFranco->Valeur());
    FExt.EncoursAutorise = Monnaie::DepuisDouble(FNbEncours->Valeur());
    FExt.EncoursDepasse = FLsDepassement->Valeur();
    FExt.UneFactureParBl = FCbFactureBl->Coche();
    FExt.UneFactureParCde = FCbFactureCde->Coche();
    FExt.ExclureRelances = FCbSansRelance->Coche();
    FTiers.Actif = FCbActive->Coche();
    // Spaces inside the IBAN are removed as well as those around it, so "FR76 3000" is stored as
    // "FR763000". The other bank texts are only trimmed at the ends.
    FTiers.Iban = Rogner(FChIban->Texte()).remove(u' ');
    FTiers.Bic = Rogner(FChBic->Texte());
    FTiers.TitulaireCompte = Rogner(FChTitulaire->Texte());
    FTiers.MandatSepa = Rogner(FChMandat->Texte());
    FTiers.MandatPonctuel = FCbMandatPonctuel->Coche();
}

// Copies a family's defaults into the controls, not into FExt; they reach the record when
// LireConditions next runs. An empty or unknown code changes nothing.
void TxVueFicheClient::AppliquerFamille(const QString& code)
{
    if (Rogner(code).isEmpty())
        return;
    const TxFamilleClient f = TxFamillesClient::Lire(Rogner(code));
    if (!f.Existant)
        return;
    // A template: only what the family fills in is copied, once.
    if (!Rogner(f.TypeTarif).isEmpty())
        ChoisirCodeGarde(FLsTypeTarif, f.TypeTarif);
    if (!Rogner(f.CategorieVente).isEmpty())
        ChoisirCodeGarde(FLsCategorie, f.CategorieVente);
    if (!Rogner(f.ModeReglement).isEmpty())
        ChoisirCodeGarde(FLsReglement, f.ModeReglement);
    if (!Rogner(f.SecteurGeo).isEmpty())
        ChoisirCodeGarde(FLsSecteur, f.SecteurGeo);
    // Zero counts as not filled in: with a family fee of 0, a fee of 5.00 already on the form
    // stays at 5.00.
    if (!f.FraisFacturation.EstNul())
        FNbFrais->SetValeur(f.FraisFacturation.VersDouble());
    if (f.IdRepresentant > 0)
        ChoisirTiersGarde(FLsRepresentant, f.IdRepresentant);
    // The boxes are only ever ticked here. A family without the option leaves a box the user has
    // ticked as it is.
    if (f.UneFactureParBl)
        FCbFactureBl->SetCoche(true);
    if (f.UneFactureParCde)
        FCbFactureCde->SetCoche(true);
    MarquerModifiee();
}

QString TxVueFicheClient::CategorieVenteAffichee() { return FLsCategorie ? FLsCategorie->Valeur() : QString(); }

QString TxVueFicheClient::CategorieVenteDeZone(const QString& zone)
{
    if (Rogner(zone).isEmpty())
        return {};
    // When several categories share the zone, the lowest code wins: with "A1" and "B2" the answer
    // is "A1". No match gives an empty string.
    return Rogner(Connexion().ScalaireChaine(QStringLiteral("SELECT FIRST 1 CODE FROM CATEGORIES_VENTE WHERE ZONE = ? ORDER BY CODE"),
                                            {Rogner(zone)}, QString()));
}

void TxVueFicheClient::PoserCategorieVente(const QString& categorie)
{
    if (FLsCategorie)
        ChoisirCodeGarde(FLsCategorie, categorie);
}

// The controls are copied into the records first, so that the checks see what is on screen and not
// the values last loaded.
bool TxVueFicheClient::Valider()
{
    LireIdentite();
    LireConditions();
    return ValiderTiers();
}

// Reads the controls again and does not count on Valider having just run. Returns the stored id as
// text, or an empty string when nothing was saved.
QString TxVueFicheClient::Ecrire()
{
    LireIdentite();
    LireConditions();
    // On copies: a failure leaves the form with what it had.
    const int32_t id = EnregistrerAvecEntreprise([this](TxFicheTiers& t) { return TxClients::Enregistrer(t, FExt); });
    // Returning before Recharger keeps the user's input on screen after a save that did not go
    // through.
    if (id <= 0)
        return {};
    // After a first save this is what puts the new id into FTiers, and with it opens the prices
    // action, the vehicles and the addresses.
    Recharger(id);
    return QString::number(id);
}

void TxVueFicheClient::Recharger(int32_t id)
{
    // Run as a loading so that setting the family list does not trigger its OnChange, which would
    // mark the fresh form as modified and apply the template.
    ExecuterEnChargement([&] {
        TxClients::Lire(id, FTiers, FExt);
        TiersCharge();
        AfficherIdentite();
        AfficherConditions();
        PoserDevise(xLibelleDevise(FTiers.Devise.isEmpty() ? QStringLiteral("EUR") : FTiers.Devise));
        StatutChange();
    });
    // The two pages hang on the customer's id, which goes from 0 to its real value at the first
    // save, so they are filled again here as in Charger.
    RemplirVehicules();
    FPageFe->Remplir(FTiers.Id);
}

bool TxVueFicheClient::SupprimerFiche()
{
    const QString motif = TxClients::MotifNonSuppression(FTiers.Id);
    if (!motif.isEmpty()) {
        Alerter(TxPhrase::DuProgramme(motif));
        return false;
    }
    TxClients::Supprimer(FTiers.Id);
    return true;
}

QString TxVueFicheClient::TitreFiche() { return TitreTiers(Traduire("Nouveau client")); }

QString TxVueFicheClient::SousTitreFiche() { return FTiers.Code; }

bool TxVueFicheClient::BoutonAction(QString& libelle, int& glyphe, bool& actif)
{
    libelle = Traduire("Tarifs et remises");
    glyphe = GlypheEtiquette;
    // Only a stored customer has exceptions to show.
    actif = FTiers.Id > 0;
    return true;
}

void TxVueFicheClient::ExecuterAction()
{
    // Tests the id again in case the action is reached without the button, and the hook because it
    // may not be set.
    if (FTiers.Id > 0 && SurTarifsDuClient)
        SurTarifsDuClient(FTiers.Id);
}

// Gives the notices the bank fields as typed, spaces included; trimming takes place in
// LireConditions.
void TxVueFicheClient::LireChampsAvis(TxFicheTiers& tiers)
{
    tiers.Iban = FChIban->Texte();
    tiers.Bic = FChBic->Texte();
}

} // namespace zov
