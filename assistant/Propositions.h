#pragma once
// A proposal of creation mode turned into real data once the user
// confirmed it: the customer it describes is created, the document it
// describes is built unsaved for the editor. Both raise EZov with a message
// for the panel to show.
#include "assistant/OutilsCreation.h"
#include "data/documents/Ventes.h"

#include <QVector>

namespace zov {

// Creates the customer of proposition.NouveauClient, with the register
// data of the directory's establishment of the same SIRET when one is
// given; returns its id. The register data failing leaves the customer.
int xCreerClientPropose(const TxPropositionPiece& proposition, const QVector<TxEtablissementAnnuaire>& etablissements);
// The proposed document, priced and computed, not saved.
TxPieceVente xPiecePropose(const TxPropositionPiece& proposition);

} // namespace zov
