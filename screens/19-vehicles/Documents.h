/*
 * Declares two page objects that take the form's widget as parent and keep pointers to the
 * controls they place in a scroll area. Remplir or Montrer loads a vehicle, after which
 * ChoisirLigne and Ouvrir work on the loaded rows.
 */
#pragma once
// Two read-only pages of the vehicle form: the sales documents that carry the
// vehicle, and the cost price of a garage vehicle (its purchase, edited with
// the vehicle, and the internal transfers booked on it).
#include "data/vehicles/Vehicules.h"
#include "data/vehicles/VehiculesDocuments.h"

#include <QObject>
#include <QVector>

#include <functional>

class QScrollArea;

namespace zov {

class TZov_Bouton;
class TZov_Champ;
class TZov_Date;
class TZov_Etiquette;
class TZov_Nombre;
class TZov_Tableau;

class TxPageDocumentsVehicule : public QObject {
    Q_OBJECT
public:
    TxPageDocumentsVehicule(QWidget* fiche, int largeur, int bas);

    QScrollArea* Page() const { return FPage; }
    void Remplir(int32_t idVehicule);
    void ChoisirLigne(int ligne);
    void Ouvrir();

    TZov_Tableau* Tab() const { return FTab; }
    TZov_Etiquette* EtiNombre() const { return FEtiNombre; }
    const QVector<TxDocumentDeVehicule>& Documents() const { return FDocuments; }

private:
    QScrollArea* FPage = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtOuvrir = nullptr;
    TZov_Etiquette* FEtiNombre = nullptr;
    // The grid's row l is element l here, so the row count must be set again after a change.
    QVector<TxDocumentDeVehicule> FDocuments;
    // Chosen row, -1 when there is none; it is set back to -1 on each load.
    int FLigne = -1;
};

class TxPageRevientVehicule : public QObject {
    Q_OBJECT
public:
    TxPageRevientVehicule(QWidget* fiche, int largeur, int bas);

    QScrollArea* Page() const { return FPage; }
    void Montrer(const TxVehicule& vehicule);
    // Counterpart of Montrer: writes the purchase fields into the given vehicle.
    void Lire(TxVehicule& vehicule) const;
    bool ADesDonnees() const;
    void ChoisirLigne(int ligne);
    void Ouvrir();

    // Called after a user's edit, not while Montrer fills the fields; may be left unset.
    std::function<void()> OnModifie;
    std::function<bool()> OnModifiable;

    TZov_Nombre* NbAchat() const { return FNbAchat; }
    TZov_Nombre* NbCessions() const { return FNbCessions; }
    TZov_Nombre* NbRevient() const { return FNbRevient; }
    TZov_Tableau* Tab() const { return FTab; }
    TZov_Etiquette* EtiNombre() const { return FEtiNombre; }

private:
    void ChampChange();
    // Reads FCessions and the purchase price, and writes both computed fields.
    void RecalculerRevient();

    QScrollArea* FPage = nullptr;
    TZov_Date* FDtAchat = nullptr;
    TZov_Nombre *FNbAchat = nullptr, *FNbCessions = nullptr, *FNbRevient = nullptr;
    TZov_Champ* FChAcheteA = nullptr;
    TZov_Tableau* FTab = nullptr;
    TZov_Bouton* FBtOuvrir = nullptr;
    TZov_Etiquette* FEtiNombre = nullptr;
    // Drafts included; the total leaves them out.
    QVector<TxCessionDeVehicule> FCessions;
    int FLigne = -1;
    // True while Montrer runs.
    bool FEnMontre = false;
};

} // namespace zov
