#pragma once
// Sales representatives: third parties of type "REPRESENTANT" without an
// extension row, named by customers and customer families.
#include "data/reference/Tiers.h"

namespace zov {

class TxRepresentants {
public:
    TxRepresentants() = delete;

    static void Lire(int32_t idTiers, TxFicheTiers& tiers);
    // A private person not liable to VAT.
    static TxFicheTiers Nouveau();
    static bool CodePris(const QString& code, int32_t idExclu);
    // Customers plus customer families that name the representative.
    static int32_t NbUtilisations(int32_t idTiers);
    static int32_t Enregistrer(TxFicheTiers& tiers);
    // Detaches it from customers and families, then deletes it: all or nothing.
    static void Supprimer(int32_t idTiers);
};

} // namespace zov
