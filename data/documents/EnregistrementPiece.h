#pragma once
// Saving a sales or purchase document of any kind, new or stored, as a draft
// or numbered: the record is recomputed and checked, the customer's credit
// limit asked, then one transaction (joining the caller's) re-reads what
// other workstations did, takes the number, writes the header under its row
// version, the lines, typed instalments and sales extras, and applies the
// effects. A failure anywhere rolls everything back, number included, and
// leaves the caller's record as it was; after the commit the record holds
// the id, number, state, row version and times the database gave.
//
// The vehicles, readings and planned work belong to the vehicles data, the
// typed instalments to the payments data: both sit above this folder and
// install their writes here when the program starts (InstallerFiltreParcVO,
// InstallerAppuisPaiements). Without them a document that carries vehicles
// or typed instalments is refused rather than saved without them.
#include "data/documents/Ventes.h"

#include <functional>

namespace zov {

struct TxAppuisEnregistrementVehicules {
    // Before the transaction: normalised in place; refuses an unidentified
    // or doubled vehicle.
    std::function<void(QVector<TxVehiculeDePiece>& vehicules)> ControlerVehicules;
    // Before the transaction: only the work of the document's vehicles, normalised.
    std::function<void(QVector<TxTravailDePiece>& travaux, const QVector<TxVehiculeDePiece>& vehicules)>
        ControlerTravaux;
    // Inside the transaction, in this order.
    std::function<void(qint64 idPiece, const QVector<TxVehiculeDePiece>& vehicules)> EcrireVehicules;
    std::function<void(qint64 idPiece, DateHeure datePiece)> ReleverCompteurs;
    std::function<QVector<TxVehiculeDePiece>(qint64 idPiece)> VehiculesDuDocument;
    std::function<void(qint64 idPiece, DateHeure datePiece, QVector<TxTravailDePiece>& travaux,
                       const QVector<int32_t>& faits)>
        EcrireTravaux;
};

struct TxAppuisEnregistrementEcheances {
    // The typed instalments with the last one absorbing the difference to
    // the total; false when they do not fit it.
    std::function<bool(const QVector<TxEcheanceSaisie>& echeances, Monnaie total, QVector<TxEcheanceSaisie>& ajustees)>
        AjusterEcheancesSaisies;
    // Replaces the document's typed instalments, inside the transaction.
    std::function<void(bool achat, qint64 idPiece, const QVector<TxEcheanceSaisie>& echeances)> EcrireEcheancesSaisies;
};

namespace TxPiecesVente {

void DefinirAppuisEnregistrementVehicules(const TxAppuisEnregistrementVehicules& appuis);
void DefinirAppuisEnregistrementEcheances(const TxAppuisEnregistrementEcheances& appuis);

// A draft stays a draft, a numbered document keeps its number.
qint64 EnregistrerBrouillon(TxPieceVente& piece);
// Numbers and validates a draft or a new document.
qint64 EnregistrerValide(TxPieceVente& piece);
// The document id; `piece` is updated only once the save has committed.
qint64 EnregistrerInterne(TxPieceVente& piece, bool valider);

} // namespace TxPiecesVente
} // namespace zov
