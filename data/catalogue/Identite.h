#pragma once
// Keeps the identity fields of a third party consistent while they are
// edited: whether a VAT number is expected, and how status, identifier scheme
// and VAT flag follow one another when one of them changes.
#include <QString>

#include <cstdint>
#include <initializer_list>

namespace zov {

struct TxEtatIdentite {
    QString Statut;              // PARTICULIER, ENTREPRISE, ADMINISTRATION...
    int32_t TypeIdentifiant = 0; // 1 SIRET ... 7 Particulier ...
    bool AssujettiTva = false;
    QString CategorieVente;
    QString ZonePays; // "UE" for the European Union
};

// The fields the caller lets the rule deduce.
enum TxChampDeduit { cdCategorieVente };

class TxChampsDeduits {
public:
    constexpr TxChampsDeduits() = default;
    constexpr TxChampsDeduits(std::initializer_list<TxChampDeduit> l)
    {
        for (TxChampDeduit c : l)
            FBits |= Bit(c);
    }
    constexpr bool Contient(TxChampDeduit c) const { return FBits & Bit(c); }

private:
    static constexpr uint32_t Bit(TxChampDeduit c) { return 1u << unsigned(c); }
    uint32_t FBits = 0;
};

// What changed, for AccorderIdentite.
enum : uint8_t { aiStatut = 1, aiTypeIdentifiant = 2 };

// True when the status is not PARTICULIER (any case) and VAT applies or the
// zone is exactly "UE".
bool NumeroTvaAttendu(const QString& statut, bool assujettiTva, const QString& zonePays);

// A copy of the record made consistent after the user changed the status
// (aiStatut) or the identifier scheme (aiTypeIdentifiant); a proposed sales
// category replaces the record's when the caller lets it be deduced and it is
// not empty.
TxEtatIdentite AccorderIdentite(const TxEtatIdentite& etat, uint8_t changement, TxChampsDeduits deduits,
                                const QString& categorieProposee);

} // namespace zov
