// List screens over 100,000 customers, offscreen: a screen activated (its
// stored layout, the first read, the first page) against Recharger(1000)
// and one page on the bare source; the bulk activation of 10,000 ids
// against the same UPDATEs by plain prepared statements in chunks of 500.
#include "core/ActifEnMasse.h"
#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/lists/Dispositions.h"
#include "data/lists/LectureFond.h"
#include "tests/ui/lists/support/ListeClientsEssai.h"
#include "ui/foundation/Theme.h"

#include <QTemporaryDir>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbClients = 100000;
constexpr int NbIds = 10000;
QStringList Ids;

void EcranActive(benchmark::State& etat)
{
    for (auto _ : etat) {
        test::TxListeClientsEssai vue;
        vue.SetCle(QStringLiteral("TIERS.CLIENTS"));
        vue.resize(1200, 800);
        vue.Activer();
        benchmark::DoNotOptimize(vue.Source()->Valeur(TaillePageListe - 1, 1));
    }
}

void SourceNue(benchmark::State& etat)
{
    for (auto _ : etat) {
        auto s = test::SourceClientsEssai();
        s->Recharger(1000);
        benchmark::DoNotOptimize(s->Valeur(TaillePageListe - 1, 1));
    }
}

void Poser(benchmark::State& etat)
{
    for (auto _ : etat)
        for (const bool actif : {false, true})
            benchmark::DoNotOptimize(TxActifEnMasse::Poser(caClients, Ids, actif, QStringLiteral("TIERS.CLIENTS")).Changees);
}

void UpdatesBruts(benchmark::State& etat)
{
    for (auto _ : etat)
        for (const bool actif : {false, true}) {
        TxConnexion& c = Connexion();
        c.DansTransaction([&] {
            MarquerLotAudit();
            QString sql = QStringLiteral("UPDATE TIERS SET ACTIF = ? WHERE ACTIF IS DISTINCT FROM ? AND ID_TIERS IN (");
            for (int i = 0; i < TxActifEnMasse::TailleLot; ++i)
                sql += i ? QStringLiteral(",?") : QStringLiteral("?");
            TxRequete q(c, sql + u')');
            for (int i = 0; i < Ids.size(); i += TxActifEnMasse::TailleLot) {
                q.Lier(0, actif);
                q.Lier(1, actif);
                for (int k = 0; k < TxActifEnMasse::TailleLot; ++k)
                    q.Lier(k + 2, Ids[i + k].toInt());
                q.Executer();
            }
        });
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    mesure::EcrireEtDire(NbClients, "clients", [] { test::CreerClientsEssai(NbClients); });
    {
        // A stored layout for the screen to load.
        auto s = test::SourceClientsEssai();
        s->Colonne(QStringLiteral("VILLE"))->Largeur = 180;
        TxDispositionListe d;
        d.Capturer(*s, false);
        TxDispositions::EnregistrerEtat(QStringLiteral("TIERS.CLIENTS"), d);
    }
    auto q = Connexion().Requete(QStringLiteral("SELECT FIRST 10000 ID_TIERS FROM TIERS ORDER BY ID_TIERS"));
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        Ids << QString::number(q->Champ(0).Entier());
    q.reset();
    LectureFondActive = false;

    // Rounds alternate the two sides of each ratio, so that the shared
    // machine's load weighs on both alike; the best round of each counts.
    mesure::TxTours tours(5, 1);
    tours.Inscrire({{"liste/ecran_active", EcranActive}, {"liste/source_nue", SourceNue}});
    // Each side twice per round: once making inactive, once active.
    tours.Inscrire({{"actif/poser", Poser}, {"actif/updates_bruts", UpdatesBruts}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("liste/ecran_active"), nue = tours.Meilleur("liste/source_nue");
    const double poser = tours.Meilleur("actif/poser"), bruts = tours.Meilleur("actif/updates_bruts");
    if (nue > 0)
        std::printf("Écran de liste activé (disposition, lecture, première page) / Recharger(1000) et une page : "
                    "rapport %.2f (objectif : 1,3 au plus)\n",
                    ecran / nue);
    if (bruts > 0)
        std::printf("Poser 10 000 ids / mêmes UPDATE préparés par lots de 500 : rapport %.2f (objectif : 1,3 au plus)\n",
                    poser / bruts);
    benchmark::Shutdown();
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
