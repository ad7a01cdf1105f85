#pragma once
// Carriers: third parties of type "TRANSPORTEUR" with the rate grid of their
// TIERS_TRANSPORTEUR row, named by customers.
#include "data/reference/Tiers.h"

namespace zov {

struct TxExtTransporteur {
    QString CodeGrille; // empty: no grid

    void Vider() { *this = TxExtTransporteur(); }
};

class TxTransporteurs {
public:
    TxTransporteurs() = delete;

    static void Lire(int32_t idTiers, TxFicheTiers& tiers, TxExtTransporteur& ext);
    static void Nouveau(TxFicheTiers& tiers, TxExtTransporteur& ext);
    static bool CodePris(const QString& code, int32_t idExclu);
    static int32_t NbUtilisations(int32_t idTiers);
    static int32_t Enregistrer(TxFicheTiers& tiers, const TxExtTransporteur& ext);
    // Detaches it from customers, then deletes it: all or nothing.
    static void Supprimer(int32_t idTiers);
};

} // namespace zov
