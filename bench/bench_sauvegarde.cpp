// A dossier of 100,000 rows backed up and restored by TxSauvegardes (the
// services manager of the engine in this process) against gbak -b and -c
// with -se service_mgr on the same file; then the whole script list
// applied to a new file by the upgrade against zov-construire-modele.
#include "core/Connexion.h"
#include "maintenance/MiseANiveau.h"
#include "maintenance/Sauvegardes.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

using namespace zov;

namespace {

// Times two pairs of operations in a temporary tree, with one side of each pair going through the
// program's own classes and the other through a child process. main lays out the dossier's
// directory, marker and ini, fills its base, picks the dossier out of the list and closes the
// connection, all before a benchmark runs. The benchmark functions have no parameter for these, so
// they read what main left in gRacine, gBase and gDossier. The final ratios are found again in the
// reporter by benchmark name.
QString gRacine;
QString gBase;
TxDossier gDossier;
// Raised before a name is built and never reset, so no two passes of Nos, Appliquer or Construire
// get the same file or dossier.
int gNumero = 0;

// cible: the file the program writes. gbak 3.0.11 with -se service_mgr now
// and then dies on a signal as it ends, its file written: that run counts.
bool Lancer(const QString& programme, const QStringList& arguments, const QString& cible = {})
{
    QProcess p;
    // gbak must not hold what this process has open (the engine's lock files).
    p.setChildProcessModifier([] {
        // Runs in the child between fork and exec, so it keeps to plain system calls. Descriptors
        // 0 to 2 are the standard streams QProcess sets up and stay open.
        for (int fd = 3; fd < 4096; ++fd) {
            const int d = ::fcntl(fd, F_GETFD);
            // F_GETFD gives -1 for a number that is not open. A descriptor marked close-on-exec
            // goes away by itself at exec, so only those that would outlive it are closed.
            if (d >= 0 && !(d & FD_CLOEXEC))
                ::close(fd);
        }
    });
    p.start(programme, arguments);
    // Ten minutes, in place of Qt's default of 30 seconds. The result is also false when the
    // program could not be started, and both cases end in the failure branch below.
    const bool fini = p.waitForFinished(600000);
    // The size is 0 for a missing file too, so a crash that wrote nothing is still a failure.
    // Callers that pass no cible get no such allowance.
    if (fini && p.exitStatus() == QProcess::CrashExit && !cible.isEmpty() && QFileInfo(cible).size() > 0) {
        std::fprintf(stderr, "%s s'est arrêté sur un signal, %s écrit\n", programme.toUtf8().constData(),
                     cible.toUtf8().constData());
        return true;
    }
    if (!fini || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        std::fprintf(stderr, "%s a échoué : %s\n", programme.toUtf8().constData(), p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// The backup and the restore are timed as one figure, as the -b and -c runs are in ParGbak. The
// restore goes to a new dossier code on each pass: NOS1, then NOS2.
void Nos(benchmark::State& s)
{
    for (auto _ : s) {
        const QString fichier = TxSauvegardes::Sauvegarder(gDossier);
        TxSauvegardes::Restaurer(fichier, QStringLiteral("NOS%1").arg(++gNumero), QString());
        s.PauseTiming();
        QFile::remove(fichier);
        // gNumero is read here without the increment, so the directory removed carries the number
        // just restored.
        QDir(gRacine + QStringLiteral("NOS%1").arg(gNumero)).removeRecursively();
        s.ResumeTiming();
    }
}

void ParGbak(benchmark::State& s)
{
    for (auto _ : s) {
        const QString fbk = gRacine + QStringLiteral("gbak.fbk");
        const QString cible = gRacine + QStringLiteral("gbak.fdb");
        // The || stops at the first failure: -c is not started when -b gave no usable backup.
        if (!Lancer(QStringLiteral("gbak"), {QStringLiteral("-b"), QStringLiteral("-se"), QStringLiteral("service_mgr"), gBase, fbk,
                                              QStringLiteral("-user"), QStringLiteral("SYSDBA")}, fbk) ||
            !Lancer(QStringLiteral("gbak"), {QStringLiteral("-c"), QStringLiteral("-se"), QStringLiteral("service_mgr"), fbk, cible,
                                              QStringLiteral("-user"), QStringLiteral("SYSDBA")}, cible)) {
            s.SkipWithError("gbak");
            return;
        }
        s.PauseTiming();
        // gbak -c refuses to create a database over an existing file, so the target has to be gone
        // before the next pass.
        QFile::remove(fbk);
        QFile::remove(cible);
        s.ResumeTiming();
    }
}

// Creating the empty base stays outside the measure; opening it, reading the steps, applying them
// and closing are inside.
void Appliquer(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        const QString chemin = gRacine + QStringLiteral("liste%1.fdb").arg(++gNumero);
        fb::ParametresAttachement p;
        p.Base = chemin;
        p.Embarque = true;
        p.EcrituresForcees = 0;
        // Detached at once: the timed part opens its own attachment through the shared connection.
        fb::Attachement::Creer(p)->Detacher();
        s.ResumeTiming();
        TxParamsConnexion c;
        c.Chemin = chemin;
        Connexion().Ouvrir(c);
        TxMiseANiveau::Appliquer(TxMiseANiveau::LireEtapes());
        // Closed on each pass because the connection is shared: the next pass opens it on another
        // file, and this file is about to be deleted.
        Connexion().Fermer();
        s.PauseTiming();
        QFile::remove(chemin);
        s.ResumeTiming();
    }
}

void Construire(benchmark::State& s)
{
    for (auto _ : s) {
        const QString chemin = gRacine + QStringLiteral("modele%1.fdb").arg(++gNumero);
        // Passes no cible, so an end on a signal counts as a failure here.
        if (!Lancer(zov::mesure::ConstruireModele(), {(zov::mesure::RacineSources() + QStringLiteral("/db")), chemin})) {
            s.SkipWithError("zov-construire-modele");
            return;
        }
        s.PauseTiming();
        QFile::remove(chemin);
        s.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir public_, perso, racine;
    // Set before the first TxConnexion call. The ini written further down sits under this same
    // PUBLIC directory.
    qputenv("PUBLIC", QFile::encodeName(public_.path()));
    qputenv("APPDATA", QFile::encodeName(perso.path()));
    TxConnexion::DefinirDossierProgramme(zov::mesure::RacineSources());
    // The trailing slash lets the other functions append a bare file name.
    gRacine = racine.path() + u'/';
    QDir().mkpath(gRacine + QStringLiteral("RIVURA"));
    gBase = gRacine + QStringLiteral("RIVURA/RIVURA.FDB");
    if (!QFile::copy(zov::mesure::ModeleBench(), gBase))
        return 1;
    // QFile::copy carries the permissions over, so a read-only model would give a base that cannot
    // be written.
    QFile::setPermissions(gBase, QFile::ReadOwner | QFile::WriteOwner);
    TxConnexion::EcrireMarqueur(gRacine + QStringLiteral("RIVURA"), QStringLiteral("Rivura"), QStringLiteral("RIVURA.FDB"), -1);
    QDir().mkpath(public_.path() + QStringLiteral("/Zov/ZovRivura"));
    {
        // The inner scope closes the file, so its text is on disk before the connection is opened.
        QFile ini(public_.path() + QStringLiteral("/Zov/ZovRivura/ZovRivura.ini"));
        if (!ini.open(QIODevice::WriteOnly))
            return 1;
        ini.write(QStringLiteral("[Base]\nUtilisateur=\nChemin=%1\n[Donnees]\nLocal=%2\n").arg(gBase, gRacine).toUtf8());
    }
    TxParamsConnexion p;
    p.Chemin = gBase;
    Connexion().Ouvrir(p);
    QElapsedTimer montre;
    montre.start();
    // A single block run by the server spares 100,000 round trips. The context variable lives as
    // long as the transaction, so it is set in the same one as the inserts. Row 7 gets the key
    // MESURE.7 and a value of 29 x's followed by 7.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN "
            "RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "WHILE (I < 100000) DO BEGIN "
            "INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('MESURE.' || :I, LPAD(:I, 30, 'x')); I = I + 1; END END"));
    });
    std::printf("100000 lignes écrites en %.1f s\n", double(montre.elapsed()) / 1000);
    for (const TxDossier& d : TxConnexion::Dossiers())
        if (d.Code == u"RIVURA")
            gDossier = d;
    // Nothing of this process holds the file while it is measured.
    Connexion().Fermer();

