// The PDF writer against Qt's QPdfWriter drawing the same page: one A4
// invoice page of 50 lines of five texts, Liberation Sans 10 for Qt (one
// QPainter::drawText per text at the same baselines), Arial 10 for ours
// (a compact subset of Liberation Sans embedded, in a plain PDF as in PDF/A).
// - Pages per second, ours / Qt's: goal 1 or more.
// - Bytes, ours / Qt's: goal 1 or less.
// - PDF/A-3B against QPdfWriter's PDF/A-1b, printed without goal.
#include "report/output/Mesure.h"
#include "report/output/Pdf.h"
#include "report/output/Polices.h"

#include "bench/Mesure.h"

#include <QBuffer>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPainter>
#include <QPdfWriter>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov::report;

// main loads this file into Qt's font database, so that the family name used in PageQt resolves to
// it.
const QString Liberation = QStringLiteral("/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");

// One text of the page: X and Y are in millimetres, and Y is the top of the text, not its
// baseline. Facture and PageQt both draw from this list.
struct TxLigne {
    double X, Y;
    QString Texte;
};

// Fifty lines of reference, label, quantity, unit price and amount.
QVector<TxLigne> Textes()
{
    static const char* const Libelles[] = {"Plaquettes de frein avant", "Vidange moteur 5W30", "Filtre à huile",
                                           "Main-d'œuvre atelier", "Pneumatique 205/55 R16 91V",
                                           "Contrôle géométrie", "Balais d'essuie-glace", "Courroie de distribution"};
    QVector<TxLigne> r;
    for (int i = 0; i < 50; ++i) {
        // The rows go from 60 mm to 60 + 4.5 x 49 = 280.5 mm, so the fifty of them fit on one A4
        // page.
        const double y = 60 + 4.5 * i;
        const int quantite = 1 + i % 4;
        const double prix = 12.5 + 7.35 * (i % 9);
        // Row i = 1, for example, has quantity 2 and price 12.5 + 7.35 = 19.85, which gives
        // "REF-1007", the second label, "2", "19,85 €" and "39,70 €". The point is replaced by a
        // comma after formatting.
        r << TxLigne{10, y, QStringLiteral("REF-%1").arg(1000 + i * 7)}
          << TxLigne{35, y, QString::fromUtf8(Libelles[i % 8])}
          << TxLigne{120, y, QString::number(quantite)}
          << TxLigne{140, y, QString::number(prix, 'f', 2).replace(u'.', u',') + QStringLiteral(u" €")}
          << TxLigne{170, y, QString::number(prix * quantite, 'f', 2).replace(u'.', u',') + QStringLiteral(u" €")};
    }
    return r;
}

// Initialised before main, in the order of the file. LaFacture reads this list while it is built,
// so it has to stay defined further down.
const QVector<TxLigne> LesTextes = Textes();

// Builds our side's document once. Width and height of each text are measured here, so the
// benchmarks time the writing of the PDF and not this layout.
std::unique_ptr<TxDocumentRendu> Facture()
{
    auto d = std::make_unique<TxDocumentRendu>();
    d->Pages.push_back(std::make_unique<TxPageRendue>(1));
    TxMesure m;
    TxStyle style;
    for (const TxLigne& l : LesTextes) {
        TxPrimitive p;
        p.Sorte = spTexte;
        p.X = l.X;
        p.Y = l.Y;
        p.Texte = l.Texte;
        p.Style = style;
        p.Largeur = m.LargeurTexte(l.Texte, style);
        p.Hauteur = m.HauteurLigne(style);
        d->Pages[0]->Primitives << p;
    }
    return d;
}

const std::unique_ptr<TxDocumentRendu> LaFacture = Facture();

// Draws the whole page again at each call, with a new writer, painter and font, and returns the
// finished file. The version argument is what separates the plain PDF from the PDF/A-1b.
QByteArray PageQt(QPagedPaintDevice::PdfVersion version)
{
    QByteArray octets;
    QBuffer tampon(&octets);
    tampon.open(QIODevice::WriteOnly);
    QPdfWriter w(&tampon);
    w.setPdfVersion(version);
    w.setPageSize(QPageSize(QPageSize::A4));
    // Without margins the painter's origin is the corner of the sheet, so the positions in
    // LesTextes apply unchanged.
    w.setPageMargins(QMarginsF(0, 0, 0, 0));
    // At 720 dots per inch a millimetre is 720 / 25.4, about 28.35 units: X = 10 mm falls at
    // 283.5. The factor pixelsParMm below has to follow this value.
    w.setResolution(720);
    QPainter p(&w);
    QFont police(QStringLiteral("Liberation Sans"));
    police.setPointSizeF(10);
    p.setFont(police);
    const double pixelsParMm = 720 / 25.4;
    for (const TxLigne& l : LesTextes)
        // The same baseline as ours: 0.8 of the size below the top.
        p.drawText(QPointF(l.X * pixelsParMm, (l.Y + 0.8 * 10 * 25.4 / 72) * pixelsParMm), l.Texte);
    // The painter has to end before octets is returned, because the writer completes the file at
    // that point; the bytes would be cut short otherwise.
    p.end();
    return octets;
}

