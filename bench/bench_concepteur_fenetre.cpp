// The designer window on a template of 40 blocks, 400 zones and 80
// formulas: opening it until its page is painted, against reading the
// template, its designer view, the page drawn from it and that page painted
// into a picture (goal 2 or less); and one formula changed, the window
// refreshed and its page painted again, against the view and the page
// painted alone (goal 1.5 or less).
#include "report/designer/Concepteur.h"
#include "report/designer/VueConcepteur.h"
#include "report/output/Mesure.h"
#include "report/preview/Peintre.h"
#include "report/templates/Modele.h"
#include "ui/designer/Concepteur.h"
#include "ui/designer/ReglesConcepteur.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QScrollArea>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace zov;

// Generates a template, writes it to a temporary file and times it by two routes: the modal
// designer window, and the designer classes called directly. The window route does its work inside
// the SurMontrerModal hook, which is handed the dialog in the course of Concevoir and closes it by
// returning a result. The direct route goes from designer to view to page to picture. Both read
// the path held in Fichier, so main sets it and writes the file before any benchmark runs, then
// prints one ratio for opening and one for a change.
QString Fichier;

// Each block holds the eight zones of the table and two formulas, ten in all: 40 blocks give 400
// zones, 80 of them formulas.
QString Modele()
{
    static const char* const Zones[] = {
        "  texte         10     10     80      8 \"Facture\" taille 16 gras",
        "  champ         10     20     60      5 Lignes.PrixUnitaire format \"0.00\" aligne droite",
        "  champ         70     20     60      5 [Client].[Nom complet] police Verdana",
        "  cadre          5      5    200     25 epaisseur 0.5 arrondi 2",
        "  ligne          5      2    205      2 encre 808080",
        "  codebarre    150      3     50      8 Lignes.[Code article] type \"EAN-13\" texteinclus",
        "  image          5      5     40     20 DefSte.Logo",
        "  texte         10     15     80      5 \"Conditions\"",
    };
    QStringList r{QStringLiteral("modele"), QStringLiteral("  type FACTURE"), QStringLiteral("  numero 1"),
                  QStringLiteral("  libelle \"Grand\""), QStringLiteral("fin")};
    for (int b = 0; b < 40; ++b) {
        r << QStringLiteral("bloc B%1").arg(b) << QStringLiteral("  hauteur 30");
        for (const char* z : Zones)
            r << QString::fromUtf8(z);
        // A formula takes three lines: its placement, its expression and its own "fin". With f + 2
        // the two expressions of a block are "Lignes.Quantite * 2" and "Lignes.Quantite * 3".
        for (int f = 0; f < 2; ++f)
            r << QStringLiteral("  formule 5 5 40 20 aligne centre") << QStringLiteral("Lignes.Quantite * %1").arg(f + 2)
              << QStringLiteral("  fin");
        r << QStringLiteral("fin");
    }
    r << QStringLiteral("script") << QStringLiteral("Imprimer B0") << QStringLiteral("fin");
    // join puts line ends between the lines only, so the last one gets its own here.
    return r.join(u'\n') + u'\n';
}

// What the window shows of its page, painted now.
void PeindrePageVisible(TFConcepteur* f)
{
    // Brings the viewport's rectangle into the page's coordinates. A page scrolled down by 300
    // pixels stands at y = -300, so the rectangle moves to y = 300.
    const QRect visible = f->Defilement()->viewport()->rect().translated(-f->Page()->pos());
    // grab renders before it returns, which keeps the painting inside the caller's time.
    benchmark::DoNotOptimize(f->Page()->grab(visible));
}

// Gives seconds, the unit SetIterationTime expects, from a clock that never goes backwards.
double SecondesDepuis(std::chrono::steady_clock::time_point debut)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

// The designer's own page painted into a picture of its size.
void PeindreSeul(const report::TxConcepteur& c, report::TxMesure& mesure, QImage& image)
{
    // The page is built from the address of this view, so the view is a local that lives until the
    // painting is done.
    const report::TxVueConcepteur vue = c.Vue(&mesure);
    const auto page = PageDuConcepteur(&vue, c.Modele(), &mesure, {});
    // The picture is reused from one call to the next; the fill wipes the previous page.
    image.fill(Qt::white);
    QPainter p(&image);
    report::PeindrePage(&p, page.get(), EchellePour(96, 100), QPointF(16, 16), {});
}

// The designer is built anew in each iteration, so the file is read each time, while the measurer
// and the picture are made once outside the clock.
void Base(benchmark::State& s)
{
    report::TxMesure mesure;
    QImage image(1100, 560, QImage::Format_RGB32); // the page box as the window shows it
    for (auto _ : s) {
        const auto debut = std::chrono::steady_clock::now();
        report::TxConcepteur c;
        c.Charger(Fichier, {});
        PeindreSeul(c, mesure, image);
        s.SetIterationTime(SecondesDepuis(debut));
    }
}

