#pragma once
// Records of the neighbouring data that a document carries by value: extra
// field values of a line, typed instalments, the vehicles and planned work of
// a sales document and the workshop data of a repair order. Only their fields
// and clearing live here; the units that read and write them hold the rest.
#include "core/Reparation.h" // TxReparation
#include "core/Zones.h"      // TxValeurZone
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVariant>

#include <cstdint>

namespace zov {

// A due date typed on a document, with the sign of its net amount to pay
// (data/payments/EcheancesSaisies.h stores and adjusts them).
struct TxEcheanceSaisie {
    DateHeure DateEcheance;
    Monnaie Montant;

    static TxEcheanceSaisie De(DateHeure date, Monnaie montant) { return {date, montant}; }
};

// One vehicle of a sales document.
struct TxVehiculeDePiece {
    int32_t Id = 0;         // stored row, 0 before saving
    int32_t IdVehicule = 0; // vehicle file, 0 or less when not on file
    QString Immatriculation;
    QString Marque;
    QString Modele;
    QString Vin;
    int32_t Kilometrage = 0;
    double Heures = 0;

    void Vider() { *this = TxVehiculeDePiece(); }
};

// One planned-work item of a sales document.
struct TxTravailDePiece {
    int32_t Id = 0;
    int32_t IdVehicule = 0;
    int32_t IdTravail = 0;
    bool Rappel = false;
    QString Libelle;
    int32_t Urgence = 0;
    DateHeure AvantLe;
    int32_t AvantKm = 0;
    QString Note;
};

} // namespace zov
