#pragma once
// The company data of a third party as the public directory last gave them
// (size, headcount, creation, directors, published accounts), kept beside
// the party and replaced whole at each reading.
#include "core/Types.h"
#include "data/reference/Annuaire.h"

#include "platform/rtl/Monnaie.h"

namespace zov {

struct TxEntrepriseTiers {
    int32_t IdTiers = 0;
    bool Existant = false;
    QString Siren;
    QString NomComplet;
    QString NatureJuridique;
    QString Categorie;
    int32_t AnneeCategorie = 0;
    QString TrancheEffectif;
    int32_t AnneeEffectif = 0;
    DateHeure DateCreation;
    bool Actif = false;
    QString CodeApe;
    int32_t NbEtablissements = 0;
    int32_t NbEtablissementsOuverts = 0;
    QString Dirigeants; // one line per director, CR LF between lines
    bool AvecFinances = false;
    int32_t AnneeFinances = 0;
    Monnaie ChiffreAffaires;
    Monnaie ResultatNet;
    DateHeure LuLe;

    void Vider();
    // Everything but IdTiers and Existant, LuLe set to now.
    void DepuisAnnuaire(const TxEtablissementAnnuaire& etablissement);
};

class TxTiersEntreprise {
public:
    TxTiersEntreprise() = delete;

    static TxEntrepriseTiers Lire(int32_t idTiers);
    // Raises EZov for a party not saved yet.
    static void Enregistrer(TxEntrepriseTiers& entreprise);
};

} // namespace zov
