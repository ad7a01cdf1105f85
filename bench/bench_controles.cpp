// One keystroke in an open drop-down list of 5,000 items (filtering, the
// pointer on the first match, the list resized) against the same filtering
// written as a plain loop of contains over texts upper-cased beforehand.
// Runs on the offscreen platform.
#include "ui/foundation/Controles.h"
#include "ui/foundation/ListeDeroulante.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QWidget>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>

namespace {

// Sends real key events to an open drop-down list and compares their cost with a plain search over
// the same items. Frappe and Boucle both alternate between the filters "ab" and "a" and leave
// their row count in Lignes. main prepares what they share: the upper-cased texts for the loop,
// and the list, focused and opened by a first "a", without which Frappe's keys would not start
// from the right text.
constexpr int NbElements = 5000;

QVector<zov::TxCodeLibelle> Elements()
{
    // Labels made of syllables by a fixed sequence: "ab" is found in some.
    const char* const syllabes[] = {"ca", "bi", "ne", "ab", "ri", "jo", "in", "tu", "ya", "ux", "fre", "in", "dis", "que", "pla", "quet"};
    QVector<zov::TxCodeLibelle> r;
    r.reserve(NbElements);
    // The fixed seed gives the same labels on each run, so results can be compared.
    unsigned x = 12345;
    for (int i = 0; i < NbElements; ++i) {
        QString libelle;
        for (int s = 0; s < 6; ++s) {
            x = x * 1103515245u + 12345u;
            // Bits 16 to 19 of the sequence choose one of the 16 syllables. The first step gives
            // 12, "dis", so the first label starts with "Dis". The letters "ab" can also arise
            // where two syllables meet, as in "ca" then "bi".
            libelle += QString::fromLatin1(syllabes[(x >> 16) % 16]);
            if (s == 2)
                libelle += u' ';
        }
        libelle[0] = libelle[0].toUpper();
        // Item 42 has the code ART00042 and the identifier 43. Each code contains an A, so the
        // plain loop keeps all 5,000 items for the filter "A".
        r.append({QStringLiteral("ART%1").arg(i, 5, 10, QLatin1Char('0')), libelle, i + 1, QString()});
    }
    return r;
}

zov::TZov_ListeDeroulante* Liste = nullptr;
int Lignes = 0;

// Sends the press and the release as a keyboard would; each is fully handled before sendEvent
// returns.
void Touche(int touche, const QString& texte)
{
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(Liste->Edit(), &appui);
    QKeyEvent relache(QEvent::KeyRelease, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(Liste->Edit(), &relache);
}

// "a" typed; each iteration is one key: "b" then Backspace.
void Frappe(benchmark::State& s)
{
    // Starts from a field holding "a". The 400 iterations being even, the last key is a Backspace
    // and the field ends as it began.
    bool b = true;
    for (auto _ : s) {
        if (b)
            Touche(Qt::Key_B, QStringLiteral("b"));
        else
            Touche(Qt::Key_Backspace, QString());
        b = !b;
        Lignes = Liste->Liste()->NbLignes();
    }
    benchmark::DoNotOptimize(Lignes);
}

QVector<QString> Codes, Libelles;

void Boucle(benchmark::State& s)
{
    bool b = true;
    QVector<int> lignes;
    for (auto _ : s) {
        const QString filtre = b ? QStringLiteral("AB") : QStringLiteral("A");
        b = !b;
        lignes.clear();
        for (int i = 0; i < Codes.size(); ++i)
            if (Codes[i].contains(filtre) || Libelles[i].contains(filtre))
                lignes.append(i);
        Lignes = int(lignes.size());
    }
    benchmark::DoNotOptimize(Lignes);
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
    zov::ForcerZoneDeTravail(QRect(0, 0, 4000, 4000));

    const QVector<zov::TxCodeLibelle> elements = Elements();
    for (const zov::TxCodeLibelle& e : elements) {
        Codes << QLocale().toUpper(e.Code);
        Libelles << QLocale().toUpper(e.Libelle);
    }
    zov::TxVue vue;
    vue.resize(600, 400);
    // The view is the parent and deletes the list, so nothing here frees it.
    Liste = new zov::TZov_ListeDeroulante(&vue);
    Liste->Definir(elements);
    vue.show();
    Liste->Edit()->setFocus();
    Touche(Qt::Key_A, QStringLiteral("a"));
    // Without an open list the keys would measure something else, so the program stops.
    if (!Liste->EstDeroule()) {
        std::fprintf(stderr, "La liste ne s'est pas ouverte\n");
        return 1;
    }

    benchmark::RegisterBenchmark("controles/frappe", Frappe)->Unit(benchmark::kMicrosecond)->Iterations(400);
    benchmark::RegisterBenchmark("controles/boucle", Boucle)->Unit(benchmark::kMicrosecond)->Iterations(400);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // A fixed iteration count is added to the recorded name, hence the suffix; it must follow the
    // 400 given above.
    const double frappe = releve.Temps["controles/frappe/iterations:400"];
    const double boucle = releve.Temps["controles/boucle/iterations:400"];
    if (boucle > 0)
        std::printf("Frappe dans une liste ouverte de %d éléments : %.1f µs ; boucle de contains : %.1f µs ; rapport %.2f "
                    "(objectif : 2 au plus)\n",
                    NbElements, frappe, boucle, frappe / boucle);
    benchmark::Shutdown();
    return 0;
}
