/*
 * Makes the stock screens reachable by text key and plugs the supplier ordering dialog into the
 * action hook. A single call does both: the registry receives a view class for each key, then the
 * hook variable receives the function to run.
 */
#include "screens/21-stock/Installation.h"

#include "screens/21-stock/CommanderFournisseurs.h"
#include "screens/21-stock/Fabrications.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Inventaires.h"
#include "screens/21-stock/Mouvements.h"
#include "screens/21-stock/Reappro.h"
#include "screens/21-stock/ReferencesStock.h"
#include "screens/21-stock/SituationStock.h"
#include "ui/editor/CrochetsActions.h"
#include "ui/foundation/Registre.h"

namespace zov {

// Call it before a stock key is looked up or the ordering hook is used; it creates no view itself.
void InstallerEcransStock()
{
    // A form's key is its list's key followed by ".FICHE"; STOCKS.SITUATION and STOCKS.REAPPRO are
    // registered without one. The compiler cannot check these texts, so a key changed here must
    // change wherever it is used.
    TxRegistreVues::Enregistrer<TxVueMouvements>(QStringLiteral("STOCKS.MOUVEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFichePieceStock>(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueFabrications>(QStringLiteral("STOCKS.FABRICATIONS"));
    TxRegistreVues::Enregistrer<TxVueFicheFabrication>(QStringLiteral("STOCKS.FABRICATIONS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueInventaires>(QStringLiteral("STOCKS.INVENTAIRES"));
    TxRegistreVues::Enregistrer<TxVueFicheInventaire>(QStringLiteral("STOCKS.INVENTAIRES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueSituationStock>(QStringLiteral("STOCKS.SITUATION"));
    TxRegistreVues::Enregistrer<TxVueReappro>(QStringLiteral("STOCKS.REAPPRO"));
    TxRegistreVues::Enregistrer<TxVueDepots>(QStringLiteral("STOCKS.DEPOTS"));
    TxRegistreVues::Enregistrer<TxVueFicheDepot>(QStringLiteral("STOCKS.DEPOTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueEmplacements>(QStringLiteral("STOCKS.EMPLACEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFicheEmplacement>(QStringLiteral("STOCKS.EMPLACEMENTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueMotifsMouvement>(QStringLiteral("STOCKS.MOTIFS"));
    TxRegistreVues::Enregistrer<TxVueFicheMotifMouvement>(QStringLiteral("STOCKS.MOTIFS.FICHE"));
    // The batch transfer's supplier-order choice opens the ordering dialog.
    SurCommanderFournisseurs = CommanderFournisseurs;
}

} // namespace zov
