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

struct TxTravailVehicule; // data/vehicles/Vehicules.h

// One vehicle of a sales document: a copy of what identified it that day
// and the reading taken for the document. The operations that need the
// vehicle file are defined with it (data/vehicles/VehiculesDocuments.cpp).
struct TxVehiculeDePiece {
    int32_t Id = 0;         // stored row, 0 before saving
    int32_t IdVehicule = 0; // vehicle file, 0 or less when not on file
    QString Immatriculation;
    QString Marque;
    QString Modele;
    QString Vin;
    int32_t Kilometrage = 0; // 0 = none
    double Heures = 0;       // 0 = none

    void Vider() { *this = TxVehiculeDePiece(); }
    bool DePassage() const { return IdVehicule <= 0; }
    // "V" and the vehicle's id, else "P" and the registration key, else
    // "N" and the VIN: what lines, sections and ingredients attach to.
    QString Cle() const;
    QString Designation() const;
    // Every field but Id; hours within 0.05.
    bool Egal(const TxVehiculeDePiece& b) const
    {
        return IdVehicule == b.IdVehicule && Immatriculation == b.Immatriculation && Marque == b.Marque
            && Modele == b.Modele && Vin == b.Vin && Kilometrage == b.Kilometrage
            && (Heures - b.Heures < 0.05 && b.Heures - Heures < 0.05);
    }
    // "52 000 km", else "120,5 h", else empty.
    QString Releve() const;
    QString TexteImprime() const;
};

// One planned-work line of a sales document: a work noted on it (Rappel
// false) or a work of the vehicle file it recalls (Rappel true).
struct TxTravailDePiece {
    int32_t Id = 0;
    int32_t IdVehicule = 0;
    int32_t IdTravail = 0; // planned work of the vehicle file, 0 while none
    bool Rappel = false;
    QString Libelle;       // at most 120 characters
    int32_t Urgence = 2;   // 1 to watch, 2 to plan, 3 urgent
    DateHeure AvantLe;
    int32_t AvantKm = 0;
    QString Note;

    void Vider() { *this = TxTravailDePiece(); }
    // Every field but Id, texts exactly.
    bool Egal(const TxTravailDePiece& b) const
    {
        return IdVehicule == b.IdVehicule && IdTravail == b.IdTravail && Rappel == b.Rappel && Libelle == b.Libelle
            && Urgence == b.Urgence && AvantLe == b.AvantLe && AvantKm == b.AvantKm && Note == b.Note;
    }
    // "avant le 01/06/2025 ou 90 000 km".
    QString Echeance() const;
    QString TexteImprime() const;
    // The line as a planned work of the file, noted on `jour`.
    TxTravailVehicule EnTravail(DateHeure jour) const;
    // Label, urgency, due date, due mileage and note of the work.
    void Prendre(const TxTravailVehicule& travail);
};

} // namespace zov
