#pragma once
// The « Vente VO/VN » mode of the document editor: two mode buttons on the
// general page, the links that add stock vehicles and a trade-in, stock
// vehicles proposed in the reference cell, the notice before a deposit
// invoice of a vehicle sale is numbered, the order template of each mode,
// and after a credit note is saved the sales and trade-ins it cancels offered
// back. Installed by InstallerEcransVehicules().
#include "screens/19-vehicles/Installation.h"
#include "core/CataloguePreferences.h"
#include "ui/editor/ExtensionDocument.h"

#include <QVector>

namespace zov {

class TZov_Bouton;
class TZov_Lien;

class TxExtensionVO : public TxExtensionDocument {
public:
    TxExtensionVO(TxVueFicheDevis* fiche, QWidget* page);

    void Montrer() override;
    int Disposer(int x, int y) override;
    bool CacheVehicules() override { return FCache; }
    QVector<TxCodeLibelle> Proposer(const QString& texte) override;
    bool LigneDeReference(const QString& texte, TxLigneVente& ligne) override;
    void ApresEnregistrement() override;
    bool AvantNumeroAcompte() override;
    void AvantImpression(TxDemandeImpression& demande) override;

    TZov_Bouton* BtReparation() const { return FBtReparation; }
    TZov_Bouton* BtVente() const { return FBtVente; }
    TZov_Lien* LnParc() const { return FLnParc; }
    TZov_Lien* LnReprise() const { return FLnReprise; }
    bool ModeVO() const { return FModeVO; }

    void PasserEnVente();
    void RevenirEnReparation();
    void AjouterVehiculesDuParc();
    void AjouterReprise();

private:
    bool PorteDesLignes() const;

    TZov_Bouton *FBtReparation = nullptr, *FBtVente = nullptr;
    TZov_Lien *FLnParc = nullptr, *FLnReprise = nullptr;
    bool FChoix = false;
    bool FModeVO = false;
    bool FCache = false;
    QVector<int32_t> FRetoursVus;
};

// The two order-template preferences of the trade, for the settings screen.
QVector<TxDefinitionPreference> DefinitionsVO();

} // namespace zov
