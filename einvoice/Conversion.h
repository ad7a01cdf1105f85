#pragma once
// A sales document and its context turned into the neutral EN 16931 invoice
// that the CII, UBL and Factur-X writers serialise. It never refuses: a
// document that is not an invoice is converted as one for trial, and every
// doubtful or missing item is a note in Manques; totals that do not meet
// the document's are noted with the prefix "ÉCART", which blocks it.
#include "data/documents/Ventes.h"
#include "einvoice/Contexte.h"
#include "einvoice/Modele.h"

namespace zov::TxFactureElectronique {

// Reads no table itself (the VAT breakdown is the document's own).
TxFacture Convertir(const TxPieceVente& piece, const TxFeContexte& contexte);

} // namespace zov::TxFactureElectronique
