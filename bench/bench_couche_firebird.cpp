// Cost of the client layer against the same work written on the raw object
// interface: 10,000 scalar reads (one statement prepared per read, as the
// connection's scalar helpers do) and one fetch of 100,000 rows.
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <firebird/Interface.h>
#include <ibase.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>

using namespace Firebird;

namespace {

// Set by main before any benchmark runs. Params and Brut both read it, so the two sides open the
// same database file.
QString CheminBase;

// A count without grouping gives exactly one row whatever the filter, so each read fetches one
// value and the work around it dominates.
const char* const SqlScalaire = "SELECT COUNT(*) FROM RDB$DATABASE WHERE RDB$RELATION_ID > ?";
// The rows are made inside the engine without reading a table, which leaves the transfer and
// decoding of rows as the main cost. Row 250 carries 250, 'ligne 250' and 2.50.
const char* const SqlLignes =
    "EXECUTE BLOCK RETURNS (I INTEGER, T VARCHAR(20), M NUMERIC(15,2)) AS BEGIN I = 0; "
    "WHILE (I < 100000) DO BEGIN I = I + 1; T = 'ligne ' || I; M = I / 100.0; SUSPEND; END END";
// Reads per iteration: with the 5 iterations registered in main, each side prepares its statement
// 50,000 times.
constexpr int NbScalaires = 10000;

zov::TxParamsConnexion Params()
{
    zov::TxParamsConnexion p;
    p.Chemin = CheminBase;
    return p;
}

// The connection opens before the timed loop, as Brut does on the other side, so attaching is not
// part of the comparison.
void CoucheScalaires(benchmark::State& s)
{
    zov::TxConnexion c;
    c.Ouvrir(Params());
    long total = 0;
    for (auto _ : s)
        for (int k = 0; k < NbScalaires; ++k)
            total += c.ScalaireEntier(QString::fromLatin1(SqlScalaire), {-1}, 0);
    benchmark::DoNotOptimize(total);
}

void CoucheLignes(benchmark::State& s)
{
    zov::TxConnexion c;
    c.Ouvrir(Params());
    for (auto _ : s) {
        // Built inside the loop so that preparing the statement is counted here as it is in
        // BrutLignes.
        zov::TxRequete q(c, QString::fromLatin1(SqlLignes));
        qint64 somme = 0;
        qsizetype taille = 0;
        // Every column of every row is read, so the layer pays for its integer, decimal and text
        // conversions and not only for moving the cursor.
        for (q.Ouvrir(); !q.Eof(); q.Suivant()) {
            somme += q.Champ(0).Entier() + q.Champ(2).Devise().Unites();
            taille += q.Champ(1).Texte().size();
        }
        benchmark::DoNotOptimize(somme + taille);
    }
}

// The same on the raw interface.
struct Brut {
    // Must stay declared before St: members are initialised in declaration order, and St is built
    // from the status this pointer supplies.
    IMaster* Maitre;
    // This wrapper turns an error status into an exception, which is why the calls below test no
    // return code.
    ThrowStatusWrapper St;
    IAttachment* Att = nullptr;
    ITransaction* Tra = nullptr;
    // Attaches to the database and starts the one transaction that all statements of a benchmark
    // share, so neither step falls inside a timed loop.
    Brut() : Maitre(zov::fb::Maitre()), St(Maitre->getStatus())
    {
        IUtil* util = Maitre->getUtilInterface();
        IXpbBuilder* dpb = util->getXpbBuilder(&St, IXpbBuilder::DPB, nullptr, 0);
        dpb->insertString(&St, isc_dpb_lc_ctype, "UTF8");
        // Restricts this attachment to the engine provider, so calls are served inside the process
        // and not over a network connection.
        dpb->insertString(&St, isc_dpb_config, "Providers=Engine12");
        dpb->insertString(&St, isc_dpb_user_name, "SYSDBA");
        IProvider* prov = Maitre->getDispatcher();
        // Kept in a named variable because attachDatabase receives a bare pointer into these
        // bytes.
        const QByteArray chemin = CheminBase.toUtf8();
        Att = prov->attachDatabase(&St, chemin.constData(), dpb->getBufferLength(&St), dpb->getBuffer(&St));
        // The provider and the parameter block serve only to attach; the attachment does not need
        // them afterwards.
        prov->release();
        dpb->dispose();
        // Read committed with record versions reads the last committed version of a row, and
        // nowait reports a lock conflict at once instead of blocking the measurement.
        static const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed, isc_tpb_rec_version,
                                            isc_tpb_nowait};
        Tra = Att->startTransaction(&St, sizeof tpb, tpb);
    }
    // The transaction has to end before the attachment is closed, and the status goes last because
    // both calls write to it. A successful commit or detach also releases its interface, so no
    // release call follows.
    ~Brut()
    {
        Tra->commit(&St);
        Att->detach(&St);
        St.dispose();
    }
};

