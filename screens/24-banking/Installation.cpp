/*
 * Binds the view classes of the banking screens to text keys in TxRegistreVues, and plugs the
 * received-invoice chooser into a hook declared on the ui side. The single function here has to
 * run before a screen is looked up by its key or the hook is called.
 */
#include "screens/24-banking/Installation.h"
#include "screens/24-banking/Banque.h"
#include "screens/24-banking/Clotures.h"
#include "screens/24-banking/Comptabilite.h"
#include "screens/24-banking/FacturesRecues.h"
#include "screens/24-banking/LotsBancaires.h"
#include "screens/24-banking/NiveauxRelance.h"
#include "screens/24-banking/Releves.h"
#include "screens/24-banking/TransfertComptable.h"
#include "screens/24-banking/Tresorerie.h"

#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransBanque()
{
    // A list and its entry form share one key, the form's with ".FICHE" added: PARAM.BANQUES and
    // PARAM.BANQUES.FICHE. The keys are plain strings, so the compiler does not catch a misspelt
    // one.
    TxRegistreVues::Enregistrer<TxVueBanques>(QStringLiteral("PARAM.BANQUES"));
    TxRegistreVues::Enregistrer<TxVueFicheBanque>(QStringLiteral("PARAM.BANQUES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueMoyensPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT"));
    TxRegistreVues::Enregistrer<TxVueFicheMoyenPaiement>(QStringLiteral("PARAM.MOYENS_PAIEMENT.FICHE"));
    TxRegistreVues::Enregistrer<TxVueModesReglement>(QStringLiteral("PARAM.REGLEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFicheModeReglement>(QStringLiteral("PARAM.REGLEMENTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueNiveauxRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE"));
    TxRegistreVues::Enregistrer<TxVueFicheNiveauRelance>(QStringLiteral("FINANCIER.NIVEAUX_RELANCE.FICHE"));
    TxRegistreVues::Enregistrer<TxVueTresorerie>(QStringLiteral("FINANCIER.TRESORERIE"));
    TxRegistreVues::Enregistrer<TxVueRelevesClients>(QStringLiteral("FINANCIER.RELEVES_CLIENTS"));
    TxRegistreVues::Enregistrer<TxVueComptabilite>(QStringLiteral("PARAM.COMPTABILITE"));
    TxRegistreVues::Enregistrer<TxVueTransfertCompta>(QStringLiteral("FINANCIER.TRANSFERT_COMPTA"));
    TxRegistreVues::Enregistrer<TxVueClotures>(QStringLiteral("ADMIN.CLOTURES"));
    TxRegistreVues::Enregistrer<TxVuePrelevements>(QStringLiteral("FINANCIER.PRELEVEMENTS"));
    TxRegistreVues::Enregistrer<TxVueVirements>(QStringLiteral("FINANCIER.VIREMENTS"));
    // The lambda captures nothing, so it stays valid after this function returns. It passes on the
    // chooser's conventions: 0 for every supplier going in, 0 for no invoice created coming out.
    SurChoisirFactureRecue = [](int32_t idFournisseur) { return ChoisirFactureRecue(idFournisseur); };
}

} // namespace zov
