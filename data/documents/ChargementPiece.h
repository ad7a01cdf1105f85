#pragma once
// Reading a stored document whole (header, lines with their extra-field
// values, typed due dates, vehicles and planned work, section titles, paint
// ingredients, workshop data), the lines of a document alone, and the recent
// documents of a third party. Typed due dates and vehicles belong to the
// payments and vehicle data: they install their reads here when the program
// starts (until then a document loads without them).
#include "data/documents/Ventes.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>
#include <QVector>

#include <cstdint>
#include <functional>

namespace zov {

// One line of a third party's document list.
struct TxPieceDuTiers {
    qint64 Id = 0;
    QString TypePiece;
    QString Numero; // with ".NN" above the first version
    DateHeure DatePiece;
    QString Etat;
    QString Suivi;
    QString Objet;
    Monnaie TotalHt; // net total before tax
    Monnaie TotalTtc;
};

// The reads loading takes from the data above the documents.
struct TxLecturesVehiculesPiece {
    std::function<QVector<TxVehiculeDePiece>(qint64 idPiece)> Vehicules;
    std::function<QVector<TxTravailDePiece>(qint64 idPiece)> Travaux;
};
using TxLectureEcheancesSaisies = std::function<QVector<TxEcheanceSaisie>(bool achat, qint64 idPiece)>;

namespace TxPiecesVente {

// Empty functions: documents load without vehicles or typed due dates.
void DefinirLecturesVehicules(const TxLecturesVehiculesPiece& lectures);
void DefinirLectureEcheancesSaisies(const TxLectureEcheancesSaisies& lecture);

// The stored document, or a cleared record (Existant false, Id 0) for an id
// of 0 or less or without a header row: a missing document is no error here.
TxPieceVente Charger(qint64 id);
// The stored lines in ORDRE, then ID_LIGNE order, with their extra fields.
QVector<TxLigneVente> LignesDuDocument(qint64 id);
// The last `nombre` documents (at least one) of a customer (sales side) or a
// supplier (purchase side), newest first; empty for an id of 0 or less.
QVector<TxPieceDuTiers> PiecesDuTiers(int idTiers, bool achat, int nombre);

} // namespace TxPiecesVente
} // namespace zov
