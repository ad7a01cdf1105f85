// The page layout of a long document: 5,000 detail blocks of three field
// zones (designation, quantity, amount) between a top and a bottom block on
// every page, through TxMiseEnPage with TxMesure and a constant evaluator,
// against a hand loop that appends the same text primitives at computed
// positions with the same measuring. Goal: no more than four times its CPU
// time; 50,000 blocks about ten times the time of 5,000.
#include "report/output/Mesure.h"
#include "report/templates/MiseEnPage.h"

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>


#include <cstdio>
#include <memory>

namespace {

using namespace zov::report;

// Adds a zone and returns a reference for the caller to complete. The zone is held by a
// unique_ptr, so the reference stays valid when the vector grows.
TxZone& Zone(TxBloc& b, TxSorteZone sorte, double x, double largeur, TxAlignement aligne = alGauche)
{
    b.Zones.push_back(std::make_unique<TxZone>());
    TxZone& z = *b.Zones.back();
    z.Sorte = sorte;
    z.X = x;
    z.Y = 1;
    z.Largeur = largeur;
    z.Hauteur = 5;
    z.Style.Aligne = aligne;
    return z;
}

TxBloc& Bloc(TxModele& m, const char* nom, double hauteur)
{
    m.Blocs.push_back(std::make_unique<TxBloc>());
    TxBloc& b = *m.Blocs.back();
    b.Nom = QString::fromLatin1(nom);
    b.Hauteur = hauteur;
    return b;
}

// ALaMain takes these blocks by index, 0 for the top, 1 for the detail and 2 for the bottom, so
// their order must not change. The reference to the detail block survives the later addition of
// the bottom one because blocks are held by pointer.
std::unique_ptr<TxModele> Modele()
{
    auto m = std::make_unique<TxModele>();
    Zone(Bloc(*m, "Entete", 20), szTexte, 0, 120).Texte = QStringLiteral("Garage du Centre - Facture");
    TxBloc& ligne = Bloc(*m, "Ligne", 6);
    Zone(ligne, szChamp, 2, 100).Champ = QStringLiteral("Designation");
    Zone(ligne, szChamp, 110, 20, alDroite).Champ = QStringLiteral("Quantite");
    Zone(ligne, szChamp, 140, 45, alDroite).Champ = QStringLiteral("Montant");
    Zone(Bloc(*m, "Pied", 15), szTexte, 0, 190, alCentre).Texte = QStringLiteral("Merci de votre confiance");
    return m;
}

// Built once before main and only read afterwards, so both sides lay out the very same model.
const std::unique_ptr<TxModele> LeModele = Modele();

QString Texte(const TxZone& z)
{
    static const QString Designation = QStringLiteral("Plaquettes de frein avant, montage compris");
    static const QString Quantite = QStringLiteral("2");
    static const QString Montant = QStringLiteral("84,50");
    if (z.Sorte == szTexte)
        return z.Texte;
    // The field is recognised by its width instead of its name, which keeps the evaluation cheap:
    // 100 gives the designation, 20 the quantity and 45 the amount. Changing a width in Modele
    // across 90 or 30 changes the text printed.
    return z.Largeur > 90 ? Designation : z.Largeur < 30 ? Quantite : Montant;
}

void Moteur(benchmark::State& s)
{
    const int n = int(s.range(0));
    const TxEvaluationZone eval = Texte;
    for (auto _ : s) {
        // Both sides create a new TxMesure for each iteration, so no measurement carries over from
        // one to the next.
        TxMiseEnPage page(LeModele.get(), std::make_shared<TxMesure>());
        page.PageDef(QStringLiteral("Entete"), QStringLiteral("Pied"));
        for (int i = 0; i < n; ++i)
            page.Imprimer(QStringLiteral("Ligne"), eval);
        page.Terminer();
        benchmark::DoNotOptimize(page.Document()->NbPages());
    }
}

// The same primitives, placed by hand.
void PoserALaMain(TxPageRendue& page, TxMesure& mesure, const TxBloc& b, double y)
{
    for (const auto& z : b.Zones) {
        TxPrimitive p;
        p.Sorte = spTexte;
        p.Texte = Texte(*z);
        p.Style = z->Style;
        const double w = mesure.LargeurTexte(p.Texte, z->Style);
        // The shift depends on the measured width. A text 4 wide in the right-aligned quantity
        // zone (X 110, width 20) starts at 126 plus the margin; one 40 wide centred in the bottom
        // zone of 190 starts at 75 plus the margin.
        p.X = LeModele->MargeGauche + z->X
              + (z->Style.Aligne == alDroite ? z->Largeur - w : z->Style.Aligne == alCentre ? (z->Largeur - w) / 2 : 0);
        p.Y = LeModele->MargeHaut + y + z->Y;
        p.Largeur = w;
        p.Hauteur = z->Hauteur;
        page.Primitives.append(p);
    }
}

void ALaMain(benchmark::State& s)
{
    const int n = int(s.range(0));
    const TxBloc& entete = *LeModele->Blocs[0];
    const TxBloc& ligne = *LeModele->Blocs[1];
    const TxBloc& pied = *LeModele->Blocs[2];
    for (auto _ : s) {
        TxMesure mesure;
        TxDocumentRendu d;
        TxPageRendue* page = nullptr;
        double y = 0;
        for (int i = 0; i < n; ++i) {
            // A line goes on the page only if the bottom block still fits under it; 0.01 absorbs
            // the rounding of the added heights. With a usable height of 100 the limit is 85.01:
            // ten lines fit, from 20 to 80, and the eleventh, which would end at 86, opens a new
            // page.
            if (page && y + ligne.Hauteur > LeModele->HauteurUtile() - pied.Hauteur + 0.01) {
                PoserALaMain(*page, mesure, pied, y);
                page = nullptr;
            }
            if (!page) {
                // The number is computed before the page is added, so the first is 1. The raw
                // pointer stays valid because the document holds its pages by unique_ptr.
                d.Pages.push_back(std::make_unique<TxPageRendue>(d.NbPages() + 1));
                page = d.Pages.back().get();
                PoserALaMain(*page, mesure, entete, 0);
                y = entete.Hauteur;
            }
            PoserALaMain(*page, mesure, ligne, y);
            y += ligne.Hauteur;
        }
        // The loop closes a page only when another line needs room, so the last one gets its
        // bottom block here. With no line at all there is no page to close.
        if (page)
            PoserALaMain(*page, mesure, pied, y);
        benchmark::DoNotOptimize(d.NbPages());
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The argument is appended to the name, which gives the "/5000" and "/50000" used to look up
    // the times below.
    benchmark::RegisterBenchmark("mise_en_page/moteur", Moteur)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("mise_en_page/a_la_main", ALaMain)->Arg(5000)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double moteur = releve.TempsCpu["mise_en_page/moteur/5000"];
    const double grand = releve.TempsCpu["mise_en_page/moteur/50000"];
    const double main = releve.TempsCpu["mise_en_page/a_la_main/5000"];
    // Also catches a run narrowed by a command-line filter: all three times are needed, and two of
    // them are divisors.
    if (moteur <= 0 || grand <= 0 || main <= 0) {
        std::fprintf(stderr, "mesures manquantes\n");
        return 1;
    }
    std::printf("Mise en page de 5 000 blocs, TxMiseEnPage / boucle à la main (%.1f ms / %.1f ms) : %.2f "
                "(objectif : 4 au plus)\n",
                moteur, main, moteur / main);
    // A cost strictly proportional to the number of blocks gives 10; the goal of 12 leaves some
    // room above it.
    std::printf("Mise en page de 50 000 blocs / 5 000 blocs (%.1f ms / %.1f ms) : %.2f (objectif : 12 au plus)\n", grand,
                moteur, grand / moteur);
    return 0;
}
