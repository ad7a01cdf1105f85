#pragma once
// What comes back from the platform after a deposit: its lifecycle events
// turned into statuses of the issued files, the receipts of deposited
// invoices split by VAT rate and declared to it, the date the dossier must
// issue e-invoices from, and why an invoice must not be purged yet.
#include "einvoice/FluxFacture.h"
#include "einvoice/Plateforme.h"

namespace zov {

// 1 September 2026 for "GE" and "ETI" (any case), 1 September 2027 otherwise.
DateHeure DateObligation(const QString& categorie);

// Fills the receipts' port (data/payments) with the platform's: what is
// left to cash from the stored file, the declaration of a receipt, and the
// reading of the statuses. Called once at start-up.
void InstallerPortPlateforme();

namespace TxFluxFactures {

// Reads every new event from the stored marker and records its statuses;
// the number recorded (0 without a connector). Each batch is committed
// before the marker moves past it.
int Relever();
// The stored file read back into the model (digest checked).
TxFacture LireFacture(int32_t idFlux);
// What is left to declare cashed, from the stored file's amount due.
Monnaie ResteSurFichier(int32_t idFlux);
TxEncaissement Encaissement(int32_t idFlux, Monnaie montant, DateHeure date);
// Checks, declares the receipt, then reads the statuses: true when that
// reading went through.
bool Encaisser(int32_t idFlux, Monnaie montant, DateHeure date);
DateHeure DateObligationDossier();
// True, with a French reason, when the invoice must be kept out of a purge.
bool MotifRetenue(qint64 idPiece, QString& motif);
// Why the platform refused the file (its last refusing status).
QString MotifRefus(const TxFluxFacture& flux);

} // namespace TxFluxFactures

} // namespace zov
