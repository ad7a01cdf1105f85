// An edit of the designer and its undo, on a template of 40 blocks, 400
// zones, 80 formulas and a 300-line script: 1,000 formula changes each
// undone, against 1,000 readings of the template's text (the least an undo
// does, since it restores whole texts); goal 4 or less. The same edits on
// a template ten times larger should take about ten times as long.
// The designer's picture of a template of about 2,000 lines against the
// page layout of its blocks alone with the same placeholders (goal 1.5 or
// less), and the zone under 1,000 points of a 400-zone template against a
// plain loop over the zones' page rectangles (goal 2 or less).
// A version of that 2,000-line template with 20 zones moved and 10 script
// lines changed compared with it, against the reading of both texts (goal
// 3 or less); the 400 zones copied and pasted into an emptied copy,
// against writing and reading the template's text (goal 8 or less); two
// templates whose 5,000-line scripts differ everywhere compared, against
// the reading of both (goal 5 or less).
#include "report/designer/Concepteur.h"
#include "report/designer/DifferencesVersions.h"
#include "report/designer/VueConcepteur.h"
#include "report/output/Mesure.h"
#include "report/templates/PoseZones.h"
#include "report/templates/EcritureModele.h"
#include "report/templates/Modele.h"

#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>


#include <cmath>
#include <cstdio>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace zov::report;

// Builds a template text whose size grows with the factor. A block takes 18 lines: 3 to open, 8
// plain zones, 2 formulas of 3 lines and 1 to close. Factor 1 gives 4 + 40 * 18 + 2 + 300 + 1 =
// 1027 lines, factor 2 gives 2047 and factor 10 gives 10207. Formulas count as zones, so a block
// has 10 and factor 1 gives 400.
QString Modele(int facteur)
{
    // Eight entries, a number written out in the loop below and in the "% 8" of Version. The fifth
    // is the line, the one kind here with two end points.
    static const char* const Zones[] = {
        "  texte         10     10     80      8 \"Facture\" taille 16 gras",
        "  champ         10     20     60      5 Lignes.PrixUnitaire format \"0.00\" aligne droite stat somme",
        "  champ         70     20     60      5 [Client].[Nom complet] police Verdana",
        "  cadre          5      5    200     25 epaisseur 0.5 arrondi 2",
        "  ligne          5      2    205      2 encre 808080",
        "  codebarre    150      3     50      8 Lignes.[Code article] type \"EAN-13\" texteinclus",
        "  image          5      5     40     20 DefSte.Logo",
        "  texte         10     15     80      5 \"Conditions\"",
    };
    static const char* const Formules[] = {
        "Si Lignes.Quantite > 0 alors Lignes.Quantite * Lignes.PrixUnitaire * (1 - Remise / 100) Sinon \"\"",
        "Client.Nom & \" \" & Client.Prenom & Si Client.Ville <> \"\" alors \" - \" & Client.Ville sinon \"\"",
    };
    // Fifteen lines that open and close their own constructs. 300 is a multiple of 15, so the
    // repetition stops at the end of a whole pass and never inside a "Pour" or a "Selon".
    static const char* const Script[] = {
        "Pour Chaque Lignes",
        "  Si Lignes.Quantite > 0 alors",
        "    Total = Total + Lignes.Quantite * Lignes.PrixUnitaire",
        "    Imprimer \"B1\"",
        "  Sinon",
        "    Imprimer \"B2\"",
        "  FinSi",
        "Boucler",
        "Selon Piece.Genre",
        "si : \"FA\", \"AV\"",
        "  Titre = \"Facture n° \" & Piece.Numero",
        "Sinon :",
        "  Titre = \"Autre\"",
        "Fin Selon",
        "x = 1",
    };
    QStringList r{QStringLiteral("; Modèle Zov Report"), QStringLiteral("modele"), QStringLiteral("  type      FACTURE"),
                  QStringLiteral("fin")};
    for (int b = 0; b < 40 * facteur; ++b) {
        r << QString() << QStringLiteral("bloc B%1").arg(b) << QStringLiteral("  hauteur   30");
        for (int z = 0; z < 8; ++z)
            r << QString::fromUtf8(Zones[z]);
        for (int f = 0; f < 2; ++f)
            r << QStringLiteral("  formule        5      5     40     20 aligne centre")
              << QString::fromUtf8(Formules[f]) << QStringLiteral("  fin");
        r << QStringLiteral("fin");
    }
    r << QString() << QStringLiteral("script");
    for (int i = 0; i < 300 * facteur; ++i)
        r << QString::fromUtf8(Script[i % std::size(Script)]);
    r << QStringLiteral("fin");
    return r.join(u'\n') + u'\n';
}

