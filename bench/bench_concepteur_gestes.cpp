// The release of a move of 40 zones on a template of 40 blocks, 400 zones
// and 80 formulas, the window refreshed and its page painted again, against
// the model's move, the designer view and the page painted into a picture
// alone (goal 1.5 or less).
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
#include <QMouseEvent>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace zov;

// Moves the same selection back and forth by two routes and times each. Base calls the designer
// object directly and paints into a picture; Relache opens the window through the SurMontrerModal
// hook, sends it press, move and release events, and keeps only the release and the repaint on the
// clock. Quarante picks the zones for both, from the template whose path is in Fichier, which main
// writes before the benchmarks run.
QString Fichier;

// Eight fixed zones and two formulas per block: the ten zones that Quarante counts on to reach 40
// with four blocks.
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
        for (int f = 0; f < 2; ++f)
            r << QStringLiteral("  formule 5 5 40 20 aligne centre") << QStringLiteral("Lignes.Quantite * %1").arg(f + 2)
              << QStringLiteral("  fin");
        r << QStringLiteral("fin");
    }
    r << QStringLiteral("script") << QStringLiteral("Imprimer B0") << QStringLiteral("fin");
    return r.join(u'\n') + u'\n';
}

// A mouse event sent straight to the page, as the window receives it.
void Souris(QWidget* page, QEvent::Type type, const QPoint& p)
{
    // Qt's list of held buttons no longer holds the button being released, whereas a press or a
    // drag still shows it down.
    const Qt::MouseButtons boutons = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent e(type, QPointF(p), page->mapToGlobal(QPointF(p)), Qt::LeftButton, boutons, Qt::NoModifier);
    // sendEvent returns after the page has handled the event, so the work done on a release falls
    // within the time measured around it.
    QCoreApplication::sendEvent(page, &e);
}

// The zones of the first four blocks: 40 of them.
report::TxRefsZones Quarante(const report::TxConcepteur& c)
{
    // A reference is a pair of indexes from zero, block then zone: (0, 0) to (3, 9) here.
    report::TxRefsZones r;
    for (int32_t b = 0; b < 4; ++b)
        for (int32_t z = 0; z < int32_t(c.Modele()->Blocs[size_t(b)]->Zones.size()); ++z)
            r.append(report::TxRefZone::Creer(b, z));
    return r;
}

// Loading and selecting happen once, before the loop; each iteration is then one move, one view,
// one page and one painting.
void Base(benchmark::State& s)
{
    report::TxConcepteur c;
    c.Charger(Fichier, {});
    c.DefinirSelection(Quarante(c));
    report::TxMesure mesure;
    QImage image(1100, 560, QImage::Format_RGB32); // the page box as the window shows it
    double sens = 1;
    for (auto _ : s) {
        // The sign flips each time, so the moves are 5, -5, 5 and so on: the zones swing between
        // two places instead of drifting across the page.
        c.DeplacerSelection(5 * sens, 0);
        sens = -sens;
        // Kept as a local because the page is built from its address and is painted further down.
        const report::TxVueConcepteur vue = c.Vue(&mesure);
        const auto page = PageDuConcepteur(&vue, c.Modele(), &mesure, {});
        image.fill(Qt::white);
        QPainter p(&image);
        report::PeindrePage(&p, page.get(), EchellePour(96, 100), QPointF(16, 16), {});
    }
}

// The loop runs inside the hook, on a window opened once, so neither the opening nor the selection
// is timed.
void Relache(benchmark::State& s)
{
    SurMontrerModal = [&](QDialog* d) {
        auto* f = static_cast<TFConcepteur*>(d);
        f->setWindowState(Qt::WindowNoState);
        f->resize(1100, 700);
        f->SetZoom(100);
        f->show();
        report::TxConcepteur* c = f->Concepteur();
        c->DefinirSelection(Quarante(*c));
        QWidget* page = f->Page();
        const report::TxRectMm r = c->RectangleZone(c->Selection().first());
        // One millimetre inside the corner of the first selected zone, so that the press lands on
        // the zone. The conversion to pixels comes after the zoom is set and the window shown.
        const QPoint appui(f->Ecran().VersPxX(r.X + 1), f->Ecran().VersPxY(r.Y + 1));
        const QRect visible = f->Defilement()->viewport()->rect().translated(-page->pos());
        // At 96 pixels per inch, 19 pixels are 19 × 25.4 / 96, about 5.03 mm, close to the 5 that
        // Base moves by.
        const QPoint fin = appui + QPoint(19, 0);
        int sens = 1;
        for (auto _ : s) {
            // The press and the drag prepare the gesture off the clock, which starts again just
            // before the release.
            s.PauseTiming();
            // On the way back the press is made at the end point, where the previous release left
            // the zone; pressing at the start point again would miss the place it moved to.
            Souris(page, QEvent::MouseButtonPress, sens > 0 ? appui : fin);
            Souris(page, QEvent::MouseMove, sens > 0 ? fin : appui);
            s.ResumeTiming();
            // Released where the drag ended, so the release adds no movement of its own.
            Souris(page, QEvent::MouseButtonRelease, sens > 0 ? fin : appui);
            benchmark::DoNotOptimize(page->grab(visible));
            sens = -sens;
        }
        return mrCancel;
    };
    TFConcepteur::Concevoir({}, Fichier, QStringLiteral("FACTURE"), QStringLiteral("Factures"));
    // The hook refers to the benchmark's state, which ends with this function.
    SurMontrerModal = nullptr;
}

} // namespace

int main(int argc, char** argv)
{
    // Set before the application is built, since Qt reads its platform at that moment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    QTemporaryDir dossier;
    // Settings kept under APPDATA go to the temporary folder, not to the user's own.
    qputenv("APPDATA", dossier.path().toUtf8());
    Fichier = dossier.filePath(QStringLiteral("1 Grand.modele"));
    QFile f(Fichier);
    if (!f.open(QIODevice::WriteOnly))
        return 1;
    f.write(Modele().toUtf8());
    f.close();
    // No fixed iteration count or minimum time is asked for, so the recorded names stay as written
    // here and serve as keys below.
    benchmark::RegisterBenchmark("gestes/base", Base)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("gestes/relache", Relache)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double relache = releve.Temps["gestes/relache"], base = releve.Temps["gestes/base"];
    // The division needs a time for the reference; a run filtered to one benchmark may have none.
    if (base > 0)
        std::printf("40 zones déplacées à la souris, fenêtre rafraîchie et repeinte : %.2f ms ; déplacement, vue et "
                    "page peinte seuls : %.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    relache, base, relache / base);
    benchmark::Shutdown();
    return 0;
}
