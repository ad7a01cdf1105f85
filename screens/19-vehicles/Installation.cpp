/*
 * Connects the vehicle and used-vehicle screens to the rest of the program, which reaches them
 * through registered keys and function hooks rather than by including their classes.
 * InstallerEcransVehicules registers the views, fills the hooks and declares a report preview; it
 * also calls InstallerExtensionVO, which can be called on its own and guards the one step that
 * must not be repeated.
 */
#include "screens/19-vehicles/Installation.h"
#include "screens/19-vehicles/ListeVehicules.h"
#include "screens/19-vehicles/ControlesTechniques.h"
#include "screens/19-vehicles/Entretien.h"
#include "screens/19-vehicles/ExtensionVO.h"
#include "screens/19-vehicles/FicheVO.h"
#include "screens/19-vehicles/FicheVehicule.h"
#include "screens/19-vehicles/MarquesModeles.h"
#include "screens/19-vehicles/PageClient.h"
#include "screens/19-vehicles/ParcVO.h"

#include "ui/editor/CrochetsAtelier.h"
#include "core/Langue.h"
#include "report/preview/ApercusEcrans.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/ApercusListes.h"

namespace zov {

void InstallerEcransVehicules()
{
    TxRegistreVues::Enregistrer<TxVueVehicules>(QStringLiteral("VEHICULES.FICHIER"));
    TxRegistreVues::Enregistrer<TxVueFicheVehicule>(QStringLiteral("VEHICULES.FICHIER.FICHE"));
    TxRegistreVues::Enregistrer<TxVueMarquesVehicule>(QStringLiteral("VEHICULES.MARQUES"));
    TxRegistreVues::Enregistrer<TxVueFicheMarqueVehicule>(QStringLiteral("VEHICULES.MARQUES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueModelesVehicule>(QStringLiteral("VEHICULES.MODELES"));
    TxRegistreVues::Enregistrer<TxVueControlesTechniques>(QStringLiteral("VEHICULES.CONTROLES"));
    TxRegistreVues::Enregistrer<TxVueFicheModeleVehicule>(QStringLiteral("VEHICULES.MODELES.FICHE"));
    TxRegistreVues::Enregistrer<TxVueParcVO>(QStringLiteral("VOVN.PARC"));
    TxRegistreVues::Enregistrer<TxVueFicheVO>(QStringLiteral("VOVN.PARC.FICHE"));
    SurCreerPageVehiculesClient = [](QObject* proprietaire) -> TxPageVehiculesClientHote* {
        return new TxPageVehiculesClient(proprietaire);
    };
    // The hook takes the title first and the record second, while the function it forwards to
    // takes them the other way round.
    SurSaisirTravailAPrevoir = [](const QString& titre, TxTravailVehicule& travail) {
        return SaisirTravailAPrevoir(travail, titre, true);
    };
    InstallerExtensionVO();
    report::TxApercuEcran livre;
    livre.Absence = Traduire("aucun véhicule au livre de police");
    // Returning false means there is no record to preview, the case the Absence text describes;
    // demande is then left as it came.
    livre.Preparer = [](report::TxDemandeEdition& demande, report::TxSourceEditions&) {
        TxDemandeImpression d;
        if (!DemandeApercuLivrePolice(d))
            return false;
        demande = DemandeEdition(d);
        return true;
    };
    report::TxApercusEcrans::Inscrire(QStringLiteral("VOVN_LIVRE_POLICE"), std::move(livre));
}

void InstallerExtensionVO()
{
    ClasseExtensionDocument = [](TxVueFicheDevis* fiche, QWidget* page) -> TxExtensionDocument* {
        return new TxExtensionVO(fiche, page);
    };
    // The hook above can be set again without effect, but the chaining cannot: a second pass would
    // wrap our own provider and list DefinitionsVO() twice.
    static bool chaine = false;
    if (chaine)
        return;
    chaine = true;
    // A provider already set keeps its definitions, ours follow.
    auto avant = FournisseurPreferences();
    // The previous provider is captured by value. A reference to FournisseurPreferences() would
    // name this very lambda once assigned, and calling it would recurse without end.
    FournisseurPreferences() = [avant]() {
        QVector<TxDefinitionPreference> r = avant ? avant() : QVector<TxDefinitionPreference>();
        r += DefinitionsVO();
        return r;
    };
}

} // namespace zov
