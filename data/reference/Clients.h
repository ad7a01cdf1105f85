#pragma once
// Customers: a third party of type "CLIENT" with its TIERS_CLIENT row and
// its nature, handed around as one flat record.
#include "data/reference/Tiers.h"

#include "platform/rtl/Monnaie.h"

namespace zov {

struct TxExtClient {
    QString Nature; // "CLIENT" or "PROSPECT"
    QString Famille;
    QString TypeTarif;
    QString CategorieVente;
    QString ModeReglement;
    QString SecteurGeo;
    int32_t IdDepotDefaut = 0;
    int32_t IdRepresentant = 0;
    int32_t IdTransporteur = 0;
    int32_t IdClasseurDefaut = 0;
    double Remise = 0;
    double Escompte = 0;
    double RemisePied = 0;
    double EscomptePied = 0;
    Monnaie FraisFacturation;
    Monnaie MontantPort;
    Monnaie SeuilFrancoPort;
    Monnaie EncoursAutorise;
    QString EncoursDepasse; // "RIEN", "AVERTIR", "REFUSER"; empty: the dossier's preference
    QString CompteComptable;
    QString CompteAcompte;
    int32_t IdTiersPayeur = 0;
    QString TypeTiersPayeur; // "FACTURER_PAYEUR" or "PAYEUR_SIMPLE"
    bool UneFactureParBl = false;
    bool UneFactureParCde = false;
    bool ExclureRelances = false;
    bool ExclureMailing = false;

    void Vider();
};

// The party record and the customer's extension as one flat record.
struct TxFicheClient : TxFicheTiers, TxExtClient {
    void Vider();
};

class TxClients {
public:
    TxClients() = delete;

    static TxFicheClient Assembler(const TxFicheTiers& tiers, const TxExtClient& ext);
    static void Separer(const TxFicheClient& client, TxFicheTiers& tiers, TxExtClient& ext);

    static TxFicheClient Lire(int32_t idTiers);
    static void Lire(int32_t idTiers, TxFicheTiers& tiers, TxExtClient& ext);
    static TxFicheClient Nouveau();
    // The next CLI code, no accounts and no mandate reference; everything
    // else, payer included, is kept. Nothing is written.
    static TxFicheClient Copier(int32_t idTiers);
    static bool CodePris(const QString& code, int32_t idExclu);
    static QString ProchainCode();
    // Blank accounts are proposed by the accounting options and every
    // account fitted to the dossier's length before anything is written;
    // then the party and its row in one transaction. The caller's party
    // record receives the saved copy only once committed.
    static int32_t Enregistrer(TxFicheTiers& tiers, const TxExtClient& ext);
    static int32_t Enregistrer(TxFicheClient& client);
    // Why the customer cannot be deleted; empty when it can.
    static QString MotifNonSuppression(int32_t idTiers);
    static int32_t NbPayesPar(int32_t idTiers);
    // Deletes without asking MotifNonSuppression: the callers ask first.
    static void Supprimer(int32_t idTiers);
};

} // namespace zov