// The clock starts before Concevoir and is read inside the hook once the page is painted, so
// closing the window is not counted.
void Ouverture(benchmark::State& s)
{
    for (auto _ : s) {
        double t = 0;
        const auto debut = std::chrono::steady_clock::now();
        SurMontrerModal = [&](QDialog* d) {
            auto* f = static_cast<TFConcepteur*>(d);
            // A maximised state is cleared first, so that the size asked for next is the one the
            // window takes and the painted area stays the same in each round.
            f->setWindowState(Qt::WindowNoState);
            f->resize(1100, 700);
            f->SetZoom(100);
            f->show();
            PeindrePageVisible(f);
            t = SecondesDepuis(debut);
            return mrCancel;
        };
        TFConcepteur::Concevoir({}, Fichier, QStringLiteral("FACTURE"), QStringLiteral("Factures"));
        s.SetIterationTime(t);
    }
    // The hook captures locals by reference and must not outlive them.
    SurMontrerModal = nullptr;
}

// The benchmark loop runs inside the hook: the window opens once, off the clock, and only the
// changes and repaints are timed.
void Changement(benchmark::State& s)
{
    int i = 0;
    SurMontrerModal = [&](QDialog* d) {
        auto* f = static_cast<TFConcepteur*>(d);
        f->setWindowState(Qt::WindowNoState);
        f->resize(1100, 700);
        f->show();
        const report::TxRefZone ref = f->Concepteur()->PremiereFormule(QStringLiteral("B0"));
        for (auto _ : s) {
            // The counter makes each text differ from the one before ("* 1", "* 2", "* 3"), so no
            // iteration sets a formula to the value it already has.
            f->Concepteur()->DefinirFormule(ref, QStringLiteral("Lignes.Quantite * %1").arg(++i));
            PeindrePageVisible(f);
        }
        return mrCancel;
    };
    TFConcepteur::Concevoir({}, Fichier, QStringLiteral("FACTURE"), QStringLiteral("Factures"));
    SurMontrerModal = nullptr;
}

// Unlike Base, loads the template once before the loop: a changed formula does not read the file
// again, so the reading stays out of this reference.
void VueSeule(benchmark::State& s)
{
    report::TxConcepteur c;
    c.Charger(Fichier, {});
    report::TxMesure mesure;
    QImage image(1100, 560, QImage::Format_RGB32); // the page box as the window shows it
    for (auto _ : s)
        PeindreSeul(c, mesure, image);
}

} // namespace

int main(int argc, char** argv)
{
    // Qt chooses its platform when the application object is built, so this comes before it.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    QTemporaryDir dossier;
    qputenv("APPDATA", dossier.path().toUtf8());
    Fichier = dossier.filePath(QStringLiteral("1 Grand.modele"));
    QFile f(Fichier);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(Modele().toUtf8());
    // Closing flushes the text to disk before the designers open the file by its path.
    f.close();
    constexpr int Tours = 12, Iterations = 3;
    // The two sides take turns, so a passing load on the machine weighs on both. The round number
    // keeps the names distinct, as in "concepteur/base/1", and UseManualTime makes the library
    // take the times given to SetIterationTime.
    for (int tour = 1; tour <= Tours; ++tour) {
        benchmark::RegisterBenchmark(("concepteur/base/" + std::to_string(tour)).c_str(), Base)
            ->Iterations(Iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("concepteur/ouverture/" + std::to_string(tour)).c_str(), Ouverture)
            ->Iterations(Iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("concepteur/changement", Changement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("concepteur/vue", VueSeule)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double base = releve.Meilleur("concepteur/base", Tours, Iterations);
    const double ouverture = releve.Meilleur("concepteur/ouverture", Tours, Iterations);
    // With no time for the reference, for example when a command-line filter leaves it out, there
    // is no ratio to print.
    if (base > 0)
        std::printf("Concepteur ouvert sur 400 zones, page peinte : %.2f ms ; lecture, vue et page peinte seules : "
                    "%.2f ms ; rapport %.2f (objectif : 2 au plus)\n",
                    ouverture, base, ouverture / base);
    // These keys must stay equal to the names registered above.
    const double changement = releve.Temps["concepteur/changement"], vue = releve.Temps["concepteur/vue"];
    if (vue > 0)
        std::printf("Une formule changée, fenêtre rafraîchie et repeinte : %.2f ms ; vue et page peinte seules : "
                    "%.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    changement, vue, changement / vue);
    benchmark::Shutdown();
    return 0;
}
