/*
 * Binds each third-party screen key to the class that serves it, then adds the template previews
 * of two lists and an explanatory page. RetirerEcransTiers works from the two tables below and not
 * from a record of what was installed, so a key added to the installer must be added to its table
 * as well, or it would stay registered after removal.
 */
#include "screens/18-third-parties/Installation.h"
#include "screens/18-third-parties/Tiers.h"
#include "screens/18-third-parties/Clients.h"
#include "screens/18-third-parties/Fournisseurs.h"
#include "screens/18-third-parties/Representants.h"
#include "screens/18-third-parties/Transporteurs.h"

#include "core/Langue.h"
#include "report/preview/ApercusEcrans.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAilleurs.h"
#include "ui/lists/ApercusListes.h"

namespace zov {

namespace {

// What the installer registers, which RetirerEcransTiers takes back.
const char* const ClesEcrans[] = {"TIERS.CLIENTS",        "TIERS.CLIENTS.FICHE",        "TIERS.FOURNISSEURS",
                                  "TIERS.FOURNISSEURS.FICHE", "TIERS.REPRESENTANTS",    "TIERS.REPRESENTANTS.FICHE",
                                  "TIERS.TRANSPORTEURS",  "TIERS.TRANSPORTEURS.FICHE",  "TIERS.MODIF_GROUPEE"};
// Template types, not screen keys: they must equal the first argument of the InscrireApercuListe
// calls.
const char* const TypesApercus[] = {"CLIENTS", "FOURNISSEURS"};

} // namespace

void InstallerEcransTiers()
{
    TxRegistreVues::Enregistrer<TxVueClients>(QStringLiteral("TIERS.CLIENTS"));
    // This key must equal what the list's CleFiche returns, since that is the name under which the
    // list knows its form.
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
    // This page goes through TxVueAilleurs, yet its key is in ClesEcrans, so the same loop takes
    // it back.
    InscrirePageModificationTiers();
}

void RetirerEcransTiers()
{
    // Registering a default-constructed TxClasseVue under a key replaces the class bound to it.
    // The keys are plain ASCII, so fromLatin1 gives the same text as the installer's literals.
    for (const char* c : ClesEcrans)
        TxRegistreVues::Enregistrer(QString::fromLatin1(c), TxClasseVue());
    for (const char* t : TypesApercus)
        report::TxApercusEcrans::Retirer(QString::fromLatin1(t));
}

// Each pair at the end joins a caption to the key of a screen to go to. ADMIN.IMPORT is not
// registered by this installer, so that entry relies on another module.
void InscrirePageModificationTiers()
{
    // Many records change at once through the export and the import.
    TxVueAilleurs::Inscrire(
        QStringLiteral("TIERS.MODIF_GROUPEE"),
        {Traduire("Le programme ne change pas plusieurs fiches de tiers d'un coup depuis cet écran."),
         Traduire("Pour en changer beaucoup à la fois : « Exporter » la liste des clients ou des fournisseurs, changez "
                  "le classeur, puis reprenez-le dans Paramètres ▸ Import, la case « Mettre à jour les fiches dont le "
                  "code existe déjà » cochée. Pour rendre actifs ou inactifs les clients choisis dans leur liste, le menu "
                  "de ses lignes (clic droit, touche Menu ou Maj+F10) le fait d'un coup."),
         {{Traduire("Clients"), QStringLiteral("TIERS.CLIENTS")},
          {Traduire("Fournisseurs"), QStringLiteral("TIERS.FOURNISSEURS")},
          {Traduire("Import"), QStringLiteral("ADMIN.IMPORT")}}});
}

} // namespace zov
