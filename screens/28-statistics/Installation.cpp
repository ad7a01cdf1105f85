#include "screens/28-statistics/Accueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/VueStatistiques.h"

#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransStatistiques()
{
    TxRegistreVues::Enregistrer<TxVueAccueil>(QStringLiteral("ACCUEIL"));
    InstallerEcransCommissions();
    InstallerVueStatistiques();
}

} // namespace zov
