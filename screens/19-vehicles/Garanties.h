#pragma once
// The warranties of a vehicle on its form: a grid and its buttons placed on
// a page of the form (no surface of their own), editing a copy the form reads
// back when it saves; the warranty dialog.
#include "data/vehicles/Vehicules.h"
#include "ui/foundation/Theme.h"

#include <QObject>
#include <QVector>

#include <functional>

namespace zov {

class TZov_Bouton;
class TZov_Tableau;

class TxCadreGaranties : public QObject {
    Q_OBJECT
public:
    TxCadreGaranties(QObject* fiche, QWidget* page, int x, int y, int largeur, int bas);

    void Montrer(const QVector<TxGarantieVehicule>& garanties);
    QVector<TxGarantieVehicule> Lire() const { return FGaranties; }
    void Rafraichir();

    std::function<bool()> OnModifiable;
    std::function<int32_t()> OnKilometrage;
    std::function<void()> OnModifie;

    TZov_Tableau* Tab() const { return FTab; }
    int Ligne() const { return FLigne; }
    TColor CouleurLigne(int ligne) const;
    void ChoisirLigne(int ligne);
    void Ajouter();
    void Modifier();
    void Retirer();

private:
    bool Modifiable() const { return !OnModifiable || OnModifiable(); }

    TZov_Tableau* FTab = nullptr;
    TZov_Bouton *FBtAjouter = nullptr, *FBtModifier = nullptr, *FBtRetirer = nullptr;
    QVector<TxGarantieVehicule> FGaranties;
    int FLigne = -1;
};

// False when cancelled, the record untouched.
bool SaisirGarantie(TxGarantieVehicule& garantie, const QString& titre);

} // namespace zov
