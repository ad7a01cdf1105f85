// The script editor over a 5,000-line script: a keystroke (its line
// coloured again, the pairing around the caret) against the tokens of that
// line alone (goal 3 or less); and opening the script (ChargerTexte)
// against its tokens and setPlainText (goal 1.5 or less).
#include "report/designer/ColorationScript.h"
#include "report/designer/Concepteur.h"
#include "ui/designer/EditeurCode.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dialogues.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "bench/EditeurCodeEssai.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;
using namespace zov::mesure;

void LigneSeule(benchmark::State& s)
{
    // Lines count from 1 here and blocks from 0 in the document, so 2502 is the line that Frappe
    // edits as block 2501.
    for (auto _ : s)
        benchmark::DoNotOptimize(report::xJetonsDeLaLigne(Texte(), 2502));
}

void Frappe(benchmark::State& s)
{
    DansLEditeur([&](TFEditeurCode* f) {
        QPlainTextEdit* e = f->Editeur();
        QTextCursor c = e->textCursor();
        // The caret lands four characters into the block, so that line must hold at least four.
        c.setPosition(e->document()->findBlockByNumber(2501).position() + 4);
        e->setTextCursor(c);
        e->ensureCursorVisible();
        // Insertion and deletion alternate, so the script never grows by more than one character,
        // however many passes run. The time reported is therefore an average over both kinds of
        // keystroke.
        bool efface = false;
        for (auto _ : s) {
            if (efface)
                Touche(e, Qt::Key_Backspace, {});
            else
                Touche(e, Qt::Key_X, QStringLiteral("x"));
            efface = !efface;
        }
    });
}

void OuvertureBase(benchmark::State& s)
{
    QPlainTextEdit e;
    for (auto _ : s) {
        benchmark::DoNotOptimize(report::xJetonsColores(Texte()));
        // replace() works in place, hence the copy: the shared script keeps its line ends for the
        // other benchmarks. The copy and the replacement are part of the baseline's time.
        e.setPlainText(QString(Texte()).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    }
}

void Ouverture(benchmark::State& s)
{
    // The loop runs inside the callback, so preparing the editor is not timed; each pass loads the
    // whole script over the previous one.
    DansLEditeur([&](TFEditeurCode* f) {
        for (auto _ : s)
            f->ChargerTexte(Texte());
    });
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the application object, which reads it when built. Unlike a default, it
    // replaces any value already in the environment.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    // The two sides of each ratio share one unit, and the report prints that unit; changing it
    // here means changing the text below.
    benchmark::RegisterBenchmark("editeur/ligne_seule", LigneSeule)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("editeur/frappe", Frappe)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("editeur/ouverture_base", OuvertureBase)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("editeur/ouverture", Ouverture)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // No fixed iteration count is set above, so the names carry no suffix and serve as keys as
    // they are.
    const double frappe = releve.Temps["editeur/frappe"], ligne = releve.Temps["editeur/ligne_seule"];
    const double ouverture = releve.Temps["editeur/ouverture"], base = releve.Temps["editeur/ouverture_base"];
    if (ligne > 0)
        std::printf("Frappe dans un script de 5 000 lignes : %.1f µs ; jetons de la ligne seuls : %.1f µs ; rapport %.2f "
                    "(objectif : 3 au plus)\n",
                    frappe, ligne, frappe / ligne);
    if (base > 0)
        std::printf("Ouverture du script : %.2f ms ; jetons et setPlainText seuls : %.2f ms ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    ouverture, base, ouverture / base);
    benchmark::Shutdown();
    return 0;
}