// Turns the ready document into bytes in memory, without touching the disk, as PageQt does on Qt's
// side.
void Nous(benchmark::State& s)
{
    for (auto _ : s) {
        QByteArray o = PdfEnOctets(LaFacture.get(), {});
        benchmark::DoNotOptimize(o);
    }
}

// The options are filled once outside the loop. main sets the same title when it measures the
// size, so time and bytes describe the same file.
void NousPdfA(benchmark::State& s)
{
    TxOptionsPdfA options;
    options.Titre = QStringLiteral("Facture");
    for (auto _ : s) {
        QByteArray o = PdfAEnOctets(LaFacture.get(), {}, options);
        benchmark::DoNotOptimize(o);
    }
}

void QtSimple(benchmark::State& s)
{
    for (auto _ : s) {
        QByteArray o = PageQt(QPagedPaintDevice::PdfVersion_1_4);
        benchmark::DoNotOptimize(o);
    }
}

// Compared with NousPdfA only for information: the two sides produce different levels of PDF/A.
void QtPdfA(benchmark::State& s)
{
    for (auto _ : s) {
        QByteArray o = PageQt(QPagedPaintDevice::PdfVersion_A1b);
        benchmark::DoNotOptimize(o);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // A negative result means the font could not be loaded. Qt would then draw with a substitute,
    // and the two files would no longer hold the same text shapes.
    if (QFontDatabase::addApplicationFont(Liberation) < 0) {
        std::fprintf(stderr, "Liberation Sans introuvable : %s\n", qPrintable(Liberation));
        return 1;
    }
    // The index of installed fonts is built once per process: not measured.
    TxStyle arial;
    if (!PoliceOuArial(arial)) {
        std::fprintf(stderr, "Arial (Liberation Sans) introuvable pour le PDF/A\n");
        return 1;
    }
    // A minimum of one second per benchmark steadies the averages. It also adds a suffix to the
    // run's name, which the lookup by prefix below allows for.
    benchmark::RegisterBenchmark("pdf/nous", Nous)->Unit(benchmark::kMillisecond)->MinTime(1);
    benchmark::RegisterBenchmark("pdf/qt", QtSimple)->Unit(benchmark::kMillisecond)->MinTime(1);
    benchmark::RegisterBenchmark("pdf/nous_pdfa", NousPdfA)->Unit(benchmark::kMillisecond)->MinTime(1);
    benchmark::RegisterBenchmark("pdf/qt_pdfa1b", QtPdfA)->Unit(benchmark::kMillisecond)->MinTime(1);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    // Milliseconds per page, by the run's name without its options.
    const auto temps = [&](const std::string& nom) {
        // Accepts the bare name or the name followed by a slash. The slash matters: a plain prefix
        // test for "pdf/nous" would also accept "pdf/nous_pdfa".
        for (const auto& [cle, t] : releve.Temps)
            if (cle == nom || cle.rfind(nom + "/", 0) == 0)
                return t;
        return 0.0;
    };
    const double nous = temps("pdf/nous"), qt = temps("pdf/qt");
    const double nousA = temps("pdf/nous_pdfa"), qtA = temps("pdf/qt_pdfa1b");
    // A time of 0 means the run was not found, for instance when a filter on the command line left
    // it out. No ratio is printed then.
    if (nous <= 0 || qt <= 0 || nousA <= 0 || qtA <= 0) {
        std::fprintf(stderr, "mesures incomplètes\n");
        return 1;
    }
    // The sizes come from one more generation of each file, outside the timed loops.
    const qsizetype octets = PdfEnOctets(LaFacture.get(), {}).size();
    const qsizetype octetsQt = PageQt(QPagedPaintDevice::PdfVersion_1_4).size();
    TxOptionsPdfA options;
    options.Titre = QStringLiteral("Facture");
    const qsizetype octetsA = PdfAEnOctets(LaFacture.get(), {}, options).size();
    const qsizetype octetsQtA = PageQt(QPagedPaintDevice::PdfVersion_A1b).size();
    // Pages per second are the inverse of the times, so the ratio of speeds is Qt's time over
    // ours: 2 ms against 3 ms gives 500 and 333 pages per second, and 1.50.
    std::printf("Page de facture (250 textes), pages par seconde, nous / QPdfWriter (%.0f / %.0f) : %.2f "
                "(objectif : 1 au moins)\n",
                1000 / nous, 1000 / qt, qt / nous);
    // The casts match %lld, since the type behind qsizetype varies with the platform.
    std::printf("Page de facture, octets, nous / QPdfWriter (%lld / %lld) : %.3f (objectif : 1 au plus)\n",
                (long long)octets, (long long)octetsQt, double(octets) / double(octetsQt));
    std::printf("PDF/A-3B contre PDF/A-1b de QPdfWriter, pages par seconde (%.0f / %.0f) : %.2f ; octets (%lld / "
                "%lld) : %.3f\n",
                1000 / nousA, 1000 / qtA, qtA / nousA, (long long)octetsA, (long long)octetsQtA,
                double(octetsA) / double(octetsQtA));
    return 0;
}
