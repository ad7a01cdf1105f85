#pragma once
// The customer and the supplier instalments as two sides of one holder: what
// tells them apart (tables, document types, row reader, dunning) and the
// generation, reads and writes both sides share. TxEcheancier and
// TxEcheancierFournisseurs hand their side to these.
#include "data/payments/Financier.h"

namespace zov::financier {

// The document as its instalments are generated from it.
struct TxDocumentEcheances {
    QString Type;
    QString Etat;
    QString Suivi;
    QString Mode;
    Monnaie Net;
    DateHeure Base;         // the date the payment terms count from
    DateHeure DateEcheance; // the document's own due date, 0 when none
    int32_t Proprietaire = 0; // who owes, or is owed, the instalments
};
// From TYPE_PIECE, ETAT, SUIVI, MODE_REGLEMENT, NET_A_PAYER, DATE_BASE and
// DATE_ECHEANCE; the owner is the side's to set.
TxDocumentEcheances DocumentDeRequete(const TxRequete& q);

// What tells the customer instalments from the supplier ones: their tables,
// the document types that carry instalments, how a row is read, and the two
// rules that differ.
struct TxCoteEcheances {
    bool Achat = false;
    QString Pieces;    // PIECES_VENTE, PIECES_ACHAT
    QString Echeances; // PIECES_VENTE_ECHEANCES, PIECES_ACHAT_ECHEANCES
    QString Suffixe;   // "CLI", "FOU": FAC, ACO, AVO, AVA + suffix carry instalments
    // "SELECT … FROM <instalments> E JOIN <documents> P … JOIN TIERS T ", a
    // WHERE to follow.
    QString Lecture;
    TxEcheance (*DeRequete)(const TxRequete&) = nullptr;
    // False when the document does not exist.
    bool (*LireDocument)(qint64 idPiece, TxDocumentEcheances& document) = nullptr;
    // Dunning level, date and indemnity kept across a regeneration.
    bool Relances = false;
    // A document with a single instalment follows its postponement, validated
    // or not.
    bool DateSuitEcheanceUnique = false;
};
const TxCoteEcheances& CoteClients();
const TxCoteEcheances& CoteFournisseurs();

// The side's whole generation inside the document's saving transaction:
// instalments of a validated invoice, deposit invoice or credit note from its
// typed due dates, else from its payment terms; refused while one carries a
// payment; dispute, note (and dunning) kept by instalment number.
void GenererEcheances(const TxCoteEcheances& cote, qint64 idPiece);

QVector<TxEcheance> EcheancesLues(const QString& sql, const QVariantList& valeurs, TxEcheance (*deRequete)(const TxRequete&));
// The side's reads and writes of one instalment or of a document's.
TxEcheance LireEcheance(const TxCoteEcheances& cote, qint64 id);
QVector<TxEcheance> EcheancesDuDocument(const TxCoteEcheances& cote, qint64 idPiece);
// Owed by or to the tiers itself, by due date then id.
QVector<TxEcheance> EcheancesOuvertes(const TxCoteEcheances& cote, int32_t idTiers);
void SupprimerEcheances(const TxCoteEcheances& cote, qint64 idPiece);
Monnaie DuTiers(const TxCoteEcheances& cote, int32_t idTiers);
Monnaie ResteDocument(const TxCoteEcheances& cote, qint64 idPiece);
Monnaie RegleDocument(const TxCoteEcheances& cote, qint64 idPiece);
void ReporterEcheance(const TxCoteEcheances& cote, qint64 id, DateHeure nouvelleDate);
qint64 FractionnerEcheance(const TxCoteEcheances& cote, qint64 id, Monnaie montant, DateHeure date);
// A blank note is stored as NULL.
void PoserLitigeEcheance(const TxCoteEcheances& cote, qint64 id, bool litige, const QString& note);

// The fields both payment tables share; each side reads its own after.
TxReglement ReglementCommunDeRequete(const TxRequete& q);

} // namespace zov::financier
