#pragma once
// What the two halves of Zones share: the placements, the checks of the
// names that go into SQL text, a few small helpers. Internal to the unit.
#include "core/Zones.h"

#include <QString>

#include <cstdint>
#include <functional>

namespace zov::zones_detail {

// ---------------------------------------------------------------------------
// Placements


struct Placement {
    const char* Code;
    const char* Table;
    const char* Cle;
    const char* Libelle;
    bool Pro;
};

inline constexpr Placement LesPlacements[] = {
    {"CLIENT", "TIERS", "ID_TIERS", "Clients", false},
    {"FOURNISSEUR", "TIERS", "ID_TIERS", "Fournisseurs", false},
    {"CLIENT_FOURNISSEUR", "TIERS", "ID_TIERS", "Clients et fournisseurs", false},
    {"REPRESENTANT", "TIERS", "ID_TIERS", "Représentants", false},
    {"TRANSPORTEUR", "TIERS", "ID_TIERS", "Transporteurs", false},
    {"ARTICLE", "ARTICLES", "ID_ARTICLE", "Articles", false},
    {"DEPOT", "DEPOTS", "ID_DEPOT", "Dépôts", false},
    {"PIECE_VENTE", "PIECES_VENTE", "ID_PIECE", "Documents de vente (en-tête)", false},
    {"PIECE_VENTE_LIGNE", "PIECES_VENTE_LIGNES", "ID_LIGNE", "Lignes des documents de vente", true},
    {"PIECE_ACHAT", "PIECES_ACHAT", "ID_PIECE", "Documents d'achat (en-tête)", false},
    {"PIECE_ACHAT_LIGNE", "PIECES_ACHAT_LIGNES", "ID_LIGNE", "Lignes des documents d'achat", true},
    {"PIECE_STOCK", "PIECES_STOCK", "ID_PIECE", "Documents de stock (en-tête)", false},
};

bool Egal(const QString& a, const char* b);
QString Inconnu(const QString& code);

// ---------------------------------------------------------------------------
// Names that go into SQL text

// A placement's table, exactly as the placements write it.
QString TableSure(const QString& table);
QString MessageNom(const QString& nom);
// "ZS_" followed by a valid name, already upper-cased.
QString ColonneSure(const QString& colonne);
// The copy column of a shortening: the column followed by "_T".
QString CopieSure(const QString& colonne);
// A plain SQL name given by the program's own code (an alias, a column).
QString IdentifiantSur(const QString& nom);

// ---------------------------------------------------------------------------
// Small helpers

int32_t Borner(int32_t v, int32_t mini, int32_t maxi);
qsizetype NbCaracteres(const QString& s);

// A data statement with row versions and the per-row journal switched off;
// the two variables get back what they held before, the caller's batch mark
// included, also when the work fails.
void SansTrace(TxConnexion& c, const std::function<void()>& travail);

} // namespace zov::zones_detail
