/*
 * Ties the keys of the stock screens to the view classes that show them: a list is registered
 * under its plain key, and its detail form under the same key followed by .FICHE.
 */
#include "screens/21-stock/Stock.h"

#include "screens/21-stock/Fabrications.h"
#include "screens/21-stock/FicheFabrication.h"
#include "screens/21-stock/FicheInventaire.h"
#include "screens/21-stock/FichePieceStock.h"
#include "screens/21-stock/Inventaires.h"
#include "screens/21-stock/Mouvements.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransStock()
{
    // The view class is a template argument, so its header has to be included above.
    TxRegistreVues::Enregistrer<TxVueMouvements>(QStringLiteral("STOCKS.MOUVEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFichePieceStock>(QStringLiteral("STOCKS.MOUVEMENTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueFabrications>(QStringLiteral("STOCKS.FABRICATIONS"));
    TxRegistreVues::Enregistrer<TxVueFicheFabrication>(QStringLiteral("STOCKS.FABRICATIONS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueInventaires>(QStringLiteral("STOCKS.INVENTAIRES"));
    TxRegistreVues::Enregistrer<TxVueFicheInventaire>(QStringLiteral("STOCKS.INVENTAIRES.FICHE"));
}

} // namespace zov
