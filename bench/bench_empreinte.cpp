// Cost of the installer digest against OpenSSL's own SHA-256 over the same
// 64 MiB file read in 1 MiB blocks: the verdict reads the whole installer at
// every call, on the caller's thread.
#include "maintenance/MiseAJour.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace {

// Path of the test file, set by main before the benchmarks run.
QString Fichier;

void Programme(benchmark::State& s)
{
    for (auto _ : s) {
        const QString d = zov::TxMiseAJour::Empreinte(Fichier);
        benchmark::DoNotOptimize(d.constData());
    }
}

void OpenSsl(benchmark::State& s)
{
    // The block buffer is allocated once, outside the timing; opening the file and creating the
    // digest context are repeated, since a complete digest needs them each time.
    std::unique_ptr<char[]> tampon(new char[1 << 20]);
    for (auto _ : s) {
        QFile f(Fichier);
        f.open(QIODevice::ReadOnly);
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestInit_ex(ctx, EVP_sha256(), nullptr);
        qint64 n;
        // The count actually read is what gets digested, so a short block is handled; zero at the
        // end of the file stops the loop, as would a negative error code. The 64 MiB take 64 full
        // blocks.
        while ((n = f.read(tampon.get(), 1 << 20)) > 0)
            EVP_DigestUpdate(ctx, tampon.get(), size_t(n));
        unsigned char d[EVP_MAX_MD_SIZE];
        unsigned int lg = 0;
        EVP_DigestFinal_ex(ctx, d, &lg);
        EVP_MD_CTX_free(ctx);
        benchmark::DoNotOptimize(d);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    Fichier = dossier.filePath(QStringLiteral("ZovRivura-9.9-installation.exe"));
    {
        // The inner scope closes the file, and so flushes it, before a benchmark opens it for
        // reading.
        QFile f(Fichier);
        f.open(QIODevice::WriteOnly);
        QByteArray bloc(1 << 20, '\0');
        for (int i = 0; i < 64; ++i) {
            // The shift by i * 7 makes the 64 blocks differ: block 0 starts 0, 31, 62 and block 1
            // starts 7, 38, 69.
            for (qsizetype k = 0; k < bloc.size(); ++k)
                bloc[k] = char((k * 31 + i * 7) & 0xff);
            f.write(bloc);
        }
    }
    benchmark::RegisterBenchmark("empreinte/openssl", OpenSsl)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("empreinte/programme", Programme)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The iteration count is part of the reported name, so these keys must follow the counts
    // registered above.
    const double programme = releve.Temps["empreinte/programme/iterations:10"];
    const double openssl = releve.Temps["empreinte/openssl/iterations:10"];
    if (openssl > 0)
        std::printf("Empreinte d'un fichier de 64 Mio / SHA-256 d'OpenSSL par blocs de 1 Mio : %.3f (objectif : 1,1 au plus)\n",
                    programme / openssl);
    benchmark::Shutdown();
    return 0;
}
