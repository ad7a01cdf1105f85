#pragma once
// Deleting and cancelling a stored document, as the editor and the document
// lists ask for it: whether it may go, one text saying what deleting it does,
// the few questions that matter, then the document service's deletion in one
// transaction and how the number ended. Cancelling (follow-up "ANNULE") is
// the way for documents that stay in the history.
//
// The texts are built from gathered facts so that they are tested without a
// window; the dialogs go through MontrerModal.
#include "data/documents/AcomptesPiece.h"
#include "data/documents/OriginesPiece.h"
#include "data/documents/SuppressionPiece.h"
#include "data/documents/Ventes.h"
#include "ui/editor/CrochetsActions.h"

#include <QString>
#include <QVector>

#include <memory>

namespace zov {

class TxFenetreDialogue;

// What the deletion text tells, read from the data layer.
struct TxFaitsSuppression {
    QVector<TxOrigineDe> Origines;
    bool Derniere = false;        // last of its series
    QString DevisPeriodique;      // number of the periodic quote whose period it covers
    QVector<TxReglementPiece> Reglements; // a deposit invoice's payments
    QString Travaux;              // the planned-work sentence, or empty
};

// Gathers the facts; raises on a failure of the origins or the series.
TxFaitsSuppression LireFaitsSuppression(const TxPieceVente& piece);
// "ANNULER" is offered when there are origins, none a quote, none with
// other issued documents.
bool AnnulationDesOriginesOfferte(const QVector<TxOrigineDe>& origines);
// The explanation shown before a deletion.
QString TexteSuppression(const TxPieceVente& piece, const TxFaitsSuppression& faits);
// "Supprimer la facture FA000012".
QString TitreSuppression(const TxPieceVente& piece);
// The question over the origins, and the drop-down's items (codes "ROUVRIR",
// "LAISSER", "ANNULER" when offered).
QString QuestionOrigines(const TxPieceVente& piece, const QVector<TxOrigineDe>& origines);
QVector<TxCodeLibelle> ChoixOrigines(const QVector<TxOrigineDe>& origines);
// The report after the deletion.
QString TexteResultatSuppression(const TxPieceVente& piece, const TxResultatSuppression& resultat);

// The deletion dialog, not shown: a drop-down named "Origines" (with origins),
// boxes named "Periode" and "Reglements" when they apply. The caller owns it.
std::unique_ptr<TxFenetreDialogue> CreerDialogueSuppression(const TxPieceVente& piece, const TxFaitsSuppression& faits);

// Planned work kept in the vehicles' records: the sentence, or empty (also
// for a purchase document or a failed lookup).
QString xTexteTravaux(const TxPieceVente& piece);
// True when the stored, not draft document was deleted.
bool xSupprimerPiece(const TxPieceVente& piece, const QString& cleDroit);
// True when the stored draft was deleted.
bool xSupprimerBrouillon(const TxPieceVente& piece);
// True when the follow-up became "ANNULE".
bool xAnnulerPiece(const TxPieceVente& piece, const QString& cleDroit);
// The confirmation text of a cancellation.
QString xTexteAnnulation(const TxPieceVente& piece);
// The invoice that is not the last of its series: modify it or make a credit note.
void xProposerSuiteFacture(const TxPieceVente& piece, const QString& cleDroit);
std::unique_ptr<TxFenetreDialogue> xDialogueFactureNonDerniere(const TxPieceVente& piece);

} // namespace zov
