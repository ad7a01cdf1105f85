// The slowest screen of the sample dossier DEMO, opened in the real main
// window by the administrator, against the floor of any tab (the stand-in
// view of an entry no screen answers): from the opening to the first paint
// of the view. Every entry is first opened three times and the slowest by
// its median is measured; goal 150 ms or less. Offscreen platform, every
// screen installed as at start, the settings in scratch folders.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "maintenance/JeuExemple.h"
#include "tests/core/ConfigDeTest.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Theme.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/Fenetre.h"
#include "ui/shell/Login.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Relais.h"
#include "ui/shell/Shell.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <algorithm>
#include <cstdio>
#include <memory>

namespace {

// An entry no screen answers: its stand-in view is the floor of a tab.
const QString ClePlancher = QStringLiteral("STATS.SYNTHESE");

zov::TfrmShell* Shell = nullptr;
QString CleLente;

// The first paint of a widget of the view of that key.
class TxPremierPeint : public QObject {
public:
    QString Cle;
    bool Peint = false;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (Peint || e->type() != QEvent::Paint)
            return false;
        for (QObject* p = o; p; p = p->parent())
            if (auto* v = qobject_cast<zov::TxVue*>(p)) {
                Peint = v->Cle().compare(Cle, Qt::CaseInsensitive) == 0;
                break;
            }
        return false;
    }
};

void Fermer(const QString& cle)
{
    if (zov::TxFenetreEcran* f = zov::TxFenetreEcran::Trouver(cle))
        f->close();
    else
        Shell->ToutFermer();
    zov::AttendreLecturesFond(20000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// Milliseconds from the opening to the first paint; -1 never painted.
double Ouvrir(const QString& cle)
{
    TxPremierPeint peint;
    peint.Cle = cle;
    qApp->installEventFilter(&peint);
    QElapsedTimer t;
    t.start();
    Shell->Ouvrir(cle);
    while (!peint.Peint && t.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    qApp->removeEventFilter(&peint);
    return peint.Peint ? ms : -1;
}

void Mesurer(benchmark::State& s, const QString& cle)
{
    for (auto _ : s) {
        const double ms = Ouvrir(cle);
        if (ms < 0)
            s.SkipWithError("jamais peint");
        s.SetIterationTime(ms / 1000);
        Fermer(cle);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    zov::test::ConfigDeTest config;
    QTemporaryDir racine;
    const QString donnees = racine.path() + u'/';
    const auto ecrireConfig = [&](const QString& base) {
        zov::test::ConfigDeTest::EcrireTexte(
            config.ConfigCommune(),
            QStringLiteral("[Base]\nServeur=\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2\n").arg(base, donnees));
    };
    ecrireConfig(QString());
    // New dossiers start from the model beside the program, as the package lays it.
    if (!QFile::copy(zov::mesure::ModeleBench(), config.ModelePaquet())) {
        std::fprintf(stderr, "Base modèle introuvable : %s\n", qPrintable(zov::mesure::ModeleBench()));
        return 1;
    }
    zov::InstallerAppuisDuProgramme();
    zov::TxJeuExemple::DefinirDossierJeux(zov::mesure::RacineSources() + QStringLiteral("/exemples"));
    zov::TxDossierExemple demo;
    try {
        demo = zov::TxExemple::CreerDossier(QStringLiteral("DEMO"), QString(), QStringLiteral("rivura"), {});
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Dossier d'exemple impossible : %s\n", e.what());
        return 1;
    }
    ecrireConfig(demo.Chemin);
    zov::InstallerEcransDuProgramme();
    zov::SurVerifierVersion = [](const zov::TxSurVersion& sur) { sur(zov::TxInfoVersion(), {}); };
    zov::SurSonnerie = [] {};
    const QString motDePasse = demo.MotDePasseAdministrateur;
    zov::SurMontrerModal = [motDePasse](QDialog* d) {
        if (auto* login = qobject_cast<zov::TfrmLogin*>(d)) {
            login->lstIdentifiant->ChoisirCode(QStringLiteral("Administrateur"));
            login->edtMotDePasse->SetTexte(motDePasse);
            return int(login->Connecter() ? QDialog::Accepted : QDialog::Rejected);
        }
        return int(zov::mrCancel);
    };
    if (!zov::OuvrirBaseAuDemarrage() || !zov::TfrmLogin::Executer(QString())) {
        std::fprintf(stderr, "Connexion à DEMO impossible\n");
        return 1;
    }
    auto shell = std::make_unique<zov::TfrmShell>();
    Shell = shell.get();
    Shell->setWindowState(Qt::WindowNoState);
    Shell->setGeometry(0, 0, 1360, 860);
    Shell->show();
    Shell->Demarrer();
    QCoreApplication::processEvents();

    // The slowest entry by the median of three openings.
    double pire = 0;
    for (const auto& rubrique : zov::Navigation().Racine()->Enfants())
        for (const auto& e : rubrique->Enfants()) {
            if (e->EstSeparateur || !zov::Navigation().Visible(e->Cle))
                continue;
            double t[3];
            for (double& x : t) {
                x = Ouvrir(e->Cle);
                Fermer(e->Cle);
            }
            std::sort(t, t + 3);
            if (t[1] > pire) {
                pire = t[1];
                CleLente = e->Cle;
            }
        }
    if (CleLente.isEmpty()) {
        std::fprintf(stderr, "Aucune entrée ouverte\n");
        return 1;
    }
    std::printf("Écran le plus lent de DEMO : %s (médiane %.1f ms)\n", qPrintable(CleLente), pire);

    constexpr int Tours = 10, Iterations = 3;
    for (int tour = 1; tour <= Tours; ++tour) {
        benchmark::RegisterBenchmark(("ecran/plus_lent/" + std::to_string(tour)).c_str(), [](benchmark::State& s) { Mesurer(s, CleLente); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Iterations);
        benchmark::RegisterBenchmark(("ecran/plancher/" + std::to_string(tour)).c_str(), [](benchmark::State& s) { Mesurer(s, ClePlancher); })
            ->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(Iterations);
    }
    zov::mesure::Releve releve;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double lent = releve.Meilleur("ecran/plus_lent", Tours, Iterations);
    const double plancher = releve.Meilleur("ecran/plancher", Tours, Iterations);
    std::printf("Plancher d'un onglet : %.1f ms\n", plancher);
    std::printf("Ouverture de %s, en ms : %.1f (objectif : 150 au plus)\n", qPrintable(CleLente), lent);
    // The objective is judged by tools/mesurer.sh; a failure is a figure missing.
    const bool mesure = lent > 0;
    shell.reset();
    zov::SurMontrerModal = nullptr;
    zov::Session().Fermer();
    zov::Connexion().Fermer();
    demo.Effacer();
    return mesure ? 0 : 1;
}
