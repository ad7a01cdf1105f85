/*
 * Declares two customer screens, a list and a form, each of which fills in the virtual hooks of a
 * shared third-party base class. The list's hooks return SQL fragments and keys from which the
 * base assembles its queries. The form keeps the customer's own data in FExt, beside the common
 * record held by its base, and its protected overrides are the steps that load, validate, write
 * and delete one customer. The public accessors hand out the form's controls as raw pointers.
 */
#pragma once
// The customers: the list "TIERS.CLIENTS" over V_CLIENTS, with "Rendre
// inactif" / "Rendre actif" on the selection, and the customer form
// "TIERS.CLIENTS.FICHE": identity and company from the shared form, then
// "Conditions" (what documents take from the customer, its family and its
// credit), "Banque" and the customer's e-invoicing addresses. The fields it
// does not show keep their values.
#include "data/reference/Clients.h"
#include "screens/18-third-parties/ListeTiers.h"
#include "ui/forms/FicheTiers.h"

namespace zov {

// Only pointers to these types appear below, so a declaration is enough here; code that calls
// through such a pointer must include the full definition.
class TxMenuActif;
class TxPageAdressesFe;
class TxPageVehiculesClientHote;
class TZov_Nombre;

// Supplies just what sets customers apart from the other third parties: query assembly, the common
// columns and the opening sort stay in TxVueListeTiers.
class TxVueClients : public TxVueListeTiers {
    Q_OBJECT
public:
    explicit TxVueClients(QWidget* parent = nullptr);
    TxMenuActif* MenuActif() const { return FMenuActif; }

protected:
    QString Vue() override { return QStringLiteral("V_CLIENTS"); }
    // The leading comma is needed: the base appends this text straight after V.ACTIF, which gives
    // "V.ACTIF, V.FAMILLE FROM V_CLIENTS V". V is the alias the base gives to the view.
    QString ColonnesEnPlus() override { return QStringLiteral(", V.FAMILLE"); }
    void AjouterColonnesEnPlus() override;
    // Ends up as the TYPE_TIERS filter of the key query. An empty text would switch off both that
    // query and the light columns.
    QString TypeTiers() override { return QStringLiteral("CLIENT"); }
    // T is the base's alias for TIERS, and F must be the alias here because the base puts "F."
    // before the extra key columns. The LEFT JOIN keeps a customer without a TIERS_CLIENT row,
    // with a null family.
    QString JointureCles() override { return QStringLiteral(" LEFT JOIN TIERS_CLIENT F ON F.ID_TIERS = T.ID_TIERS"); }
    // Bare names, unlike ColonnesEnPlus: the base adds ", F." for the key query and uses them
    // unchanged in ColonnesLegeres.
    QStringList ColonnesClesEnPlus() override { return {QStringLiteral("FAMILLE")}; }
    QString CleFiche() override { return QStringLiteral("TIERS.CLIENTS.FICHE"); }
    QString NomSingulier() override;
    QString NomPluriel() override;
    bool SupprimerCle(const QString& cle) override;

private:
    // Null at first, and MenuActif returns it without a test.
    TxMenuActif* FMenuActif = nullptr;
};

class TxVueFicheClient : public TxVueFicheTiers {
    Q_OBJECT
public:
    explicit TxVueFicheClient(QWidget* parent = nullptr);
    const TxExtClient& Extension() const { return FExt; }

    // Copies the family's non-empty defaults into the form.
    void AppliquerFamille(const QString& code);

