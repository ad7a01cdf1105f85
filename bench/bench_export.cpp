// The export of a list of 100,000 rows of 5 columns, to CSV and to XLSX,
// against the raw fetch of the same query plus writing the same bytes (CSV:
// one file write; XLSX: the same parts through libzip).
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"
#include "platform/rtl/Zip.h"
#include "data/lists/Export.h"
#include "data/lists/Source.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <utility>
#include <vector>

namespace {

constexpr int NbLignes = 100000;
// The raw fetch names these same columns in the same order; a column added here goes there and in
// Source as well.
const QString Base = QStringLiteral("SELECT ID_JOURNAL, LIBELLE_CIBLE, ID_CIBLE, HORODATAGE, POSTE FROM JOURNAL_AUDIT");

// Set in main before any benchmark runs; the exports and their baselines write their files there.
QString gDossier;

void Generer()
{
    zov::Connexion().DansTransaction([] {
        // One block run by the server spares 100,000 round trips. 100003 is prime, so MOD(I *
        // 7919, 100003) gives a different ID_CIBLE for each row, in scattered order: row 1 gets
        // 7919, row 13 gets 2944. The largest product, 791,900,000, fits in 32 bits.
        zov::Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                                 "WHILE (I <= %1) DO BEGIN "
                                                 "INSERT INTO JOURNAL_AUDIT (ID_JOURNAL, ACTION, ID_CIBLE, LIBELLE_CIBLE, POSTE) "
                                                 "VALUES (:I, 'MESURE', MOD(:I * 7919, 100003), 'Ligne ' || :I, "
                                                 "'Poste ' || MOD(:I, 17)); I = I + 1; END END")
                                      .arg(NbLignes));
    });
}

std::unique_ptr<zov::TxSourceListe> Source()
{
    auto s = std::make_unique<zov::TxSourceListe>(Base, QStringLiteral("ID_JOURNAL"));
    s->AjouterColonne(QStringLiteral("ID_JOURNAL"), QStringLiteral("N°"), zov::tcEntier, 60);
    s->AjouterColonne(QStringLiteral("LIBELLE_CIBLE"), QStringLiteral("Libellé"), zov::tcTexte, 150);
    s->AjouterColonne(QStringLiteral("ID_CIBLE"), QStringLiteral("Cible"), zov::tcEntier, 60);
    s->AjouterColonne(QStringLiteral("HORODATAGE"), QStringLiteral("Quand"), zov::tcDateHeure, 130);
    s->AjouterColonne(QStringLiteral("POSTE"), QStringLiteral("Poste"), zov::tcTexte, 100);
    // Sorting on the scattered column gives the server a real sort, which both sides pay for.
    s->DefinirTri({{QStringLiteral("ID_CIBLE"), zov::stCroissant}});
    return s;
}

// The export's own query, fetched raw: every field of every row as text.
void FetchBrut()
{
    auto s = Source();
    // The list itself supplies the SQL, its order and its values, so the baseline follows any
    // change made in Source.
    const zov::TxSelectionListe sel = s->Selection({});
    // The two-argument arg replaces both places in one pass, so a % inside the list's own SQL is
    // left alone.
    const QString sql = QStringLiteral("SELECT ID_JOURNAL, LIBELLE_CIBLE, ID_CIBLE, HORODATAGE, POSTE FROM (%1) Y%2")
                            .arg(sel.Sql, sel.OrdreSql);
    zov::TxConnexion& c = zov::Connexion();
    auto t = c.TransactionLecture();
    {
        // The request lives in its own block so that it is gone before the transaction is ended.
        zov::TxRequete q(c, *t, sql);
        q.LierPositions(sel.Valeurs);
        // Ouvrir tells whether there is a first row, so an empty result skips the loop.
        for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant())
            for (int k = 0; k < q.NbChamps(); ++k)
                benchmark::DoNotOptimize(q.Champ(k).Texte());
    }
    t->Valider();
}

// The CSV bytes and the XLSX parts that the baselines write. Main fills both from one real export
// before the benchmarks start.
QByteArray gCsv;
std::vector<std::pair<QString, QByteArray>> gParties;

void ExportCsv(benchmark::State& s)
{
    // Built outside the loop: the time covers Exporter, not the description of the columns.
    auto source = Source();
    for (auto _ : s)
        zov::TxExportListe::Exporter(*source, gDossier + "/l.csv", zov::feCsv);
}

void CsvBrut(benchmark::State& s)
{
    for (auto _ : s) {
        FetchBrut();
        // The file is closed at the end of each iteration, so flushing it is within the measured
        // time.
        QFile f(gDossier + "/b.csv");
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(gCsv);
    }
}

void ExportXlsx(benchmark::State& s)
{
    auto source = Source();
    for (auto _ : s)
        zov::TxExportListe::Exporter(*source, gDossier + "/l.xlsx", zov::feXlsx);
}

void XlsxBrut(benchmark::State& s)
{
    for (auto _ : s) {
        FetchBrut();
        zov::TxZipEcriture z(gDossier + "/b.xlsx");
        // The parts go in uncompressed, in the order they were read, so this side does the
        // compression work again.
        for (const auto& [nom, octets] : gParties)
            z.Ajouter(nom, octets);
        z.Fermer();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    gDossier = dossier.path();
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    // The rows must be committed before the trial export and the timed reads.
    Generer();

    // The bytes the baselines write: those of one export.
    {
        auto s = Source();
        zov::TxExportListe::Exporter(*s, gDossier + "/l.csv", zov::feCsv);
        zov::TxExportListe::Exporter(*s, gDossier + "/l.xlsx", zov::feXlsx);
        QFile f(gDossier + "/l.csv");
        f.open(QIODevice::ReadOnly);
        // Read back from disk, so the baseline writes exactly what the export produced, whatever
        // its encoding or separators.
        gCsv = f.readAll();
        zov::TxZipLecture z(gDossier + "/l.xlsx");
        for (const QString& nom : z.Noms()) {
            QByteArray octets;
            z.Lire(nom, octets, qint64(1) << 30);
            gParties.emplace_back(nom, octets);
        }
        std::printf("%d lignes ; CSV %lld octets ; feuille %lld octets\n", NbLignes, qlonglong(gCsv.size()),
                    qlonglong(gParties.back().second.size()));
    }

    // The iteration count becomes part of the benchmark's name, as in "export/csv/iterations:5",
    // and the lookups below depend on it.
    benchmark::RegisterBenchmark("export/csv", ExportCsv)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("export/csv_brut", CsvBrut)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("export/xlsx", ExportXlsx)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("export/xlsx_brut", XlsxBrut)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double csv = releve.Temps["export/csv/iterations:5"];
    const double csvBrut = releve.Temps["export/csv_brut/iterations:5"];
    const double xlsx = releve.Temps["export/xlsx/iterations:3"];
    const double xlsxBrut = releve.Temps["export/xlsx_brut/iterations:3"];
    // Without a baseline time, for instance after a command-line filter, no ratio is printed.
    if (csvBrut > 0)
        std::printf("Export CSV / lecture brute et écriture des mêmes octets : rapport %.2f (objectif : 1,5 au plus)\n",
                    csv / csvBrut);
    if (xlsxBrut > 0)
        std::printf("Export XLSX / lecture brute et mêmes parties par libzip : rapport %.2f (objectif : 1,5 au plus)\n",
                    xlsx / xlsxBrut);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
