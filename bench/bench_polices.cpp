// Two figures of the report fonts.
// - A subset of Liberation Sans for a 60-glyph text, the file's load included,
//   against fontTools' subsetter on the same glyphs (indexes kept), timed
//   inside one Python process: goal a fifth of its time or less.
// - 100,000 words measured one by one in DejaVu Sans 10 by TxMesure, against
//   QFontMetricsF::horizontalAdvance with a QFont of the same file: goal no
//   slower.
#include "report/output/Mesure.h"
#include "report/output/PoliceTrueType.h"
#include "report/output/Polices.h"

#include "bench/Mesure.h"

#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QProcess>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <set>

namespace {

using namespace zov::report;

// Compares the report's font code with two references: font subsetting against fontTools, and text
// width against Qt. The glyph list and the word list are built once, before main, so both sides of
// each comparison work on the same input. main checks that the font can be found, runs the three
// benchmarks, then starts the Python measurement and prints two ratios. The exit code is 1 when
// the font is missing or fontTools gave no time.
const QString Liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
const QString DejaVu = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");

// The glyphs of the first 60 distinct characters of an invoice's text.
QVector<uint16_t> Glyphes60()
{
    const auto f = TxPoliceTrueType::Charger(Liberation);
    const QString texte = QStringLiteral(u"Facture n° 2024-0042 du 15/03/2024 : révision, pièces & main-d'œuvre "
                                         u"Total TTC 1 234,56 € à régler sous 30 jours. QUALITÉ ÉPROUVÉE ! "
                                         u"KLMNOPQRSTUVWXYZ bghjkqwxyz ÀÇÈÊËÎÏÔÙÛÜ");
    std::set<uint16_t> vus;
    QVector<uint16_t> r;
    for (QChar c : texte) {
        const uint16_t g = f->Glyphe(c.unicode());
        // Glyph 0 is what a TrueType font gives for a character it lacks, so it is left out. The
        // set refuses a glyph already seen, which keeps the result free of duplicates and in order
        // of first appearance.
        if (g && vus.insert(g).second)
            r << g;
        if (r.size() == 60)
            break;
    }
    return r;
}

// Computed during static initialization, before main. It reads Liberation, so it must stay below
// that constant: within one source file, globals are initialized in the order they are written.
const QVector<uint16_t> Glyphes = Glyphes60();

void SousEnsemble(benchmark::State& s)
{
    for (auto _ : s) {
        // Loaded again in each iteration, because the Python side also opens the file in each of
        // its runs.
        const auto f = TxPoliceTrueType::Charger(Liberation);
        QByteArray o = f->SousEnsemble(Glyphes);
        benchmark::DoNotOptimize(o);
    }
}

// Seconds per subset as fontTools does it; 0 when it cannot run.
double TempsFontTools()
{
    QStringList gids;
    for (uint16_t g : Glyphes)
        gids << QString::number(g);
    QProcess p;
    // The script calls un() once before starting its clock, so imports and first-use costs stay
    // out of the figure, then averages 20 runs. With -c, sys.argv[0] is the option itself, so the
    // path, the comma-separated glyphs and the count are arguments 1 to 3.
    p.start(QStringLiteral("/usr/bin/python3"), {"-c", R"(
import io, sys, time
from fontTools import subset
from fontTools.ttLib import TTFont
chemin, gids, n = sys.argv[1], [int(g) for g in sys.argv[2].split(',')], int(sys.argv[3])
def un():
    f = TTFont(chemin)
    o = subset.Options()
    o.retain_gids = True
    o.notdef_outline = True
    o.layout_closure = False
    s = subset.Subsetter(o)
    s.populate(gids=gids)
    s.subset(f)
    b = io.BytesIO()
    f.save(b)
    return b.getvalue()
un()
t = time.perf_counter()
for _ in range(n):
    un()
print((time.perf_counter() - t) / n)
)",
                                                 Liberation, gids.join(','), QStringLiteral("20")});
    // False after ten minutes, or at once if Python could not start. A missing fontTools module
    // shows up as a non-zero exit code, with the reason on standard error.
    if (!p.waitForFinished(600000) || p.exitCode() != 0) {
        std::fprintf(stderr, "fontTools : %s\n", p.readAllStandardError().constData());
        return 0;
    }
    return p.readAllStandardOutput().trimmed().toDouble();
}

