// 1,000 GET requests of a connector (its Bearer token obtained once, then
// reused) against 1,000 GET requests of the bare HTTP client carrying the
// same header written by hand, both on the same TLS peer in the same run.
#include "einvoice/PlateformeHttp.h"
#include "platform/net/ClientHttp.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

// Measures what a connector adds to plain HTTP when it sends 1,000 GET requests. main creates a
// test authority with a Python script, starts the token service and publishes it through the
// Service pointer, which both benchmark functions use. Connecteur goes through the connector and
// checks that one token was enough, while ClientNu builds each request by hand with a token the
// service has already given. The ratio of the two times is printed at the end.
constexpr int NbRequetes = 1000;
zov::test::TxServiceJetons* Service = nullptr;

void Connecteur(benchmark::State& s)
{
    for (auto _ : s) {
        // A new connector in each iteration has no token yet, so the time covers one token request
        // and 1,000 GETs.
        zov::test::TxPlateformeEssai p(Service->UrlJeton(), Service->ClientId, Service->Secret);
        // The service counts tokens over its whole life, so the check compares with the count
        // before the loop: if it was 2, it must be 3 afterwards. A higher count would mean that
        // the token was not reused.
        const int avant = Service->NbJetons();
        for (int i = 0; i < NbRequetes; ++i)
            benchmark::DoNotOptimize(p.AppelerJson(Service->UrlApi()));
        if (Service->NbJetons() != avant + 1)
            s.SkipWithError("plus d'une demande de jeton");
    }
}

void ClientNu(benchmark::State& s)
{
    // Reuses the first token listed by the service instead of asking for one. The list must not be
    // empty by then, which is why the connector's benchmark is registered first: benchmarks run in
    // the order of registration.
    const QByteArray jeton = "Bearer " + Service->AccesDonnes().value(0).toUtf8();
    for (auto _ : s) {
        for (int i = 0; i < NbRequetes; ++i) {
            zov::net::TxRequeteHttp q;
            q.Url = Service->UrlApi();
            q.EnTetes.append(qMakePair(QByteArray("Authorization"), jeton));
            q.EnTetes.append(qMakePair(QByteArray("Accept"), QByteArray("application/json")));
            const zov::net::TxReponseHttp r = zov::net::Envoyer(q);
            if (r.Statut != 200)
                s.SkipWithError("réponse inattendue");
            // The body is decoded to text inside the timed loop, so the bare client also pays for
            // turning bytes into a string.
            benchmark::DoNotOptimize(QString::fromUtf8(r.Corps));
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir autorite;
    // The throw-away authority of the test peers, made by the same script.
    if (QProcess::execute(QStringLiteral("/usr/bin/python3"),
                          {(zov::mesure::RacineSources() + QStringLiteral("/tests/support/pair_smtp.py")), QStringLiteral("--creer-autorite"),
                           autorite.path()})
        != 0) {
        std::printf("Autorité d'essai impossible à créer\n");
        return 1;
    }
    // Set before the trust object and the service are built, so that both find the authority's
    // directory.
    qputenv("ZOV_AUTORITE_ESSAI", autorite.path().toUtf8());
    zov::test::TxAutoriteEssai confiance;
    auto service = std::make_unique<zov::test::TxServiceJetons>(true);
    // A borrowed pointer for the benchmark functions; the unique_ptr keeps ownership, and the
    // pointer is cleared before the service is destroyed at return.
    Service = service.get();
    benchmark::RegisterBenchmark("plateforme/connecteur", Connecteur)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::RegisterBenchmark("plateforme/client_nu", ClientNu)->Unit(benchmark::kMillisecond)->Iterations(3);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double connecteur = releve.Temps["plateforme/connecteur/iterations:3"];
    const double nu = releve.Temps["plateforme/client_nu/iterations:3"];
    if (connecteur > 0 && nu > 0)
        std::printf("%d requêtes GET du connecteur : %.1f ms ; %d GET du client HTTP avec l'en-tête écrit à la main : %.1f ms ; "
                    "rapport %.2f (objectif : 1.2 au plus)\n",
                    NbRequetes, connecteur, NbRequetes, nu, connecteur / nu);
    benchmark::Shutdown();
    Service = nullptr;
    return 0;
}
