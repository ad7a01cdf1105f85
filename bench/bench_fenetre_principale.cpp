// The main window against its floors: fifty light screens opened in turn
// through the preview tab, against creating the same views and showing them
// in a plain QStackedWidget; a theme switch with ten open tabs, against one
// repaint of the same window. Offscreen platform, an administrator signed in,
// the settings in a scratch folder.
#include "core/Connexion.h"
#include "core/Session.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Rail.h"
#include "ui/shell/Shell.h"

#include <QStackedWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

// A light screen: a view with a few children, like a simple settings page.
class TxVueLegere : public zov::TxVue {
public:
    explicit TxVueLegere(QWidget* parent) : zov::TxVue(parent)
    {
        for (int i = 0; i < 4; ++i)
            (new QWidget(this))->setGeometry(20, 20 + 40 * i, 300, 30);
    }
};

QStringList Cles;
zov::TfrmShell* Shell = nullptr;
QStackedWidget* Pile = nullptr;
QWidget* FenetrePile = nullptr;

// The screens that open in a tab, first fifty of the tree.
void Relever(const zov::TxNoeudNav* n)
{
    for (const auto& e : n->Enfants()) {
        if (Cles.size() >= 50)
            return;
        if (!e->EstSeparateur && !e->EstRubrique() && !e->Cle.isEmpty() && e->Sorte.isEmpty() && !e->Parametrable
            && !zov::EcranEnFenetre(e->Cle) && e->Cle != QLatin1String("ACCUEIL") && !e->Cle.startsWith(QLatin1String("SYS.")))
            Cles << e->Cle;
        Relever(e.get());
    }
}

void Ouvrir(benchmark::State& s)
{
    for (auto _ : s) {
        for (const QString& c : Cles) {
            Shell->Ouvrir(c);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
}

void Empiler(benchmark::State& s)
{
    for (auto _ : s) {
        for (const QString& c : Cles) {
            zov::TxVue* v = zov::TxRegistreVues::Classe(c)(Pile);
            v->SetCle(c);
            QWidget* ancienne = Pile->currentWidget();
            Pile->addWidget(v);
            Pile->setCurrentWidget(v);
            if (ancienne) {
                Pile->removeWidget(ancienne);
                ancienne->deleteLater();
            }
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
    }
}

void Theme(benchmark::State& s)
{
    int id = 1;
    for (auto _ : s) {
        Shell->AppliquerThemeChoisi(id);
        id = 1 - id;
        // The window's repaint in the new colours.
        QCoreApplication::processEvents();
    }
    // The choices still being written to the settings file, off the clock
    // as for a user, who does not wait for them, but before the repaint's
    // floor is measured.
    zov::AttendreThemeEcrit();
}

void Repeindre(benchmark::State& s)
{
    for (auto _ : s) {
        Shell->update();
        for (QWidget* w : Shell->findChildren<QWidget*>())
            w->update();
        QCoreApplication::processEvents();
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
    QTemporaryDir reglages;
    zov::TxConnexion::DefinirDossierProgramme(reglages.path());

    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    Relever(zov::Navigation().Racine());
    if (Cles.size() < 50) {
        std::fprintf(stderr, "Moins de 50 écrans en onglet : %d\n", int(Cles.size()));
        return 1;
    }
    for (const QString& c : Cles)
        zov::TxRegistreVues::Enregistrer<TxVueLegere>(c);

    auto shell = std::make_unique<zov::TfrmShell>();
    Shell = shell.get();
    Shell->setWindowState(Qt::WindowNoState);
    Shell->setGeometry(0, 0, 1360, 860);
    Shell->show();
    QWidget fenetre;
    fenetre.setGeometry(0, 0, 1360, 860);
    Pile = new QStackedWidget(&fenetre);
    Pile->setGeometry(0, 0, 1360, 860);
    fenetre.show();
    FenetrePile = &fenetre;
    QCoreApplication::processEvents();

    // Short alternated rounds, the best of each: a spell of this machine
    // running faster or slower, which lasts a few rounds, reaches both sides.
    constexpr int ToursOuvrir = 10, IterationsOuvrir = 2, ToursTheme = 10, IterationsTheme = 10;
    for (int tour = 1; tour <= ToursOuvrir; ++tour) {
        benchmark::RegisterBenchmark(("principale/ouvrir/" + std::to_string(tour)).c_str(), Ouvrir)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(IterationsOuvrir);
        benchmark::RegisterBenchmark(("principale/empiler/" + std::to_string(tour)).c_str(), Empiler)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(IterationsOuvrir);
    }
    for (int tour = 1; tour <= ToursTheme; ++tour) {
        benchmark::RegisterBenchmark(("principale/theme/" + std::to_string(tour)).c_str(), [](benchmark::State& s) {
            // Ten open tabs, the preview among them.
            static bool pret = false;
            if (!pret) {
                // The plain stack is the opening's floor only: shown, it would be
                // repainted by a theme switch and not by the repaint's floor.
                FenetrePile->hide();
                for (int i = 0; i < 10; ++i)
                    Shell->Ouvrir(Cles[i], true);
                QCoreApplication::processEvents();
                pret = true;
            }
            Theme(s);
        })->Unit(benchmark::kMicrosecond)->Iterations(IterationsTheme);
        benchmark::RegisterBenchmark(("principale/repeindre/" + std::to_string(tour)).c_str(), Repeindre)
            ->Unit(benchmark::kMicrosecond)
            ->Iterations(IterationsTheme);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double ouvrir = releve.Meilleur("principale/ouvrir", ToursOuvrir, IterationsOuvrir);
    const double empiler = releve.Meilleur("principale/empiler", ToursOuvrir, IterationsOuvrir);
    const double theme = releve.Meilleur("principale/theme", ToursTheme, IterationsTheme);
    const double repeindre = releve.Meilleur("principale/repeindre", ToursTheme, IterationsTheme);
    if (empiler > 0)
        std::printf("50 écrans légers ouverts par l'onglet d'aperçu : %.2f ms ; mêmes vues dans une pile simple : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    ouvrir, empiler, ouvrir / empiler);
    if (repeindre > 0)
        std::printf("Changement de thème avec 10 onglets : %.1f µs ; un repeint de la fenêtre : %.1f µs ; rapport %.2f (objectif : 3 au plus)\n",
                    theme, repeindre, theme / repeindre);
    benchmark::Shutdown();
    shell.reset();
    zov::Session().Fermer();
    zov::TxNavigation::Liberer();
    zov::TxConnexion::DefinirDossierProgramme(QString());
    return 0;
}
