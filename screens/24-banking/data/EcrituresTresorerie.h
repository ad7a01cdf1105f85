#pragma once
// The treasury entries of a preparation, in the bank journals: each
// customer payment, each cheque deposit and, when the options ask for it,
// each supplier payment, between the bank (or the cheques to cash in, or a
// payment-difference account) and the third party. With cheques "en deux
// temps" a cheque received debits the cheques to cash in and its deposit
// moves the total to the bank; "à la remise", the deposit's entry alone
// debits the bank and credits each customer. The passes are members of
// TxPreparateur (TransfertCompta.h), defined in EcrituresTresorerie.cpp.
#include "core/Connexion.h"
#include "platform/rtl/DateHeure.h"
#include "platform/rtl/Monnaie.h"

#include <QString>

#include <cstdint>

namespace zov {

// One payment row as the transfer reads it.
struct TxRegLu {
    qint64 Id = 0;
    QString Numero;
    QString Nature; // ENCAISSEMENT, DECAISSEMENT, REMBOURSEMENT, ANNULATION, ECART
    int32_t IdTiers = 0;
    DateHeure DateReg;
    Monnaie Montant;
    QString Moyen; // UNTDID 4461 code; "20" is a cheque
    QString Mode;  // the means as the user knows it
    QString Reference;
    int32_t IdBanque = 0;
    qint64 IdAnnule = 0;
    qint64 IdRemise = 0; // always 0 for a supplier payment
    bool AValider = false;
};

// From the 13 columns every payment selection of the transfer lists, in
// this order: id, number, nature, third party, date, amount, means code,
// means text, reference, bank, cancelled payment, deposit, open flag (1).
TxRegLu LireReglement(const TxRequete& q);
// An empty record when there is no such payment.
TxRegLu ReglementParId(qint64 id, bool fournisseur);
// "CHQ", "VIR", "PRLV", "CB", "ESP", else the payment's own means text.
QString CodeMoyen(const QString& moyen, const QString& mode);

} // namespace zov
