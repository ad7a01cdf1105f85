// The navigation search and the command palette, each against its floor:
// one keystroke's search over the tree with 300 processing entries against
// folding the same candidate texts once; the palette's repaint after a
// keystroke (the window's pending paint, the search left out) against
// drawing its still image alone. Runs on the offscreen
// platform, an administrator signed in (every screen visible).
#include "core/Session.h"
#include "ui/foundation/Controles.h"
#include "ui/shell/EnTete.h"
#include "ui/shell/Navigation.h"
#include "ui/shell/Onglets.h"
#include "ui/shell/Palette.h"
#include "ui/shell/Rail.h"

#include <QImage>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>

#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

constexpr int NbTraitements = 300;

zov::TxPaletteCommandes* Palette = nullptr;
QImage Image;
// Built once the application exists.
std::unique_ptr<QPixmap> Fond;
QStringList Candidats;
int Total = 0;

void Touche(QWidget* w, int touche, const QString& texte)
{
    QKeyEvent appui(QEvent::KeyPress, touche, Qt::NoModifier, texte);
    QCoreApplication::sendEvent(w, &appui);
}

// "fac" typed; each iteration is one key: "t" then Backspace.
void Rechercher(benchmark::State& s)
{
    bool t = true;
    for (auto _ : s) {
        const auto r = zov::Navigation().Rechercher(t ? QStringLiteral("fact") : QStringLiteral("fac"), 9);
        t = !t;
        Total += int(r.size());
    }
    benchmark::DoNotOptimize(Total);
}

void Plier(benchmark::State& s)
{
    for (auto _ : s)
        for (const QString& c : Candidats)
            Total += int(zov::PlierTexte(c).size());
    benchmark::DoNotOptimize(Total);
}

void Repeindre(benchmark::State& s)
{
    bool t = true;
    for (auto _ : s) {
        // The keystroke's search is measured above: only the repaint it
        // asks for counts here.
        s.PauseTiming();
        if (t)
            Touche(Palette->Edit(), Qt::Key_T, QStringLiteral("t"));
        else
            Touche(Palette->Edit(), Qt::Key_Backspace, QString());
        t = !t;
        s.ResumeTiming();
        // The window's pending repaint: what the keystroke dirtied, painted
        // into the backing store and flushed.
        QCoreApplication::processEvents();
    }
}

void Image_(benchmark::State& s)
{
    for (auto _ : s) {
        QPainter p(&Image);
        p.drawPixmap(0, 0, *Fond);
    }
    benchmark::DoNotOptimize(Image.constBits());
}

// The texts the search scores: title, French title and keywords of every
// screen, title and French title of every heading.
void Relever(const zov::TxNoeudNav* n)
{
    for (const auto& e : n->Enfants()) {
        if (e->EstSeparateur)
            continue;
        Candidats << e->Texte() << e->Libelle;
        if (!e->EstRubrique())
            Candidats << e->MotsCles;
        Relever(e.get());
    }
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

    zov::TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    zov::Session().Ouvrir(u);
    QVector<zov::TxEntreeNav> entrees;
    for (int i = 1; i <= NbTraitements; ++i)
        entrees.append({QStringLiteral("TRAIT.T%1").arg(i), QStringLiteral("Traitement périodique n° %1").arg(i), QStringLiteral("PROGRAMME"),
                        QStringLiteral("/usr/bin/true"), QString(), QStringLiteral("export lot nocturne reprise %1").arg(i), false});
    zov::Navigation().DefinirTraitements(entrees);
    Relever(zov::Navigation().Racine());

    // A main window in small behind the palette.
    QWidget fenetre;
    fenetre.resize(1500, 900);
    auto* rail = new zov::TxRail(&fenetre);
    rail->setGeometry(0, 0, rail->width(), 900);
    auto* tete = new zov::TxEnTete(&fenetre);
    tete->setGeometry(rail->width(), 0, 1500 - rail->width(), tete->height());
    tete->Definir(QStringLiteral("Ventes"), QStringLiteral("Liste Devis"));
    auto* onglets = new zov::TxOnglets(&fenetre);
    onglets->setGeometry(rail->width(), tete->height(), 1500 - rail->width(), onglets->height());
    onglets->Ajouter(QStringLiteral("VENTES.DEVIS"), QStringLiteral("Liste Devis"), nullptr, true, 0xE7BF, false);
    onglets->Activer(0);
    Palette = new zov::TxPaletteCommandes(&fenetre);
    fenetre.show();
    Palette->Afficher();
    for (const QChar c : QStringLiteral("fac"))
        Touche(Palette->Edit(), Qt::Key_unknown, QString(c));
    if (Palette->Resultats().isEmpty()) {
        std::fprintf(stderr, "La palette ne trouve rien\n");
        return 1;
    }
    Image = QImage(Palette->size(), QImage::Format_ARGB32_Premultiplied);
    Fond = std::make_unique<QPixmap>(fenetre.grab());

    benchmark::RegisterBenchmark("navigation/rechercher", Rechercher)->Unit(benchmark::kMicrosecond)->Iterations(2000);
    benchmark::RegisterBenchmark("navigation/plier", Plier)->Unit(benchmark::kMicrosecond)->Iterations(2000);
    benchmark::RegisterBenchmark("navigation/repeindre", Repeindre)->Unit(benchmark::kMicrosecond)->Iterations(300);
    benchmark::RegisterBenchmark("navigation/image", Image_)->Unit(benchmark::kMicrosecond)->Iterations(300);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double rechercher = releve.Temps["navigation/rechercher/iterations:2000"];
    const double plier = releve.Temps["navigation/plier/iterations:2000"];
    const double repeindre = releve.Temps["navigation/repeindre/iterations:300"];
    const double image = releve.Temps["navigation/image/iterations:300"];
    if (plier > 0)
        std::printf("Recherche d'une frappe sur l'arbre et %d traitements : %.1f µs ; pliage des mêmes %d textes : %.1f µs ; "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbTraitements, rechercher, int(Candidats.size()), plier, rechercher / plier);
    if (image > 0)
        std::printf("Palette repeinte après une frappe : %.1f µs ; image fixe seule : %.1f µs ; rapport %.2f (objectif : 3 au plus)\n",
                    repeindre, image, repeindre / image);
    benchmark::Shutdown();
    Fond.reset();
    zov::Session().Fermer();
    zov::TxNavigation::Liberer();
    return 0;
}
