// The templates folder of a dossier: 9 types of edition with 9 variants each,
// 2,000-line templates. Listing every type with xListerModeles against
// reading the same 81 files' bytes into QString, goal 2 or less (only the
// headers are read); building the parametrage tree with 9 deleted variants
// per type against the same listings called directly, goal 1.5 or less.
#include "report/language/Interfaces.h"
#include "report/templates/ArbreParametrages.h"
#include "report/templates/Catalogue.h"
#include "report/templates/ParametragesSupprimes.h"

#include "bench/Mesure.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov::report;

// Builds a template of about the requested number of lines, n counting those written so far. The
// header takes 8 and a full block 24: a blank, two opening lines, 20 fields and its fin. The loops
// stop 3 lines early to leave room for the script part. For 2000 lines this gives 82 full blocks,
// then one cut at 18 fields, 2001 lines in all, as the last fin comes after the limit is reached.
QByteArray Modele(const QString& type, int numero, const QString& libelle, int lignes)
{
    QString t = QStringLiteral("; Modèle Zov Report\nmodele\n  type      %1\n  numero    %2\n  libelle   \"%3\"\n"
                               "  page      A4 portrait\n  police    Arial 10\nfin\n")
                    .arg(type)
                    .arg(numero)
                    .arg(libelle);
    int n = 8;
    for (int b = 0; n < lignes - 3; ++b) {
        t += QStringLiteral("\nbloc B%1\n  hauteur   30\n").arg(b);
        n += 3;
        for (int z = 0; z < 20 && n < lignes - 3; ++z, ++n)
            t += QStringLiteral("  champ         10     %1     60      5 Lignes.PrixUnitaire format \"0.00\" aligne droite\n").arg(z);
        t += QStringLiteral("fin\n");
        ++n;
    }
    t += QStringLiteral("\nscript\nfin\n");
    return t.toUtf8();
}

// The folders are made first, since QFile does not create missing parents. An existing file is
// overwritten.
void Ecrire(const QString& chemin, const QByteArray& octets)
{
    QDir().mkpath(QFileInfo(chemin).path());
    QFile f(chemin);
    f.open(QIODevice::WriteOnly);
    f.write(octets);
}

// Each name serves both as the subfolder and as the type written inside the templates.
const QStringList Types{"AVOIR", "BON", "DEVIS", "FACTURE", "COMMANDE", "RELANCE", "RELEVE", "REMISE", "TRAVAUX"};

void Lister(benchmark::State& s, const QString& dossier)
{
    for (auto _ : s)
        for (const QString& t : Types) {
            // One iteration covers the nine types, so its time compares with one pass over the 81
            // files.
            auto l = xListerModeles(dossier, t);
            benchmark::DoNotOptimize(l);
        }
}

// Each file is opened, read whole and decoded from UTF-8 again in every iteration; nothing is kept
// from one pass to the next.
void LireFichiers(benchmark::State& s, QStringList fichiers)
{
    for (auto _ : s)
        for (const QString& f : fichiers) {
            QFile fichier(f);
            fichier.open(QIODevice::ReadOnly);
            QString t = QString::fromUtf8(fichier.readAll());
            benchmark::DoNotOptimize(t);
        }
}

void Arbre(benchmark::State& s, const QString& dossier)
{
    // Built once, outside the timed loop, so only the tree itself is measured.
    QVector<TxTypeEdition> types;
    for (const QString& t : Types)
        types.push_back({t, t, {}});
    for (auto _ : s) {
        auto n = NoeudsParametrages(types, dossier, nullptr, false);
        benchmark::DoNotOptimize(n);
    }
}

void Listes(benchmark::State& s, const QString& dossier)
{
    for (auto _ : s)
        for (const QString& t : Types) {
            auto l = xListerModeles(dossier, t);
            auto d = xParametragesSupprimes(dossier, t);
            benchmark::DoNotOptimize(l);
            benchmark::DoNotOptimize(d);
        }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir temp;
    const QString d = temp.path();
    QStringList fichiers;
    for (const QString& t : Types)
        for (int n = 1; n <= 9; ++n) {
            // %3 stands twice and a single arg(n) fills both: variant 3 of FACTURE becomes
            // FACTURE/3 Variante 3.modele.
            fichiers << QStringLiteral("%1/%2/%3 Variante %3.modele").arg(d, t).arg(n);
            Ecrire(fichiers.back(), Modele(t, n, QStringLiteral("Variante %1").arg(n), 2000));
            // A deleted variant has its file under Versions and no current template beside it.
            // These 81 files stay out of fichiers, so the byte reading covers only the current
            // templates.
            Ecrire(QStringLiteral("%1/%2/Versions/%3 Ancienne %3/20261216-090000.modele").arg(d, t).arg(n),
                   Modele(t, n, QStringLiteral("Ancienne %1").arg(n), 2000));
        }
    // FACTURE stands for the other types, which the same loop wrote. A wrong count would make the
    // ratios compare different amounts of work.
    if (xListerModeles(d, "FACTURE").size() != 9 || xParametragesSupprimes(d, "FACTURE").size() != 9) {
        std::fprintf(stderr, "Dossier des modèles mal construit\n");
        return 1;
    }
    // Warm the file cache on both sides.
    for (const QString& f : fichiers)
        QFile(f).open(QIODevice::ReadOnly);

    benchmark::RegisterBenchmark("catalogue/lister", Lister, d)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("catalogue/octets", LireFichiers, fichiers)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("catalogue/arbre", Arbre, d)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::RegisterBenchmark("catalogue/listes", Listes, d)->Unit(benchmark::kMillisecond)->Iterations(30);
    benchmark::Initialize(&argc, argv);
    // Processor time leaves out the waits on the disk, which would blur the comparison.
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The suffix repeats the count given at registration, 50 here and 30 for the tree; change both
    // together.
    const double lister = releve.TempsCpu["catalogue/lister/iterations:50"];
    const double octets = releve.TempsCpu["catalogue/octets/iterations:50"];
    const double arbre = releve.TempsCpu["catalogue/arbre/iterations:30"];
    const double listes = releve.TempsCpu["catalogue/listes/iterations:30"];
    if (octets > 0)
        std::printf("xListerModeles, 9 types × 9 modèles de 2 000 lignes / lecture des 81 fichiers (temps processeur) : %.2f "
                    "(objectif : 2 au plus)\n",
                    lister / octets);
    if (listes > 0)
        std::printf("NoeudsParametrages / mêmes listes appelées directement (temps processeur) : %.2f (objectif : 1.5 au plus)\n",
                    arbre / listes);
    return 0;
}
