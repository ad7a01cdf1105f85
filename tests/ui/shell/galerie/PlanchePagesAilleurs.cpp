// Sheet "pages-ailleurs" of the gallery: the six menu entries whose work
// other screens do, each page as its entry opens it, two by two.
#include "screens/18-third-parties/Installation.h"
#include "screens/20-catalogue/Installation.h"
#include "screens/28-statistics/Installation.h"
#include "screens/29-settings/Installation.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/VueAilleurs.h"
#include "ui/shell/Navigation.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_pages_ailleurs {

std::function<void()> PlanchePagesAilleurs(TxVue* vue, bool)
{
    InscrirePagesStatistiques();
    InscrirePageImprimantes();
    InscrirePageModificationTiers();
    InscrirePageModificationArticles();
    // The buttons show where the shell opens screens: a hook that does nothing here.
    const bool avant = bool(SurOuvrirEcran);
    if (!avant)
        SurOuvrirEcran = [](const QString&) {};
    const char* const cles[] = {"STATS.SYNTHESE", "STATS.COMPARATIVES", "STATS.LIBRES",
                                "ADMIN.IMPRIMANTES", "TIERS.MODIF_GROUPEE", "CATALOGUE.MODIF_GROUPEE"};
    for (int i = 0; i < 6; ++i) {
        const QString cle = QString::fromLatin1(cles[i]);
        TxVue* page = TxRegistreVues::Classe(cle)(vue);
        page->SetCle(cle);
        if (const TxNoeudNav* n = Navigation().Trouver(cle))
            page->SetTitre(n->Texte());
        page->setGeometry(vue->Echelle(720) * (i % 2), vue->Echelle(390) * (i / 2), vue->Echelle(720), vue->Echelle(390));
        page->show();
        page->Activer();
    }
    if (!avant)
        SurOuvrirEcran = nullptr;
    return {};
}

const bool Inscrite = InscrirePlanche(QStringLiteral("pages-ailleurs"), QSize(1440, 1170), PlanchePagesAilleurs);

} // namespace galerie_planche_pages_ailleurs

} // namespace zov::test
