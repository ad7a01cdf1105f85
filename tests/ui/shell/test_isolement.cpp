// The test runners never read the settings or data folders of the machine's
// user: every path the program derives from its environment lies under the
// runner's own temporary root.
#include "core/Connexion.h"
#include "core/Chiffrement.h"
#include "core/Protection.h"
#include "core/Reglages.h"
#include "core/ReglagesSysteme.h"
#include "einvoice/JournalPlateforme.h"
#include "maintenance/EnvoiIncidents.h"
#include "tests/support/Isolement.h"
#include "ui/foundation/Orthographe.h"

#include <QDir>
#include <QStandardPaths>

#include <gtest/gtest.h>

namespace zov {
namespace {

TEST(Isolement, CheminsDuProgrammeSousLaRacineDuLanceur)
{
    const QString racine = test::RacineIsolee();
    ASSERT_FALSE(racine.isEmpty());
    const struct {
        const char* nom;
        QString chemin;
    } cas[] = {
        {"maison", QDir::homePath()},
        {"dossier de l'utilisateur", TxConnexion::DossierPerso()},
        {"dossier commun", TxConnexion::DossierConfigCommune()},
        // Not the program folder's file, which every launcher of the build reads.
        {"réglages communs", TxConnexion::CheminConfig()},
        {"réglages des éditions", TxConnexion::FichierDuReglage(QStringLiteral("Editions"))},
        {"dossier commun des réglages", reglages::DossierCommun()},
        {"clé de la machine", CheminCleMachine()},
        {"clé des secrets du site", CheminCleSite()},
        {"réglages de root", TxReglagesSysteme::FichierAdministrateur()},
        {"mots du dictionnaire", FichierMotsPerso()},
        {"incidents", DossierIncidents()},
        {"journal de la plateforme", CheminJournalPlateforme()},
        {"cache", QStandardPaths::writableLocation(QStandardPaths::CacheLocation)},
        {"configuration", QStandardPaths::writableLocation(QStandardPaths::ConfigLocation)},
        {"données", QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)},
        {"exécution", QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation)},
    };
    for (const auto& c : cas)
        EXPECT_TRUE(c.chemin.startsWith(racine + u'/')) << c.nom << " : " << c.chemin.toStdString();
    EXPECT_TRUE(qEnvironmentVariableIsEmpty("ANTHROPIC_API_KEY"));
}

} // namespace
} // namespace zov
