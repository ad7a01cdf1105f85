#pragma once
// SEPA credit transfers to suppliers: the supplier instalments payable by
// transfer and why some supplier cannot be paid, the batches (one supplier
// payment per supplier, allocated to the chosen amounts and frozen with the
// gesture "VIREMENT", and the pain.001.001.09 file kept in the batch row,
// all in one transaction), and transfers that came back. The account
// checks and text rules are those of the direct-debit unit.
#include "data/payments/Financier.h" // TxPose
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"
#include "screens/24-banking/data/LotsSepa.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxEcheanceAVirer {
    qint64 IdEcheance = 0;
    qint64 IdPiece = 0;
    QString NumeroPiece;
    QString ReferenceFournisseur;
    QString TypePiece;
    int32_t IdTiers = 0;
    QString CodeTiers;
    QString NomTiers; // main billing address, else the code
    DateHeure DateEcheance;
    Monnaie Reste;
    QString ModeReglement;
    QString Iban; // transfer compact form
    QString Bic;
    QString Anomalie; // empty when the supplier can be paid
};

struct TxChoixVirement {
    qint64 IdEcheance = 0;
    Monnaie Montant; // may be less than the instalment's rest

    static TxChoixVirement De(qint64 idEcheance, Monnaie montant) { return {idEcheance, montant}; }
};

struct TxLotVirement {
    qint64 Id = 0;
    QString Numero;
    DateHeure DateExecution;
    int32_t IdBanque = 0;
    QString LibelleBanque; // empty when the bank is gone
    int32_t Nb = 0;
    Monnaie Montant;
    QString IdMessage;
    QString Note;
    DateHeure CreeLe;
    bool Existant = false;
};

// One transfer of a batch: one supplier.
struct TxGroupeVirement {
    int32_t IdTiers = 0;
    QString Nom;
    QString Iban;
    QString Bic;
    Monnaie Montant;
    QString Mode;
    QString Reference;
    QString Libelle; // the references of his documents
    QVector<TxPose> Poses;
};

// One supplier payment of a batch.
using TxVirementFait = TxReglementDeLot;

// Blanks and hyphens removed, trimmed, upper-cased.
QString NormaliserCompte(const QString& texte);
// Why a supplier with these details cannot be paid by transfer; empty when he can.
QString AnomalieFournisseur(const QString& iban, const QString& bic);
// Letters, digits and hyphens only, at most 35 characters.
QString IdentifiantVirement(const QString& texte);
// The whole pain.001.001.09 message of a batch.
QString EcrirePain001(const TxLotVirement& lot, const QString& debiteur, const QString& ibanDebiteur, const QString& bicDebiteur,
                      const QVector<TxGroupeVirement>& virements);

class TxVirements {
public:
    TxVirements() = delete;

    // Open supplier instalments payable by transfer, due by `date`.
    static QVector<TxEcheanceAVirer> EcheancesAVirer(DateHeure date);
    // The next working day after today.
    static DateHeure DateProposee();
    // The new batch's id; any refusal leaves nothing, the number included.
    // Its row carries cle (one drawn when empty): a lost answer is looked up by it.
    static qint64 Creer(DateHeure dateExecution, int32_t idBanque, const QVector<TxChoixVirement>& choix, const QString& note,
                        const QString& cle = {});
    static TxLotVirement LireLot(qint64 idLot);
    static QString Fichier(qint64 idLot);
    static QVector<TxVirementFait> VirementsDuLot(qint64 idLot);
    // Cancels the payment of a batch; its instalments are due again. The
    // cancelling payment's id.
    static qint64 Retourner(qint64 idReglement, const QString& motif, DateHeure date);
};

} // namespace zov
