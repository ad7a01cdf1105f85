#pragma once
// The due dates of the migrated invoices and credit notes: the old
// schedules where they exist, one due date at the net where none does, then
// every schedule brought to the document's net (negative for a credit
// note), the last due date taking the gap, and each document stamped with
// its first due date. The old product also kept schedules for quotes,
// delivery notes and repair orders: the dossier has none, they are counted.
#include "migration/Contexte.h"

namespace zov {

// One row of the old schedule, as read.
struct TxEch {
    QString TypeDoc; // upper-cased letter
    QString Numero;
    int32_t NLigne = 0;
    Monnaie Montant;
    DateHeure Date; // 0 when empty
};

// The old schedules in the order they are numbered: letter, upper-cased
// number, old line (equal keys keep the order read).
void TrierEcheances(QVector<TxEch>& echeances);

void ChargerEcheances(TxContexte& contexte);
void AjusterEcheances(TxContexte& contexte);

} // namespace zov
