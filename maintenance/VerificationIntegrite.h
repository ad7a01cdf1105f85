#pragma once
// « Vérifier l'intégrité » of the payment records, without any window: the
// chain of the payments, the closures and their head, the yearly archives
// against the payments, the guards by their definition, the sendings the
// dossier keeps and the purges that took some. Its lines are what the
// screen shows; a background task may call it.
#include <QStringList>

#include <functional>

namespace zov {

struct TxBilanIntegrite {
    QStringList Lignes;
    bool Intact = false;
};

// etape, when given, hears the rank (1 to NbEtapesIntegrite) of each check
// as it starts, for a progress line.
inline constexpr int NbEtapesIntegrite = 5;
TxBilanIntegrite VerifierIntegrite(const std::function<void(int)>& etape = {});

} // namespace zov
