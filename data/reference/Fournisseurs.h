#pragma once
// Suppliers: a third party of type "FOURNISSEUR" with its TIERS_FOURNISSEUR
// row, handled as the party record plus a separate extension record.
#include "data/reference/Tiers.h"

#include "platform/rtl/Monnaie.h"

namespace zov {

struct TxExtFournisseur {
    QString Famille;
    QString CategorieAchat;
    QString ModeReglement;
    QString CompteComptable;
    QString CompteAcompte;
    QString ReferenceChezLui; // the workshop's own customer reference at this supplier
    int32_t IdTiersPayeur = 0; // read, never written here
    int32_t IdDepotDefaut = 0;
    Monnaie MontantPort;
    Monnaie SeuilFrancoPort;
    Monnaie MontantMiniCde;
    Monnaie FraisFacturation;
    Monnaie EncoursAutorise;
    int32_t DelaiLivraison = 0; // days
    double RemiseNegociee = 0;
    double EscompteNegocie = 0;

    void Vider() { *this = TxExtFournisseur(); }
};

class TxFournisseurs {
public:
    TxFournisseurs() = delete;

    static void Lire(int32_t idTiers, TxFicheTiers& tiers, TxExtFournisseur& ext);
    // The purchase category is the first one of the company country's zone.
    static void Nouveau(TxFicheTiers& tiers, TxExtFournisseur& ext);
    static void Copier(int32_t idTiers, TxFicheTiers& tiers, TxExtFournisseur& ext);
    static bool CodePris(const QString& code, int32_t idExclu);
    static QString ProchainCode();
    // 0 without a row, for NULL and in place of a negative value.
    static int32_t DelaiLivraison(int32_t idTiers);
    static int32_t NbArticles(int32_t idTiers);
    // As the customer save: accounts proposed and fitted first, then the
    // party and its row in one transaction; the stored payer is kept.
    static int32_t Enregistrer(TxFicheTiers& tiers, const TxExtFournisseur& ext);
    static void Supprimer(int32_t idTiers);
};

} // namespace zov
