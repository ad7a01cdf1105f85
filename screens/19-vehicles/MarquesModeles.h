#pragma once
// The reference lists of vehicle makes and models: the lists
// "VEHICULES.MARQUES" and "VEHICULES.MODELES" with their vehicle counts and
// their forms (key + ".FICHE"). A make or model that vehicles carry is
// deactivated, not deleted; a model's make is chosen at its creation only.
#include "data/vehicles/Vehicules.h"
#include "ui/forms/FicheReference.h"
#include "ui/lists/ListeReference.h"

class QScrollArea;

namespace zov {

class TZov_Case;
class TZov_Etiquette;
class TZov_ListeDeroulante;

// The open argument of a new model of a make; empty without make.
QString ArgumentNouveauModele(int32_t idMarque);

class TxVueMarquesVehicule : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueMarquesVehicule(QWidget* parent = nullptr);
};

class TxVueModelesVehicule : public TxVueListeReference {
    Q_OBJECT
public:
    explicit TxVueModelesVehicule(QWidget* parent = nullptr);
};

class TxVueFicheMarqueVehicule : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheMarqueVehicule(QWidget* parent = nullptr);
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }
    const TxMarqueVehicule& Marque() const { return FMarque; }

protected:
    void Charger(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;

private:
    void MajUsage();
    QScrollArea* FPageGeneral = nullptr;
    TZov_Champ* FChNom = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiUsage = nullptr;
    TxMarqueVehicule FMarque;
};

class TxVueFicheModeleVehicule : public TxVueFicheReference {
    Q_OBJECT
public:
    explicit TxVueFicheModeleVehicule(QWidget* parent = nullptr);
    TZov_ListeDeroulante* LsMarque() const { return FLsMarque; }
    TZov_Champ* ChNom() const { return FChNom; }
    TZov_Case* CbActif() const { return FCbActif; }
    TZov_Etiquette* EtiUsage() const { return FEtiUsage; }
    const TxModeleVehicule& Modele() const { return FModele; }
    QString TitreOnglet() override;

protected:
    void Charger(const QString& cle) override;
    bool EstNouvelle(const QString& cle) override;
    bool Valider() override;
    QString Ecrire() override;
    bool SupprimerFiche() override;
    QString TitreFiche() override;
    QString SousTitreFiche() override;

private:
    void MajUsage();
    QScrollArea* FPageGeneral = nullptr;
    TZov_ListeDeroulante* FLsMarque = nullptr;
    TZov_Champ* FChNom = nullptr;
    TZov_Case* FCbActif = nullptr;
    TZov_Etiquette* FEtiUsage = nullptr;
    TxModeleVehicule FModele;
};

} // namespace zov
