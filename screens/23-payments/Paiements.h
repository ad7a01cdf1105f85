#pragma once
// The payment screens: entering a customer payment and allocating it to
// instalments, and the small routines the other screens call around
// payments (labels, picking a customer, declaring receipts to the
// e-invoicing platform).
#include "screens/23-payments/ReglesReglement.h"

#include <QString>
#include <QVector>

namespace zov {

// Fills the editor's and the lists' payment hooks.
void InstallerEcransPaiements();

// A customer payment: an existing one (idReglement > 0), else a new one for
// the customer (picked first when idTiers <= 0), the instalments given
// ticked. True when an action went through; the caller refreshes.
bool SaisirReglement(int32_t idTiers, qint64 idReglement, const QVector<qint64>& echeances, const QString& droit = {});
// One new payment over the instalments, all of one customer.
bool ReglerEcheances(const QVector<qint64>& echeances, const QString& droit = {});
bool ChoisirClient(int32_t& idTiers);
// Declares the receipts of the payments; only those the platform takes
// through its interface unless toutes. The number declared.
int DeclarerEncaissements(const QVector<qint64>& reglements, bool toutes);

// The dialog's modal results beyond mrCancel (Fermer).
inline constexpr int mrEnregistrerReglement = 100, mrSupprimerReglement = 101, mrAnnulerReglement = 102,
                     mrDeclarerReglement = 103;

} // namespace zov
