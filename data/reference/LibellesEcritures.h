#pragma once
// Wording of the labels the accounting transfer writes on its entries: one
// start template per kind of entry and one addition per group and kind of
// line, free texts naming label fields between brackets ("[Numéro] [Nom
// tiers]"). The templates are kept in PARAMETRES beside the accounting
// options; reading, writing and the field list are operations of
// TxComptabilite (Comptabilite.h), implemented in LibellesEcritures.cpp.
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>
#include <cstdint>

namespace zov {

enum TxSorteEcriture : uint8_t {
    leFacture,
    leAvoir,
    leAcompte,
    leFactureFou,
    leAvoirFou,
    leAcompteFou,
    leReglementClient,
    leRemise,
    leReglementFou,
};
constexpr int NbSortesEcriture = 9;

enum TxGroupeEcritures : uint8_t { lgVentes, lgAchats, lgTresorerie };
constexpr int NbGroupesEcritures = 3;

enum TxSorteLigne : uint8_t { llTiers, llTva, llProduit, llFrais, llAcompte, llBanque, llEcart };
constexpr int NbSortesLigne = 7;

// The values of one line, already formatted by the transfer.
struct TxValeursLibelle {
    QString Numero;
    QString DateEcriture;
    QString CodeTiers;
    QString NomTiers;
    QString Reference;
    QString Facture;
    QString Moyen;
    QString NbCheques;
    QString Taux;
    QString Compte;
    QString LibelleCompte;
    QString Journal;
};

// Nom with its brackets ("[Numéro]"), Aide translated.
struct TxChampLibelle {
    QString Nom;
    QString Aide;
};

struct TxLibellesEcritures {
    std::array<QString, NbSortesEcriture> Debuts;
    // Only the line kinds of each group are used; the other cells stay empty.
    std::array<std::array<QString, NbSortesLigne>, NbGroupesEcritures> Ajouts;

    QString Debut(TxSorteEcriture sorte, const TxValeursLibelle& v) const;
    // The start, a blank and the addition of the line kind, trimmed.
    QString Ligne(TxSorteEcriture sorte, TxSorteLigne ligne, const TxValeursLibelle& v) const;
    // Whether the addition of the line kind, or a start of one of the
    // group's kinds, names the field.
    bool Cite(TxGroupeEcritures groupe, TxSorteLigne ligne, const QString& champ) const;
};

// The key names: "FACTURE", "VENTES", "TIERS"...
QString NomSorteEcriture(TxSorteEcriture sorte);
QString NomGroupeEcritures(TxGroupeEcritures groupe);
QString NomSorteLigne(TxSorteLigne ligne);

// A template filled with the values of one line: known fields replaced,
// anything else kept as written, tabs and line breaks turned into blanks,
// runs of blanks made one, trimmed.
QString RemplirModele(const QString& modele, const TxValeursLibelle& v);
// The names between brackets, in order, repeated names included.
QStringList ChampsCites(const QString& modele);

} // namespace zov
