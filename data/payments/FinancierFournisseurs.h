#pragma once
// The supplier twin of the customer instalments: instalments of purchase
// invoices, credit notes and deposits (PIECES_ACHAT_ECHEANCES), owed to the
// supplier or to the document's payer. No dunning on this side.
#include "data/payments/Financier.h"

namespace zov {

// Row readers of the supplier tables: no dunning columns, FIGE_LE and
// GESTE_FIGE for the validation of a payment.
TxEcheance EcheanceFournisseurDeRequete(const TxRequete& q);
TxReglement ReglementFournisseurDeRequete(const TxRequete& q);
QVector<TxEcheance> EcheancesFournisseurDeRequete(const QString& sql, const QVariantList& valeurs);

class TxEcheancierFournisseurs {
public:
    TxEcheancierFournisseurs() = delete;

    // Inside the document's saving transaction.
    static void Generer(qint64 idPiece);
    static void SupprimerDuDocument(qint64 idPiece);

    static TxEcheance Lire(qint64 id);
    static QVector<TxEcheance> DuDocument(qint64 idPiece);
    static QVector<TxEcheance> Ouvertes(int32_t idTiers);

    // A document with a single instalment follows its date, validated or not.
    static void Reporter(qint64 id, DateHeure nouvelleDate);
    static qint64 Fractionner(qint64 id, Monnaie montant, DateHeure date);
    static DateHeure DateProposeeFraction(const TxEcheance& echeance) { return echeance.DateEcheance; }
    // A blank note is stored as NULL.
    static void PoserLitige(qint64 id, bool litige, const QString& note);

    static Monnaie Du(int32_t idTiers);
    static Monnaie ResteDuDocument(qint64 idPiece);
    static Monnaie RegleDuDocument(qint64 idPiece);
};

} // namespace zov