QStringList Mots()
{
    static const char* const Racines[] = {"pièce", "main", "œuvre", "révision", "vidange", "filtre", "pneu",
                                          "garantie", "contrôle", "facture", "remise", "échéance", "total",
                                          "kilométrage", "courroie", "plaquettes", "Été", "n°", "TVA", "€"};
    QStringList r;
    r.reserve(100000);
    // 7 and 20 share no factor, so 20 words in a row use each of the 20 roots once, and i / 20
    // shifts the next block by one. Thus i = 0 gives pièce0, i = 1 takes root 7 and gives
    // garantie1, and i = 20 takes root 141 % 20 = 1 and gives main20. With 97 possible suffixes
    // there are at most 1,940 distinct words, so the list repeats itself many times.
    for (int i = 0; i < 100000; ++i)
        r << QString::fromUtf8(Racines[(i * 7 + i / 20) % std::size(Racines)]) + QString::number(i % 97);
    return r;
}

const QStringList LesMots = Mots();

void MesureMoteur(benchmark::State& s)
{
    // Created outside the loop, so anything it keeps from one word to the next serves all ten
    // iterations, as the QFontMetricsF object does on the Qt side.
    TxMesure m;
    TxStyle style;
    style.Police = QStringLiteral("DejaVu Sans");
    style.Taille = 10;
    for (auto _ : s) {
        double l = 0;
        for (const QString& mot : LesMots)
            l += m.LargeurTexte(mot, style);
        benchmark::DoNotOptimize(l);
    }
}

void MesureQt(benchmark::State& s)
{
    // Registered from the file so that Qt measures with this very font; its family name is then
    // asked of the font database rather than assumed.
    const int id = QFontDatabase::addApplicationFont(DejaVu);
    QFont police(QFontDatabase::applicationFontFamilies(id).value(0));
    police.setPointSizeF(10);
    const QFontMetricsF fm(police);
    for (auto _ : s) {
        double l = 0;
        for (const QString& mot : LesMots)
            l += fm.horizontalAdvance(mot);
        benchmark::DoNotOptimize(l);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Must precede the QGuiApplication, which picks its platform when constructed; offscreen lets
    // the benchmark run without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The index of installed fonts is built once per process: not measured.
    TxStyle dejavu;
    dejavu.Police = QStringLiteral("DejaVu Sans");
    // This first lookup has two uses: it makes the index get built before any timing, and it stops
    // the run if the font would be replaced by another, which would make the comparison
    // meaningless.
    if (!PoliceDuStyle(dejavu)) {
        std::fprintf(stderr, "DejaVu Sans introuvable : %s\n", qPrintable(MotifPoliceRemplacee(dejavu)));
        return 1;
    }
    std::printf("Sous-ensemble de %lld glyphes ; %lld mots\n", (long long)Glyphes.size(), (long long)LesMots.size());
    benchmark::RegisterBenchmark("polices/sous_ensemble", SousEnsemble)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("polices/mesure_moteur", MesureMoteur)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("polices/mesure_qt", MesureQt)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    // Google Benchmark gives milliseconds here.
    const double sousEnsemble = releve.Temps["polices/sous_ensemble/iterations:50"] / 1000;
    // Runs after the benchmarks, so the Python process does not compete with them for the
    // processor. It returns seconds, hence the division by 1000 just above: 5 ms becomes 0.005.
    const double fontTools = TempsFontTools();
    if (fontTools > 0)
        std::printf("Sous-ensemble Liberation Sans / fontTools (%.1f ms / %.1f ms) : %.3f (objectif : 0.2 au plus)\n",
                    sousEnsemble * 1000, fontTools * 1000, sousEnsemble / fontTools);
    else
        std::printf("Sous-ensemble / fontTools : fontTools indisponible (python3-fonttools)\n");
    const double moteur = releve.Temps["polices/mesure_moteur/iterations:10"];
    const double qt = releve.Temps["polices/mesure_qt/iterations:10"];
    if (qt > 0)
        std::printf("Mesure de 100 000 mots, TxMesure / QFontMetricsF (%.1f ms / %.1f ms) : %.3f (objectif : 1 au plus)\n",
                    moteur, qt, moteur / qt);
    // A run without fontTools still prints the text measurement but reports failure, since one of
    // the two goals was not checked.
    return fontTools > 0 ? 0 : 1;
}
