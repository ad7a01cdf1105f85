#pragma once
// The narrow writes on a stored document beside its save: another owner,
// the few header fields a validated sales invoice may still change, its
// follow-up, the deletion of a draft, the next version of a quote, the
// address to e-mail it to, and a copy as a new draft. Each write re-reads
// the stored state inside its own transaction and raises VERSION_LIGNE, so
// that an editor holding the old version is refused on its next save.
#include "data/documents/Ventes.h"

#include <functional>

namespace zov {

// The vehicles and planned work of a document belong to the vehicles data,
// which installs their copy here when the program starts; until then a new
// version of a quote goes without them.
struct TxAppuisCopieVehicules {
    // Inside the new version's transaction; only into a target without rows.
    std::function<void(qint64 idSource, qint64 idCible)> CopierVehicules;
    std::function<void(qint64 idSource, qint64 idCible)> CopierTravaux;
};

namespace TxPiecesVente {

void DefinirAppuisCopieVehicules(const TxAppuisCopieVehicules& appuis);

// Administrators only; 0 or less gives the document to nobody.
void ReaffecterUtilisateur(TxPieceVente& piece, int32_t idUtilisateur);
// A stored, validated sales invoice, credit note, deposit invoice or deposit
// credit note, neither replaced nor cancelled.
bool Retouchable(const TxPieceVente& piece);
// Deposited, or issued as an electronic invoice.
bool EmiseElectroniquement(qint64 idPiece);
// Addresses (unless issued electronically), note, representative, carrier
// and binder of the record onto the stored document.
void Retoucher(TxPieceVente& piece);
void PoserSuivi(qint64 idPiece, const QString& code, const QString& note);
// A draft only; an id that no longer exists does nothing.
void Supprimer(qint64 idPiece);
// The id of the next version of the last version of a numbered quote.
qint64 NouvelleVersion(qint64 idPiece);
// Empty when there is none.
QString CourrielDestinataire(const TxPieceVente& piece);
// A new unsaved draft of today owing nothing to the source.
TxPieceVente Copier(qint64 idPiece);

} // namespace TxPiecesVente
} // namespace zov