void Editer(benchmark::State& s, const QString& texte, int fois)
{
    // Loading and finding the formula stay outside the timed loop, which holds only the edits and
    // their undo.
    TxConcepteur c;
    c.ChargerTexte(texte, QStringLiteral("bench"));
    const TxRefZone ref = c.PremiereFormule(QStringLiteral("B0"));
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            // The number makes each new text differ from the last one and from the formula in
            // place, so there is a real change to undo.
            c.DefinirFormule(ref, QStringLiteral("Lignes.Quantite * %1").arg(i));
            // Undoing at once brings the template back to its first state, so edit 1,000 starts
            // from the same text as edit 1.
            c.Annuler();
        }
}

void Lire(benchmark::State& s, const QString& texte, int fois)
{
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            auto m = LireModeleTexte(texte, QStringLiteral("bench"));
            benchmark::DoNotOptimize(m);
        }
}

void Vue(benchmark::State& s, const TxConcepteur* c, int fois)
{
    // One measure serves all the rounds, here and in Poses, so that neither side pays for a new
    // one at each round.
    TxMesure mesure;
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            TxVueConcepteur v = c->Vue(&mesure);
            benchmark::DoNotOptimize(v.Page.Primitives.data());
        }
}

void Poses(benchmark::State& s, const TxConcepteur* c, int fois)
{
    TxMesure mesure;
    const TxModele* m = c->Modele();
    // Gives the placeholder text of a zone, so the layout has texts to place without data. It
    // refers to mesure, which must outlive it.
    const TxEvaluationZone eval = [&](const TxZone& z) { return TexteSubstitution(&z, &mesure); };
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            // A new page each round, otherwise the primitives would pile up from one round to the
            // next.
            TxPageRendue page(1);
            double y = 0;
            for (const auto& b : m->Blocs) {
                PoserBloc(&page, m, b.get(), y, eval, &mesure, {});
                // Blocks are stacked by their heights: with blocks of 30 the second is laid at 30
                // and the third at 60.
                y += b->Hauteur;
            }
            benchmark::DoNotOptimize(page.Primitives.data());
        }
}

// Spreads 1,000 fixed points over the template, the same for Sous and Boucle so that both answer
// the same questions.
std::vector<TxPointMm> Points(const TxConcepteur& c)
{
    std::vector<TxPointMm> r;
    // An index equal to the number of blocks is one past the last block; its position serves as
    // the total height.
    const double hauteur = c.YBloc(int32_t(c.Modele()->Blocs.size()));
    // 37 and 200 share no factor, so x takes each whole value from 5 to 204 five times. y runs
    // from 10 to under the total height. Point 6, for example, is at x = 5 + 222 % 200 = 27 and y
    // = 10 + 43.8 = 53.8. The height must be above 10 for the remainder to exist.
    for (int i = 0; i < 1000; ++i)
        r.push_back({double(5 + (i * 37) % 200), 10 + std::fmod(i * 7.3, hauteur - 10)});
    return r;
}

void Sous(benchmark::State& s, const TxConcepteur* c)
{
    const std::vector<TxPointMm> points = Points(*c);
    for (auto _ : s)
        for (const TxPointMm& p : points)
            benchmark::DoNotOptimize(c->ZoneSous(p.X, p.Y, -1));
}

