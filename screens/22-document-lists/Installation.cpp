/*
 * Ties screen keys to the view classes of sales, purchases and settings in the registry
 * TxRegistreVues. A key and its class meet only here: the class is the template argument and the
 * key is plain text, so a misspelt key still compiles. The function holds no state of its own.
 */
#include "screens/22-document-lists/Installation.h"

#include "screens/22-document-lists/Devis.h"
#include "screens/22-document-lists/FacturesPeriodiques.h"
#include "screens/22-document-lists/Periodicites.h"
#include "screens/22-document-lists/PiecesAchat.h"
#include "screens/22-document-lists/PiecesVente.h"
#include "screens/22-document-lists/Transferts.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransListesDocuments()
{
    TxRegistreVues::Enregistrer<TxVueCommandes>(QStringLiteral("VENTES.COMMANDES"));
    TxRegistreVues::Enregistrer<TxVueOrdresReparation>(QStringLiteral("VENTES.OR"));
    TxRegistreVues::Enregistrer<TxVueCessions>(QStringLiteral("VENTES.CESSIONS"));
    TxRegistreVues::Enregistrer<TxVueLivraisons>(QStringLiteral("VENTES.BL"));
    TxRegistreVues::Enregistrer<TxVueRetours>(QStringLiteral("VENTES.RETOURS"));
    TxRegistreVues::Enregistrer<TxVueFactures>(QStringLiteral("VENTES.FACTURES"));
    TxRegistreVues::Enregistrer<TxVueAvoirs>(QStringLiteral("VENTES.AVOIRS"));
    TxRegistreVues::Enregistrer<TxVueDevis>(QStringLiteral("VENTES.DEVIS"));
    TxRegistreVues::Enregistrer<TxVueDemandesPrix>(QStringLiteral("ACHATS.DEMANDES_PRIX"));
    TxRegistreVues::Enregistrer<TxVueCommandesFournisseur>(QStringLiteral("ACHATS.COMMANDES"));
    TxRegistreVues::Enregistrer<TxVueBonsReception>(QStringLiteral("ACHATS.BR"));
    TxRegistreVues::Enregistrer<TxVueRenvois>(QStringLiteral("ACHATS.RENVOIS"));
    TxRegistreVues::Enregistrer<TxVueFacturesFournisseur>(QStringLiteral("ACHATS.FACTURES"));
    // Four keys share one class. The keys come from an array of char pointers, hence
    // QLatin1String: QStringLiteral takes nothing but a literal written in place.
    for (const char* cle : {"VENTES.TRANSFERTS", "VENTES.LIVRAISONS", "ACHATS.TRANSFERTS", "ACHATS.RECEPTIONS"})
        TxRegistreVues::Enregistrer<TxVueTransferts>(QLatin1String(cle));
    TxRegistreVues::Enregistrer<TxVueFacturesPeriodiques>(QStringLiteral("VENTES.PERIODIQUES"));
    TxRegistreVues::Enregistrer<TxVuePeriodicites>(QStringLiteral("PARAM.PERIODICITES"));
    // The form's key must stay identical to CleFiche in ListePeriodicites, which names the form
    // that goes with the list.
    TxRegistreVues::Enregistrer<TxVueFichePeriodicite>(QStringLiteral("PARAM.PERIODICITES.FICHE"));
}

} // namespace zov
