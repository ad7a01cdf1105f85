#pragma once
// The record form shared by the third parties that are not customers
// (suppliers, representatives, carriers): a header with the code and, for
// kinds with a legal identity, status, identifier, APE code, VAT and the
// "Annuaire" button; an "Identité" page with the addresses (one at a time,
// with their billing and delivery roles) and the contacts; an "Entreprise"
// page with what the company directory published. The third party is one
// TxFicheTiers held by the form; the subclass reads and saves it through its
// data holder, in the order its Charger and Ecrire follow:
//   Charger: read, TiersCharge, (copy: ReprendreEntrepriseCopiee), AfficherIdentite, own fields, StatutChange;
//   Ecrire:  LireIdentite, own fields, save with EnregistrerEntreprise in the same transaction, then reload.
#include "data/catalogue/Identite.h"
#include "data/reference/Annuaire.h"
#include "data/reference/Tiers.h"
#include "data/reference/TiersEntreprise.h"
#include "ui/forms/Fiche.h"

class QScrollArea;

namespace zov {

class TxLiaisonVille;
class TxPageEntreprise;
class TZov_Case;
class TZov_Liste;
class TZov_ListeDeroulante;
class TZov_Memo;

class TxVueFicheTiers : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheTiers(QWidget* parent = nullptr);

    void ConstruirePages();
    void RemplirListes();
    void AfficherIdentite();
    void LireIdentite();
    void StatutChange();
    void MajNumeroTva();
    // The data service's warnings on the identifiers as the fields stand
    // (keys of the SIREN or SIRET, the VAT number, the IBAN, the BIC).
    void MajAvis();
    QString ZonePays() const;
    // 1 status, 2 identifier scheme, 3 country of the billing address.
    void IdentiteChange(int changement);
    // The company data to write for a saved id, in the caller's transaction.
    void EnregistrerEntreprise(int32_t id);
    // The record written by enregistrer (on a copy of FTiers, its id back)
    // with its company data, in one transaction: a failure leaves neither and
    // goes on to the form's save. The id, 0 when nothing was written.
    int32_t EnregistrerAvecEntreprise(const std::function<int32_t(TxFicheTiers&)>& enregistrer);
    void ReprendreEntrepriseCopiee(int32_t idSource);
    void ReprendreEntreprise(const TxEtablissementAnnuaire& etablissement);
    void ActualiserEntreprise();
    void ChercherDansAnnuaire();
    void MontrerContacts();
    void MajTheme() override;

    void AfficherAdresseCourante();
    void LireAdresseCourante();
    void MajCompteurs();
    void AfficherContacts();
    void AdressePrecedente();
    void AdresseSuivante();
    void AjouterAdresse();
    void SupprimerAdresse();
    void AjouterContact();
    void ModifierContact();
    void SupprimerContact();

    const TxFicheTiers& Tiers() const { return FTiers; }
    TxFicheTiers& Tiers() { return FTiers; }
    const TxEntrepriseTiers& Entreprise() const { return FEntreprise; }
    bool EntrepriseASauver() const { return FEntrepriseASauver; }
    int IdxAdresse() const { return FIdxAdresse; }
    int IdxContact() const { return FIdxContact; }