// The least a search does: every page rectangle tested, the smallest kept.
void Boucle(benchmark::State& s, const TxConcepteur* c)
{
    const std::vector<TxPointMm> points = Points(*c);
    std::vector<TxRectMm> rects;
    std::vector<TxRefZone> refs;
    for (size_t b = 0; b < c->Modele()->Blocs.size(); ++b)
        for (size_t i = 0; i < c->Modele()->Blocs[b]->Zones.size(); ++i) {
            // refs and rects grow together, so index k names the same zone in both. They are
            // filled before the timing, which leaves only the tests in the loop.
            refs.push_back({int32_t(b), int32_t(i)});
            rects.push_back(c->RectangleZone(refs.back()));
        }
    for (auto _ : s)
        for (const TxPointMm& p : points) {
            TxRefZone meilleure;
            // Starting from the largest double lets the first rectangle that contains the point
            // win.
            double mesure = std::numeric_limits<double>::max();
            // A zone replaces the best one only if its area is smaller by more than 0.01, so the
            // first of two equal areas stays. By the sizes written in Modele, a text of 80 by 8
            // (640) wins over the frame of 200 by 25 (5000) around it, while the image and the
            // formulas, both 40 by 20, tie at 800.
            for (size_t k = 0; k < rects.size(); ++k)
                if (rects[k].Contient(p.X, p.Y) && rects[k].Largeur * rects[k].Hauteur < mesure - 0.01) {
                    mesure = rects[k].Largeur * rects[k].Hauteur;
                    meilleure = refs[k];
                }
            benchmark::DoNotOptimize(meilleure);
        }
}

// The template with 20 zones moved and 10 script lines changed.
QString Version(const QString& texte)
{
    // Works on the template as read and writes it back, so the result differs from the source text
    // by these changes and by what the writer itself lays out differently.
    auto m = LireModeleTexte(texte, QStringLiteral("bench"));
    for (int i = 0; i < 20; ++i) {
        // With 80 blocks the steps of 3 reach the distinct blocks 0, 3, up to 57, so no zone moves
        // twice. Each block needs at least 8 zones.
        TxZone& z = *m->Blocs[size_t(i * 3 % m->Blocs.size())]->Zones[size_t(i % 8)];
        z.X += 1.5;
        z.Y += 0.5;
        // A line has a second end. Moving both by the same amount shifts it; moving one alone
        // would change its length and slope.
        if (z.Sorte == szLigne) {
            z.X2 += 1.5;
            z.Y2 += 0.5;
        }
    }
    QStringList lignes = m->Script.split(u'\n');
    for (int i = 0; i < 10; ++i)
        lignes[qsizetype(i * 53 % lignes.size())] = QStringLiteral("y = %1").arg(i);
    m->Script = lignes.join(u'\n');
    return TexteModele(*m);
}

// version is the path of a file, not its text, so reading the file is part of the timed work. The
// pointers are to locals of main, which live until the run is over.
void Comparer(benchmark::State& s, const TxConcepteur* c, const QString* version, int fois)
{
    for (auto _ : s)
        for (int i = 0; i < fois; ++i)
            benchmark::DoNotOptimize(c->ComparerVersion(*version).size());
}

// The least work a comparison of two templates can ask for. It is the reference for the version
// and, with other texts, for the long scripts.
void LireDeux(benchmark::State& s, const QString* a, const QString* b, int fois)
{
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            auto x = LireModeleTexte(*a, QStringLiteral("bench"));
            auto y = LireModeleTexte(*b, QStringLiteral("bench"));
            benchmark::DoNotOptimize(x);
            benchmark::DoNotOptimize(y);
        }
}

void CopierColler(benchmark::State& s, const QString* texte, int fois)
{
    TxConcepteur source;
    source.ChargerTexte(*texte, QStringLiteral("bench"));
    TxRefsZones toutes;
    for (size_t b = 0; b < source.Modele()->Blocs.size(); ++b)
        for (size_t z = 0; z < source.Modele()->Blocs[b]->Zones.size(); ++z)
            toutes.append({int32_t(b), int32_t(z)});
    // The whole template is selected once; the copy in the loop leaves the source as it is, so
    // each round copies the same zones.
    source.DefinirSelection(toutes);
    // The target keeps the blocks and loses their zones, so the pasted zones find the same blocks
    // as in the source.
    auto vide = LireModeleTexte(*texte, QStringLiteral("bench"));
    for (auto& b : vide->Blocs)
        b->Zones.clear();
    const QString texteVide = TexteModele(*vide);
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            // A new target is loaded outside the time at each round: pasting again into the same
            // one would work on an ever larger template.
            s.PauseTiming();
            TxConcepteur cible;
            cible.ChargerTexte(texteVide, QStringLiteral("bench"));
            s.ResumeTiming();
            // Copying is inside the time along with pasting, since the goal covers both.
            cible.Coller(source.Copier());
            benchmark::DoNotOptimize(cible.Selection().size());
        }
}

