// The login road of an account with rights on a real dossier (the window's
// "Se connecter": authentication, workstation session, rights, options,
// company, journal, remembered identifier and dossier), against
// TxUtilisateurs::Authentifier alone, which the road holds. Offscreen
// platform, the settings in a scratch folder.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/shell/Login.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

// Prepares a scratch database with a company and one account with rights, then times a login
// through the window and the bare authentication of the same account. Both use the identifier and
// password below, with which main creates the account. The window is built once and reached
// through Fenetre, which is valid only within the block of main where the benchmarks run.
const QString Compte = QStringLiteral("vendeur");
const QString MotDePasse = QStringLiteral("Vendeur-mesure-1");
zov::TfrmLogin* Fenetre = nullptr;

void Route(benchmark::State& s)
{
    for (auto _ : s) {
        // Filled in again for each login, so no round depends on what the last one left in the
        // field.
        Fenetre->edtMotDePasse->SetTexte(MotDePasse);
        // SkipWithError marks the run as failed but does not leave the body: the lines below still
        // run, and the loop then stops.
        if (!Fenetre->Connecter())
            s.SkipWithError("connexion refusée");
        // The session is closed off the clock, so each login starts without one and the closing is
        // not counted.
        s.PauseTiming();
        zov::Session().Fermer();
        s.ResumeTiming();
    }
}

void Authentifier(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(zov::TxUtilisateurs::Authentifier(Compte, MotDePasse));
}

} // namespace

// MinTime adds "/min_time:2.000" to the recorded name. The keys read in main carry that suffix and
// must change with it.
BENCHMARK(Route)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(Authentifier)->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv)
{
    // A platform already chosen in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QTemporaryDir reglages;
    // Both settings roots point to the scratch folder before the application starts.
    qputenv("PUBLIC", QFile::encodeName(reglages.path()));
    qputenv("APPDATA", QFile::encodeName(reglages.path()));
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    zov::TxConnexion::DefinirDossierProgramme(reglages.path());
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('MESURE', 'Garage Mesure')"));
    });
    const int32_t id = zov::TxUtilisateurs::Creer(Compte, QStringLiteral("Vendeur"), {}, MotDePasse, false, false);
    zov::TxUtilisateurs::PoserDroitsParDefaut(
        id, {QStringLiteral("TIERS"), QStringLiteral("VEHICULES"), QStringLiteral("CATALOGUE"), QStringLiteral("VENTES"),
             QStringLiteral("ACHATS"), QStringLiteral("STOCKS")});
    // Declared outside the block because it decides the exit code: 0 only if both sides have a
    // time.
    bool mesure = false;
    {
        // The block destroys the window before the connection is closed below.
        auto fenetre = std::make_unique<zov::TfrmLogin>();
        Fenetre = fenetre.get();
        Fenetre->edtIdentifiant->SetTexte(Compte);
        Fenetre->PreparerSaisie();
        benchmark::Initialize(&argc, argv);
        // CPU time: the engine is embedded, its work is this process's, and
        // it stays steady when other programs share the machine.
        zov::mesure::ReleveCpu releve;
        benchmark::RunSpecifiedBenchmarks(&releve);
        // The ratio uses processor time; the elapsed times are printed for information only.
        const double route = releve.TempsCpu["Route/min_time:2.000"], seul = releve.TempsCpu["Authentifier/min_time:2.000"];
        std::printf("Temps écoulé : connexion par la fenêtre %.1f ms, authentification seule %.1f ms\n",
                    releve.Temps["Route/min_time:2.000"], releve.Temps["Authentifier/min_time:2.000"]);
        mesure = route > 0 && seul > 0;
        if (mesure)
            std::printf("Connexion par la fenêtre : %.1f ms de calcul ; authentification seule : %.1f ms ; rapport %.2f (objectif : 1.3 au plus)\n",
                        route, seul, route / seul);
        else
            std::fprintf(stderr, "Connexion par la fenêtre : aucun tour relevé\n");
    }
    zov::mesure::FermerConnexion();
    return mesure ? 0 : 1;
}
