// The editable table, offscreen: one visible page (25 rows of 9 columns) of
// a 1,000-row table painted through its owner's read event, against the same
// fills and texts drawn by plain QPainter calls in the same rectangles.
#include "bench/Mesure.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Dessin.h"
#include "ui/foundation/Theme.h"
#include "ui/forms/Tableau.h"

#include <QImage>
#include <QPainter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

using namespace zov;

// Builds one table widget with its data and an image of the same size, then paints into that image
// in two ways. PagePeinte has the widget render itself, which fetches its texts through the read
// callback; PageSimple asks the widget for its geometry and draws the bands and texts itself. Both
// reach the shared TxBanc through the global Banc, so main must set it and call Monter before the
// benchmarks run.
constexpr int NbLignes = 1000;
constexpr int NbColonnes = 9;

// The read callback keeps the address of this object, so it must not be moved or copied once
// Monter has run. Cellules is declared before Tableau and is therefore destroyed after it, which
// keeps the texts alive as long as the widget that reads them.
struct TxBanc {
    QVector<QStringList> Cellules;
    std::unique_ptr<TZov_Tableau> Tableau;
    QImage Image;

    void Monter()
    {
        QVector<TxColonneTableau> colonnes;
        const TxTypeCellule types[NbColonnes] = {ceTexte, ceTexte, ceNombre, ceMontant, ceTexte,
                                                 ceTexte, ceNombre, ceTexte, ceFige};
        for (int c = 0; c < NbColonnes; ++c) {
            TxColonneTableau col;
            col.Titre = QStringLiteral("Colonne %1").arg(c + 1);
            col.Largeur = 110;
            col.TypeCellule = types[c];
            colonnes << col;
        }
        // Number and amount columns get figures, the others get text. Row 2, column 3 is an
        // amount: (2 * 37 + 3) % 1000 gives "77,50", while column 0 of that row holds "Texte 2-0".
        for (int r = 0; r < NbLignes; ++r) {
            QStringList l;
            for (int c = 0; c < NbColonnes; ++c)
                l << (types[c] == ceNombre || types[c] == ceMontant ? QString::number((r * 37 + c) % 1000) + QStringLiteral(",50")
                                                                     : QStringLiteral("Texte %1-%2").arg(r).arg(c));
            Cellules << l;
        }
        Tableau = std::make_unique<TZov_Tableau>();
        Tableau->OnLireCellule = [this](QObject*, int r, int c) { return Cellules[r][c]; };
        Tableau->DefinirColonnes(colonnes);
        Tableau->SetNbLignes(NbLignes);
        // Nine columns of 110 pixels plus the margins make a width of 1018; the height is the one
        // the table itself gives for 25 rows.
        Tableau->resize(8 + NbColonnes * 110 + 20, TZov_Tableau::HauteurDessin(25, false, false));
        Tableau->show();
        // Created after the resize, so that it matches the widget. Premultiplied ARGB is a format
        // that Qt's raster painter handles quickly.
        Image = QImage(Tableau->size(), QImage::Format_ARGB32_Premultiplied);
    }
};

// Benchmark functions receive only their State, hence this pointer to the object living in main.
TxBanc* Banc = nullptr;

void PagePeinte(benchmark::State& etat)
{
    for (auto _ : etat)
        Banc->Tableau->render(&Banc->Image);
}

// The table's bands and texts, laid out as the table does, drawn directly.
void PageSimple(benchmark::State& etat)
{
    TZov_Tableau& t = *Banc->Tableau;
    const QRect client = t.RectClient();
    const int n = t.NbLignesVisibles();
    for (auto _ : etat) {
        // The painter is created and ended within each iteration, because an image accepts only
        // one active painter at a time.
        QPainter p(&Banc->Image);
        p.fillRect(client, VersQColor(Couleurs().Surface));
        p.fillRect(QRect(0, 0, client.width(), t.HEnTete()), VersQColor(Couleurs().SurfaceSurvol));
        // The resolution of 96 passed here is the one main forces on the widgets, so both pages
        // use letters of the same size.
        p.setFont(PolicePour(Polices().Nom, Polices().TaillePetite, false, 96));
        for (int c = 0; c < NbColonnes; ++c)
            p.drawText(QRect(t.XColonne(c), 0, t.LargeurColonne(c) - 8, t.HEnTete()),
                       Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, t.Colonnes()[c].Titre);
        p.setFont(PolicePour(Polices().Nom, Polices().Taille, false, 96));
        for (int r = 0; r < n; ++r) {
            // With a header of 30 pixels and rows of 24, the band of row 2 would start at 30 + 2 *
            // 24 = 78.
            const QRect bande(0, t.HEnTete() + r * t.HLigne(), client.width(), t.HLigne());
            p.fillRect(bande, VersQColor(LigneColoree(r) ? Couleurs().SurfaceSurvol : Couleurs().Surface));
            for (int c = 0; c < NbColonnes; ++c) {
                const QRect cel = t.RectDeCellule(r, c).adjusted(0, 0, -8, 0);
                // The alignment is read back from the table's columns, so the texts fall on the
                // same side as in the widget.
                const bool droite = t.Colonnes()[c].Droite;
                p.drawText(cel, (droite ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter | Qt::TextSingleLine,
                           Banc->Cellules[r][c]);
            }
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    // A platform already chosen in the environment is kept. The variable has to be set before the
    // application object exists, as Qt reads it when starting.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    // Theme and resolution are fixed before Monter, which sizes the widget and its image from
    // them.
    AppliquerTheme(0);
    ForcerPixelsParPouce(96);
    TxBanc banc;
    Banc = &banc;
    banc.Monter();
    benchmark::RegisterBenchmark("tableau/page_peinte", PagePeinte)->Unit(benchmark::kMillisecond)->Iterations(300);
    benchmark::RegisterBenchmark("tableau/page_simple", PageSimple)->Unit(benchmark::kMillisecond)->Iterations(300);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The names end with the fixed count of 300; a different count in the registrations needs the
    // same change here.
    const double peinte = releve.Temps["tableau/page_peinte/iterations:300"];
    const double simple = releve.Temps["tableau/page_simple/iterations:300"];
    if (simple > 0)
        std::printf("Page du tableau peinte / remplissages et textes seuls : rapport %.2f (objectif : 2 au plus)\n",
                    peinte / simple);
    benchmark::Shutdown();
    // The widget is destroyed while the application still exists, as Qt requires.
    banc.Tableau.reset();
    return 0;
}
