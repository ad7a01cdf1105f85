#pragma once
// The old makes, models and vehicle cards. The old product may hold several
// cards for one plate (the car changed hands, or was typed twice): the
// dossier keeps one vehicle per plate, the card of the latest document, the
// other cards of its customer merged into its note and the cards of other
// customers as its previous holders. Each make, model and vehicle is saved
// through the dossier's vehicle stores under a savepoint of its own.
#include "migration/Contexte.h"

namespace zov {

void ReprendreVehicules(TxContexte& contexte);
// The makes and models only: the first half of the step.
void ReprendreMarquesModeles(TxContexte& contexte);

// The latest document date of each plate and customer, keyed by the plate's
// letters and digits, "|" and the upper-cased old customer code.
QHash<QString, DateHeure> DerniersDocuments(TxContexte& contexte);
// The upper-cased old customer codes whose name is the garage's own.
QSet<QString> ClientsDuRivura(TxContexte& contexte);

} // namespace zov
