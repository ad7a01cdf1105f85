// The image picker's two loads. Every thumbnail the picker makes over a
// folder of 500 JPEG pictures, its slices run back to back, against
// QImageReader reading the same files at the same scaled sizes in a loop
// (goal 1.5 or less); the listing of a folder of 10,000 files against
// QDir::entryInfoList with a QCollator sort (goal 1.5 or less).
#include "report/designer/DossiersImages.h"
#include "ui/designer/Images.h"
#include "ui/designer/MiniaturesImages.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCollator>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>

namespace {

using namespace zov;

QString Photos, Liste;

// 500 JPEG pictures of 800 x 600, each its own colours.
void FairePhotos(const QString& dossier)
{
    QDir().mkpath(dossier);
    QImage i(800, 600, QImage::Format_RGB32);
    for (int n = 0; n < 500; ++n) {
        i.fill(QColor::fromHsv((n * 37) % 360, 120, 220));
        QPainter p(&i);
        p.setBrush(QColor::fromHsv((n * 53) % 360, 200, 120));
        p.drawEllipse(QRect(100 + n % 200, 80, 400, 400));
        p.end();
        i.save(dossier + QStringLiteral("/photo%1.jpg").arg(n), "JPG", 85);
    }
}

// 10,000 empty pictures and text files, names with numbers in them.
void FaireListe(const QString& dossier)
{
    QDir().mkpath(dossier);
    for (int n = 0; n < 10000; ++n) {
        QFile f(dossier + QStringLiteral("/image %1.%2").arg(n).arg(n % 5 == 0 ? QStringLiteral("txt") : QStringLiteral("png")));
        f.open(QIODevice::WriteOnly);
    }
}

// The picker over the photos, shown as the designer shows it.
TFImages* Fenetre()
{
    static TFImages* f = [] {
        auto* r = new TFImages;
        r->resize(1020, 660);
        r->show();
        QCoreApplication::processEvents();
        return r;
    }();
    return f;
}

void Miniatures(benchmark::State& s)
{
    TFImages* f = Fenetre();
    for (auto _ : s) {
        s.PauseTiming();
        CacheMiniatures().Vider();
        f->Ouvrir(Photos, {});
        s.ResumeTiming();
        // the grid scrolled a page at a time, each page's thumbnails made
        QScrollBar* barre = f->Grille()->verticalScrollBar();
        barre->setValue(0);
        for (;;) {
            while (f->ProchaineMiniature() >= 0)
                f->Tick();
            if (barre->value() >= barre->maximum())
                break;
            barre->setValue(barre->value() + barre->pageStep());
        }
    }
}

// The same files decoded at the same scaled sizes, drawn on white.
void Lecteur(benchmark::State& s)
{
    TFImages* f = Fenetre();
    f->Ouvrir(Photos, {});
    const int cote = f->Grille()->Mesures().Cote;
    QStringList fichiers;
    for (const report::TxEntreeImage& e : f->Vue())
        fichiers << e.Chemin;
    for (auto _ : s) {
        for (const QString& fichier : fichiers) {
            QImageReader r(fichier);
            const QSize t = r.size();
            const int d = DiviseurJpeg(t.width(), t.height(), cote);
            if (d > 1)
                r.setScaledSize(t / d);
            benchmark::DoNotOptimize(RendreMiniature(r.read(), cote, Qt::white));
        }
    }
}

void Lister(benchmark::State& s)
{
    for (auto _ : s) {
        QString erreur;
        benchmark::DoNotOptimize(report::ListerDossier(Liste, erreur));
    }
}

void ListerQDir(benchmark::State& s)
{
    QCollator c(QLocale(QLocale::French, QLocale::France));
    c.setNumericMode(true);
    c.setCaseSensitivity(Qt::CaseInsensitive);
    for (auto _ : s) {
        QFileInfoList l = QDir(Liste).entryInfoList({QStringLiteral("*.png"), QStringLiteral("*.jpg"), QStringLiteral("*.jpeg"),
                                                     QStringLiteral("*.bmp"), QStringLiteral("*.gif"), QStringLiteral("*.svg")},
                                                    QDir::Files | QDir::AllDirs | QDir::NoDotAndDotDot);
        std::sort(l.begin(), l.end(), [&](const QFileInfo& a, const QFileInfo& b) { return c.compare(a.fileName(), b.fileName()) < 0; });
        benchmark::DoNotOptimize(l);
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    DesactiverMiseAEchelleQt();
    TxApplication app(argc, argv);
    AppliquerTheme(0);
    AppliquerStyle();
    QTemporaryDir dossier;
    qputenv("HOME", dossier.path().toUtf8());
    Photos = dossier.filePath(QStringLiteral("photos"));
    Liste = dossier.filePath(QStringLiteral("liste"));
    FairePhotos(Photos);
    FaireListe(Liste);
    benchmark::RegisterBenchmark("images/miniatures", Miniatures)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("images/lecteur", Lecteur)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("images/lister", Lister)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("images/qdir", ListerQDir)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double miniatures = releve.Temps["images/miniatures/iterations:3"], lecteur = releve.Temps["images/lecteur/iterations:3"];
    if (lecteur > 0)
        std::printf("500 miniatures de photos JPEG, tranches enchaînées : %.1f ms ; QImageReader aux mêmes tailles : %.1f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    miniatures, lecteur, miniatures / lecteur);
    const double lister = releve.Temps["images/lister"], qdir = releve.Temps["images/qdir"];
    if (qdir > 0)
        std::printf("Dossier de 10 000 fichiers listé et trié : %.2f ms ; QDir::entryInfoList et QCollator : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    lister, qdir, lister / qdir);
    delete Fenetre();
    benchmark::Shutdown();
    return 0;
}
