#pragma once
// Deleting a stored document that is not validated, in one transaction that
// undoes what it did (stock, quantities taken from its origins, deducted
// deposits, due dates, the payments of a deposit invoice). Invoice kinds
// never leave a gap in their numbering: the last of its series goes and the
// series steps back; another one stays emptied and cancelled. Every deletion
// of a numbered document is written to the audit journal.
#include "data/documents/Ventes.h"

namespace zov {

// What a deletion does to the documents the deleted one came from.
enum TxSortOrigines {
    soRouvrir, // they take back their quantities; a note frozen by it is released
    soLaisser, // their quantities stay taken
    soAnnuler  // they take back their quantities; those no other document takes are cancelled
};

struct TxOptionsSuppression {
    TxSortOrigines Origines = soRouvrir;
    bool RemettreEcheance = false; // the billed period goes back to the periodic quote
    QString Motif;                 // stored trimmed
    bool GarderReglements = false; // a deposit invoice's payments stay to the third party's credit
};

struct TxResultatSuppression {
    QString Numero;   // as displayed
    bool Disparue = false;
    bool Trou = false; // deleted although not last of its series: the number stays free
    QString ReglementsSupprimes; // ", " between numbers
    QString ReglementsGardes;
};

namespace TxPiecesVente {

TxResultatSuppression SupprimerProvisoire(qint64 idPiece, const TxOptionsSuppression& options);
// Why the document cannot be deleted; empty when it can.
QString RaisonNonSupprimable(const TxPieceVente& piece);
// A stored, numbered, not validated customer invoice that is not the last of its series.
bool FactureNonDerniere(const TxPieceVente& piece);
// The document's number is the last value of its series.
bool DerniereDeSerie(qint64 idPiece);
// The period starting at `debut` becomes billable again on the periodic
// quote, the document `idExclu` left out.
void RendrePeriode(qint64 idDevis, DateHeure debut, qint64 idExclu);

} // namespace TxPiecesVente
} // namespace zov
