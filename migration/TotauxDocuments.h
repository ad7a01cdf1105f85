#pragma once
// The totals of a taken-over document, made again from its lines as the
// dossier makes them (VAT rounded once per rate), the old TTC kept where
// the difference is only the old product's rounding, and the documents
// whose totals still differ listed for the user.
#include "migration/Documents.h"

namespace zov {

// Fills the line totals of one lines table.
void CalculerLignes(TxContexte& contexte, const QString& tableLignes);
void AjouterBase(TxCalcul& calcul, Monnaie montant, double taux);
double TauxMaximal(const TxCalcul& calcul);

// The amount columns of one header table that are there, found once.
struct TxColonnesTotaux {
    QStringList Ht;
    QStringList Tva;
    bool CalculTva = false;
    bool Peinture = false;
    bool IngredientsPeinture = false;
    bool Divers = false;
    bool TauxPort = false;
    bool TauxFrais = false;
    bool TauxPeinture = false;
    explicit TxColonnesTotaux(const TxLecteur& lecteur);
};

// The totals of the header at the reader's row, as written.
struct TxTotauxPiece {
    Monnaie HtAncien;
    Monnaie TvaAncien;
    Monnaie TtcAncien;
    bool SansTva = false;
    Monnaie Port;
    Monnaie Frais;
    Monnaie Peinture;
    Monnaie Divers; // the footer's free amount, rounding absorbed included
    double TauxPort = 0;
    double TauxFrais = 0;
    double TauxPeinture = 0;
    Monnaie HtLignes;
    Monnaie HtNet;
    Monnaie Tva;
    Monnaie Ttc;
    Monnaie Acompte;
    Monnaie Net;
};

// Applies the rules to one header; a difference is appended to the state's
// list (idPiece and the number written name it).
TxTotauxPiece CalculerTotaux(TxContexte& contexte, const TxLecteur& lecteur, const TxColonnesTotaux& colonnes, const QString& type,
                             const QString& numero, DateHeure datePiece, int64_t idPiece, const TxCalcul& calcul);

// The summary lines of the differences and their list in the work folder.
void RapporterEcartsCentimes(TxContexte& contexte);
// Two decimals, the program's decimal comma, no grouping: "-1234,50".
QString MontantCsv(Monnaie montant);

} // namespace zov
