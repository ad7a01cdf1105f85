// One save of a validated 200-line invoice of stock articles by a person
// signed in (her account on the connection, the invoice's right named as the
// editor names it), through the door of every write, against the same save
// on a copy of the same dossier without the door (its generated checks and
// the journal's facts of the connection removed: the shape of 1.6.0), in the
// same run: short alternated rounds, the best of each side.
#include "core/Connexion.h"
#include "core/DroitsEnVigueur.h"
#include "core/Journal.h"
#include "core/Preferences.h"
#include "core/Session.h"
#include "data/documents/EnregistrementPiece.h"
#include "data/documents/NouvellePiece.h"
#include "data/documents/TvaPiece.h"
#include "data/payments/AppuisPaiements.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include "bench/FacturesStockees.h"
#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

constexpr int NbLignes = 200;
constexpr int NbArticles = 400;
constexpr int Tours = 5;
constexpr int Iterations = 3;

// One side of the comparison: its dossier and what Preparer wrote there.
struct Cote {
    zov::TxParamsConnexion Params;
    zov::mesure::TxDossierFactures Dossier;
    int32_t Compte = 0;
};

Cote Porte, Sans;
const Cote* Courant = nullptr;

void Preparer(Cote& cote, bool sansPorte)
{
    auto& c = zov::Connexion();
    c.Ouvrir(cote.Params);
    if (sansPorte) {
        QStringList noms;
        zov::TxRequete q(c, QStringLiteral("SELECT TRIM(RDB$TRIGGER_NAME) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME "
                                           "STARTING WITH 'TR_DRT_' OR RDB$TRIGGER_NAME = 'TR_CNX_JOURNAL_AUDIT'"));
        for (q.Ouvrir(); !q.Eof(); q.Suivant())
            noms << q.Champ(0).Texte();
        q.Fermer();
        c.DansTransaction([] {});
        for (const QString& n : noms)
            c.ExecuterIsole(QStringLiteral("DROP TRIGGER ") + n);
        c.Ouvrir(cote.Params);
    }
    cote.Dossier = zov::mesure::PreparerFactures(NbArticles);
    // A counter of the shop, not an administrator: her rights are read.
    c.DansTransaction([&] {
        cote.Compte = c.ScalaireEntier(QStringLiteral("INSERT INTO UTILISATEURS (CODE, NOM, EST_ADMIN, ACTIF) "
                                                      "VALUES ('comptoir', 'Comptoir', FALSE, TRUE) RETURNING ID_UTILISATEUR"),
                                       {}, 0);
        c.Executer(QStringLiteral("INSERT INTO DROITS (ID_UTILISATEUR, CLE_FONCTION, PEUT_VOIR, PEUT_CREER, PEUT_MODIFIER, "
                                  "PEUT_VALIDER) VALUES (?, 'VENTES', TRUE, TRUE, TRUE, TRUE)"),
                   {cote.Compte});
    });
    Courant = nullptr;
}

zov::TxPieceVente Facture(const Cote& cote, int tour) { return zov::mesure::FactureStockee(cote.Dossier, NbLignes, tour); }

// The save as the editor makes it: the right named, the account checked.
void EnregistrerCommeLEditeur(zov::TxPieceVente& p)
{
    const zov::TxDroitNomme droit(QStringLiteral("VENTES.FACTURES"), zov::dCreer);
    zov::TxPiecesVente::EnregistrerValide(p);
}

// Her session on the side's dossier, its caches filled by one save outside the timing.
void Basculer(const Cote& c)
{
    if (Courant == &c)
        return;
    zov::Session().Fermer();
    zov::Connexion().Ouvrir(c.Params);
    zov::TxUtilisateur u;
    u.Id = c.Compte;
    u.Code = QStringLiteral("comptoir");
    zov::Session().Ouvrir(u);
    zov::Session().DefinirDroits({{QStringLiteral("VENTES"), zov::TxDroits{zov::dVoir, zov::dCreer, zov::dModifier, zov::dValider}}});
    zov::PoserContexteSession(c.Compte, QStringLiteral("COMPTOIR-1"));
    zov::TxPieceVente p = Facture(c, 0);
    EnregistrerCommeLEditeur(p);
    Courant = &c;
}

void Enregistrer(benchmark::State& s, const Cote& c)
{
    Basculer(c);
    int tour = 1;
    for (auto _ : s) {
        s.PauseTiming();
        zov::TxPieceVente p = Facture(c, tour++);
        s.ResumeTiming();
        EnregistrerCommeLEditeur(p);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir avec, sans;
    Porte.Params.Chemin = zov::mesure::CopierModele(avec);
    Sans.Params.Chemin = zov::mesure::CopierModele(sans);
    if (Porte.Params.Chemin.isEmpty() || Sans.Params.Chemin.isEmpty())
        return 1;
    zov::TxPiecesVente::InstallerAppuisTotaux();
    zov::InstallerAppuisPaiements();
    Preparer(Porte, false);
    Preparer(Sans, true);
    for (int tour = 1; tour <= Tours; ++tour) {
        benchmark::RegisterBenchmark(("porte/avec/" + std::to_string(tour)).c_str(),
                                     [](benchmark::State& s) { Enregistrer(s, Porte); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Iterations);
        benchmark::RegisterBenchmark(("porte/sans/" + std::to_string(tour)).c_str(),
                                     [](benchmark::State& s) { Enregistrer(s, Sans); })
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Iterations);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double avecPorte = releve.Meilleur("porte/avec", Tours, Iterations);
    const double sansPorte = releve.Meilleur("porte/sans", Tours, Iterations);
    if (avecPorte > 0 && sansPorte > 0)
        std::printf("Facture validée de %d lignes par un compte du comptoir, par la porte des écritures : %.2f ms ; "
                    "rapport à la même sans la porte %.2f (objectif : 1.1 au plus)\n",
                    NbLignes, avecPorte, avecPorte / sansPorte);
    benchmark::Shutdown();
    zov::Session().Fermer();
    zov::Connexion().Fermer();
    zov::TxConnexion::Liberer();
    zov::fb::Arreter();
    return 0;
}
