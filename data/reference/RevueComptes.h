#pragma once
// Records of the upkeep of all accounts of a dossier at once: completion of
// the empty accounts of customers and suppliers, review of their accounts
// after a change of rule, and the correction of accounts of the wrong
// length. The operations belong to TxComptabilite (Comptabilite.h) and
// are implemented in RevueComptes.cpp.
#include <QString>

#include <cstdint>

namespace zov {

struct TxFicheSansCompte {
    int32_t Id = 0;
    bool Fournisseur = false;
    QString Code;
    QString Compte;
    QString Acompte;
};

struct TxRattrapageComptes {
    int32_t Fiches = 0;
    int32_t CodesTropLongs = 0;
    int32_t SansCode = 0;

    // The accounts left empty.
    int32_t Vides() const { return CodesTropLongs + SansCode; }
};

struct TxRevueCompte {
    int32_t IdTiers = 0;
    bool Fournisseur = false;
    QString Code;
    QString Nom;
    QString CompteActuel;
    QString ComptePropose;
    QString AcompteActuel;
    QString AcomptePropose;
    // Why the line needs a look: an account shared with other records, no
    // free account under the rule.
    QString Remarque;
    bool Coche = false;

    bool Change() const;
};

// One account value of the wrong length. Genre and Colonne say where it is
// written back; MettreALongueur accepts only the columns it lists itself.
struct TxCompteHorsLongueur {
    QString Genre;
    QString Ou;
    QString Colonne;
    QString Cle;
    int32_t Nombre = 0;
    QString CompteActuel;
    QString ComptePropose;
    QString Remarque;
    bool Coche = false;
};

} // namespace zov
