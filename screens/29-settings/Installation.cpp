#include "screens/29-settings/Compteurs.h"

#include "screens/29-settings/Classeurs.h"
#include "screens/29-settings/Devises.h"
#include "screens/29-settings/GrillesTransport.h"
#include "screens/29-settings/TauxTva.h"
#include "screens/29-settings/Etats.h"
#include "screens/29-settings/FamillesTiers.h"
#include "screens/29-settings/FicheCompteur.h"
#include "screens/29-settings/FicheUtilisateur.h"
#include "screens/29-settings/PaysCategories.h"
#include "screens/29-settings/TablesSimples.h"
#include "screens/29-settings/ListeTraitements.h"
#include "screens/29-settings/Zones.h"
#include "screens/29-settings/FicheMessagerie.h"
#include "screens/29-settings/Mentions.h"
#include "screens/29-settings/Preferences.h"
#include "screens/29-settings/Societe.h"
#include "screens/29-settings/Consommation.h"
#include "screens/29-settings/DispositionsCommunes.h"
#include "screens/29-settings/Journal.h"
#include "screens/29-settings/ListeAvancee.h"
#include "screens/29-settings/ParametrageEditions.h"
#include "core/Connexion.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "ui/editor/Editeur.h"
#include "ui/foundation/Dates.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"
#include "core/LitteralSql.h"
#include "core/Session.h"
#include "data/lists/Source.h"
#include <QAbstractTableModel>
#include <QApplication>
#include <QHeaderView>
#include <QTableView>
#include <QScrollArea>
#include <QSet>
#include <algorithm>
#include <memory>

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
