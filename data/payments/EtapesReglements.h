#pragma once
// The write steps the customer payment holder (TxReglements) runs inside its
// transactions: checking allocation requests against their instalments and
// against the payment, writing them as allocation rows, inserting a payment
// under its "REGCLI" number, validating it and stamping VALIDEE_LE on the
// sales documents it settles. None opens a transaction or commits: the
// caller's DansTransaction does, and any refusal rolls its whole work back.
#include "data/payments/Financier.h"

#include <functional>

namespace zov {

namespace financier {

// Set while a history settling runs with a progress procedure; called once
// per allocation checked, written and validated.
extern std::function<void()> ProgressionReglements;
void SignalerProgression();

Monnaie AbsMontant(Monnaie m);

// Each request in array order: not 0, not twice the same instalment, the
// instalment exists, is owed by the customer or payable by him as the payer
// of its document, has the request's sign and a remainder that holds it.
// The sum of the requests.
Monnaie ControlerPoses(int32_t idTiers, const QVector<TxPose>& poses);
// The allocations (already + asked now) stay within the payment's amount.
void ControlerApport(Monnaie montant, Monnaie deja, Monnaie demande);
bool EcheanceDueParTiers(int32_t idTiers, const TxEcheance& echeance);
// One row per payment and instalment: a second request adds to the first
// (MONTANT = MONTANT + :M, in the database). `marquer`: the documents paid
// are stamped validated.
void EcrirePoses(qint64 idReglement, const QVector<TxPose>& poses, bool marquer);
// NAT, T, D, M, MODE, MOYEN, MP, REF, MOTIF, NOTE, B, ANN and P: texts
// trimmed, empty texts and ids of 0 or less NULL.
void LierParametresReglement(TxRequete& q, const TxReglement& r);
// Numbered "REGCLI" in the caller's transaction; the record gets its number,
// id, creation time and Existant. The id.
qint64 InsererReglement(TxReglement& r);
// True when this call validated the payment (VALIDE_LE was still NULL).
bool ValiderReglement(qint64 id, const QString& geste);
void MarquerPieceValidee(qint64 idEcheance);
// The texts typed on a payment fit their columns; a French refusal else.
void ExigerLongueursReglement(const TxReglement& r);
qint64 ScalaireEntier64(const QString& sql, const QVariantList& valeurs, qint64 defaut);
// The payment means norm of a payment mode, else the company's.
QString NormeParDefaut(const QString& modeReglement);
// Checks of a payment once its allocations are known to sum to `posees`:
// the amount holds them, a take-over settles exactly, mode, means and bank exist.
void ControlerSuiteReglement(TxReglement& r, Monnaie posees);
// The payment that cancels `r`: its opposite amount on the same means, dated
// `date` (today when empty).
TxReglement ReglementAnnulant(const TxReglement& r, DateHeure date, const QString& motif);

// Runs `f`; the refusals of the payment triggers (chain, closed month,
// closure in progress, frozen validation) are French already and come out
// as the user's message.
void DansGardesReglements(const std::function<void()>& f);

} // namespace financier

} // namespace zov
