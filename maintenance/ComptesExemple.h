#pragma once
// Sections of a sample set that make its money move as a garage's does:
// the bank and the cash box with their accounts, the dunning levels, and
// the VAT accounts of the software's VAT codes.
#include <QJsonObject>

namespace zov {

class TxComptesExemple {
public:
    TxComptesExemple() = delete;

    static void PoserBanques(const QJsonObject& jeu);
    static void PoserNiveauxRelance(const QJsonObject& jeu);
    // Every VAT code whose VAT or per-type accounts are empty gets the
    // proposals of the French chart, at the dossier's length.
    static void PoserComptesTva();
};

} // namespace zov
