#pragma once
// What the document editor's measuring programs share: the offscreen
// application at a fixed scale and theme, a copy of the model, the
// administrator signed in, and rounds of each run alternated, the best of
// them read back.
#include "core/Session.h"
#include "data/documents/Ventes.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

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
struct TxBancEditeur : private TxAvantApplication {
    TxBancEditeur(int& argc, char** argv) : App(argc, argv)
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

// The i-th line (from 0) of the long spare-parts documents, at 20 % VAT.
inline TxLigneVente LigneDeRechange(int i)
{
    TxLigneVente l;
    l.Ordre = i + 1;
    l.Reference = QStringLiteral("REF-%1").arg(i, 4, 10, QLatin1Char('0'));
    l.Libelle = QStringLiteral("Pièce de rechange numéro %1").arg(i);
    l.Quantite = 1 + i % 7;
    l.Unite = QStringLiteral("U");
    l.PrixUnitaireHt = Monnaie::DepuisDouble(3.5 + i);
    l.CodeTva = QStringLiteral("N20");
    l.TauxTva = 20;
    return l;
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
            for (const auto& [nom, f] : courses)
                benchmark::RegisterBenchmark((nom + "/" + std::to_string(tour)).c_str(), [f](benchmark::State& e) { f(e); })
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
