// The list grid over 100,000 customers, offscreen: one page painted against
// the same texts drawn by plain QPainter::drawText in the same rectangles;
// 100 Page Down with their page reads against the same page queries run raw
// plus plain drawing; a typed filter's re-read to the first page against the
// key query with that condition run raw; a background read drained by the
// grid's timer against LireSuite in a loop.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "tests/ui/lists/support/ClientsEssai.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/lists/Grille.h"

#include <QElapsedTimer>
#include <QImage>
#include <QKeyEvent>
#include <QPainter>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <vector>

namespace {

using namespace zov;

// The report at the end of main spells out "100 000 lignes" in its own text, so a change here has
// to be carried into that string as well.
constexpr int NbClients = 100000;

// Grid, source and target image that all the measured functions share through Banc. The grid works
// on the raw pointer passed to SetSource, so Source is declared first: members are destroyed in
// reverse order and the grid goes before the source it points to.
struct TxBanc {
    std::unique_ptr<TxSourceListe> Source;
    std::unique_ptr<TxGrilleListe> Grille;
    // Same size as the grid in Monter, so a painted page covers the image exactly.
    QImage Image{1200, 800, QImage::Format_ARGB32_Premultiplied};

    void Monter()
    {
        Grille = std::make_unique<TxGrilleListe>();
        Grille->resize(1200, 800);
        Source = test::SourceClientsEssai();
        Grille->SetSource(Source.get());
    }
    // The painter is local so that it ends on return. Qt allows one active painter per image, and
    // PageSimple and PagesBrutes open their own on the same one.
    void Peindre()
    {
        QPainter p(&Image);
        Grille->Peindre(p);
    }
};

// The benchmark functions receive nothing but their State, so they reach the bench through this
// pointer. It points to a local of main, set before the benchmarks run.
TxBanc* Banc = nullptr;

// The texts and rectangles of the visible rows, as the grid lays them out.
void DessinSimple(QPainter& p, TxSourceListe& s, TxGrilleListe& g, int premiere)
{
    // Geometry is asked of the grid itself, which keeps the floor drawing in the grid's own cells
    // if its layout changes.
    const QRect zone = g.ZoneDonnees();
    const int h = g.HauteurLigne();
    const int n = s.NbColonnesVisibles();
    // 96 matches the density main forces with ForcerPixelsParPouce, so both sides draw text of the
    // same size.
    p.setFont(PolicePour(Polices().Nom, Polices().Taille, false, 96));
    // The bound is inclusive to draw one row beyond LignesVisibles, the one that may show partly
    // at the bottom. The second test stops at the rows read: with 100,000 rows and premiere at
    // 99,999, a single row is drawn.
    for (int i = 0; i <= g.LignesVisibles() && premiere + i < s.NbLignesLues(); ++i)
        for (int c = 0; c < n; ++c) {
            // Takes 8 pixels off each side of the cell: a column 120 wide starting at 40 gives a
            // text rectangle from 48, 104 wide.
            const QRect r(g.GaucheColonne(c) + 8, zone.y() + i * h, g.LargeurColonne(c) - 16, h);
            p.drawText(r, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, s.Valeur(premiere + i, c));
        }
}

void PagePeinte(benchmark::State& etat)
{
    Banc->Peindre(); // values cached
    for (auto _ : etat)
        Banc->Peindre();
}

void PageSimple(benchmark::State& etat)
{
    for (auto _ : etat) {
        // Opened inside the loop because Peindre also opens a painter for each page, so both sides
        // pay for it.
        QPainter p(&Banc->Image);
        DessinSimple(p, *Banc->Source, *Banc->Grille, 0);
    }
}

// Each iteration goes back to row 0 after InvaliderDonnees with the clock paused, so only the 100
// moves, their reads and their paints are counted.
void PagesSuivantes(benchmark::State& etat)
{
    for (auto _ : etat) {
        etat.PauseTiming();
        Banc->Source->InvaliderDonnees();
        Banc->Grille->AllerA(0);
        etat.ResumeTiming();
        for (int i = 0; i < 100; ++i) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier);
            // sendEvent delivers the key before it returns, so the grid has moved by the time
            // Peindre runs, and the event can live on the stack. A posted event would need an
            // event loop and a heap object.
            QCoreApplication::sendEvent(Banc->Grille.get(), &e);
            Banc->Peindre();
        }
    }
}

