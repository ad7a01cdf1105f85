#pragma once
// What every measuring program shares: the times of its runs by name, and a
// copy of the model database to work on.
#include "bench/Chemins.h"
#include "core/Connexion.h"
#include "platform/fb/Firebird.h"

#include <benchmark/benchmark.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>
#include <map>
#include <string>

namespace zov::mesure {

// Keeps the mean time of each run by name, printing as the console does.
class Releve : public benchmark::ConsoleReporter {
public:
    std::map<std::string, double> Temps;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                Temps[r.benchmark_name()] = r.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // The best time of the rounds "nom/1" to "nom/tours" of as many
    // iterations each, timed by the library or by the rounds themselves
    // (UseManualTime), 0 when none ran.
    double Meilleur(const std::string& nom, int tours, int iterations = 1) { return MeilleurDe(Temps, nom, tours, iterations); }

protected:
    static double MeilleurDe(std::map<std::string, double>& temps, const std::string& nom, int tours, int iterations)
    {
        double m = 0;
        const std::string fin = "/iterations:" + std::to_string(iterations);
        for (int tour = 1; tour <= tours; ++tour) {
            const std::string n = nom + "/" + std::to_string(tour) + fin;
            const auto i = temps.find(n);
            const double t = i != temps.end() ? i->second : temps[n + "/manual_time"];
            if (t > 0 && (m == 0 || t < m))
                m = t;
        }
        return m;
    }
};

// The same, keeping the CPU time of each run as well: single-threaded runs
// cost their CPU time, steady when other programs share the machine.
class ReleveCpu : public Releve {
public:
    std::map<std::string, double> TempsCpu;
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const auto& r : runs)
            if (r.run_type == Run::RT_Iteration)
                TempsCpu[r.benchmark_name()] = r.GetAdjustedCPUTime();
        Releve::ReportRuns(runs);
    }
    // The least CPU time of the rounds, as Meilleur.
    double MeilleurCpu(const std::string& nom, int tours, int iterations = 1)
    {
        return MeilleurDe(TempsCpu, nom, tours, iterations);
    }
};

// A writable copy of the model in the folder; empty (and said) when the
// model was not built.
inline QString CopierModele(const QTemporaryDir& dossier)
{
    const QString chemin = dossier.path() + QStringLiteral("/BENCH.FDB");
    if (!QFile::copy(zov::mesure::ModeleBench(), chemin)) {
        std::fprintf(stderr, "Base modèle introuvable : %s (construisez la cible modele)\n", qPrintable(zov::mesure::ModeleBench()));
        return {};
    }
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner);
    return chemin;
}

// The process-wide connection opened on a copy of the model in the folder;
// false when the model was not built.
inline bool OuvrirCopieModele(const QTemporaryDir& dossier)
{
    const QString chemin = CopierModele(dossier);
    if (chemin.isEmpty())
        return false;
    TxParamsConnexion p;
    p.Chemin = chemin;
    Connexion().Ouvrir(p);
    return true;
}

// The connection closed and the engine stopped, as the program ends.
inline void FermerConnexion()
{
    Connexion().Fermer();
    TxConnexion::Liberer();
    fb::Arreter();
}

// Each run of the benchmark does its work in a transaction that is rolled
// back outside the timing, so that every run starts from the same tables.
inline void DansUnTourAnnule(benchmark::State& s, const std::function<void()>& travail)
{
    struct Annuler {};
    for (auto _ : s) {
        try {
            Connexion().DansTransaction([&] {
                travail();
                s.PauseTiming();
                throw Annuler();
            });
        } catch (const Annuler&) {
        }
        s.ResumeTiming();
    }
}

} // namespace zov::mesure
