#pragma once
// Payment terms (MODES_REGLEMENT, with the due dates of a split in
// MODES_REGLEMENT_LIGNES): their French text, the due date of one term,
// and the checks and normalisation of the lines on saving. Code key with a
// row version.
#include "platform/rtl/DateHeure.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

// The value with at most two decimals, trailing zeros dropped, in the
// program's number format and without grouping: 99,99 ; 20 ; 5,5.
QString NombreCourt(double valeur);

// One due date: a share of the amount and its term.
struct TxLigneMode {
    int32_t Ordre = 0; // 1 for the first due date
    double Pourcentage = 0;
    int32_t NbJours = 0;
    bool FinDeMois = false;
    int32_t JourPaiement = 0; // 1..31, 0 = none

    // "comptant", "30 jours fin de mois le 10"...
    QString LibelleEcheance() const;
};

struct TxModeReglement {
    QString Code;
    QString Libelle;
    // The header term; after a save, the term of the first due date.
    int32_t NbJours = 0;
    bool FinDeMois = false;
    int32_t JourPaiement = 0;
    bool Actif = true;
    QString MoyenNorme; // payment-means code of e-invoices
    QVector<TxLigneMode> Lignes;
    int32_t VersionLigne = 0;
    bool Existant = false;

    void Vider() { *this = TxModeReglement(); }
    // The header term's text below two lines, else "30 % comptant, 70 % ...".
    QString LibelleEcheance() const;
    // The due date of the header term from an invoice date (0 for 0).
    DateHeure Echeance(DateHeure dateFacture) const;
};

class TxModesReglement {
public:
    TxModesReglement() = delete;

    static TxModeReglement Nouveau();
    // Raises for a missing code; terms stored without line read as one
    // line of 100 % with the header term.
    static TxModeReglement Lire(const QString& code);
    static bool Existe(const QString& code);
    // Customers whose terms these are.
    static int32_t NbUtilisations(const QString& code);
    // Checks and normalises the lines (renumbered, shares within 0..100
    // adding up to 100, header term from line 1), writes the terms and
    // rewrites their lines; the normalised record goes back to the caller.
    static QString Enregistrer(TxModeReglement& mode);
    static void Supprimer(const QString& code);
};

} // namespace zov
