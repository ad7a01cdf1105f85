// Closures and integrity in the gallery: two years of payments closed by
// the catch-up, their months and years with their archives, under the last
// head that left with an accounting transfer and the closures still to go;
// then the same once a check was stopped, its line under the head.
#include "core/Connexion.h"
#include "core/TacheFond.h"
#include "data/payments/Clotures.h"
#include "data/payments/TetesClotures.h"
#include "screens/24-banking/Clotures.h"
#include "tests/data/payments/PaiementsDeTest.h"
#include "tests/data/payments/ReglementsDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/Outils.h"
#include "tests/ui/foundation/support/Galerie.h"
#include "tests/ui/foundation/support/PlancheEcran.h"

namespace zov::test {

// Named, not anonymous: the sheets are compiled together.
namespace galerie_planche_clotures {

TxVueClotures* PoserClotures(TxVue* vue)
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
    // The transfer of December 2024 carried the heads up to that month; the
    // year's closure goes with the next one.
    const qint64 decembre = Connexion().ScalaireInt64(
        QStringLiteral("SELECT ID_CLOTURE FROM CLOTURES_REGLEMENTS WHERE NATURE = 'MOIS' AND DU = '2024-12-01'"), {}, 0);
    const qint64 transfert = Connexion().ScalaireInt64(
        QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX) VALUES ('2024-12-01', '2024-12-31', 'BQ') "
                       "RETURNING ID_TRANSFERT"),
        {}, 0);
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_FICHIERS (ID_TRANSFERT, JOURNAL, NOM_FICHIER, FICHIER, "
                                            "NB_ECRITURES, TOTAL_DEBIT, ID_CLOTURE) VALUES (?, '', "
                                            "'Clotures-reglements-20241201-20241231.csv', ?, 0, 0, ?)"),
                             {QVariant::fromValue<qlonglong>(transfert),
                              TxTetesClotures::Construire(J(2024, 12, 1), J(2024, 12, 31), 0).toUtf8(),
                              QVariant::fromValue<qlonglong>(decembre)});
    });
    return PoserEcran<TxVueClotures>(vue, QStringLiteral("ADMIN.CLOTURES"));
}

std::function<void()> PlancheClotures(TxVue* vue, bool)
{
    TxVueClotures* v = PoserClotures(vue);
    if (!v)
        return {};
    return [v] { v->Activer(); };
}

// « Arrêter » clicked while the check ran: the line says so, no verdict.
std::function<void()> PlancheVerificationArretee(TxVue* vue, bool)
{
    TxVueClotures* v = PoserClotures(vue);
    if (!v)
        return {};
    return [v] {
        v->Activer();
        v->ClicVerifier();
        v->ArreterVerification();
        // The stopped task's own attachment gone before the sheet's dossier.
        Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000);
    };
}

const bool InscriteClotures = InscrirePlanche(QStringLiteral("clotures"), QSize(1300, 470), PlancheClotures);
const bool InscriteVerificationArretee =
    InscrirePlanche(QStringLiteral("clotures-verification-arretee"), QSize(1300, 470), PlancheVerificationArretee);

} // namespace galerie_planche_clotures

} // namespace zov::test
