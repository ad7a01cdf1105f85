#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Classeurs.h"
#include "screens/29-settings/Consommation.h"
#include "screens/29-settings/Devises.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/Etats.h"
#include "screens/29-settings/FamillesTiers.h"
#include "screens/29-settings/FicheCompteur.h"
#include "screens/29-settings/FicheMessagerie.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "screens/29-settings/GrillesTransport.h"
#include "screens/29-settings/Journal.h"
#include "screens/29-settings/ListeAvancee.h"
#include "screens/29-settings/ListeTraitements.h"
#include "screens/29-settings/Mentions.h"
#include "screens/29-settings/ParametrageEditions.h"
#include "screens/29-settings/PaysCategories.h"
#include "screens/29-settings/Preferences.h"
#include "screens/29-settings/Societe.h"
#include "screens/29-settings/TablesSimples.h"
#include "screens/29-settings/TauxTva.h"
#include "screens/29-settings/Zones.h"

#include "ui/editor/Editeur.h"
#include "ui/foundation/Registre.h"

namespace zov {

void InstallerEcransParametres()
{
    TxRegistreVues::Enregistrer<TxVueCompteurs>(QStringLiteral("PARAM.COMPTEURS"));
    InstallerFicheCompteur();
    InstallerFicheUtilisateur();
    InstallerTablesSimples();
    InstallerPaysCategories();
    InstallerEtats();
    InstallerFamillesTiers();
    InstallerClasseurs();
    InstallerDevises();
    // Extra fields and the processing menu.
    InstallerEcransZones();
    InstallerEcransMenuTraitements();
    // Company record and its mentions, mail settings, preferences.
    InstallerSociete();
    InstallerMentions();
    InstallerMessagerie();
    InstallerPreferences();
    InstallerTva();
    InstallerGrillesTransport();
    // List tools: the advanced list, shared layouts, print settings, the event and assistant logs.
    InstallerListeAvancee();
    InstallerDispositionsCommunes();
    InstallerParametrageEditions();
    InstallerJournal();
    InstallerConsommation();
    // The document editor asks which year numbers a document dated in another one.
    SurConfirmerAnneeNumerotation = [](const QString& type, DateHeure date) { return ConfirmerAnneeNumerotation(type, date); };
}

} // namespace zov