    TZov_ListeDeroulante* LsFamille() const { return FLsFamille; }
    TZov_ListeDeroulante* LsTypeTarif() const { return FLsTypeTarif; }
    TZov_ListeDeroulante* LsCategorie() const { return FLsCategorie; }
    TZov_ListeDeroulante* LsReglement() const { return FLsReglement; }
    TZov_ListeDeroulante* LsRepresentant() const { return FLsRepresentant; }
    TZov_ListeDeroulante* LsTransporteur() const { return FLsTransporteur; }
    TZov_ListeDeroulante* LsSecteur() const { return FLsSecteur; }
    TZov_ListeDeroulante* LsDepot() const { return FLsDepot; }
    TZov_ListeDeroulante* LsDepassement() const { return FLsDepassement; }
    TZov_Nombre* NbRemise() const { return FNbRemise; }
    TZov_Nombre* NbEncours() const { return FNbEncours; }
    TZov_Case* CbFactureBl() const { return FCbFactureBl; }
    TZov_Case* CbFactureCde() const { return FCbFactureCde; }
    TZov_Case* CbSansRelance() const { return FCbSansRelance; }
    TZov_Case* CbActive() const { return FCbActive; }
    TZov_Champ* ChIban() const { return FChIban; }
    TZov_Champ* ChBic() const { return FChBic; }
    TZov_Champ* ChTitulaire() const { return FChTitulaire; }
    TZov_Champ* ChMandat() const { return FChMandat; }
    TxPageAdressesFe* PageAdressesFe() const { return FPageFe; }
    // Null without the vehicle screens or the right to see vehicles.
    TxPageVehiculesClientHote* PageVehicules() const { return FPageVehicules; }

protected:
    void Charger(const QString& cle) override;
    void ApresChargement() override;
    void VerrouChange() override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    // « Tarifs et remises » of a stored customer, through SurTarifsDuClient.
    bool BoutonAction(QString& libelle, int& glyphe, bool& actif) override;
    void ExecuterAction() override;
    // Opening the customer's prices changes nothing in the form.
    bool ActionEnConsultation() override { return true; }
    QString LibelleCode() override;
    TxObjet Sorte() override;
    void DonneesChangeesAilleurs(const QString& cle) override;
    bool CodePris(const QString& code, int32_t id) override;
    TxChampsDeduits ChampsDeduits() override { return {cdCategorieVente}; }
    QString CategorieVenteAffichee() override;
    QString CategorieVenteDeZone(const QString& zone) override;
    void PoserCategorieVente(const QString& categorie) override;
    void LireChampsAvis(TxFicheTiers& tiers) override;

private:
    void ConstruireConditions();
    void ConstruireBanque();
    void ConstruireAdressesFe();
    void RemplirListesClient();
    void AfficherConditions();
    void LireConditions();
    void Recharger(int32_t id);
    void RemplirVehicules();

    // Held by value, and Extension returns a reference to it, so that reference follows later
    // changes and must not outlive the form.
    TxExtClient FExt;
    bool FMultiDepot = false;
    QScrollArea* FPageConditions = nullptr;
    QScrollArea* FPageBanque = nullptr;
    QScrollArea* FZoneFe = nullptr;
    TxPageAdressesFe* FPageFe = nullptr;
    TZov_ListeDeroulante *FLsFamille = nullptr, *FLsTypeTarif = nullptr, *FLsCategorie = nullptr, *FLsReglement = nullptr;
    TZov_ListeDeroulante *FLsRepresentant = nullptr, *FLsTransporteur = nullptr, *FLsSecteur = nullptr, *FLsDepot = nullptr;
    TZov_ListeDeroulante* FLsDepassement = nullptr;
    TZov_Nombre *FNbRemise = nullptr, *FNbEscompte = nullptr, *FNbRemisePied = nullptr, *FNbEscomptePied = nullptr;
    TZov_Nombre *FNbFrais = nullptr, *FNbPort = nullptr, *FNbFranco = nullptr, *FNbEncours = nullptr;
    TZov_Case *FCbFactureBl = nullptr, *FCbFactureCde = nullptr, *FCbSansRelance = nullptr, *FCbActive = nullptr;
    TZov_Champ *FChIban = nullptr, *FChBic = nullptr, *FChTitulaire = nullptr, *FChMandat = nullptr;
    TZov_Case* FCbMandatPonctuel = nullptr;
    // Can stay null for the whole life of the form, so test it before use.
    TxPageVehiculesClientHote* FPageVehicules = nullptr;
};

} // namespace zov
