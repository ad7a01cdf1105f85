#include "screens/18-third-parties/Installation.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"

#include "core/Langue.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/ApercusListes.h"

namespace zov {

void InstallerEcransTiers()
{
    TxRegistreVues::Enregistrer<TxVueClients>(QStringLiteral("TIERS.CLIENTS"));
    TxRegistreVues::Enregistrer<TxVueFicheClient>(QStringLiteral("TIERS.CLIENTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueFournisseurs>(QStringLiteral("TIERS.FOURNISSEURS"));
    TxRegistreVues::Enregistrer<TxVueFicheFournisseur>(QStringLiteral("TIERS.FOURNISSEURS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueRepresentants>(QStringLiteral("TIERS.REPRESENTANTS"));
    TxRegistreVues::Enregistrer<TxVueFicheRepresentant>(QStringLiteral("TIERS.REPRESENTANTS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueTransporteurs>(QStringLiteral("TIERS.TRANSPORTEURS"));
    TxRegistreVues::Enregistrer<TxVueFicheTransporteur>(QStringLiteral("TIERS.TRANSPORTEURS.FICHE"));
    // The lists' templates preview on the lists as they open.
    InscrireApercuListe(QStringLiteral("CLIENTS"), QStringLiteral("TIERS.CLIENTS"), Traduire("aucun client"));
    InscrireApercuListe(QStringLiteral("FOURNISSEURS"), QStringLiteral("TIERS.FOURNISSEURS"), Traduire("aucun fournisseur"));
}

} // namespace zov
