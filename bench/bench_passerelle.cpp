// The print gateway: the PDF of a validated invoice of 50 lines through its
// shipped template, against loading the invoice alone; and one full page
// painted by the report painter into a picture at 150 dpi, against the same
// primitives drawn by plain QPainter calls.
#include "core/Connexion.h"
#include "data/documents/ChargementPiece.h"
#include "report/output/Pdf.h"
#include "report/preview/Editions.h"
#include "report/preview/Passerelle.h"
#include "report/preview/Peintre.h"

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/FactureMesure.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Used both to create the invoice and to check what Chargement reads back, so the two cannot drift
// apart.
constexpr int NbLignes = 50;
// Pixels per millimetre at 150 dpi: 150 / 25.4 is about 5.906, so 10 mm come to about 59 pixels.
constexpr double Echelle = 150 / 25.4;
// Identifier of the invoice under test, set by main once the database is open. Chargement and Pdf
// both use it, which makes their ratio meaningful.
qint64 Piece = 0;

// The reference time for the PDF. The line count is checked at each iteration, so that an
// incomplete load is reported as an error and not taken for a fast one.
void Chargement(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxPieceVente p = zov::TxPiecesVente::Charger(Piece);
        if (p.Lignes.size() != NbLignes)
            s.SkipWithError("document incomplet");
        benchmark::DoNotOptimize(p.Lignes.data());
    }
}

// Goes from the document's type and identifier to the finished bytes, so everything between the
// two is timed. The "%PDF" signature tells a real result from an empty or foreign one.
void Pdf(benchmark::State& s)
{
    for (auto _ : s) {
        const QByteArray pdf = zov::report::PdfDocument(QStringLiteral("FACTURE"), Piece, 0);
        if (!pdf.startsWith("%PDF"))
            s.SkipWithError("pas de PDF");
        benchmark::DoNotOptimize(pdf.data());
    }
}

// A full page: a header frame, 45 lines of five texts with their rules, a
// totals frame.
std::unique_ptr<zov::report::TxDocumentRendu> PagePleine()
{
    using namespace zov::report;
    // The page holds 274 primitives: 45 rows of five texts and one rule make 270, to which come
    // two frames and two single texts. Peintre and QPainterSeul both build their page here, so a
    // change applies to both sides.
    auto d = std::make_unique<TxDocumentRendu>();
    d->Pages.push_back(std::make_unique<TxPageRendue>(1));
    auto& p = d->Pages[0]->Primitives;
    // Appends one text 5 mm high, x and y being its top left corner in millimetres and l its
    // width.
    const auto texte = [&](double x, double y, double l, const QString& t, bool gras = false) {
        TxPrimitive q;
        q.Sorte = spTexte;
        q.X = x, q.Y = y, q.Largeur = l, q.Hauteur = 5;
        q.Texte = t;
        q.Style.Gras = gras;
        p.push_back(q);
    };
    TxPrimitive cadre;
    cadre.Sorte = spRectangle;
    cadre.X = 10, cadre.Y = 10, cadre.Largeur = 190, cadre.Hauteur = 25;
    cadre.Style.Fond = 0xE0E0E0;
    p.push_back(cadre);
    texte(12, 12, 100, QStringLiteral("Facture FA000001"), true);
    for (int i = 0; i < 45; ++i) {
        // Rows are 5.5 mm apart: the first starts at 40 mm and the last, i = 44, at 40 + 242 = 282
        // mm. The rule of a row lies 5.2 mm below its top.
        const double y = 40 + i * 5.5;
        texte(12, y, 90, QStringLiteral("Article %1 - désignation de la ligne").arg(i));
        texte(105, y, 20, QStringLiteral("%1").arg(i % 7 + 1));
        texte(130, y, 25, QStringLiteral("%1,50").arg(10 + i));
        texte(160, y, 15, QStringLiteral("20 %"));
        texte(178, y, 22, QStringLiteral("%1,00").arg(100 + i));
        TxPrimitive trait;
        trait.Sorte = spTrait;
        trait.X = 10, trait.Y = y + 5.2, trait.X2 = 200, trait.Y2 = y + 5.2;
        trait.Epaisseur = 0.1;
        p.push_back(trait);
    }
    // The list holds a copy of the first frame, so the same variable can be moved and added again
    // without shifting the header.
    cadre.Y = 290 - 25;
    p.push_back(cadre);
    texte(130, 270, 40, QStringLiteral("Net à payer"), true);
    return d;
}

// An A4 page at this scale, truncated to whole pixels: 1240 x 1753. The fill is needed because a
// new QImage has undefined contents.
QImage Fond()
{
    QImage i(int(210 * Echelle), int(297 * Echelle), QImage::Format_RGB32);
    i.fill(Qt::white);
    return i;
}

