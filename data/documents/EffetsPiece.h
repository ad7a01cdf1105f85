#pragma once
// What validating a document does beyond its own rows, inside the caller's
// saving transaction: quantities taken from its origins and their states,
// the notes it was made from frozen, stock or backorders, purchase prices,
// deposits deducted by an invoice, its due date and instalments; and the
// undoing of the reversible part of it.
#include "data/documents/Ventes.h"

#include <functional>

namespace zov {

// The instalment rows of a document belong to the payments data, which
// installs their writing here when the program starts; until then a
// document's instalment rows are left as they are.
struct TxAppuisEffets {
    // Rebuilds the rows of an invoice, credit note or deposit document.
    std::function<void(bool achat, qint64 idPiece)> PoserEcheances;
    // Removes them; refuses while a payment is allocated to one.
    std::function<void(bool achat, qint64 idPiece)> SupprimerEcheances;
};

namespace TxPiecesVente {

void DefinirAppuisEffets(const TxAppuisEffets& appuis);

void AppliquerEffets(const TxPieceVente& piece, qint64 idPiece);
// `piece` is the document as stored before the change. Freezing, purchase
// prices and the due date are not undone.
void AnnulerEffets(const TxPieceVente& piece, qint64 idPiece, const QString& motif, bool avecOrigines,
                   bool avecEcheances);

// Adds (sens > 0) or gives back (sens <= 0) the quantities taken from origin
// lines, and moves the origins between "VALIDE" and "TRANSFORME".
void AppliquerOrigines(const TxPieceVente& piece, qint64 idPiece, int32_t sens);
// Freezes the notes and invoices the document was made from.
void FigerOrigines(const TxPieceVente& piece);

// Deposit invoices of the origin chain deducted by the invoice, and given back.
void DeduireAcomptes(const TxPieceVente& piece, qint64 idPiece);
void RestituerAcomptes(const TxPieceVente& piece, qint64 idPiece);

// Records the net purchase prices of the lines, as the preference says.
void MettreAJourPrixAchat(const TxPieceVente& piece);

} // namespace TxPiecesVente
} // namespace zov