    // Wall time is used because much of the work happens in child processes or engine threads,
    // which the CPU time of this thread would miss.
    benchmark::RegisterBenchmark("sauvegarde/nos", Nos)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    benchmark::RegisterBenchmark("sauvegarde/gbak", ParGbak)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
    benchmark::RegisterBenchmark("liste/appliquer", Appliquer)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    benchmark::RegisterBenchmark("liste/construire", Construire)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // The library adds the iteration count and real_time to the registered name. Changing
    // Iterations or UseRealTime above means changing these keys as well.
    const double nos = releve.Temps["sauvegarde/nos/iterations:3/real_time"];
    const double gbak = releve.Temps["sauvegarde/gbak/iterations:3/real_time"];
    const double appliquer = releve.Temps["liste/appliquer/iterations:2/real_time"];
    const double construire = releve.Temps["liste/construire/iterations:2/real_time"];
    if (gbak > 0)
        std::printf("Sauvegarde et restauration : %.0f ms ; gbak -b et -c : %.0f ms ; rapport %.2f (objectif : 1.2 au plus)\n", nos,
                    gbak, nos / gbak);
    if (construire > 0)
        std::printf("Liste entière par la mise à niveau : %.0f ms ; zov-construire-modele : %.0f ms ; rapport %.2f (objectif : 1.5 "
                    "au plus)\n",
                    appliquer, construire, appliquer / construire);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
