#include "screens/28-statistics/Installation.h"
#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/VueStatistiques.h"

#include "core/Langue.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/ApercusListes.h"

namespace zov {

void InstallerEcransStatistiques()
{
    TxRegistreVues::Enregistrer<TxVueAccueil>(QStringLiteral("ACCUEIL"));
    TxRegistreVues::Enregistrer<TxVueCommissions>(QStringLiteral("PARAM.COMMISSIONS"));
    TxRegistreVues::Enregistrer<TxVueBaremesCommission>(QStringLiteral("PARAM.COMMISSIONS.BAREMES"));
    TxRegistreVues::Enregistrer<TxVueFicheBaremeCommission>(QStringLiteral("PARAM.COMMISSIONS.BAREMES.FICHE"));
    // The calculation's template previews on this user's last calculation.
    InscrireApercuListe(QStringLiteral("PARAM_COMMISSIONS"), QStringLiteral("PARAM.COMMISSIONS"),
                        Traduire("aucun calcul des commissions"));
    InstallerVueStatistiques();
}

void InstallerVueStatistiques()
{
    for (const char* cle : {"STATS.ARTICLES", "STATS.CLIENTS", "STATS.REPRESENTANTS", "STATS.FOURNISSEURS", "STATS.GEO"})
        TxRegistreVues::Enregistrer<TxVueStatistiques>(QString::fromLatin1(cle));
}

} // namespace zov
