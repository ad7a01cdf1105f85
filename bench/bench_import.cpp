// The import of 10,000 customers from a sheet (each line found by its code,
// filled, checked and saved in a transaction of its own) against 10,000
// saves of the same records through the customer store, one transaction
// each: the import costs at most 1.5 times the bare saves. And the cost of
// a line at 10,000 lines stays within 1.3 times its cost at 1,000 (a line
// that names its code never scans the codes for the next free one).
#include "core/Connexion.h"
#include "data/reference/Clients.h"
#include "screens/30-exchange/data/ImportBilan.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace {

constexpr int NbGrand = 10000;
constexpr int NbPetit = 1000;

zov::TxTableauFichier Feuille(int n)
{
    zov::TxTableauFichier t;
    t.NbColonnes = 5;
    t.Lignes.push_back({QStringLiteral("Code"), QStringLiteral("Nom"), QStringLiteral("Code postal"),
                        QStringLiteral("Ville"), QStringLiteral("Téléphone")});
    for (int i = 1; i <= n; ++i)
        t.Lignes.push_back({QStringLiteral("C%1").arg(i, 5, 10, QLatin1Char('0')), QStringLiteral("Client %1").arg(i),
                            QStringLiteral("%1").arg(10000 + i % 90000), QStringLiteral("Lyon"),
                            QStringLiteral("04 78 %1").arg(i % 1000000, 6, 10, QLatin1Char('0'))});
    return t;
}

// The records the import writes for the same lines, prepared beforehand.
QVector<zov::TxFicheClient> Fiches(const zov::TxTableauFichier& t)
{
    QVector<zov::TxFicheClient> r;
    const zov::TxFicheClient modele = zov::TxClients::Nouveau();
    for (int l = 1; l < t.NbLignes(); ++l) {
        zov::TxFicheClient c = modele;
        c.Code = t.Cellule(l, 0);
        c.Adresses[0].Nom = t.Cellule(l, 1);
        c.Adresses[0].CodePostal = t.Cellule(l, 2);
        c.Adresses[0].Ville = t.Cellule(l, 3);
        zov::TxContactTiers k;
        k.Vider();
        k.Nom = c.Adresses[0].Nom;
        k.Destination = QStringLiteral("FACTURATION");
        k.Telephone = t.Cellule(l, 4);
        k.Nouvelle = true;
        c.Contacts << k;
        r << c;
    }
    return r;
}

// Each run on a fresh copy of the model, prepared outside the timing, with
// its forced writes off: both sides commit once a line, and the disk's
// flushes would hide what the code costs.
std::unique_ptr<QTemporaryDir> gBase;

void Ouvrir()
{
    if (zov::Connexion().EstOuverte())
        zov::Connexion().Fermer();
    gBase = std::make_unique<QTemporaryDir>();
    zov::fb::ParametresAttachement p;
    p.Base = zov::mesure::CopierModele(*gBase);
    p.Embarque = true;
    p.EcrituresForcees = 0;
    zov::fb::Attachement::Attacher(p)->Detacher();
    zov::TxParamsConnexion c;
    c.Chemin = p.Base;
    zov::Connexion().Ouvrir(c);
}

void Renouveler(benchmark::State& s)
{
    s.PauseTiming();
    Ouvrir();
    s.ResumeTiming();
}

void ParImport(benchmark::State& s)
{
    const zov::TxTableauFichier t = Feuille(int(s.range(0)));
    const zov::TxCorrespondanceImport c = zov::TxImport::Deviner(zov::qiClients, t);
    for (auto _ : s) {
        Renouveler(s);
        const zov::TxBilanImport b = zov::TxImport::Importer(zov::qiClients, t, c, false);
        if (b.NbCreees != s.range(0))
            s.SkipWithError(b.Texte().toStdString().c_str());
    }
}

void ParEnregistrement(benchmark::State& s)
{
    const zov::TxTableauFichier t = Feuille(int(s.range(0)));
    for (auto _ : s) {
        Renouveler(s);
        s.PauseTiming();
        QVector<zov::TxFicheClient> fiches = Fiches(t);
        s.ResumeTiming();
        for (zov::TxFicheClient& f : fiches)
            zov::TxClients::Enregistrer(f);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    {
        QTemporaryDir essai;
        if (zov::mesure::CopierModele(essai).isEmpty())
            return 1;
    }
    Ouvrir();

    benchmark::RegisterBenchmark("import/clients", ParImport)->Arg(NbPetit)->Arg(NbGrand)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::RegisterBenchmark("import/enregistrements", ParEnregistrement)->Arg(NbGrand)->Unit(benchmark::kMillisecond)->Iterations(2);
    benchmark::Initialize(&argc, argv);
    // The CPU time of the one thread that runs both the program and the
    // embedded engine's requests: steady while other programs share the
    // machine.
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double petit = releve.TempsCpu["import/clients/1000/iterations:2"];
    const double grand = releve.TempsCpu["import/clients/10000/iterations:2"];
    const double base = releve.TempsCpu["import/enregistrements/10000/iterations:2"];
    if (base > 0)
        std::printf("Import de %d clients : %.0f ms (processeur), %d enregistrements des mêmes fiches %.0f ms ; rapport %.2f "
                    "(objectif : 1.5 au plus)\n",
                    NbGrand, grand, NbGrand, base, grand / base);
    if (petit > 0)
        std::printf("Coût d'une ligne : %.3f ms à %d lignes, %.3f ms à %d ; rapport %.2f (objectif : 1.3 au plus)\n",
                    petit / NbPetit, NbPetit, grand / NbGrand, NbGrand, (grand / NbGrand) / (petit / NbPetit));
    benchmark::Shutdown();
    gBase.reset();
    zov::mesure::FermerConnexion();
    return 0;
}
