#pragma once
// Due dates of a document: its schedule's base date, the due date its
// payment terms give, the instalments computed from the document in memory
// and the stored ones. The payments data owns payment terms, typed due dates
// and stored instalments; it installs their reads here when the program
// starts (until then: no terms, no typed or stored instalment).
#include "data/documents/Ventes.h"
#include "data/reference/ModesReglement.h" // TxLigneMode

#include <functional>

namespace zov {

struct TxAppuisEcheances {
    std::function<QVector<TxLigneMode>(const QString& mode)> LignesDuMode;
    std::function<DateHeure(DateHeure base, const TxLigneMode& ligne)> DateDeLigne;
    std::function<QVector<Monnaie>(Monnaie total, const QVector<TxLigneMode>& lignes)> RepartirMontant;
    std::function<bool(const QVector<TxEcheanceSaisie>& echeances, Monnaie total, QVector<TxEcheanceSaisie>& ajustees)>
        AjusterEcheancesSaisies;
    // Stored instalments of a document of the given side, by number.
    std::function<QVector<TxEcheancePiece>(bool achat, qint64 idPiece)> EcheancesStockees;
};

namespace TxPiecesVente {

void DefinirAppuisEcheances(const TxAppuisEcheances& appuis);

DateHeure DateBaseEcheances(const TxPieceVente& piece);
DateHeure PremiereEcheanceDuMode(const QString& code, DateHeure date);
DateHeure EcheanceCalculee(const TxPieceVente& piece);
bool ModeAEcheanceUnique(const QString& code);
QVector<TxEcheancePiece> Echeances(const TxPieceVente& piece);
QVector<TxEcheancePiece> EcheancesEnregistrees(const TxPieceVente& piece);

} // namespace TxPiecesVente
} // namespace zov
