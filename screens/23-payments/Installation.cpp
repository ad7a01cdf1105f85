/*
 * Connects the payment screens to the rest of the program in one call: three hooks receive lambdas
 * that forward to the payment entry functions, seven views enter the view registry under text
 * keys, and the payment previews are registered last by their own function. Callers holding a hook
 * or a key can then reach these screens without including their headers, once this call has run.
 */
#include "screens/23-payments/Installation.h"
#include "screens/23-payments/ApercusReglements.h"
#include "screens/23-payments/Echeancier.h"
#include "screens/23-payments/Fournisseurs.h"
#include "screens/23-payments/Paiements.h"
#include "screens/23-payments/ReglementsClients.h"
#include "screens/23-payments/Relances.h"
#include "screens/23-payments/RemisesCheques.h"
#include "screens/23-payments/TvaEncaissements.h"

#include "ui/editor/Editeur.h"
#include "ui/editor/ReglesPied.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransPaiements()
{
    SurReglerEcheances = [](const QVector<qint64>& echeances, const QString& droit) {
        return ReglerEcheances(echeances, droit);
    };
    SurReglerEcheancesFournisseurs = [](const QVector<qint64>& echeances, const QString& droit) {
        return ReglerEcheancesFournisseur(echeances, droit);
    };
    // The box fills the caller's own paiement through the reference, and the result passes back
    // false when it was cancelled.
    SurSaisirPaiementAcompte = [](const TxPieceVente& piece, TxPaiementAcompte& paiement) {
        return SaisirPaiementAcompte(piece, paiement);
    };
    // ReglementsClients.cpp uses this same text for its right checks and change notices, so a
    // rename has to cover both.
    TxRegistreVues::Enregistrer<TxVueReglementsClients>(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
    TxRegistreVues::Enregistrer<TxVueRemisesCheques>(QStringLiteral("FINANCIER.REMISES_CHEQUES"));
    TxRegistreVues::Enregistrer<TxVueTvaEncaissements>(QStringLiteral("FINANCIER.TVA_ENCAISSEMENTS"));
    TxRegistreVues::Enregistrer<TxVueEcheancierClients>(QStringLiteral("FINANCIER.ECHEANCIER_CLIENTS"));
    TxRegistreVues::Enregistrer<TxVueRelancesClients>(QStringLiteral("FINANCIER.RELANCES_CLIENTS"));
    TxRegistreVues::Enregistrer<TxVueReglementsFournisseurs>(QStringLiteral("FINANCIER.REGLEMENTS_FOURNISSEURS"));
    TxRegistreVues::Enregistrer<TxVueEcheancierFournisseurs>(QStringLiteral("FINANCIER.ECHEANCIER_FOURNISSEURS"));
    InscrireApercusReglements();
}

} // namespace zov
