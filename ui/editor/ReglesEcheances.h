#pragma once
// The schedule grid of invoices, credit notes and deposit documents, without
// its widget: the sign amounts are shown with, the grid's columns and cell
// texts, and what a typed amount or a typed plan does to the instalments.
// The editor (EditeurEcheances.cpp) applies them to the document; the tests
// read them on tables.
#include "data/documents/Voisins.h" // TxEcheanceSaisie
#include "data/documents/Ventes.h"
#include "ui/forms/Tableau.h"

#include <QString>
#include <QVector>

namespace zov {

// -1 on credit notes and deposit credit notes (their instalments are stored
// negative), +1 otherwise: the grid shows every amount positive.
int SigneMontants(const TxPieceVente& piece);
// Invoices, credit notes and deposit documents: the exact negation of the
// follow-up block.
bool AvecEcheancier(const TxPieceVente& piece);

// The four columns for a grid `largeur` wide (96-dpi units): "NUM", "DATE",
// "MONTANT" and, when some instalment is partly paid, "REGLE". A scroll bar's
// room is kept when more instalments than `lignesVisibles` are shown.
QVector<TxColonneTableau> ColonnesEcheances(int largeur, int nbEcheances, int lignesVisibles, bool colonneRegle);
// The text of one cell; empty outside the instalments.
QString TexteCelluleEcheance(const QVector<TxEcheancePiece>& echeances, int ligne, int colonne, int signe);

// The instalments shown, as typed ones (amounts as shown: positive).
QVector<TxEcheanceSaisie> PlanDesEcheances(const QVector<TxEcheancePiece>& echeances, int signe);

// A typed amount `a` (already to the cent, not negative) on row `ligne` of
// the plan, the net to pay being `net`: 0 removes the row (never the only
// one); reaching the net drops the rows after; below it on the last row,
// a row one month later is appended for the rest. False with the message
// when refused, the plan unchanged.
bool MontantDansPlan(QVector<TxEcheanceSaisie>& plan, int ligne, Monnaie a, Monnaie net, QString& message);

// What storing a typed plan gives the document.
struct TxPlanApplique {
    bool Unique = false; // a single instalment: no typed plan, only the due date
    DateHeure DateEcheance;
    QVector<TxEcheanceSaisie> Saisies; // several: the plan, the last taking the rest
};
// `modeAUneEcheance`: the payment mode chosen gives one instalment.
bool AppliquerPlanSaisi(const QVector<TxEcheanceSaisie>& plan, Monnaie net, bool modeAUneEcheance,
                        TxPlanApplique& resultat, QString& message);

// The instalments of a stale typed plan, shown as typed (signed as stored).
QVector<TxEcheancePiece> EcheancesDuPlan(const QVector<TxEcheanceSaisie>& plan, int signe);

// "Ces échéances dépassent le net à payer : ..." shown while a typed plan no
// longer fits.
QString MessagePlanPerime();

} // namespace zov
