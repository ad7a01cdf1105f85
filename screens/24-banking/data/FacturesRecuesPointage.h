#pragma once
// Matching a received invoice: the quantities it takes from the open article
// lines of the supplier's reception notes and orders, plus direct lines for
// what came without them; then the validated purchase invoice (FACFOU) made
// of them, with a gap line when the user accepts a difference and its VAT
// forced to the document's, saved in the transaction that marks the
// received invoice invoiced. The matching lines live in the caller's memory.
#include "screens/24-banking/data/FacturesRecues.h"

#include <QString>
#include <QVector>

#include <cstdint>

namespace zov {

struct TxLignePointage {
    QString Source; // "BON", "COMMANDE" or "DIRECTE"
    qint64 IdPiece = 0; // 0 for a direct line
    QString NumeroPiece; // ".NN" after the number for a version above the first
    DateHeure DatePiece;
    qint64 IdLigne = 0;  // 0 for a direct line
    int32_t IdArticle = 0;
    QString Reference;
    QString Libelle;
    QString Unite;
    double Reste = 0; // still to invoice on that line
    double Prise = 0; // taken by this invoice
    Monnaie Prix;     // net unit price, discount included, four decimals
    double TauxTva = 0;
    int32_t LigneDocument = 0; // Ordre of the received line it answers; 0 = none

    // Taken: Prise beyond 0.00005 either way.
    bool Prise_() const;
    // Prise x Prix to the cent.
    Monnaie MontantHt() const;
};

namespace TxFacturesRecues {

// Open article lines of the supplier's reception notes, then orders, older
// documents first; nothing taken.
QVector<TxLignePointage> LignesAPointer(int32_t idFournisseur);
// A direct line taking 1, filled from the article (0: a blank one).
TxLignePointage LigneDirecte(int32_t idFournisseur, int32_t idArticle);
// The article of a seller's reference: the supplier's reference, else the
// article code, case ignored; 0 when none.
int32_t ArticleDeReference(int32_t idFournisseur, const QString& reference);
// Fills the quantities from the received invoice's lines, first come first
// served, and appends direct lines for what no open line answers.
void ProposerPointage(const TxFactureRecue& facture, QVector<TxLignePointage>& lignes);
Monnaie TotalPointe(const QVector<TxLignePointage>& lignes);
// The first active VAT code of that rate (to 0.0001), by code; empty when none.
QString CodeTvaDuTaux(double taux);
// The dossier's payment terms for a received invoice's means: among the
// active terms of one due date whose means is that code (its family when
// none has the very code), the one named as the document's terms, else the
// one that gives its due date from its date, else the supplier's own, else
// the first by code; empty when no terms carry that means. A document
// without means keeps the supplier's terms.
QString ModeDesConditions(const TxFactureRecue& recue, const QString& modeFournisseur);
// What the purchase invoice's note keeps of the document's terms: their
// text, and the means when no terms of the dossier carry it.
QString NoteDesConditions(const TxFactureRecue& recue, const QString& mode);
// The validated purchase invoice's id. It is due when the document says,
// on the terms ModeDesConditions gives. Every refusal leaves the database
// as it was, the number included. The invoice's row carries cle (one drawn
// when empty): a lost answer is looked up by it.
qint64 CreerFacture(qint64 idFactureRecue, const QVector<TxLignePointage>& lignes, const QString& motifEcart,
                    const QString& cle = {});

} // namespace TxFacturesRecues
} // namespace zov