void BrutScalaires(benchmark::State& s)
{
    Brut b;
    long total = 0;
    for (auto _ : s) {
        for (int k = 0; k < NbScalaires; ++k) {
            // Prepared again for every read, to match the one statement per read on the other
            // side.
            IStatement* st = b.Att->prepare(&b.St, b.Tra, 0, SqlScalaire, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
            IMessageMetadata* in = st->getInputMetadata(&b.St);
            IMetadataBuilder* bld = in->getBuilder(&b.St);
            // The parameter is redescribed as a 4-byte integer, so the engine converts from the
            // int supplied below whatever type it had deduced from the compared column.
            bld->setType(&b.St, 0, SQL_LONG);
            bld->setLength(&b.St, 0, 4);
            IMessageMetadata* in2 = bld->getMetadata(&b.St);
            bld->release();
            in->release();
            char entree[64] = {};
            const int v = -1;
            // Value and null flag sit at offsets given by the rebuilt metadata, in2, and not by
            // the first description. A flag of 0 marks the value as not null.
            std::memcpy(entree + in2->getOffset(&b.St, 0), &v, 4);
            *reinterpret_cast<short*>(entree + in2->getNullOffset(&b.St, 0)) = 0;
            IMessageMetadata* out = st->getOutputMetadata(&b.St);
            char sortie[64];
            IResultSet* rs = st->openCursor(&b.St, b.Tra, in2, entree, out, 0);
            if (rs->fetchNext(&b.St, sortie) == IStatus::RESULT_OK) {
                int n;
                std::memcpy(&n, sortie + out->getOffset(&b.St, 0), 4);
                total += n;
            }
            // The cursor is closed before its statement is freed. Both happen on each pass,
            // otherwise 10,000 statements would pile up per iteration.
            rs->close(&b.St);
            out->release();
            in2->release();
            st->free(&b.St);
        }
    }
    benchmark::DoNotOptimize(total);
}

void BrutLignes(benchmark::State& s)
{
    Brut b;
    for (auto _ : s) {
        IStatement* st = b.Att->prepare(&b.St, b.Tra, 0, SqlLignes, SQL_DIALECT_V6, IStatement::PREPARE_PREFETCH_METADATA);
        IMessageMetadata* out = st->getOutputMetadata(&b.St);
        // One buffer sized from the row description is overwritten by each fetch, so values have
        // to be copied out before the next one.
        std::vector<char> tampon(out->getMessageLength(&b.St));
        // Offsets do not change between rows, so they are looked up once to keep the row loop down
        // to fetching and copying.
        const unsigned oi = out->getOffset(&b.St, 0), ot = out->getOffset(&b.St, 1), om = out->getOffset(&b.St, 2);
        IResultSet* rs = st->openCursor(&b.St, b.Tra, nullptr, nullptr, out, 0);
        qint64 somme = 0;
        qsizetype taille = 0;
        while (rs->fetchNext(&b.St, tampon.data()) == IStatus::RESULT_OK) {
            int i;
            qint64 m;
            unsigned short n;
            // memcpy reads the fields without assuming anything about their alignment in the byte
            // buffer.
            std::memcpy(&i, tampon.data() + oi, 4);
            // The decimal travels as an integer count of hundredths: 2.50 arrives as 250, and the
            // factor 100 below makes it 25,000 ten-thousandths.
            std::memcpy(&m, tampon.data() + om, 8);
            std::memcpy(&n, tampon.data() + ot, 2);
            somme += i + m * 100; // to the same 1/10,000 units
            // A VARCHAR starts with a 2-byte length and has no terminator, so the text begins 2
            // bytes on and n bounds it. Decoding to a QString gives this side the same text work
            // as the layer.
            taille += QString::fromUtf8(tampon.data() + ot + 2, n).size();
        }
        rs->close(&b.St);
        out->release();
        st->free(&b.St);
        benchmark::DoNotOptimize(somme + taille);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    CheminBase = zov::mesure::CopierModele(dossier);
    if (CheminBase.isEmpty())
        return 1;
    // A fixed iteration count becomes part of the reported name, here
    // scalaires/couche/iterations:5, and the lookups after the run must use that suffix.
    benchmark::RegisterBenchmark("scalaires/couche", CoucheScalaires)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("scalaires/brut", BrutScalaires)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("lignes/couche", CoucheLignes)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("lignes/brut", BrutLignes)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    for (const char* cas : {"scalaires", "lignes"}) {
        const double couche = releve.Temps[std::string(cas) + "/couche/iterations:5"];
        const double brut = releve.Temps[std::string(cas) + "/brut/iterations:5"];
        // The raw time is the divisor, so a pair without one prints no ratio.
        if (brut > 0)
            std::printf("Surcoût de la couche, %s : %.2f (objectif : 1,15 au plus)\n", cas, couche / brut);
    }
    benchmark::Shutdown();
    // Comes after the run, when the connections held as locals by the benchmarks are already
    // closed.
    zov::fb::Arreter();
    return 0;
}
