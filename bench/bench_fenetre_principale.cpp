// The main window against its floors: the customer list over 10,000
// customers opened in the real window (tab, header, rail), until it shows
// its first page, against the same list view shown alone in a bare window of
// the host panel's size; a theme switch with ten open tabs, against one
// repaint of the same window, for information. Offscreen platform, an
// administrator signed in, a copy of the model, the settings in a scratch
// folder.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/18-third-parties/Tiers.h"
#include "tests/ui/lists/support/ClientsEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"
#include "ui/lists/Fichier.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Shell.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <chrono>
#include <cstdio>
#include <memory>

namespace {

const QString CleClients = QStringLiteral("TIERS.CLIENTS");
constexpr int NbClients = 10000;

// A light screen for the tabs of the theme switch.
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
QSize TailleHote;

// Ten screens that open in a tab, besides the customers.
void Relever(const zov::TxNoeudNav* n)
{
    for (const auto& e : n->Enfants()) {
        if (Cles.size() >= 10)
            return;
        if (!e->EstSeparateur && !e->EstRubrique() && !e->Cle.isEmpty() && e->Sorte.isEmpty() && !e->Parametrable
            && !zov::EcranEnFenetre(e->Cle) && e->Cle != QLatin1String("ACCUEIL") && !e->Cle.startsWith(QLatin1String("SYS."))
            && !e->Cle.startsWith(QLatin1String("TIERS.")))
            Cles << e->Cle;
        Relever(e.get());
    }
}

double SecondesDepuis(std::chrono::steady_clock::time_point debut)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

bool PremierePageLue(zov::TxVue* v)
{
    auto* f = qobject_cast<zov::TxVueFichier*>(v);
    return f && f->Source() && f->Source()->NbLignesLues() > 0;
}

// What the previous round left is gone before the clock starts.
void Nettoyer()
{
    zov::AttendreLecturesFond(20000);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void OuvrirDansLaFenetre(benchmark::State& s)
{
    for (auto _ : s) {
        const auto debut = std::chrono::steady_clock::now();
        Shell->Ouvrir(CleClients);
        QCoreApplication::processEvents();
        s.SetIterationTime(SecondesDepuis(debut));
        zov::TxVue* vue = nullptr;
        for (zov::TxVue* v : Shell->findChildren<zov::TxVue*>())
            if (v->isVisible() && v->Cle() == CleClients)
                vue = v;
        if (!vue || !PremierePageLue(vue))
            s.SkipWithError("liste des clients vide");
        Shell->ToutFermer();
        Nettoyer();
    }
}

void OuvrirSeule(benchmark::State& s)
{
    for (auto _ : s) {
        QWidget fenetre;
        fenetre.setGeometry(QRect(QPoint(0, 0), TailleHote));
        const auto debut = std::chrono::steady_clock::now();
        zov::TxVue* v = zov::TxRegistreVues::Classe(CleClients)(&fenetre);
        v->SetCle(CleClients);
        v->setGeometry(fenetre.rect());
        fenetre.show();
        v->Activer();
        QCoreApplication::processEvents();
        s.SetIterationTime(SecondesDepuis(debut));
        if (!PremierePageLue(v))
            s.SkipWithError("liste des clients vide");
        fenetre.hide();
        delete v;
        Nettoyer();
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
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::test::CreerClientsEssai(NbClients);

    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    zov::InstallerEcransTiers();
    Relever(zov::Navigation().Racine());
    if (Cles.size() < 10) {
        std::fprintf(stderr, "Moins de 10 écrans en onglet : %d\n", int(Cles.size()));
        return 1;
    }
    for (const QString& c : Cles)
        zov::TxRegistreVues::Enregistrer<TxVueLegere>(c);

    auto shell = std::make_unique<zov::TfrmShell>();
    Shell = shell.get();
    Shell->setWindowState(Qt::WindowNoState);
    Shell->setGeometry(0, 0, 1360, 860);
    Shell->show();
    QCoreApplication::processEvents();
    // The host panel's size, as the window gives it to a tab.
    Shell->Ouvrir(CleClients);
    QCoreApplication::processEvents();
    for (zov::TxVue* v : Shell->findChildren<zov::TxVue*>())
        if (v->isVisible() && v->Cle() == CleClients)
            TailleHote = v->size();
    Shell->ToutFermer();
    Nettoyer();
    if (TailleHote.isEmpty()) {
        std::fprintf(stderr, "La liste des clients ne s'ouvre pas dans la fenêtre\n");
        return 1;
    }

    // Short alternated rounds, the best of each: a spell of this machine
    // running faster or slower, which lasts a few rounds, reaches both sides.
    constexpr int ToursOuvrir = 10, IterationsOuvrir = 2, ToursTheme = 10, IterationsTheme = 10;
    for (int tour = 1; tour <= ToursOuvrir; ++tour) {
        benchmark::RegisterBenchmark(("principale/clients/" + std::to_string(tour)).c_str(), OuvrirDansLaFenetre)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(IterationsOuvrir);
        benchmark::RegisterBenchmark(("principale/clients_seuls/" + std::to_string(tour)).c_str(), OuvrirSeule)
            ->Unit(benchmark::kMillisecond)
            ->UseManualTime()
            ->Iterations(IterationsOuvrir);
    }
    for (int tour = 1; tour <= ToursTheme; ++tour) {
        benchmark::RegisterBenchmark(("principale/theme/" + std::to_string(tour)).c_str(), [](benchmark::State& s) {
            // Ten open tabs.
            static bool pret = false;
            if (!pret) {
                for (const QString& c : Cles)
                    Shell->Ouvrir(c, true);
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
    const double fenetre = releve.Meilleur("principale/clients", ToursOuvrir, IterationsOuvrir);
    const double seule = releve.Meilleur("principale/clients_seuls", ToursOuvrir, IterationsOuvrir);
    const double theme = releve.Meilleur("principale/theme", ToursTheme, IterationsTheme);
    const double repeindre = releve.Meilleur("principale/repeindre", ToursTheme, IterationsTheme);
    if (seule > 0)
        std::printf("Liste des clients (%d) ouverte dans la fenêtre principale : %.2f ms ; la même vue seule dans une "
                    "fenêtre nue : %.2f ms ; rapport %.2f (objectif : 1.3 au plus)\n",
                    NbClients, fenetre, seule, fenetre / seule);
    if (repeindre > 0)
        std::printf("Changement de thème avec 10 onglets : %.1f µs ; un repeint de la fenêtre : %.1f µs ; rapport %.2f "
                    "(pour information)\n",
                    theme, repeindre, theme / repeindre);
    benchmark::Shutdown();
    shell.reset();
    zov::Session().Fermer();
    zov::TxNavigation::Liberer();
    zov::AttendreLecturesFond(20000);
    zov::mesure::FermerConnexion();
    zov::TxConnexion::DefinirDossierProgramme(QString());
    return 0;
}
