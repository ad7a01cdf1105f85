#pragma once
// The vehicle trade on sales documents: the document's mode and its lines'
// links kept in VOVN_PIECES and VOVN_PIECES_LIGNES, read when a document is
// loaded, written when it is saved and copied to a new version; and the
// installation of the document store's module hooks.
#include "data/documents/Ventes.h"
#include "data/vehicles/VO.h"
#include "data/vehicles/VOVentes.h"
#include "data/vehicles/Vehicules.h"

namespace zov {

namespace TxPiecesVO {

// Sets the document's ModeModule and its lines' LienModule from the stored
// rows; purchase documents and dossiers without the tables are left alone.
void ChargerLiens(TxPieceVente& piece);
// Inside the caller's transaction: writes the mode and the links that
// changed; a link to a vanished vehicle is dropped, never refused.
void EnregistrerLiens(qint64 idPiece, const TxPieceVente& piece);
// Inside the caller's transaction: mode and links of the old version onto
// the lines of the new one with the same order number, never overwriting.
void CopierLiens(qint64 idAncienne, qint64 idNouvelle);

// The effects of a document on the stock, inside the caller's transaction:
// an order reserves the stock vehicles its open lines sell and releases the
// ones it no longer sells; an invoice sells its stock vehicles, takes its
// trade-ins into the stock and undoes what it no longer holds. What the
// document holds is read back from the stock each time, so this runs again
// at each save; refusals are EZov.
void AppliquerPiece(qint64 idPiece, const TxPieceVente& piece);
// The same with cancellation: all the document holds is released.
void DefairePiece(qint64 idPiece, const TxPieceVente& piece);
void AppliquerEffets(qint64 idPiece, const TxPieceVente& piece, bool annulation);
void AppliquerCommande(qint64 idPiece, const TxPieceVente& piece, bool annulation);
void Reserver(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne, int32_t idParc,
              const QString& numero);
void LibererReservation(int32_t idParc, qint64 idPiece);
// Refuses an invoice whose deducted deposits went with another VAT regime
// than its vehicle sale (margin scheme or not).
void ControlerAcomptes(qint64 idPiece, const TxPieceVente& piece);
void AppliquerVente(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne, int32_t idParc,
                    const QString& numero);
void AppliquerReprise(qint64 idPiece, const TxPieceVente& piece, const TxLigneVente& ligne, const TxLienVO& lien,
                      const QString& numero);
// A credit note drawn from an invoice that sold a stock vehicle takes back,
// from the vehicle's sale price (and so its margin VAT), what it credits for
// it; undone, it gives it back.
void AppliquerAvoir(qint64 idAvoir, const TxPieceVente& avoir, bool annulation);
// What a document charges for the stock vehicle one of its lines sells
// (TxVentesVO::PrixFacture); false when no line sells it.
bool PrixDuVehicule(const TxPieceVente& piece, int32_t idParc, Monnaie& ht, Monnaie& ttc);
// What the stored credit notes drawn from an invoice take back for a
// vehicle it sold, the credit note `idExclu` aside.
void ReprisParAvoirs(int32_t idParc, qint64 idFacture, qint64 idExclu, Monnaie& ht, Monnaie& ttc);
// Writes the sale and trade-in columns of a stock record, by its id and
// without row-version test: the versioned write that must precede it in the
// same transaction has just tested and raised the version.
void EcrireVente(const TxVehiculeParc& s);
// The number just given by the save, else the document's; 30 characters.
QString NumeroPiece(qint64 idPiece, const TxPieceVente& piece);

// The printed description of a sale or trade-in line of a vehicle-trade
// document, in two columns, and the energy label of a sold stock vehicle;
// three empty texts for any other line and when the vehicle cannot be read.
void DescriptionLigne(const TxPieceVente& piece, const TxLigneVente& ligne, QString& gauche, QString& droite,
                      QString& etiquetteEnergie);
// The bullet items of a vehicle, the first half (one more when odd) on the
// left, joined by CR LF.
void DescriptionVehicule(const TxVehicule& vehicule, QString& gauche, QString& droite);
// The label of a fuel code; an unknown code comes back trimmed, as typed.
QString LibelleEnergie(const QString& code);

} // namespace TxPiecesVO

// Sets the seven module hooks of the document store at once; the program's
// start-up calls it explicitly, so the store's own defaults stay empty.
void InstallerCrochetsVO();
// Clears the seven hooks.
void RetirerCrochetsVO();

} // namespace zov