// The page query of the source, raw, for the pages the 100 moves touch.
void PagesBrutes(benchmark::State& etat)
{
    TxSourceListe& s = *Banc->Source;
    const int v = Banc->Grille->LignesVisibles();
    // Last row the moves can show: 100 pages down plus the page then on screen, held to the rows
    // read. With 30 visible rows this is 3,030; if TaillePageListe were 100, the loop below would
    // run pages 0 to 30, which is 31 queries.
    const int dernier = std::min(s.NbLignesLues() - 1, 100 * v + v);
    QStringList noms;
    for (const auto* c : s.ColonnesChargees())
        noms << c->Nom;
    for (auto _ : etat) {
        TxConnexion& c = Connexion();
        // One read transaction covers all the page queries of an iteration.
        auto t = c.TransactionLecture();
        for (int page = 0; page * TaillePageListe <= dernier; ++page) {
            const int premiere = page * TaillePageListe;
            // The last page may be short, so its end is held to the last row read and the number
            // of markers follows.
            const int fin = std::min(premiere + TaillePageListe - 1, s.NbLignesLues() - 1);
            QStringList marques;
            QVariantList valeurs;
            for (int i = premiere; i <= fin; ++i) {
                marques << QStringLiteral("?");
                // Values are appended in the same order as the markers because they are bound by
                // position.
                valeurs << QVariant(s.Cle(i).toLongLong());
            }
            // The key column comes first in the SELECT, so field 0 is the key and fields 1 to
            // noms.size() are the loaded columns, which is why the read loop below includes its
            // upper bound. Passing the four texts in one arg call replaces them in a single pass,
            // so a percent sign inside SqlBase is not taken for a placeholder.
            TxRequete q(c, *t,
                        QStringLiteral("SELECT %1, %2 FROM (%3) X WHERE %1 IN (%4)")
                            .arg(s.ChampCle(), noms.join(QStringLiteral(", ")), s.SqlBase(), marques.join(u',')));
            q.LierPositions(valeurs);
            for (bool l = q.Ouvrir(); l; l = q.Suivant())
                for (int k = 0; k <= noms.size(); ++k)
                    benchmark::DoNotOptimize(q.Champ(k).Texte());
        }
        // Draws the views at the row where each Page Down would land, from v to 100 × v, without
        // repeating the starting page. The queries have all run by then, so the reads and the
        // drawing are added up rather than interleaved.
        for (int i = 1; i <= 100; ++i) {
            QPainter p(&Banc->Image);
            DessinSimple(p, s, *Banc->Grille, std::min(i * v, s.NbLignesLues() - 1));
        }
    }
}

// The timed part runs from setting the filter to the first painted page. Clearing the filter and
// emptying the source happen off the clock, so every iteration starts from an empty, unfiltered
// source.
void FiltreTape(benchmark::State& etat)
{
    TxColonneListe* ville = Banc->Source->Colonne(QStringLiteral("VILLE"));
    for (auto _ : etat) {
        ville->Filtre = QStringLiteral("Grenoble");
        Banc->Grille->Rafraichir();
        Banc->Peindre();
        etat.PauseTiming();
        ville->Filtre.clear();
        Banc->Source->Vider();
        etat.ResumeTiming();
    }
}

// RequeteCles builds the SQL and its values from the filter set at that moment. The filter is then
// cleared, since the source is shared with the benchmarks that follow, and the loop times only the
// transaction, the query and its rows.
void FiltreBrut(benchmark::State& etat)
{
    TxColonneListe* ville = Banc->Source->Colonne(QStringLiteral("VILLE"));
    ville->Filtre = QStringLiteral("Grenoble");
    QVariantList valeurs;
    const QString sql = Banc->Source->RequeteCles(valeurs);
    ville->Filtre.clear();
    for (auto _ : etat) {
        TxConnexion& c = Connexion();
        auto t = c.TransactionLecture();
        TxRequete q(c, *t, sql);
        q.LierPositions(valeurs);
        int n = 0;
        for (bool l = q.Ouvrir(); l; l = q.Suivant())
            n += q.Champ(0).Texte().isEmpty() ? 0 : 1;
        // The count forces each key to be fetched and turned into text, and handing it over here
        // keeps the compiler from dropping that work.
        benchmark::DoNotOptimize(n);
    }
}

