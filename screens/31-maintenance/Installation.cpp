#include "screens/31-maintenance/Installation.h"
#include "screens/31-maintenance/Maintenance.h"
#include "screens/31-maintenance/Archivage.h"
#include "screens/31-maintenance/MiseAJour.h"
#include "screens/31-maintenance/Sauvegarde.h"
#include "screens/31-maintenance/Signalement.h"

#include "core/DossierAbime.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransMaintenance()
{
    TxRegistreVues::Enregistrer<TxVueMaintenance>(QStringLiteral("ADMIN.MAINTENANCE"));
    TxRegistreVues::Enregistrer<TxVueSauvegarde>(QStringLiteral("ADMIN.SAUVEGARDE"));
    TxRegistreVues::Enregistrer<TxVueArchivage>(QStringLiteral("ADMIN.ARCHIVAGE"));
    TxRegistreVues::Enregistrer<TxVueMiseAJour>(QStringLiteral("ADMIN.MISE_A_JOUR"));
    // The message boxes' « Signaler » and the about window's report.
    SurSignalerIncident = [](QWidget* proprietaire, const TxIncident& incident) {
        MontrerSignalement(proprietaire, incident);
    };
    // A dossier met damaged: its incident for the support, and its box.
    SurDossierAbime = AnnoncerDossierAbime;
}

} // namespace zov
