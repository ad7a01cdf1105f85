#pragma once
// A new unsaved document of a kind, with that kind's defaults, and the
// customer or supplier put on a document with what it carries for it.
// Nothing here writes to the database.
#include "data/documents/Ventes.h"
#include "data/reference/Tiers.h"

namespace zov::TxPiecesVente {

TxPieceVente Nouvelle(const QString& typePiece);
// Nouvelle, then PoserClient / PoserFournisseur.
TxPieceVente NouvellePourClient(int idClient, const QString& typePiece);
TxPieceVente NouvellePourFournisseur(int idFournisseur, const QString& typePiece);

// Sets the third party of a document (addresses, contacts, terms, depot,
// footer discounts, carriage and fees) and recomputes it. Lines, kind,
// dates, number and state are kept, so it also changes the third party of a
// document being edited. Raises EZov for an id of 0 or less or a third
// party that does not exist; the document is then left as it was.
void PoserClient(TxPieceVente& piece, int idClient);
void PoserFournisseur(TxPieceVente& piece, int idFournisseur);

// The printed contact of a document address: its own contact while it still
// exists, else the only active contact of the third party for the
// destination ("FACTURATION", "LIVRAISON"), else none.
void CompleterContact(TxAdressePiece& adresse, int idTiers, const QString& destination);

// Every address of a third party, in ORDRE then id order; empty for an id
// of 0 or less.
QVector<TxAdresseTiers> AdressesDuTiers(int idTiers);
// The active contacts of a third party by name; with a destination, only
// those for it or for every destination. Empty for an id of 0 or less.
QVector<TxContactTiers> ContactsDuTiers(int idTiers, const QString& destination = {});
// The name of a contact; empty for an id of 0 or less or a missing one.
QString NomContact(int idContact);
// "Name, function", or the name alone.
QString LibelleContact(const TxContactTiers& contact);

// Test seam: a time other than 0 stands for now (and its day for today)
// until it is set back to 0.
void DefinirMaintenant(DateHeure maintenant);
DateHeure MaintenantPieces();

} // namespace zov::TxPiecesVente
