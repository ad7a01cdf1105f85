#pragma once
// The dialog "Véhicules du document" over a copy of the document's vehicles
// (add one of the file, add a passing one, enter a reading, remove one), and
// the pieces the band's search shares with it: the SELECT of the vehicle
// picks, the pick of a vehicle of the file, the dialog of one vehicle.
// Nothing is written here: the document's save stores what comes back.
#include "data/documents/Voisins.h"
#include "data/vehicles/Vehicules.h"
#include "platform/rtl/DateHeure.h"
#include "ui/editor/BandeVehicules.h"

#include <QVector>

namespace zov {

class TxFenetreDialogue;
class TZov_Bouton;
class TZov_Tableau;

// Column 1 the vehicle id; then registration (else VIN), make, model,
// owner, VIN. :F is the bound search text; only the customer id, an
// integer, is written into the text.
QString xSqlVehiculesSelon(int32_t idClient, bool rivuraSeul);
// The vehicle of the file picked, 0 when none.
int32_t xChoisirVehicule(int32_t idClient);
// Identity of a passing vehicle, reading of any; true when validated.
bool xSaisirVehiculeDePiece(TxVehiculeDePiece& vehicule, const QString& titre);
// The dialog of all the vehicles; true when validated, the lists then set.
bool xSaisirVehicules(QVector<TxVehiculeDePiece>& vehicules, int32_t idClient, QVector<TxCleRenommee>& renommages,
                      DateHeure jour);

// The key changes after one more: a chain ending in avant now ends in
// apres, else the pair is appended. Nothing when the key did not change.
void NoterRenommage(QVector<TxCleRenommee>& renommages, const QString& avant, const QString& apres);

// One run of the vehicles dialog (the gallery builds it without running it).
class TxBoiteVehicules {
public:
    TxBoiteVehicules(const QVector<TxVehiculeDePiece>& vehicules, int32_t idClient, DateHeure jour);
    ~TxBoiteVehicules();
    TxFenetreDialogue* Creer();
    bool Executer();

    QVector<TxVehiculeDePiece> Vehicules;
    QVector<TxCleRenommee> Renommages;
    int32_t IdClient = 0;
    int Ligne = -1;
    DateHeure Jour;
    QVector<TxAtelierVehicule> Ateliers;
    QVector<int32_t> IdsLus;

    TxFenetreDialogue* Form = nullptr;
    TZov_Tableau* Tab = nullptr;
    TZov_Bouton *BtAjouter = nullptr, *BtPassage = nullptr, *BtReleve = nullptr, *BtRetirer = nullptr;

    void Rafraichir();
    void Ajouter();
    void Passage();
    void Releve();
    void Retirer();
    QString Cellule(int ligne, int colonne) const;

private:
    void AssurerAteliers();
};

} // namespace zov