void EcrireLire(benchmark::State& s, const TxConcepteur* c, int fois)
{
    for (auto _ : s)
        for (int i = 0; i < fois; ++i) {
            // Writes the loaded template and reads the result back.
            auto m = LireModeleTexte(TexteModele(*c->Modele()), QStringLiteral("bench"));
            benchmark::DoNotOptimize(m);
        }
}

// A template with nothing but a script of 5,000 lines such as "a8 = 1". The letter starts each
// line, so two scripts made with different letters have no line in common.
QString GrandScript(QChar lettre)
{
    TxModele m;
    QStringList l;
    for (int i = 0; i < 5000; ++i)
        l << QStringLiteral("%1%2 = %3").arg(lettre).arg(i).arg(i % 7);
    m.Script = l.join(u'\n');
    return TexteModele(m);
}

void Differences(benchmark::State& s, const QString* a, const QString* b, int fois)
{
    for (auto _ : s)
        for (int i = 0; i < fois; ++i)
            benchmark::DoNotOptimize(DifferencesTextes(*a, *b).size());
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // petit is the reference size; grand only serves to see how the edit time grows.
    const QString petit = Modele(1), grand = Modele(10);
    {
        // The template must load clean, or the edits would time error paths.
        TxConcepteur c;
        c.ChargerTexte(petit, QStringLiteral("bench"));
        if (c.EnErreur() || c.Modele()->Blocs.size() != 40) {
            std::fprintf(stderr, "Modèle d'essai fautif : %s\n", qPrintable(c.Erreur().Message));
            return 1;
        }
        std::printf("Modèle d'essai : %lld lignes\n", (long long)petit.count(u'\n'));
    }
    const QString vue = Modele(2);
    // The benchmarks receive pointers to these two, so they must stay alive and unchanged until
    // RunSpecifiedBenchmarks returns.
    TxConcepteur grandeVue, quatreCents;
    grandeVue.ChargerTexte(vue, QStringLiteral("bench"));
    quatreCents.ChargerTexte(petit, QStringLiteral("bench"));
    std::printf("Modèle de la vue : %lld lignes ; zones cherchées : %lld\n", (long long)vue.count(u'\n'),
                (long long)(quatreCents.Modele()->Blocs.size() * quatreCents.Modele()->Blocs[0]->Zones.size()));
    // Registering only stores the function and its arguments; the work starts in
    // RunSpecifiedBenchmarks, in this order.
    benchmark::RegisterBenchmark("concepteur/vue_20", Vue, &grandeVue, 20)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("concepteur/poses_20", Poses, &grandeVue, 20)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("concepteur/editions_1000", Editer, petit, 1000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("concepteur/lectures_1000", Lire, petit, 1000)->Unit(benchmark::kMillisecond)->Iterations(1);
    // 100 edits instead of 1,000, to keep the run short. The last printed ratio makes up for it
    // with a factor of 10.
    benchmark::RegisterBenchmark("concepteur/editions_100_grand", Editer, grand, 100)->Unit(benchmark::kMillisecond)->Iterations(1);
    // Versions are files: the comparison reads one.
    QTemporaryDir dossier;
    const QString fichierVersion = dossier.filePath(QStringLiteral("20260101-120000.modele"));
    const QString texteVersion = Version(vue);
    {
        // The braces close the file, and so flush it, before the first comparison reads it.
        QFile f(fichierVersion);
        if (!f.open(QIODevice::WriteOnly) || f.write(texteVersion.toUtf8()) < 0)
            return 1;
    }
    // Taken from the designer that is compared, so the reference reads that template's own text
    // along with the version.
    const QString texteVue = grandeVue.Texte();
    std::printf("Version comparée : %lld différences\n", (long long)grandeVue.ComparerVersion(fichierVersion).size());
    const QString scriptA = GrandScript(u'a'), scriptB = GrandScript(u'b');
    benchmark::RegisterBenchmark("concepteur/copier_coller_20", CopierColler, &petit, 20)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("concepteur/ecrire_lire_20", EcrireLire, &quatreCents, 20)->Unit(benchmark::kMillisecond)->Iterations(1);
    // The two sides of each of these ratios in short alternated rounds, the
    // least CPU time of each: a spell of the machine running slower, which
    // lasts a few rounds, reaches both sides.
    constexpr int Tours = 8;
    for (int tour = 1; tour <= Tours; ++tour) {
        // The round number ends the name, as in "concepteur/zone_sous/3", which keeps the eight
        // rounds apart in the results.
        const std::string t = "/" + std::to_string(tour);
        benchmark::RegisterBenchmark(("concepteur/zone_sous" + t).c_str(), Sous, &quatreCents)
            ->Unit(benchmark::kMillisecond)->Iterations(20);
        benchmark::RegisterBenchmark(("concepteur/boucle_rectangles" + t).c_str(), Boucle, &quatreCents)
            ->Unit(benchmark::kMillisecond)->Iterations(20);
        benchmark::RegisterBenchmark(("concepteur/comparer_version_20" + t).c_str(), Comparer, &grandeVue, &fichierVersion, 20)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("concepteur/lire_deux_20" + t).c_str(), LireDeux, &texteVue, &texteVersion, 20)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("concepteur/differences_scripts_20" + t).c_str(), Differences, &scriptA, &scriptB, 20)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("concepteur/lire_scripts_20" + t).c_str(), LireDeux, &scriptA, &scriptB, 20)
            ->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    // This recorder gives CPU times, unlike the one of the two other benchmarks, so waits for the
    // disk or for other programs weigh less on the ratios.
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double editions = releve.TempsCpu["concepteur/editions_1000/iterations:1"];
    const double lectures = releve.TempsCpu["concepteur/lectures_1000/iterations:1"];
    const double grand100 = releve.TempsCpu["concepteur/editions_100_grand/iterations:1"];
    const double vues = releve.TempsCpu["concepteur/vue_20/iterations:1"];
    const double poses = releve.TempsCpu["concepteur/poses_20/iterations:1"];
    // The name goes without its round number: the best of the Tours rounds is kept. The 20 repeats
    // the Iterations(20) of the registration, while the calls registered with one iteration leave
    // that argument out.
    const double sous = releve.MeilleurCpu("concepteur/zone_sous", Tours, 20);
    const double boucle = releve.MeilleurCpu("concepteur/boucle_rectangles", Tours, 20);
    const double comparer = releve.MeilleurCpu("concepteur/comparer_version_20", Tours);
    const double lireDeux = releve.MeilleurCpu("concepteur/lire_deux_20", Tours);
    const double copierColler = releve.TempsCpu["concepteur/copier_coller_20/iterations:1"];
    const double ecrireLire = releve.TempsCpu["concepteur/ecrire_lire_20/iterations:1"];
    const double differences = releve.MeilleurCpu("concepteur/differences_scripts_20", Tours);
    const double lireScripts = releve.MeilleurCpu("concepteur/lire_scripts_20", Tours);
    // Each ratio is printed only if its divisor was measured, which also covers a run where a
    // filter left some benchmarks out.
    if (lireDeux > 0)
        std::printf("Comparaison d'une version / lecture des deux textes, %lld lignes (temps processeur) : %.2f (objectif : 3 au plus)\n",
                    (long long)vue.count(u'\n'), comparer / lireDeux);
    if (ecrireLire > 0)
        std::printf("Copier puis coller 400 zones / écriture et lecture du modèle (temps processeur) : %.2f (objectif : 8 au plus)\n",
                    copierColler / ecrireLire);
    if (lireScripts > 0)
        std::printf("Différences de deux scripts de 5 000 lignes / lecture des deux (temps processeur) : %.2f (objectif : 5 au plus)\n",
                    differences / lireScripts);
    if (poses > 0)
        std::printf("Vue du concepteur / pose de ses blocs, %lld lignes (temps processeur) : %.2f (objectif : 1.5 au plus)\n",
                    (long long)vue.count(u'\n'), vues / poses);
    if (boucle > 0)
        std::printf("Zone sous 1 000 points / boucle sur les rectangles (temps processeur) : %.2f (objectif : 2 au plus)\n",
                    sous / boucle);
    if (lectures > 0)
        std::printf("Édition annulée / lecture du texte, %lld lignes (temps processeur) : %.1f (objectif : 4 au plus)\n",
                    (long long)petit.count(u'\n'), editions / lectures);
    // The large template had 100 edits against 1,000, hence the factor of 10: if 100 large edits
    // take as long as 1,000 small ones, the ratio is 10, which is growth in line with the size.
    if (editions > 0)
        std::printf("Édition annulée, modèle dix fois plus grand / modèle d'essai (temps processeur) : %.1f (environ 10 attendu)\n",
                    grand100 * 10 / editions);
    return 0;
}
