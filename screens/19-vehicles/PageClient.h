#pragma once
// The page "Véhicules" of the customer form: the vehicles the customer holds,
// « Nouveau véhicule » already held by the customer and « Ouvrir le véhicule ».
// The customer form refills it when a vehicle form saves.
#include "data/vehicles/Vehicules.h"
#include "ui/forms/PageVehiculesClient.h"

#include <QVector>

class QScrollArea;

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;
class TZov_Tableau;

class TxPageVehiculesClient : public TxPageVehiculesClientHote {
public:
    explicit TxPageVehiculesClient(QObject* proprietaire);

    QWidget* Page() const override;
    void Remplir(int32_t idClient) override;

    TZov_Tableau* Tab() const { return FTab; }
    TZov_Bouton* BtNouveau() const { return FBtNouveau; }
    TZov_Bouton* BtOuvrir() const { return FBtOuvrir; }
    TZov_Etiquette* EtiAttente() const { return FEtiAttente; }
    QString TexteCellule(int ligne, int colonne) const;
    void ChoisirLigne(int ligne);
    void Nouveau();
    void OuvrirVehicule();

protected:
    bool eventFilter(QObject* objet, QEvent* evenement) override;

private:
    void MajBoutons();
    void Disposer();

    QScrollArea* FPage = nullptr;
    QWidget* FContenu = nullptr;
    TZov_Etiquette *FEtiTitre = nullptr, *FEtiAttente = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton *FBtNouveau = nullptr, *FBtOuvrir = nullptr;
    int32_t FIdClient = 0;
    QVector<TxVehiculeDeClient> FVehicules;
    int FLigne = -1;
};

} // namespace zov
