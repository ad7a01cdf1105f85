#pragma once
// Deposit invoices numbered with the payment they acknowledge (one
// transaction), and the small services around deposits: fitting the single
// line to the amount paid, the warning when deposits exceed their origin,
// the payments of a document or still open for a third party, and the
// deposits an invoice deducts. Payments, instalments and allocations belong
// to the payments data, which installs its services here when the program
// starts (InstallerAppuisPaiements); until then a deposit cannot be numbered
// with its payment and the lists are empty.
#include "data/documents/Ventes.h"

#include <functional>

namespace zov {

// The payment typed with a deposit invoice.
struct TxPaiementAcompte {
    DateHeure DateReglement; // 0 = today, the default of a new payment
    Monnaie Montant;         // positive
    QString ModeReglement;
    QString Moyen;
    QString Reference;
    int32_t IdBanque = 0;            // 0 or less = the default bank
    qint64 IdReglementExistant = 0;  // allocate this stored payment instead of making one
};

// What the documents read of an instalment of the payments data.
struct TxEcheanceAPayer {
    qint64 Id = 0;
    int32_t IdTiers = 0;
    Monnaie Reste;
    bool Soldee = false;
};

// What the documents read and write of a payment of the payments data.
struct TxReglementPiece {
    qint64 Id = 0;
    QString Numero;
    QString Nature; // ENCAISSEMENT, DECAISSEMENT, ...
    int32_t IdTiers = 0;
    DateHeure DateReglement;
    Monnaie Montant;
    QString ModeReglement;
    QString Moyen;
    QString Reference;
    int32_t IdBanque = 0;
    DateHeure SupprimeLe;
    bool Existant = false;
    bool Annule = false;
    bool Valide = false;
    Monnaie NonAffecte;
};

struct TxAffectationPiece {
    qint64 IdReglement = 0;
    qint64 IdEcheance = 0;
};

struct TxPoseAcompte {
    qint64 IdEcheance = 0;
    Monnaie Montant;
};

// The customer services, or their supplier twins when `achat`; all run in
// the caller's transaction.
struct TxAppuisReglementsPiece {
    std::function<QVector<TxEcheanceAPayer>(bool achat, qint64 idPiece)> EcheancesDuDocument;
    // A new payment with its defaults (nature, today, terms, default bank).
    std::function<TxReglementPiece(bool achat, int32_t idTiers)> Nouveau;
    // Saves a new payment built from Nouveau with the record's date, amount,
    // terms, means, reference and bank; its id.
    std::function<qint64(bool achat, const TxReglementPiece& reglement, const QVector<TxPoseAcompte>& poses)> Enregistrer;
    std::function<void(bool achat, qint64 idReglement, const QVector<TxPoseAcompte>& poses)> Affecter;
    // Existant false when the payment is gone.
    std::function<TxReglementPiece(bool achat, qint64 idReglement)> Lire;
    std::function<QVector<TxReglementPiece>(bool achat, int32_t idTiers)> DuTiers;
    std::function<QVector<TxAffectationPiece>(bool achat, qint64 idReglement)> AffectationsDuReglement;
    std::function<QVector<TxAffectationPiece>(bool achat, qint64 idEcheance)> AffectationsDeLEcheance;
    std::function<void(bool achat, qint64 idReglement, const QString& motif)> Supprimer;
    std::function<void(bool achat, qint64 idReglement, qint64 idEcheance)> Desaffecter;
};

// One rate's share of a deposit.
struct TxPartAcompte {
    double Taux = 0;
    Monnaie Ht;
    Monnaie Tva;
    Monnaie Ttc;
};

namespace TxPiecesVente {

void DefinirAppuisReglements(const TxAppuisReglementsPiece& appuis);
const TxAppuisReglementsPiece& AppuisReglements();

// Numbers the draft deposit invoice and records its payment in one
// transaction; the record then holds the stored invoice. Its id.
qint64 ValiderAcompte(TxPieceVente& piece, const TxPaiementAcompte& paiement);
// A deposit, including tax, spread over the rates of a VAT breakdown that
// carry a positive amount, in proportion to each one's amount including
// tax: each part to the cent with halves to the even cent, the last taking
// the remainder, its base its amount without the rate's VAT. A deposit pays
// for goods and services at their own rates: the deposit invoice of a
// mixed-rate order has one line per part, the request prints them.
QVector<TxPartAcompte> PartsAcompte(Monnaie acompte, const QVector<TxVentilationTva>& ventilation);
// Fits the deposit invoice so that the net to pay is the amount, or the
// nearest below it: its single priced line, or, one line per rate, each
// line's share of the amount; false and the record unchanged when it cannot.
bool AjusterAcompte(TxPieceVente& piece, Monnaie montant);
// What the deposit invoices an invoice deducts (stored: those it deducted;
// not yet: those it will) invoiced at each rate, in the order of the rates.
QVector<TxVentilationTva> VentilationAcomptesDeduits(const TxPieceVente& facture);
// The amount and the deposits already invoiced from the same origin exceed
// the origin's total including VAT.
bool AcompteDepasseOrigine(const TxPieceVente& piece, Monnaie montant, QString& libelleOrigine, Monnaie& totalOrigine,
                           Monnaie& dejaFacture);
// The payments allocated to the document's instalments, each once.
QVector<TxReglementPiece> ReglementsAffectes(qint64 idPiece);
// The third party's receipts or disbursements with an unallocated part.
QVector<TxReglementPiece> ReglementsDisponibles(int32_t idTiers, bool achat);
// The deposit invoices the document deducts, in id order.
QVector<qint64> AcomptesDeduits(qint64 idPiece);

} // namespace TxPiecesVente
} // namespace zov
