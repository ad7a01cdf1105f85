#pragma once
// The "Travaux à prévoir" box of a sales document: vehicle by vehicle, the
// document's planned-work lines and the vehicle file's work still to do;
// noting, changing, recalling, marking done and removing work, on copies
// the caller takes back. Nothing is written to the database here: the
// document's save does it.
#include "data/documents/Voisins.h"
#include "data/vehicles/Vehicules.h"

#include <QVector>

class QDialog;

namespace zov {

class TZov_Bouton;
class TZov_Etiquette;
class TZov_ListeDeroulante;
class TZov_Tableau;
class TxFenetreDialogue;

// One row of the box: a line of the document, or a planned work of the file.
struct TxRangTravail {
    bool SurDocument = false;
    int Index = 0;
};

class TxBoiteTravaux {
public:
    TxBoiteTravaux(const QVector<TxTravailDePiece>& travaux, const QVector<int32_t>& faits,
                   const QVector<TxVehiculeDePiece>& vehicules, bool modifiable);
    ~TxBoiteTravaux();
    TxBoiteTravaux(const TxBoiteTravaux&) = delete;
    TxBoiteTravaux& operator=(const TxBoiteTravaux&) = delete;

    // Builds the window and its rows; Executer runs it modally and tells
    // whether the lists were validated.
    void Construire();
    bool Executer();

    void Remplir();
    void MajBoutons();
    const TxRangTravail* RangCourant() const;
    void ChoisirLigne(int ligne);
    void VehiculeChoisi(int32_t idVehicule);
    void Noter();
    void Modifier();
    void Rappeler();
    void Fait();
    void Retirer();
    QString Texte(int ligne, int colonne) const;

    QVector<TxVehiculeDePiece> Vehicules;
    QVector<TxTravailDePiece> Travaux;
    QVector<int32_t> Faits;
    QVector<QVector<TxTravailVehicule>> Fiches;
    bool Modifiable = false;
    int Courant = -1;
    QVector<TxRangTravail> Rangs;
    int Ligne = -1;

    TxFenetreDialogue* Form = nullptr;
    TZov_ListeDeroulante* LsVehicule = nullptr;
    TZov_Etiquette* EtVehicule = nullptr;
    TZov_Tableau* Tab = nullptr;
    TZov_Bouton *BtNoter = nullptr, *BtModifier = nullptr, *BtRappeler = nullptr, *BtFait = nullptr,
                *BtRetirer = nullptr;

private:
    bool EstFait(int32_t id) const { return Faits.contains(id); }
    bool Saisir(const QString& titre, TxTravailVehicule& travail);
};

// Runs the box; on a validation of a modifiable document the lists take the
// box's and the answer is true, otherwise both are unchanged.
bool xSaisirTravaux(QVector<TxTravailDePiece>& travaux, QVector<int32_t>& faits,
                    const QVector<TxVehiculeDePiece>& vehicules, bool modifiable);

} // namespace zov