// Pumps events until no read is under way and the timer has stopped. Both are tested because the
// grid's timer, which needs these events to fire, is what drains the read.
void FondParMinuterie(benchmark::State& etat)
{
    for (auto _ : etat) {
        Banc->Grille->Rafraichir();
        while (Banc->Grille->LectureEnCours() || Banc->Grille->MinuterieActive())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

// Floor for the timer version: LireSuite does its work in the loop condition and is called again
// immediately while it returns true, with no event handling in between.
void FondEnBoucle(benchmark::State& etat)
{
    for (auto _ : etat) {
        Banc->Source->RechargerEnFond(1000);
        while (Banc->Source->LireSuite(30)) {
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // Set before TxApplication is built, since Qt picks its platform there. A value already in the
    // environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    test::CreerClientsEssai(NbClients);
    std::printf("%d clients écrits en %.1f s\n", NbClients, double(montre.elapsed()) / 1000);
    TxBanc banc;
    // banc must outlive RunSpecifiedBenchmarks, which reaches it through this pointer.
    Banc = &banc;
    banc.Monter();
    banc.Grille->Rafraichir();
    // No event loop runs the grid's timer here: the rest of the list is read
    // now, so that the 100 Page Down reach new pages on both sides instead
    // of stopping at the end of the first rows read.
    banc.Source->TerminerLecture();
    std::printf("%d lignes lues, %d par page\n", banc.Source->NbLignesLues(), banc.Grille->LignesVisibles());

    // The iteration count becomes part of the reported name, such as
    // grille/page_peinte/iterations:200. The lookups after the run rebuild that name, so a count
    // changed here must be changed there too.
    benchmark::RegisterBenchmark("grille/page_peinte", PagePeinte)->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("grille/page_simple", PageSimple)->Unit(benchmark::kMillisecond)->Iterations(200);
    benchmark::RegisterBenchmark("grille/pages_suivantes", PagesSuivantes)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("grille/pages_brutes", PagesBrutes)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("grille/filtre_tape", FiltreTape)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("grille/filtre_brut", FiltreBrut)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("grille/fond_minuterie", [](benchmark::State& e) {
        // Switched on just for the background part. It stays on for grille/fond_boucle, registered
        // after this one, until main clears it after the runs.
        LectureFondActive = true;
        FondParMinuterie(e);
    })->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("grille/fond_boucle", FondEnBoucle)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const auto t = [&](const char* nom, int n) { return releve.Temps[std::string(nom) + "/iterations:" + std::to_string(n)]; };
    const double peinte = t("grille/page_peinte", 200), simple = t("grille/page_simple", 200);
    const double suivantes = t("grille/pages_suivantes", 5), brutes = t("grille/pages_brutes", 5);
    const double tape = t("grille/filtre_tape", 10), brut = t("grille/filtre_brut", 10);
    const double minuterie = t("grille/fond_minuterie", 5), boucle = t("grille/fond_boucle", 5);
    // Each ratio is printed only when its floor has a time, which avoids a division by zero when a
    // command-line filter leaves that benchmark out.
    if (simple > 0)
        std::printf("Une page de la grille sur 100 000 lignes / drawText seul dans les mêmes cellules : rapport %.2f (objectif : 2 au plus)\n", peinte / simple);
    if (brutes > 0)
        std::printf("100 pages suivantes / requêtes de pages brutes et dessin simple : rapport %.2f (objectif : 1,5 au plus)\n",
                    suivantes / brutes);
    if (brut > 0)
        std::printf("Filtre tapé relu jusqu'à la première page / requête des clés brute : rapport %.2f (objectif : 1,3 au plus)\n",
                    tape / brut);
    if (boucle > 0)
        std::printf("Lecture de fond par la minuterie / LireSuite en boucle : rapport %.2f (objectif : 1,2 au plus)\n",
                    minuterie / boucle);
    benchmark::Shutdown();
    // Background reading is turned off and waited for before anything is torn down. Then the grid
    // goes before the source it points to, and the source before the connection closes.
    LectureFondActive = false;
    AttendreLecturesFond(20000);
    banc.Grille.reset();
    banc.Source.reset();
    mesure::FermerConnexion();
    return 0;
}
