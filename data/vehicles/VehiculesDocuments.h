#pragma once
// The vehicles and planned work a sales document carries: reading them,
// checking them before a save, writing them inside the document's saving
// transaction (never alone: each write refuses to run outside one), their
// copy to a new version and their merging in a batch transfer; the
// readings carried to the vehicle file, and what the vehicle screens show
// of the documents that name a vehicle.
#include "data/documents/Voisins.h" // TxVehiculeDePiece, TxTravailDePiece
#include "data/vehicles/Vehicules.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// One document that names a vehicle.
struct TxDocumentDeVehicule {
    qint64 IdPiece = 0;
    QString TypePiece;
    QString Numero; // empty for a draft
    DateHeure DatePiece;
    int32_t IdTiers = 0;
    QString Client; // name of the principal billing address, else the code
    int32_t Kilometrage = 0;
    double Heures = 0;
};

// One internal-transfer document ("CESINT") of a vehicle.
struct TxCessionDeVehicule {
    qint64 IdPiece = 0;
    QString Numero;
    DateHeure DatePiece;
    QString Objet;
    Monnaie Cout; // net total before tax
    bool Brouillon = false;
};

// --- Vehicles of a document

// The stored vehicle as a document vehicle; cleared for a key of 0 or less.
TxVehiculeDePiece VehiculeDePiece(int32_t idVehicule);
QVector<TxVehiculeDePiece> VehiculesDuDocument(qint64 idPiece);
// Every Id 0, so that a copied document inserts its rows anew.
QVector<TxVehiculeDePiece> VehiculesPourCopie(const QVector<TxVehiculeDePiece>& vehicules);
QString TexteVehiculesImprime(const QVector<TxVehiculeDePiece>& vehicules);
// Before the save's transaction: normalised in place, refused when a vehicle
// is unidentified or named twice.
void ControlerVehiculesDocument(QVector<TxVehiculeDePiece>& vehicules);
// Inside the save: stale rows deleted, unchanged ones only reordered.
void EnregistrerVehiculesDocument(qint64 idPiece, const QVector<TxVehiculeDePiece>& vehicules);
// Inside the save: a reading later and higher than the file's is carried to it.
void ReporterReleves(qint64 idPiece, DateHeure datePiece);
// Inside the new version's transaction; only into a target without vehicles.
void CopierVehiculesDocument(qint64 idSource, qint64 idCible);
void FusionnerVehicules(QVector<TxVehiculeDePiece>& cible, const QVector<TxVehiculeDePiece>& source);
QVector<TxDocumentDeVehicule> DocumentsDuVehicule(int32_t idVehicule);
QVector<TxCessionDeVehicule> CessionsDuVehicule(int32_t idVehicule);

// --- Planned work of a document

QVector<TxTravailDePiece> TravauxDuDocument(qint64 idPiece);
// Before the save's transaction: lines of a vehicle not on the document (or
// not on file) dropped, labels trimmed and cut to 120, urgency into 1..3.
void ControlerTravauxDocument(QVector<TxTravailDePiece>& lignes, const QVector<TxVehiculeDePiece>& vehicules);
// Inside the save: the lines come back with their keys and planned works.
void EnregistrerTravauxDocument(qint64 idPiece, DateHeure datePiece, QVector<TxTravailDePiece>& lignes,
                                const QVector<int32_t>& faits);
// Inside the new version's transaction: the lines as recalls.
void CopierTravauxDocument(qint64 idSource, qint64 idCible);
// Every Id 0 and every line a recall.
QVector<TxTravailDePiece> TravauxPourCopie(const QVector<TxTravailDePiece>& lignes);
void FusionnerTravaux(QVector<TxTravailDePiece>& cible, const QVector<TxTravailDePiece>& source);
// Works still to do of the vehicle that the document neither carries nor closes.
QVector<TxTravailVehicule> TravauxAProposer(int32_t idVehicule, const QVector<TxTravailDePiece>& lignes,
                                            const QVector<int32_t>& faits);
int32_t VehiculeDuTravail(int32_t idTravail);
QString TexteTravauxImprime(const QVector<TxTravailDePiece>& lignes, const QVector<TxVehiculeDePiece>& vehicules);
// The registration, else the VIN, of the document's first vehicle of that
// file id (above 0); empty when none.
QString ImmatriculationDuVehicule(int32_t idVehicule, const QVector<TxVehiculeDePiece>& vehicules);
// Shown before a document is deleted; empty when no noted work is still to do.
QString AvisSuppressionTravaux(qint64 idPiece);

} // namespace zov
