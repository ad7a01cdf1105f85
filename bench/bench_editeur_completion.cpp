// The script editor over a 5,000-line script: Ctrl+Espace on a list's field
// against xCompletions alone (goal 1.5 or less); a search typed letter by
// letter against a hand loop of QString::indexOf finding the same matches
// (goal 2 or less).
#include "report/designer/CompletionScript.h"
#include "ui/designer/CadreDictionnaire.h"
#include "ui/designer/EditeurCode.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>

#include "bench/EditeurCodeEssai.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;
using namespace zov::mesure;

// A single list with ten fields. QUANTITE is the one that counts: it is what the prefix "QUA" at
// the caret has to find. Both sides use this dictionary, so they search the same fields.
report::TxDictionnaire Dictionnaire()
{
    report::TxRacine r;
    r.Libelle = QStringLiteral("Lignes de la facture");
    r.Table = QStringLiteral("LIGNES_VENTE");
    r.Variable = QStringLiteral("Lignes");
    // The same text serves as label and as field name, and the inserted expression is that name
    // behind "Lignes.".
    for (const char* c : {"QUANTITE", "PRIX_UNITAIRE", "NUMERO_LIGNE", "DESIGNATION", "CODE_ARTICLE", "REMISE",
                          "TAUX_TVA", "MONTANT_HT", "MONTANT_TTC", "UNITE"})
        r.Feuilles << report::TxFeuille{QString::fromUtf8(c), QString::fromUtf8(c), report::scTexte,
                                        QStringLiteral("Lignes.") + QString::fromUtf8(c)};
    return report::TxDictionnaire{{r}};
}

// The caret after "Lignes.QUA" on the middle line.
int Caret(QPlainTextEdit* e)
{
    // The + 3 steps over "QUA". The line must contain QUANTITE: indexOf would otherwise give -1
    // and the caret would land two characters into the line.
    const QTextBlock b = e->document()->findBlockByNumber(2501);
    return b.position() + int(b.text().indexOf(QStringLiteral("QUANTITE"))) + 3;
}

void CompletionsSeules(benchmark::State& s)
{
    const QString& t = Texte();
    // The same caret, counted from 1 in the raw script, where line ends differ from the
    // document's. With a line starting at 101 and reading "Lignes.QUANTITE", mid(100) finds the
    // word at 7, so the position is 101 + 7 + 3 = 111, just after "QUA".
    const int pos = report::xPosition(t, 2502, 1) + int(t.mid(report::xPosition(t, 2502, 1) - 1).indexOf(QStringLiteral("QUANTITE"))) + 3;
    const report::TxDictionnaire d = Dictionnaire();
    for (auto _ : s)
        benchmark::DoNotOptimize(report::xCompletions(d, Concepteur()->Modele(), t, pos));
}

void CtrlEspace(benchmark::State& s)
{
    DansLEditeur([&](TFEditeurCode* f) {
        // Done once before the loop, so loading the dictionary does not weigh on the keystroke.
        f->Cadre()->Charger(Dictionnaire());
        QPlainTextEdit* e = f->Editeur();
        QTextCursor c = e->textCursor();
        c.setPosition(Caret(e));
        e->setTextCursor(c);
        for (auto _ : s) {
            QKeyEvent k(QEvent::KeyPress, Qt::Key_Space, Qt::ControlModifier, QStringLiteral(" "));
            // sendEvent delivers the key directly and returns once it is handled, so the work done
            // in the handler falls inside the timed part; a posted event would wait in the queue.
            QCoreApplication::sendEvent(e, &k);
            // Closing the list is left out of the timing, yet it must happen so that the next
            // press opens a list again.
            s.PauseTiming();
            f->FermerListe();
            s.ResumeTiming();
        }
    });
}

// Five letters, so each pass makes five searches, from "T" to "Total"; both sides cut their
// prefixes from this one constant.
const QString Cherche = QStringLiteral("Total");

void IndexOfSeul(benchmark::State& s)
{
    // The editor's document counts one character per line break, so the baseline searches a text
    // with single breaks too.
    const QString t = QString(Texte()).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    for (auto _ : s)
        for (int n = 1; n <= Cherche.size(); ++n) {
            const QString mot = Cherche.left(n);
            QVector<int> r;
            // Restarting at i + 1 rather than after the match also finds overlapping ones: "aa" in
            // "aaa" is found at 0 and at 1. Case is ignored.
            for (qsizetype i = t.indexOf(mot, 0, Qt::CaseInsensitive); i >= 0; i = t.indexOf(mot, i + 1, Qt::CaseInsensitive))
                r << int(i);
            benchmark::DoNotOptimize(r);
        }
}

void RechercheFrappee(benchmark::State& s)
{
    DansLEditeur([&](TFEditeurCode* f) {
        f->OuvrirRecherche();
        QLineEdit* boite = f->SaisieRecherche()->Edit();
        for (auto _ : s) {
            // Emptying the box and sending the caret back to the start are not timed, but they
            // give every pass the same starting point; without them the position left by the last
            // search would carry over.
            s.PauseTiming();
            boite->clear();
            QTextCursor c = f->Editeur()->textCursor();
            c.setPosition(0);
            f->Editeur()->setTextCursor(c);
            s.ResumeTiming();
            // Each setText changes the content and so emits textChanged, as a typed letter would,
            // once per prefix.
            for (int n = 1; n <= Cherche.size(); ++n)
                boite->setText(Cherche.left(n));
        }
    });
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    benchmark::RegisterBenchmark("completion/seule", CompletionsSeules)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("completion/ctrl_espace", CtrlEspace)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("recherche/indexof", IndexOfSeul)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("recherche/frappee", RechercheFrappee)->Unit(benchmark::kMicrosecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // These keys must match the registered names exactly; the guards below skip a ratio whose
    // divisor was not measured.
    const double ctrl = releve.Temps["completion/ctrl_espace"], seule = releve.Temps["completion/seule"];
    const double frappee = releve.Temps["recherche/frappee"], indexof = releve.Temps["recherche/indexof"];
    if (seule > 0)
        std::printf("Ctrl+Espace dans un script de 5 000 lignes : %.1f µs ; xCompletions seul : %.1f µs ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    ctrl, seule, ctrl / seule);
    if (indexof > 0)
        std::printf("Recherche tapée lettre à lettre : %.1f µs ; boucle de QString::indexOf : %.1f µs ; rapport %.2f "
                    "(objectif : 2 au plus)\n",
                    frappee, indexof, frappee / indexof);
    benchmark::Shutdown();
    return 0;
}
