// Closures and integrity in the gallery: two years of payments closed by
// the catch-up, their months and years with their archives.
#include "data/payments/Clotures.h"
#include "screens/23-payments/Clotures.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_clotures {

std::function<void()> PlancheClotures(TxVue* vue, bool)
{
    auto* d = new TxDossierPlanche(vue, QStringLiteral("CLOTURES.FDB"), "les clôtures");
    if (!d->Ouvert())
        return {};
    TxReglementEcrit r;
    r.IdTiers = Tiers(QStringLiteral("LENOIR"));
    r.Geste = QStringLiteral("SAISIE");
    for (const char* montant : {"412.80", "1260", "96.50"}) {
        r.Montant = montant;
        r.Date = J(2024, 11, 4 + int(qstrlen(montant)));
        ReglementEcrit(r);
    }
    r.Montant = "645";
    r.Date = J(2025, 1, 20);
    ReglementEcrit(r);
    TxClotures::Rattraper(J(2025, 2, 1));
    auto* v = PoserEcran<TxVueClotures>(vue, QStringLiteral("ADMIN.CLOTURES"));
    return [v] { v->Activer(); };
}

const bool InscriteClotures = InscrirePlanche(QStringLiteral("clotures"), QSize(1300, 420), PlancheClotures);

} // namespace galerie_planche_clotures

} // namespace zov::test