// Page and image are prepared outside the loop. The QPainter is created and ended within each
// iteration, as in QPainterSeul, so that both sides pay for it. Successive iterations paint over
// the same image.
void Peintre(benchmark::State& s)
{
    const auto d = PagePleine();
    QImage image = Fond();
    zov::report::TxOptionsPeintre o;
    // Only a bare pointer is handed over; d keeps ownership and lives until the function ends.
    o.Document = d.get();
    for (auto _ : s) {
        QPainter p(&image);
        zov::report::PeindrePage(&p, d->Pages[0].get(), Echelle, {}, {}, o);
    }
}

// The same primitives, each one QPainter call in millimetres scaled once.
void QPainterSeul(benchmark::State& s)
{
    using namespace zov::report;
    const auto d = PagePleine();
    QImage image = Fond();
    QFont normal(QStringLiteral("Liberation Sans")), gras(normal);
    // Ten points in pixels: 10 x 25.4 / 72 is 3.53 mm, or 20.8 pixels at this scale, cut to 20.
    // Both fonts are made before the loop, so choosing between them costs little.
    normal.setPixelSize(int(10 * 25.4 / 72 * Echelle));
    gras.setPixelSize(normal.pixelSize());
    gras.setBold(true);
    for (auto _ : s) {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        for (const TxPrimitive& q : d->Pages[0]->Primitives)
            switch (q.Sorte) {
            // The grey is written out here and has to match the Fond given to the frames in
            // PagePleine.
            case spRectangle:
                p.fillRect(QRectF(q.X * Echelle, q.Y * Echelle, q.Largeur * Echelle, q.Hauteur * Echelle),
                           QColor(0xE0, 0xE0, 0xE0));
                break;
            case spTrait:
                p.setPen(QPen(Qt::black, q.Epaisseur * Echelle));
                p.drawLine(QPointF(q.X * Echelle, q.Y * Echelle), QPointF(q.X2 * Echelle, q.Y2 * Echelle));
                break;
            case spTexte:
                p.setFont(q.Style.Gras ? gras : normal);
                p.setPen(Qt::black);
                // drawText expects the baseline while q.Y is the top of the text, hence the shift
                // of 0.8 of the size, 2.82 mm. A text at 40 mm gets its baseline at 42.82 mm, near
                // pixel 252.9.
                p.drawText(QPointF(q.X * Echelle, (q.Y + 0.8 * 10 * 25.4 / 72) * Echelle), q.Texte);
                break;
            // Other kinds would be skipped silently: a new kind added to PagePleine needs its case
            // here, or this side would draw less than Peintre.
            default: break;
            }
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // Its settings in folders of its own: written beside the program, they
    // would become the configuration of every measure run after it.
    qputenv("PUBLIC", QFile::encodeName(dossier.path()));
    qputenv("APPDATA", QFile::encodeName(dossier.filePath(QStringLiteral("appdata"))));
    QDir().mkpath(dossier.filePath(QStringLiteral("programme")));
    // Has to come before EcrireReglage below, so that the setting goes to the run's own folder.
    zov::TxConnexion::DefinirDossierProgramme(dossier.filePath(QStringLiteral("programme")));
    // The templates of the run: the shipped ones, installed into a folder of its own.
    const QString modeles = dossier.filePath(QStringLiteral("Editions"));
    QDir().mkpath(modeles);
    // The setting and the installation name the same folder, so the templates put there are the
    // ones the setting points to.
    zov::TxConnexion::EcrireReglage(QStringLiteral("Editions"), QStringLiteral("Modeles"), modeles);
    zov::report::InstallerModelesUsine(modeles, (zov::mesure::RacineSources() + QStringLiteral("/editions")));
    // Needs the open connection, and has to come before the benchmarks run, since they read Piece.
    Piece = zov::mesure::PreparerFacture(NbLignes);
    benchmark::RegisterBenchmark("passerelle/chargement", Chargement)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("passerelle/pdf", Pdf)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("passerelle/peintre", Peintre)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("passerelle/qpainter", QPainterSeul)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Keys are the registered names without suffix. A reference of zero, such as a benchmark that
    // did not run, prints nothing instead of dividing by zero.
    const double pdf = releve.Temps["passerelle/pdf"], charge = releve.Temps["passerelle/chargement"];
    if (charge > 0)
        std::printf("PDF d'une facture validée de %d lignes : %.2f ms ; son chargement seul : %.2f ms ; "
                    "rapport %.2f (objectif : 10 au plus)\n",
                    NbLignes, pdf, charge, pdf / charge);
    const double peintre = releve.Temps["passerelle/peintre"], qpainter = releve.Temps["passerelle/qpainter"];
    if (qpainter > 0)
        std::printf("Page pleine peinte à 150 dpi : %.2f ms ; les mêmes primitives par QPainter seul : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    peintre, qpainter, peintre / qpainter);
    zov::TxPiecesVente::DefinirAppuisTotaux({});
    benchmark::Shutdown();
    // The connection is closed here, before the temporary folder is removed at the end of main.
    zov::mesure::FermerConnexion();
    return 0;
}
