#include "screens/28-statistics/Accueil.h"

#include "core/Connexion.h"
#include "core/Format.h"
#include "core/FormatNombre.h"
#include "core/Langue.h"
#include "core/OptionsAffichage.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "data/lists/Source.h"
#include "data/reference/Periodicites.h"
#include "screens/28-statistics/DetailAccueil.h"
#include "screens/28-statistics/EcransCommissions.h"
#include "screens/28-statistics/VueStatistiques.h"
#include "screens/28-statistics/data/ATraiter.h"
#include "ui/foundation/ChoixPeriode.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Grille.h"
#include <QElapsedTimer>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace zov {

void InstallerEcransStatistiques()
{
    TxRegistreVues::Enregistrer<TxVueAccueil>(QStringLiteral("ACCUEIL"));
    InstallerEcransCommissions();
    InstallerVueStatistiques();
}

} // namespace zov
