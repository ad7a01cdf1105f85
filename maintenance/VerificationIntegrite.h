#pragma once
// « Vérifier l'intégrité » of the payment records, without any window: the
// chain of the payments, the closures and their head, the yearly archives
// against the payments, the guards by their definition, the sendings the
// dossier keeps and the purges that took some. Its lines are what the
// screen shows; a background task may call it.
#include <QStringList>

namespace zov {

struct TxBilanIntegrite {
    QStringList Lignes;
    bool Intact = false;
};

TxBilanIntegrite VerifierIntegrite();

} // namespace zov
