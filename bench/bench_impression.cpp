// The run facade against the steps it strings together, called directly.
// - RendreDocument of the complete invoice with 200 lines (then its PDF
//   bytes) against LireModele, PreparerModele, the interpreter over the page
//   layout and the measurer, and PdfEnOctets of the layout's own document:
//   the facade's cost, goal 1.1 or less.
// - A batch of 50 two-page invoices into one document (then its PDF)
//   against 50 single runs of the same template, each to its PDF: goal 1.2
//   or less.
#include "report/language/Execution.h"
#include "report/output/Mesure.h"
#include "report/output/Pdf.h"
#include "report/templates/EditionGroupee.h"
#include "report/templates/Impression.h"
#include "report/templates/MiseEnPage.h"
#include "report/templates/Modele.h"
#include "tests/report/templates/EssaiImpression.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>


#include <cstdio>

namespace {

using namespace zov::report;

// Built before main starts and used by the four benchmarks, so they all render the same template.
const QString Fixture = (zov::mesure::RacineSources() + QStringLiteral("/tests/report/fixtures/facture-complete.modele"));

// Each call fills a separate source. Shared ownership lets it be handed on as a PxSource while the
// caller keeps it for the next iterations.
std::shared_ptr<TxSourceMemoire> Donnees(int lignes)
{
    auto s = std::make_shared<TxSourceMemoire>();
    zov::test::RemplirFacture(*s, lignes);
    return s;
}

// The source and the context are prepared once, outside the loop. The template is given as a path,
// so obtaining it is part of what RendreDocument is timed for.
void Facade(benchmark::State& etat)
{
    const auto source = Donnees(200);
    TxContexteEdition c = ContexteEdition(PxSource(source), nullptr, Fixture, {}, QStringLiteral("FACTURE"));
    for (auto _ : etat) {
        const auto doc = RendreDocument(c, rdApercu);
        QByteArray pdf = PdfEnOctets(doc.get(), {});
        benchmark::DoNotOptimize(pdf);
    }
}

// The order matters: the template is prepared before the layout and the interpreter receive it,
// and the PDF is made after Executer has filled the layout's document. Both hold the template by
// raw pointer, so modele is declared first and destroyed last.
void Etapes(benchmark::State& etat)
{
    const auto source = Donnees(200);
    for (auto _ : etat) {
        const auto modele = LireModele(Fixture);
        PreparerModele(modele.get());
        // Shared with the interpreter, which writes its output into it, and kept here so that the
        // document can be read afterwards.
        auto page = std::make_shared<TxMiseEnPage>(modele.get(), std::make_shared<TxMesure>());
        TxExecution x(modele.get(), PxSource(source), page, nullptr);
        x.Executer();
        QByteArray pdf = PdfEnOctets(page->Document(), {});
        benchmark::DoNotOptimize(pdf);
    }
}

QVector<std::shared_ptr<TxSourceMemoire>> Lot()
{
    QVector<std::shared_ptr<TxSourceMemoire>> r;
    // 48 lines make a two-page invoice with this template, so the 50 together must give the 100
    // pages that Groupe checks.
    for (int i = 0; i < 50; ++i)
        r << Donnees(48);
    return r;
}

void Groupe(benchmark::State& etat)
{
    const auto sources = Lot();
    for (auto _ : etat) {
        // Loaded once per iteration, as in Unitaires, so the ratio compares the runs and not the
        // loading. It must outlive the batch, which uses it through a raw pointer.
        const auto modele = ChargerModele(Fixture);
        TxEditionGroupee e(modele.get(), nullptr);
        for (int i = 0; i < sources.size(); ++i)
            e.AjouterDocument(ContexteEdition(PxSource(sources[i]), nullptr, Fixture, {}, {}), QString::number(i + 1));
        const auto doc = e.Imprimer(rdApercu);
        // If the template or the data change so that an invoice no longer takes two pages, the run
        // is reported as an error instead of giving a misleading ratio.
        if (doc->NbPages() != 100)
            etat.SkipWithError("pages inattendues");
        QByteArray pdf = PdfEnOctets(doc.get(), {});
        benchmark::DoNotOptimize(pdf);
    }
}

// Makes 50 documents and 50 PDFs from one loaded template, where Groupe makes one of each.
void Unitaires(benchmark::State& etat)
{
    const auto sources = Lot();
    for (auto _ : etat) {
        const auto modele = ChargerModele(Fixture);
        for (const auto& s : sources) {
            const auto doc = RendreModele(modele.get(), ContexteEdition(PxSource(s), nullptr, Fixture, {}, {}), rdApercu);
            QByteArray pdf = PdfEnOctets(doc.get(), {});
            benchmark::DoNotOptimize(pdf);
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A minimum time is set rather than an iteration count, so the library decides how many passes
    // to run.
    benchmark::RegisterBenchmark("impression/facade", Facade)->Unit(benchmark::kMillisecond)->MinTime(1);
    benchmark::RegisterBenchmark("impression/etapes", Etapes)->Unit(benchmark::kMillisecond)->MinTime(1);
    benchmark::RegisterBenchmark("impression/groupe", Groupe)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::RegisterBenchmark("impression/unitaires", Unitaires)->Unit(benchmark::kMillisecond)->MinTime(2);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    // The library adds the minimum time to the name, so a lookup accepts the exact name or the
    // name followed by a slash: impression/facade matches impression/facade/min_time:1.000 but
    // would not match impression/facade2. Without a match it returns 0.
    const auto temps = [&](const std::string& nom) {
        for (const auto& [cle, t] : releve.TempsCpu)
            if (cle == nom || cle.rfind(nom + "/", 0) == 0)
                return t;
        return 0.0;
    };
    const double facade = temps("impression/facade"), etapes = temps("impression/etapes");
    const double groupe = temps("impression/groupe"), unitaires = temps("impression/unitaires");
    // All four times are required, so a command-line filter that leaves one out ends with exit
    // code 1 and no ratio.
    if (facade <= 0 || etapes <= 0 || groupe <= 0 || unitaires <= 0) {
        std::fprintf(stderr, "mesures incomplètes\n");
        return 1;
    }
    std::printf("Facture de 200 lignes, RendreDocument / étapes appelées à la main (%.1f / %.1f ms) : %.3f "
                "(objectif : 1.1 au plus)\n",
                facade, etapes, facade / etapes);
    std::printf("50 factures de 2 pages, édition groupée / 50 éditions seules (%.1f / %.1f ms) : %.3f "
                "(objectif : 1.2 au plus)\n",
                groupe, unitaires, groupe / unitaires);
    return 0;
}