    TZov_Champ* ChCode() const { return FChCode; }
    TZov_ListeDeroulante* LsStatut() const { return FLsStatut; }
    TZov_ListeDeroulante* LsTypeIdent() const { return FLsTypeIdent; }
    TZov_Champ* ChIdentifiant() const { return FChIdentifiant; }
    TZov_Champ* ChApe() const { return FChApe; }
    TZov_Case* CbTva() const { return FCbTva; }
    TZov_Champ* ChNumTva() const { return FChNumTva; }
    TZov_Bouton* BtAnnuaire() const { return FBtAnnuaire; }
    TxPageEntreprise* PageEntreprise() const { return FOngletEntreprise; }
    TZov_ListeDeroulante* LsCivilite() const { return FLsCivilite; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Memo* MmAdresse() const { return FMmAdresse; }
    TZov_Champ* ChCp() const { return FChCp; }
    TZov_Champ* ChVille() const { return FChVille; }
    TZov_ListeDeroulante* LsPays() const { return FLsPays; }
    TZov_Case* CbFacturation() const { return FCbFacturation; }
    TZov_Case* CbLivraison() const { return FCbLivraison; }
    TZov_Etiquette* EtiCompteur() const { return FEtiCompteur; }
    TZov_Etiquette* EtiRoles() const { return FEtiRoles; }
    TZov_Etiquette* EtiContacts() const { return FEtiContacts; }
    TZov_Bouton* BtAdrPrec() const { return FBtAdrPrec; }
    TZov_Bouton* BtAdrSuiv() const { return FBtAdrSuiv; }
    TZov_Bouton* BtAdrSuppr() const { return FBtAdrSuppr; }
    TZov_Bouton* BtCtModif() const { return FBtCtModif; }
    TZov_Bouton* BtCtSuppr() const { return FBtCtSuppr; }
    TZov_Liste* ListeContacts() const { return FListeContacts; }
    QScrollArea* PageIdentite() const { return FPageIdentite; }
    TxLiaisonVille* Liaison() const { return FLiaison; }

protected:
    // The main billing address's name, else the given label for a new record, else the code.
    QString TitreTiers(const QString& nouveau) const;
    // The banner's currency button (shown only by forms that set a currency).
    void ChoisirDevise() override;
    bool CibleHistorique(QString& table, int64_t& id) override;
    // "0" and a copy open a record still to create, as the empty key does.
    bool EstNouvelle(const QString& cle) override;
    virtual QString LibelleCode() = 0;
    virtual bool AvecIdentite() { return true; }
    virtual int HauteurEnteteEnPlus() { return 0; }
    virtual void CompleterEntete() {}
    virtual bool CodePris(const QString& code, int32_t id) = 0;
    virtual bool ValiderTiers();
    virtual void TiersCharge();
    // The fields a subclass keeps that the warnings read (the bank page).
    virtual void LireChampsAvis(TxFicheTiers& tiers) { (void)tiers; }
    virtual TxChampsDeduits ChampsDeduits() { return {}; }
    virtual QString CategorieVenteAffichee() { return {}; }
    virtual QString CategorieVenteDeZone(const QString& zone) { (void)zone; return {}; }
    virtual void PoserCategorieVente(const QString& categorie) { (void)categorie; }

    // A scrolling page of the form, its content at least 900 px wide.
    QWidget* Page(QScrollArea*& zone, int hauteur);
    TxObjet Designation() override;
    // What the form makes, for its wait: « le client », « le fournisseur »…,
    // its name and code once found landed.
    TxObjet ObjetEnAttente() override { return Sorte(); }
    // « le client DUPONT Jean (CLI0000001) ».
    TxObjet ObjetSupprime() override;
    virtual TxObjet Sorte() = 0;
    bool eventFilter(QObject* objet, QEvent* e) override;
    TxFicheTiers FTiers;

private:
    void ConstruireEntete();
    void TeinterEntete();
    void ConstruirePageIdentite();
    void ConstruireContacts(QWidget* page, int y);
    void ConstruirePageEntreprise();
    void RoleChange(bool facturation);

    int FIdxAdresse = -1;
    int FIdxContact = -1;
    TZov_Champ* FChCode = nullptr;
    TZov_ListeDeroulante* FLsStatut = nullptr;
    TZov_ListeDeroulante* FLsTypeIdent = nullptr;
    TZov_Champ* FChIdentifiant = nullptr;
    TZov_Champ* FChApe = nullptr;
    TZov_Case* FCbTva = nullptr;
    TZov_Champ* FChNumTva = nullptr;
    TZov_Bouton* FBtAnnuaire = nullptr;
    QScrollArea* FPageEntreprise = nullptr;
    TxPageEntreprise* FOngletEntreprise = nullptr;
    TxEntrepriseTiers FEntreprise;
    bool FEntrepriseASauver = false;
    QScrollArea* FPageIdentite = nullptr;
    TZov_ListeDeroulante* FLsCivilite = nullptr;
    TZov_Champ* FChNom = nullptr;
    TZov_Memo* FMmAdresse = nullptr;
    TZov_Champ* FChCp = nullptr;
    TZov_Champ* FChVille = nullptr;
    TZov_ListeDeroulante* FLsPays = nullptr;
    TZov_Case* FCbFacturation = nullptr;
    TZov_Case* FCbLivraison = nullptr;
    TZov_Etiquette* FEtiCompteur = nullptr;
    TZov_Etiquette* FEtiRoles = nullptr;
    TZov_Bouton *FBtAdrPrec = nullptr, *FBtAdrSuiv = nullptr, *FBtAdrAjout = nullptr, *FBtAdrSuppr = nullptr;
    TZov_Liste* FListeContacts = nullptr;
    TZov_Etiquette* FEtiContacts = nullptr;
    TZov_Bouton *FBtCtAjout = nullptr, *FBtCtModif = nullptr, *FBtCtSuppr = nullptr;
    bool FEcritureInterne = false;
    TxLiaisonVille* FLiaison = nullptr;
};

} // namespace zov
