// One save of a validated 20-line invoice of stock articles on the Firebird
// server (over TCP on this machine) against the same save on the embedded
// engine, in the same run: short alternated rounds, the best of each side.
// The server is the one tools/mesurer.sh starts with tools/serveur-firebird.sh
// (ZOV_FB_*); without it, only the embedded figure is given, and a line says
// why the comparison is missing.
#include "core/Connexion.h"
#include "core/Preferences.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/FacturesStockees.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include <pwd.h>
#include <unistd.h>

namespace {

constexpr int NbLignes = 20;
constexpr int NbArticles = 200;
// Used to register the rounds and again to look for the best one, so both stay in step.
constexpr int Tours = 5;
constexpr int Iterations = 5;

// An unset variable and an empty one both give an empty string, which the callers test with
// isEmpty.
QString Env(const char* nom) { return QString::fromLocal8Bit(qgetenv(nom)); }

// One side of the comparison: its settings and what Preparer wrote there.
struct Cote {
    zov::TxParamsConnexion Params;
    // Keys of the rows written in this side's own database; they mean nothing in the other one, so
    // an invoice must be built from the side it is saved on.
    zov::mesure::TxDossierFactures Dossier;
};

Cote Embarque, Serveur;
// The side the shared connection is open on and warmed up for; null makes the next Basculer reopen
// it.
const Cote* Courant = nullptr;

// Opens the connection on this side and writes its customers and articles. Courant is left null
// although the connection is open, so that the first measure still goes through the warm-up in
// Basculer.
void Preparer(Cote& cote)
{
    zov::Connexion().Ouvrir(cote.Params);
    cote.Dossier = zov::mesure::PreparerFactures(NbArticles);
    Courant = nullptr;
}

zov::TxPieceVente Facture(const Cote& cote, int tour) { return zov::mesure::FactureStockee(cote.Dossier, NbLignes, tour); }

// The program has one connection, so changing side means opening it again. One invoice is then
// saved untimed, which keeps the first-use costs of a new connection out of the figures; round
// number 0 is left to it, the timed ones starting at 1.
void Basculer(const Cote& c)
{
    if (Courant == &c)
        return;
    zov::Connexion().Ouvrir(c.Params);
    zov::TxPieceVente p = Facture(c, 0);
    zov::TxPiecesVente::EnregistrerValide(p);
    Courant = &c;
}

void Enregistrer(benchmark::State& s, const Cote& c)
{
    // Done before the loop, hence outside the timing. With a server, the rounds alternate and each
    // one switches; without it, only the first does.
    Basculer(c);
    int tour = 1;
    for (auto _ : s) {
        s.PauseTiming();
        zov::TxPieceVente p = Facture(c, tour++);
        s.ResumeTiming();
        zov::TxPiecesVente::EnregistrerValide(p);
    }
}

// A copy of the model where the server can open it: its databases folder,
// handed to its account.
QString CopieSurServeur(QTemporaryDir& dossier)
{
    if (!dossier.isValid() || !QFile::copy(zov::mesure::ModeleBench(), dossier.path() + QStringLiteral("/BENCH.FDB")))
        return {};
    const QString chemin = dossier.path() + QStringLiteral("/BENCH.FDB");
    QFile::setPermissions(chemin, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
    // Only root may give files to another account. The folder is handed over as well as the
    // database, because a temporary folder is open to its owner alone and the server could not
    // enter it. If the account does not exist, ownership stays as it is.
    if (geteuid() == 0)
        if (passwd* pw = getpwnam("firebird"))
            for (const QString& f : {dossier.path(), chemin})
                (void)chown(QFile::encodeName(f).constData(), pw->pw_uid, pw->pw_gid);
    return chemin;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir local;
    Embarque.Params.Chemin = zov::mesure::CopierModele(local);
    if (Embarque.Params.Chemin.isEmpty())
        return 1;
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerAppuisPaiements();
    Preparer(Embarque);

    // The address and the folder are both required, since the copy has to be placed where the
    // server can open it. The user name has a default.
    const bool avecServeur = !Env("ZOV_FB_SERVEUR").isEmpty() && !Env("ZOV_FB_DOSSIER").isEmpty();
    // Held by pointer so that the folder can be deleted at a chosen moment, once the connection to
    // its database is closed.
    std::unique_ptr<QTemporaryDir> distant;
    if (avecServeur) {
        distant = std::make_unique<QTemporaryDir>(Env("ZOV_FB_DOSSIER") + QStringLiteral("/bench-XXXXXX"));
        Serveur.Params.Chemin = CopieSurServeur(*distant);
        Serveur.Params.Serveur = Env("ZOV_FB_SERVEUR");
        Serveur.Params.Port = Env("ZOV_FB_PORT").toInt();
        Serveur.Params.Utilisateur = Env("ZOV_FB_UTILISATEUR").isEmpty() ? QStringLiteral("SYSDBA") : Env("ZOV_FB_UTILISATEUR");
        Serveur.Params.MotDePasse = Env("ZOV_FB_MOT_DE_PASSE");
        if (Serveur.Params.Chemin.isEmpty()) {
            std::fprintf(stderr, "Copie de la base modèle impossible dans %s\n", qPrintable(Env("ZOV_FB_DOSSIER")));
            return 1;
        }
        // The connection now points to the server, but the first round is the embedded one:
        // Courant being null, Basculer reopens the right side.
        Preparer(Serveur);
    }

    // Both sides are registered within the same round, so they run in turn, embarque/1, tcp/1,
    // embarque/2 and so on, and a slow spell of the machine touches both.
    for (int tour = 1; tour <= Tours; ++tour) {
        benchmark::RegisterBenchmark(("serveur/embarque/" + std::to_string(tour)).c_str(),
                                     [](benchmark::State& s) { Enregistrer(s, Embarque); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Iterations);
        if (avecServeur)
            benchmark::RegisterBenchmark(("serveur/tcp/" + std::to_string(tour)).c_str(),
                                         [](benchmark::State& s) { Enregistrer(s, Serveur); })
                ->Unit(benchmark::kMillisecond)
                ->Iterations(Iterations);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double embarque = releve.Meilleur("serveur/embarque", Tours, Iterations);
    // Zero stands for "not measured" and keeps the comparison line from being printed.
    const double serveur = avecServeur ? releve.Meilleur("serveur/tcp", Tours, Iterations) : 0;
    if (embarque > 0)
        std::printf("Facture validée de %d lignes d'articles stockés, moteur embarqué : %.2f ms (objectif : 100 au plus)\n",
                    NbLignes, embarque);
    // With 40 ms embedded and 60 ms on the server, the ratio printed is 1.50, within the goal of
    // 2.
    if (embarque > 0 && serveur > 0)
        std::printf("La même sur le serveur Firebird de ce poste : %.2f ms ; rapport au moteur embarqué %.2f "
                    "(objectif : 2 au plus)\n",
                    serveur, serveur / embarque);
    else if (!avecServeur)
        std::printf("Comparaison au serveur non faite : aucun serveur Firebird de test (ZOV_FB_SERVEUR) ; "
                    "tools/mesurer.sh en démarre un quand il tourne en root.\n");
    benchmark::Shutdown();
    // The connection is closed before the server's folder is deleted, as its database would
    // otherwise still be in use; the connection object is released next and the Firebird layer
    // stopped last.
    zov::Connexion().Fermer();
    distant.reset();
    zov::TxConnexion::Liberer();
    zov::fb::Arreter();
    return 0;
}
