// The report bar against its floor: its thumb dragged through a report of
// 10,000 lines in 200 moves, beside the same 200 scrolls set directly on the
// memo's scroll bar. Both repaint after each step.
#include "screens/31-maintenance/FenetreIncident.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStringList>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>

namespace {

// Both point into the window that main keeps on its stack. They are set before the benchmarks run
// and hold only as long as that window lives.
QPlainTextEdit* Memo = nullptr;
zov::TxBarreRapport* Barre = nullptr;
constexpr int Pas = 200;

// Sends one mouse event at mid-width of the bar, y being in the bar's own coordinates. sendEvent
// handles it before returning, so the event can live on the stack. On release the held buttons are
// already empty, as Qt reports the state after the event.
void Souris(QEvent::Type type, int y)
{
    const QPointF p(Barre->width() / 2.0, y);
    QMouseEvent e(type, p, Barre->mapToGlobal(p), Qt::LeftButton,
                  type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Barre, &e);
}

void Direct(benchmark::State& s)
{
    QScrollBar* b = Memo->verticalScrollBar();
    for (auto _ : s) {
        for (int i = 1; i <= Pas; ++i) {
            // Multiplied before divided, as these are integers: with a maximum of 9990, step 1
            // gives 49, where i / Pas first would give 0 until the last step.
            b->setValue(b->maximum() * i / Pas);
            QCoreApplication::processEvents();
        }
        b->setValue(0);
        QCoreApplication::processEvents();
    }
}

void Traine(benchmark::State& s)
{
    for (auto _ : s) {
        const int depart = Barre->Curseur().center().y();
        // The distance the thumb can travel: a bar of 220 with a thumb of 20 leaves 200.
        const int piste = Barre->height() - Barre->Curseur().height();
        Souris(QEvent::MouseButtonPress, depart);
        for (int i = 1; i <= Pas; ++i) {
            // Counted from the start each time, so rounding does not add up and the last move
            // lands exactly on depart + piste.
            Souris(QEvent::MouseMove, depart + piste * i / Pas);
            QCoreApplication::processEvents();
        }
        Souris(QEvent::MouseButtonRelease, depart + piste);
        // Without this return to the top, the next iteration would press the thumb at the bottom
        // and have no travel left.
        Barre->AllerALigne(0);
        QCoreApplication::processEvents();
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which loads the platform plugin; a platform chosen by
    // the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::TxFenetreIncident f(nullptr, zov::TxIncident());
    Memo = f.AjouterZoneTexte(24, 24, 592, 220, true, 12);
    f.TailleClient(640, 270);
    QStringList lignes;
    for (int i = 1; i <= 10000; ++i)
        lignes << QStringLiteral("%1  ligne du rapport, fil des actions et description du poste").arg(i);
    Memo->setPlainText(lignes.join(u'\n'));
    Barre = f.findChild<zov::TxBarreRapport*>();
    f.show();
    QCoreApplication::processEvents();
    if (!Barre || Barre->NombreLignes() < 10000) {
        std::fprintf(stderr, "Rapport incomplet : %d lignes\n", Barre ? Barre->NombreLignes() : 0);
        return 1;
    }
    benchmark::RegisterBenchmark("barre/direct", Direct)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("barre/traine", Traine)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The library adds "/iterations:5" to the name when the count is fixed, so these keys change
    // with Iterations(5).
    const double direct = releve.Temps["barre/direct/iterations:5"];
    const double traine = releve.Temps["barre/traine/iterations:5"];
    if (direct > 0)
        std::printf("Curseur de la barre traîné sur 10 000 lignes en %d pas : %.2f ms ; mêmes défilements posés sur la "
                    "barre du mémo : %.2f ms ; rapport %.2f (objectif : 1,5 au plus)\n",
                    Pas, traine, direct, traine / direct);
    benchmark::Shutdown();
    return 0;
}
