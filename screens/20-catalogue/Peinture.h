/*
 * Declares thin list views, which add nothing but a constructor, and forms that plug into
 * TxVueFiche by overriding its load, check, save, delete and title steps. Each form keeps the
 * record it is working on next to pointers to its controls; the public accessors expose both for
 * reading, while the steps themselves stay protected.
 */
#pragma once
// The body-shop paint references: the paint prices "VEHICULES.PEINTURE"
// (a code carried by vehicles is deactivated, not deleted) and the table of
// paint-hour reductions "VEHICULES.ABATTEMENTS", each a list and its form.
#include "data/documents/IngredientsPiece.h"
#include "data/vehicles/Vehicules.h"
#include "ui/forms/Fiche.h"
#include "ui/lists/ListeReference.h"

namespace zov {

// Pointers are all this header needs of the controls, so declarations are enough and the control
// headers stay out of it.
class TZov_Case;
class TZov_Champ;
class TZov_Etiquette;
class TZov_Nombre;

// "À partir de 10,5 h".
QString xLibelleSeuil(double heures);

class TxVueTarifsPeinture : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueTarifsPeinture(QWidget* parent = nullptr);
};

class TxVueAbattementsPeinture : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueAbattementsPeinture(QWidget* parent = nullptr);
};

// Edits one paint price. The code may change even after saving, because the record is identified
// by its id.
class TxVueFicheTarifPeinture : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheTarifPeinture(QWidget* parent = nullptr);
    TZov_Champ* ChCode() const { return FChCode; }
    TZov_Champ* ChLibelle() const { return FChLibelle; }
    TZov_Nombre* NbIngredient() const { return FNbIngredient; }
    TZov_Nombre* NbSupplement() const { return FNbSupplement; }
    TZov_Nombre* NbPriseEnCharge() const { return FNbPriseEnCharge; }
    TZov_Nombre* NbTarifHoraire() const { return FNbTarifHoraire; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }
    const TxTarifPeinture& Tarif() const { return FTarif; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    TxObjet Designation() override;

private:
    // Must run after FTarif has been set, since it reads the record and not the controls.
    void MontrerUsage();
    TZov_Champ *FChCode = nullptr, *FChLibelle = nullptr;
    TZov_Nombre *FNbIngredient = nullptr, *FNbSupplement = nullptr, *FNbPriseEnCharge = nullptr, *FNbTarifHoraire = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiUsage = nullptr;
    // The record as last loaded or saved. Typed values reach it through Ecrire only.
    TxTarifPeinture FTarif;
};

// Edits one threshold and its percentage. There is no code: the threshold in hours is what must be
// unique.
class TxVueFicheAbattementPeinture : public TxVueFiche {
    Q_OBJECT
public:
    explicit TxVueFicheAbattementPeinture(QWidget* parent = nullptr);
    TZov_Nombre* NbHeures() const { return FNbHeures; }
    TZov_Nombre* NbTaux() const { return FNbTaux; }
    TZov_Etiquette* EtiAide() const { return FEtiAide; }
    const TxAbattementPeinture& Palier() const { return FPalier; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;
    TxObjet Designation() override;

private:
    TZov_Nombre *FNbHeures = nullptr, *FNbTaux = nullptr;
    TZov_Etiquette* FEtiAide = nullptr;
    // Its Id tells a new tier from an existing one and goes along with the duplicate check.
    TxAbattementPeinture FPalier;
};

} // namespace zov
