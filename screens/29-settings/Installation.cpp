/*
 * Binds the settings, administration and tools screens to the text keys they are opened by, and
 * hands the document editor its question about numbering years. InstallerEcransParametres does it
 * in one pass: a class goes into TxRegistreVues with its key, the small code tables go through a
 * template that takes their keys from TablesSimples(), and the printers entry gets a page of plain
 * text instead of a view. A list and its form are two separate registrations, the form's key
 * usually being the list's key plus ".FICHE". The keys are plain strings the compiler cannot
 * check, so a key changed here has to change wherever that screen is opened.
 */
#include "screens/29-settings/Installation.h"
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
#include "core/Langue.h"
#include "ui/foundation/VueAilleurs.h"

namespace zov {

namespace {

// N picks the list class, the form class and the row of TablesSimples() together, so the order of
// that table matters: moving a row there gives its keys to the classes of another number. N must
// be the index of an existing row.
template <int N>
void EnregistrerTableSimple()
{
    // The keys are read from the row instead of being written here, so a simple table's list key
    // and form key are changed in TablesSimples().
    TxRegistreVues::Enregistrer<TxListeMembre<N>>(TablesSimples()[N].Cle);
    TxRegistreVues::Enregistrer<TxFicheMembre<N>>(TablesSimples()[N].CleFiche);
}

} // namespace

// The call to InscrirePageImprimantes compiles because Installation.h declares it, although its
// body comes further down.
void InstallerEcransParametres()
{
    TxRegistreVues::Enregistrer<TxVueCompteurs>(QStringLiteral("PARAM.COMPTEURS"));
    TxRegistreVues::Enregistrer<TxVueFicheCompteur>(QStringLiteral("PARAM.COMPTEURS.FICHE"));
    // Only the user form is registered in this function; the list side of ADMIN.UTILISATEURS has
    // no line here.
    TxRegistreVues::Enregistrer<TxVueFicheUtilisateur>(QStringLiteral("ADMIN.UTILISATEURS.FICHE"));
    // Geographic sectors, price types, civilities: one list and one form each.
    EnregistrerTableSimple<0>();
    // A template argument has to be a constant, so a run-time loop over TablesSimples() could not
    // replace these calls: a further simple table needs its own line with the next number.
    EnregistrerTableSimple<1>();
    EnregistrerTableSimple<2>();
    TxRegistreVues::Enregistrer<TxVuePays>(QStringLiteral("PARAM.PAYS"));
    TxRegistreVues::Enregistrer<TxVueFichePays>(QStringLiteral("PARAM.PAYS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueCategoriesVente>(QStringLiteral("PARAM.CATEGORIES"));
    TxRegistreVues::Enregistrer<TxVueFicheCategorieVente>(QStringLiteral("PARAM.CATEGORIES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueEtatsSuivi>(QStringLiteral("PARAM.ETATS_SUIVI"));
    TxRegistreVues::Enregistrer<TxVueFicheEtatSuivi>(QStringLiteral("PARAM.ETATS_SUIVI.FICHE"));
    TxRegistreVues::Enregistrer<TxVueEtats>(QStringLiteral("PARAM.ETATS"));
    TxRegistreVues::Enregistrer<TxVueFicheEtat>(QStringLiteral("PARAM.ETATS.FICHE"));
    // This second list of states has a class and a key of its own but no form key beside it.
    TxRegistreVues::Enregistrer<TxVueEtatsTous>(QStringLiteral("PARAM.ETATS_TOUS"));
    TxRegistreVues::Enregistrer<TxVueFamillesClient>(QStringLiteral("TIERS.FAMILLES"));
    TxRegistreVues::Enregistrer<TxVueFicheFamilleClient>(QStringLiteral("TIERS.FAMILLES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueFamillesFournisseur>(QStringLiteral("TIERS.FAMILLES_FOURNISSEUR"));
    TxRegistreVues::Enregistrer<TxVueFicheFamilleFournisseur>(QStringLiteral("TIERS.FAMILLES_FOURNISSEUR.FICHE"));
    TxRegistreVues::Enregistrer<TxVueClasseurs>(QStringLiteral("PARAM.CLASSEURS"));
    TxRegistreVues::Enregistrer<TxVueFicheClasseur>(QStringLiteral("PARAM.CLASSEURS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueDevises>(QStringLiteral("PARAM.DEVISES"));
    TxRegistreVues::Enregistrer<TxVueFicheDevise>(QStringLiteral("PARAM.DEVISES.FICHE"));
    // Extra fields and the processing menu.
    TxRegistreVues::Enregistrer<TxVueZones>(QStringLiteral("PARAM.ZONES_SUP"));
    TxRegistreVues::Enregistrer<TxVueFicheZone>(QStringLiteral("PARAM.ZONES_SUP.FICHE"));
    TxRegistreVues::Enregistrer<TxVueMenuTraitements>(QStringLiteral("ADMIN.MENU_TRAITEMENTS"));
    TxRegistreVues::Enregistrer<TxVueFicheMenuTraitement>(QStringLiteral("ADMIN.MENU_TRAITEMENTS.FICHE"));
    // Company record and its mentions, mail settings, preferences.
    TxRegistreVues::Enregistrer<TxVueSociete>(QStringLiteral("PARAM.SOCIETE"));
    TxRegistreVues::Enregistrer<TxVueMentions>(QStringLiteral("PARAM.MENTIONS"));
    TxRegistreVues::Enregistrer<TxVueFicheMention>(QStringLiteral("PARAM.MENTIONS.FICHE"));
    TxRegistreVues::Enregistrer<TxVueMessagerie>(QStringLiteral("PARAM.MESSAGERIE"));
    TxRegistreVues::Enregistrer<TxVuePreferences>(QStringLiteral("PARAM.PREFERENCES"));
    TxRegistreVues::Enregistrer<TxVueTva>(QStringLiteral("PARAM.TVA"));
    TxRegistreVues::Enregistrer<TxVueFicheTva>(QStringLiteral("PARAM.TVA.FICHE"));
    TxRegistreVues::Enregistrer<TxVueGrillesTransport>(QStringLiteral("PARAM.GRILLES_TRANSPORT"));
    TxRegistreVues::Enregistrer<TxVueFicheGrilleTransport>(QStringLiteral("PARAM.GRILLES_TRANSPORT.FICHE"));
    // List tools: the advanced list, shared layouts, print settings, the event and assistant logs.
    TxRegistreVues::Enregistrer<TxVueListeAvancee>(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    TxRegistreVues::Enregistrer<TxVueDispositionsCommunes>(QStringLiteral("PARAM.DISPOSITIONS"));
    TxRegistreVues::Enregistrer<TxVueParametrageEditions>(QStringLiteral("ADMIN.EDITIONS"));
    TxRegistreVues::Enregistrer<TxVueJournal>(QStringLiteral("ADMIN.JOURNAL"));
    TxRegistreVues::Enregistrer<TxVueConsommationIA>(QStringLiteral("ADMIN.CONSOMMATION_IA"));
    // This entry has no view class to register, so it goes through TxVueAilleurs instead of
    // Enregistrer.
    InscrirePageImprimantes();
    // The document editor asks which year numbers a document dated in another one.
    SurConfirmerAnneeNumerotation = [](const QString& type, DateHeure date) { return ConfirmerAnneeNumerotation(type, date); };
}

// The sentences are translated while this function runs, not when the page is opened, so the
// language has to be chosen before the screens are installed.
void InscrirePageImprimantes()
{
    // Printers are the workstation's: the entry says where they are chosen.
    TxVueAilleurs::Inscrire(
        QStringLiteral("ADMIN.IMPRIMANTES"),
        {Traduire("Le programme ne tient pas de liste d'imprimantes à lui."),
         Traduire("L'imprimante se choisit dans l'aperçu de chaque impression, parmi celles du poste, et le programme "
                  "retient celle de chaque sorte de document ; les imprimantes elles-mêmes s'ajoutent et se règlent "
                  "dans les réglages d'impression du système."),
         {}});
}

} // namespace zov
