#pragma once
// What the measuring programs of screens share: the offscreen application at
// a fixed scale and theme, a copy of the model, the administrator signed in,
// and rounds of each run alternated, the best of them read back.
#include "core/Session.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace zov::mesure {

// Before the application exists: offscreen unless told, no Qt scaling.
struct TxAvantApplication {
    TxAvantApplication()
    {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        DesactiverMiseAEchelleQt();
    }
};

// The application, then the connection on a scratch copy of the model;
// Ouvert is false when the model was not built.
struct TxBancEcran : private TxAvantApplication {
    TxBancEcran(int& argc, char** argv) : App(argc, argv)
    {
        AppliquerTheme(0);
        ForcerPixelsParPouce(96);
        Ouvert = OuvrirCopieModele(Dossier);
    }
    TxApplication App;
    QTemporaryDir Dossier;
    bool Ouvert = false;
};

inline void ConnecterAdministrateur()
{
    TxUtilisateur u;
    u.Id = 1;
    u.Code = QStringLiteral("ADMIN");
    u.EstAdmin = true;
    Session().Ouvrir(u);
}

// The rows the measure runs over written by ecrire, their count and time said.
inline void EcrireEtDire(int nombre, const char* quoi, const std::function<void()>& ecrire)
{
    QElapsedTimer montre;
    montre.start();
    ecrire();
    std::printf("%d %s écrits en %.1f s\n", nombre, quoi, double(montre.elapsed()) / 1000);
}

// Rounds "nom/1" to "nom/tours" of each run, in turn within a round, at a
// fixed count of iterations, in milliseconds.
class TxTours {
public:
    using TxCourse = std::pair<std::string, std::function<void(benchmark::State&)>>;

    TxTours(int tours, int iterations) : Tours(tours), Iterations(iterations) {}

    void Inscrire(const std::vector<TxCourse>& courses) const
    {
        for (int tour = 1; tour <= Tours; ++tour)
            for (const TxCourse& c : courses)
                benchmark::RegisterBenchmark((c.first + "/" + std::to_string(tour)).c_str(),
                                             [f = c.second](benchmark::State& e) { f(e); })
                    ->Unit(benchmark::kMillisecond)
                    ->Iterations(Iterations);
    }

    void Lancer(int& argc, char** argv)
    {
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks(&Mesures);
    }

    // The best round of the run, 0 when none ran.
    double Meilleur(const std::string& nom)
    {
        double m = 0;
        for (int tour = 1; tour <= Tours; ++tour) {
            const double t = Mesures.Temps[nom + "/" + std::to_string(tour) + "/iterations:" + std::to_string(Iterations)];
            if (t > 0 && (m == 0 || t < m))
                m = t;
        }
        return m;
    }

    const int Tours, Iterations;
    Releve Mesures;
};

} // namespace zov::mesure
