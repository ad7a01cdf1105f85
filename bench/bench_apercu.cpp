// The preview window: opening the preview of a 60-line invoice until its run
// ends and page 1 is painted, against the same context rendered alone; and
// turning a page, against painting that page into a picture of the same size.
// Each span ends with what it measures: closing the window and freeing the
// document come after, outside both.
#include "report/preview/Peintre.h"
#include "tests/report/templates/EssaiImpression.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"
#include "ui/impression/Apercu.h"
#include "ui/impression/VueApercu.h"

#include <QCoreApplication>
#include <QImage>
#include <QPainter>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <string>

namespace {

using namespace zov;

report::TxSourceMemoire* Source = nullptr;
report::TxContexteEdition* Contexte = nullptr;
int32_t NbPages = 0;

double SecondesDepuis(std::chrono::steady_clock::time_point debut)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - debut).count();
}

void Rendu(benchmark::State& s)
{
    for (auto _ : s) {
        const auto debut = std::chrono::steady_clock::now();
        const auto d = report::RendreDocument(*Contexte, report::rdApercu);
        s.SetIterationTime(SecondesDepuis(debut));
        if (d->NbPages() != NbPages)
            s.SkipWithError("pages manquantes");
        benchmark::DoNotOptimize(d.get());
    }
}

void Ouverture(benchmark::State& s)
{
    for (auto _ : s) {
        const auto debut = std::chrono::steady_clock::now();
        TFApercu* f = TFApercu::Montrer(*Contexte);
        // until the window shows on screen with its first page painted
        for (int i = 0; f && !f->Vue()->PagePeinte() && i < 100; ++i)
            QCoreApplication::processEvents();
        s.SetIterationTime(SecondesDepuis(debut));
        if (!f || f->Vue()->NbPages() != NbPages || !f->Vue()->PagePeinte())
            s.SkipWithError("aperçu incomplet");
        delete f;
    }
}

void Page(benchmark::State& s)
{
    TFApercu* f = TFApercu::Montrer(*Contexte);
    int32_t page = 1;
    for (auto _ : s) {
        page = page % NbPages + 1;
        f->Vue()->SetPage(page);
        benchmark::DoNotOptimize(f->Vue()->viewport()->grab());
    }
    delete f;
}

void PagePeinte(benchmark::State& s)
{
    TFApercu* f = TFApercu::Montrer(*Contexte);
    const double e = f->Vue()->Echelle();
    const report::TxDocumentRendu* d = f->Vue()->Document();
    QImage image(int(std::lround(d->LargeurPage * e)), int(std::lround(d->HauteurPage * e)), QImage::Format_RGB32);
    report::TxOptionsPeintre o;
    o.Document = d;
    int32_t page = 1;
    for (auto _ : s) {
        page = page % NbPages + 1;
        image.fill(Qt::white);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        report::PeindrePage(&p, d->Pages[size_t(page - 1)].get(), e, {}, {}, o);
    }
    delete f;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    report::TxSourceMemoire source;
    test::RemplirFacture(source, 60);
    report::TxContexteEdition c = report::ContexteEdition(
        source.Source(), nullptr, (zov::mesure::RacineSources() + QStringLiteral("/tests/report/fixtures/facture-complete.modele")),
        {}, QStringLiteral("FACTURE"));
    Source = &source;
    Contexte = &c;
    NbPages = report::RendreDocument(c, report::rdApercu)->NbPages();
    std::printf("Facture de 60 lignes, %d pages\n", NbPages);
    // Many short alternated rounds, the best of each: the heap and the caches
    // of one do not favour the other, and a spell of this machine running
    // faster or slower, which lasts a few rounds, reaches both sides.
    constexpr int Tours = 24, Iterations = 3;
    for (int tour = 1; tour <= Tours; ++tour) {
        benchmark::RegisterBenchmark(("apercu/rendu/" + std::to_string(tour)).c_str(), Rendu)
            ->Iterations(Iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("apercu/ouverture/" + std::to_string(tour)).c_str(), Ouverture)
            ->Iterations(Iterations)
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("apercu/page", Page)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("apercu/peintre", PagePeinte)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double rendu = releve.Meilleur("apercu/rendu", Tours, Iterations);
    const double ouverture = releve.Meilleur("apercu/ouverture", Tours, Iterations);
    if (rendu > 0)
        std::printf("Aperçu d'une facture de 60 lignes, première page montrée : %.2f ms ; son rendu seul : "
                    "%.2f ms ; rapport %.2f (objectif : 1.5 au plus)\n",
                    ouverture, rendu, ouverture / rendu);
    const double page = releve.Temps["apercu/page"], peintre = releve.Temps["apercu/peintre"];
    if (peintre > 0)
        std::printf("Page tournée dans l'aperçu : %.2f ms ; la même page peinte dans une image : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    page, peintre, page / peintre);
    benchmark::Shutdown();
    return 0;
}
