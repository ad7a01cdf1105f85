// The preferences form against its floor: the form loaded with its first
// theme painted, beside the catalogue's values read alone through
// TxPreferences (the dossier's and the user's).
#include "core/Preferences.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "data/lists/LectureFond.h"
#include "screens/29-settings/Preferences.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

// Sets the time needed to open and paint the preferences form beside the time needed to read the
// catalogue's values alone. main prepares an offscreen application, a copied database, a user and
// an open session, then stores two preferences; Utilisateur hands the new user's key to Valeurs.
// The two benchmarks then run 20 iterations each, and their ratio is printed.
int32_t Utilisateur = 0;

void Valeurs(benchmark::State& s)
{
    for (auto _ : s) {
        qsizetype n = 0;
        // Each definition is read at its own scope, with its default as fallback. The lengths are
        // added up only so that the results are used and the reads cannot be optimized away.
        for (const zov::TxDefinitionPreference& d : zov::TxPreferences::Catalogue())
            n += (d.Portee == zov::ppUtilisateur ? zov::TxPreferences::LireUtilisateur(Utilisateur, d.Cle, d.Defaut)
                                                 : zov::TxPreferences::Lire(d.Cle, d.Defaut))
                     .size();
        benchmark::DoNotOptimize(n);
    }
}

void Fiche(benchmark::State& s)
{
    for (auto _ : s) {
        auto f = std::make_unique<zov::TxVuePreferences>();
        f->SetCle(QStringLiteral("PARAM.PREFERENCES"));
        f->resize(900, 600);
        f->Activer();
        // grab() paints the widget into a pixmap without showing it, so layout and painting fall
        // inside the measured time.
        QPixmap p = f->grab();
        benchmark::DoNotOptimize(p.width());
        // Destroying the form and handling the events it leaves behind are kept out of the time.
        // Doing so here also keeps them from spilling into the next iteration.
        s.PauseTiming();
        f.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must come before the application is created. A platform already chosen in the environment is
    // respected, so the form can also be measured on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    zov::LectureFondActive = false;
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // The key is kept in the global because Valeurs reads this user's preferences, and the session
    // opened below must belong to the same user.
    Utilisateur = zov::TxUtilisateurs::Creer(QStringLiteral("camille"), QStringLiteral("Camille Martin"), {},
                                             QStringLiteral("Camille-mdp-2026"), true, false);
    zov::TxUtilisateur u;
    u.Id = Utilisateur;
    u.Code = QStringLiteral("camille");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    // Some values stored, as a dossier in use has them.
    zov::TxPreferences::Ecrire(QStringLiteral("STOCK.MULTI_DEPOT"), QStringLiteral("OUI"));
    // With one value at the dossier's scope and one at the user's, both kinds of read have
    // something stored to find.
    zov::TxPreferences::EcrireUtilisateur(Utilisateur, QStringLiteral("COMPTE.INFOBULLES"), QStringLiteral("NON"));
    benchmark::RegisterBenchmark("preferences/valeurs", Valeurs)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("preferences/fiche", Fiche)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double valeurs = releve.Temps["preferences/valeurs/iterations:20"];
    const double fiche = releve.Temps["preferences/fiche/iterations:20"];
    if (valeurs > 0)
        std::printf("Préférences jusqu'au premier thème affiché : %.2f ms ; valeurs du catalogue lues seules : %.2f ms ; rapport "
                    "%.2f (objectif : 2 au plus)\n",
                    fiche, valeurs, fiche / valeurs);
    benchmark::Shutdown();
    // The session is closed while its database is still connected.
    zov::Session().Fermer();
    zov::mesure::FermerConnexion();
    return 0;
}
