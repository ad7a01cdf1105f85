// The reading side of the migration, in memory and on disk:
// - 200,000 rows x 12 columns read through the typed reader, against the
//   same cells read straight from the in-memory base and converted by hand;
// - ORDER BY two text keys, against std::stable_sort of (key, row) pairs;
// - the copy and proof of a 256 MiB database, against QFile::copy and two
//   passes of QCryptographicHash.
#include "migration/Source.h"
#include "core/Types.h"
#include "platform/mdb/BaseMemoire.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <random>

namespace {

using namespace zov;

// Times three pairs, each setting a piece of the migration (typed reader, sorted query, file copy)
// against the same work written by hand. Remplir builds the one table that the first two pairs
// read, and main writes a file of random bytes for the third. Both are ready before the benchmarks
// start, and the table is not changed afterwards. Values read are handed to DoNotOptimize so that
// the compiler cannot drop the reads.
constexpr int NbLignes = 200000;
TxBaseMemoire gBase;
// gGestion holds the original file and gTravail receives the copies.
QString gGestion, gTravail;

// The order of the columns counts: CellulesBrutes reads them by rank, with texts at 0 to 3,
// integers at 4 to 6, amounts at 7 to 9, the date at 10 and the boolean at 11.
void Remplir()
{
    QVector<TxColonneAccess> colonnes;
    for (int i = 0; i < 4; ++i)
        colonnes.append({QStringLiteral("Texte%1").arg(i), caTexte});
    for (int i = 0; i < 3; ++i)
        colonnes.append({QStringLiteral("Entier%1").arg(i), caEntier});
    for (int i = 0; i < 3; ++i)
        colonnes.append({QStringLiteral("Montant%1").arg(i), caDecimal});
    colonnes.append({QStringLiteral("Date"), caDate});
    colonnes.append({QStringLiteral("Actif"), caBooleen});
    TxTableMemoire& t = gBase.AjouterTable(QStringLiteral("Client"), colonnes);
    // With a fixed seed mt19937 gives the same sequence everywhere, so the table is the same on
    // each run.
    std::mt19937 alea(42);
    // The mixed case gives the case folding of the sort keys something to do.
    const char* syllabes[] = {"du", "PON", "ma", "Rt", "le", "BER", "ni", "Ga", "ro", "TI"};
    auto mot = [&](int n) {
        QString s;
        for (int k = 0; k < n; ++k)
            s += QString::fromLatin1(syllabes[alea() % 10]);
        return s;
    };
    t.Lignes.reserve(NbLignes);
    for (int r = 0; r < NbLignes; ++r) {
        QVector<TxCelluleAccess> l;
        // mot(2) has at most 100 values for 200,000 rows, so the first sort key ties often and the
        // second has to decide. The space put before Texte2 gives the trimming real work.
        l << TxCelluleAccess::DeTexte(mot(2)) << TxCelluleAccess::DeTexte(mot(3)) << TxCelluleAccess::DeTexte(QStringLiteral(" ") + mot(4))
          << TxCelluleAccess::DeTexte(mot(6));
        for (int i = 0; i < 3; ++i)
            l << TxCelluleAccess::DeNombre(double(alea() % 100000));
        // Three decimals, so rounding to the cent changes most values: 1234567 becomes 1234.567,
        // then 1234.57.
        for (int i = 0; i < 3; ++i)
            l << TxCelluleAccess::DeNombre(double(alea() % 10000000) / 1000.0);
        // True is stored as -1, as Access does, which is why the readers test for non-zero.
        l << TxCelluleAccess::DeNombre(40000.0 + alea() % 5000) << TxCelluleAccess::DeNombre((alea() & 1) ? -1 : 0);
        t.Lignes << l;
    }
}

// Built once, so the loop measures the lookup by name and the conversion, not the making of
// strings.
const QString Textes[] = {QStringLiteral("Texte0"), QStringLiteral("Texte1"), QStringLiteral("Texte2"), QStringLiteral("Texte3")};
const QString Entiers[] = {QStringLiteral("Entier0"), QStringLiteral("Entier1"), QStringLiteral("Entier2")};
const QString Montants[] = {QStringLiteral("Montant0"), QStringLiteral("Montant1"), QStringLiteral("Montant2")};

void LecteurType(benchmark::State& s)
{
    TxRapport rapport;
    TxSource source(rapport);
    for (auto _ : s) {
        // The query is built and run again on each pass, as CellulesBrutes opens a new cursor on
        // each of its own.
        TxLecteur l(source, QStringLiteral("GestMra.mdb"), {}, TxRequeteAccess(QStringLiteral("Client")).Executer(gBase));
        for (; !l.Fin(); l.Suivant()) {
            for (const QString& c : Textes)
                benchmark::DoNotOptimize(l.S(c));
            for (const QString& c : Entiers)
                benchmark::DoNotOptimize(l.E(c));
            for (const QString& c : Montants)
                benchmark::DoNotOptimize(l.C(c));
            benchmark::DoNotOptimize(l.D(QStringLiteral("Date")));
            benchmark::DoNotOptimize(l.B(QStringLiteral("Actif")));
        }
    }
}

// The same cells by their rank, converted the same way.
void CellulesBrutes(benchmark::State& s)
{
    for (auto _ : s) {
        auto c = gBase.Parcourir(QStringLiteral("Client"));
        while (c->Suivant()) {
            for (int i = 0; i < 4; ++i)
                benchmark::DoNotOptimize(c->Cellule(i).Nul ? QString() : Rogner(c->Cellule(i).Texte));
            for (int i = 4; i < 7; ++i)
                benchmark::DoNotOptimize(int32_t(std::nearbyint(c->Cellule(i).Nombre)));
            for (int i = 7; i < 10; ++i)
                benchmark::DoNotOptimize(xArrondirCentime(c->Cellule(i).Nombre));
            const double d = c->Cellule(10).Nombre;
            // A number below 2 counts as no date: 1 gives an empty DateHeure. The dates from
            // Remplir start at 40000, so they take the other branch.
            benchmark::DoNotOptimize(d < 2 ? DateHeure() : DateHeure(d));
            benchmark::DoNotOptimize(c->Cellule(11).Nombre != 0);
        }
    }
}

// Reads to the end but takes only the address of each cell, so nothing is copied or converted and
// the sort remains the main cost.
void Lire(IxCurseurAccess& c)
{
    while (c.Suivant())
        for (int i = 0; i < c.Colonnes().size(); ++i)
            benchmark::DoNotOptimize(&c.Cellule(i));
}

void TriRequete(benchmark::State& s)
{
    for (auto _ : s) {
        // Reading the result to the end keeps the whole sort inside the measure, whether it is
        // done in Executer or on the first row.
        auto c = TxRequeteAccess(QStringLiteral("Client")).Trier({QStringLiteral("Texte0"), QStringLiteral("Texte1")}).Executer(gBase);
        Lire(*c);
    }
}

// Copies the rows in base order and sorts only light pairs of keys and row index, so the rows
// themselves do not move.
void TriStable(benchmark::State& s)
{
    for (auto _ : s) {
        auto c = gBase.Parcourir(QStringLiteral("Client"));
        QVector<QVector<TxCelluleAccess>> lignes;
        std::vector<std::pair<std::pair<QString, QString>, int>> paires;
        while (c->Suivant()) {
            QVector<TxCelluleAccess> l;
            for (int i = 0; i < c->Colonnes().size(); ++i)
                l << c->Cellule(i);
            // The keys are folded once per row instead of at each comparison. The size is taken
            // before the row is appended, so it is that row's index: 0 for the first.
            paires.push_back({{c->Cellule(0).Texte.toCaseFolded(), c->Cellule(1).Texte.toCaseFolded()}, int(lignes.size())});
            lignes << std::move(l);
        }
        // Compares the first text, then the second, and leaves the index out; rows with equal keys
        // keep their base order because the sort is stable.
        std::stable_sort(paires.begin(), paires.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        for (const auto& p : paires)
            for (const TxCelluleAccess& v : lignes[p.second])
                benchmark::DoNotOptimize(&v);
    }
}

void CopieReprise(benchmark::State& s)
{
    for (auto _ : s) {
        TxRapport rapport;
        TxSource source(rapport);
        // The file holds random bytes and is not a database, so the factory gives an empty
        // in-memory base in place of opening the copy.
        source.FabriqueBase = [](const QString&) { return std::make_unique<TxBaseMemoire>(); };
        source.Designer(gGestion, {}, gTravail);
        source.Copier();
    }
}

void CopieQt(benchmark::State& s)
{
    const QString original = gGestion + QStringLiteral("/GestMra.mdb");
    const QString copie = gTravail + QStringLiteral("/qt.mdb");
    for (auto _ : s) {
        // QFile::copy does not overwrite: without this, passes after the first would copy nothing.
        QFile::remove(copie);
        QFile::copy(original, copie);
        // Hashes the original and then the copy, each read from start to end, which makes the two
        // passes.
        for (const QString& f : {original, copie}) {
            QFile x(f);
            x.open(QIODevice::ReadOnly);
            QCryptographicHash h(QCryptographicHash::Sha256);
            h.addData(&x);
            benchmark::DoNotOptimize(h.result());
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    Remplir();
    QTemporaryDir dossier;
    gGestion = dossier.path() + QStringLiteral("/Velcor");
    gTravail = dossier.path() + QStringLiteral("/travail");
    QDir().mkpath(gGestion);
    QDir().mkpath(gTravail);
    {
        // The scope closes the file, so all 256 MiB are written out before a benchmark reads it.
        QFile f(gGestion + QStringLiteral("/GestMra.mdb"));
        f.open(QIODevice::WriteOnly);
        QByteArray bloc(1 << 20, '\0');
        std::mt19937 alea(7);
        for (int m = 0; m < 256; ++m) {
            // The 1 MiB block is refilled before each of the 256 writes, so the file is not one
            // block repeated.
            for (char& c : bloc)
                c = char(alea());
            f.write(bloc);
        }
    }

    benchmark::RegisterBenchmark("source/lecteur_type", LecteurType)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("source/cellules_brutes", CellulesBrutes)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("source/tri_requete", TriRequete)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("source/tri_stable", TriStable)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("source/copie_reprise", CopieReprise)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("source/copie_qt", CopieQt)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Gives 0.00 instead of dividing by zero when the second side has no time.
    auto rapport = [&](const char* a, const char* b) {
        const double x = releve.Temps[a], y = releve.Temps[b];
        return y > 0 ? x / y : 0.0;
    };
    // The keys end with the iteration counts registered above, 5 for the reads and sorts and 3 for
    // the copies.
    std::printf("Lectures typées de 200 000 lignes x 12 colonnes / mêmes cellules lues de la base en mémoire : rapport %.2f (objectif : 2 au plus)\n",
                rapport("source/lecteur_type/iterations:5", "source/cellules_brutes/iterations:5"));
    std::printf("ORDER BY deux clés texte / std::stable_sort de paires (clé, ligne) : rapport %.2f (objectif : 1,5 au plus)\n",
                rapport("source/tri_requete/iterations:5", "source/tri_stable/iterations:5"));
    std::printf("Copie et preuve de 256 Mio / QFile::copy et deux passes de QCryptographicHash : rapport %.2f (objectif : 1,2 au plus)\n",
                rapport("source/copie_reprise/iterations:3", "source/copie_qt/iterations:3"));
    benchmark::Shutdown();
    return 0;
}
