// Cost of the password derivation against OpenSSL's own call: one
// PBKDF2-HMAC-SHA256 derivation at the stored iteration count (600000),
// 32-byte key, 16-byte salt, as every login spends.
#include "core/MotDePasse.h"

#include <QCoreApplication>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <openssl/evp.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Fixed inputs, so both sides derive the same key from the same data. The 32 hexadecimal digits of
// the salt give 16 bytes.
const QString MotDePasse = QStringLiteral("Garage-du-Centre-2026");
const QByteArray Sel = QByteArray::fromHex("8f1c2a7b9e3d4c5b6a7f8e9d0c1b2a39");

// Wiping the key with EffacerOctets is part of each iteration, so its cost counts in the program's
// time.
void Programme(benchmark::State& s)
{
    for (auto _ : s) {
        QByteArray cle = zov::Pbkdf2Sha256(MotDePasse, Sel, zov::IterationsPbkdf2, zov::TailleClePbkdf2);
        benchmark::DoNotOptimize(cle.data());
        zov::EffacerOctets(cle);
    }
}

void OpenSsl(benchmark::State& s)
{
    for (auto _ : s) {
        // Converted inside the loop because Pbkdf2Sha256 also receives the password as a QString;
        // both times then start from the same form.
        const QByteArray mdp = MotDePasse.toUtf8();
        unsigned char cle[32];
        PKCS5_PBKDF2_HMAC(mdp.constData(), int(mdp.size()), reinterpret_cast<const unsigned char*>(Sel.constData()),
                          int(Sel.size()), zov::IterationsPbkdf2, EVP_sha256(), sizeof cle, cle);
        benchmark::DoNotOptimize(cle);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // A derivation is slow, so the count is fixed at 20 for both sides. Fixing it also adds
    // "/iterations:20" to the run's name, and the lookups below have to repeat that suffix
    // exactly.
    benchmark::RegisterBenchmark("pbkdf2/openssl", OpenSsl)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("pbkdf2/programme", Programme)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double programme = releve.Temps["pbkdf2/programme/iterations:20"];
    const double openssl = releve.Temps["pbkdf2/openssl/iterations:20"];
    if (openssl > 0)
        std::printf("Dérivation du programme / appel OpenSSL : %.3f (objectif : 1,05 au plus)\n", programme / openssl);
    benchmark::Shutdown();
    return 0;
}
