// The vehicle band of the document editor, offscreen, over 100,000
// vehicles: the proposals for a typed registration, items built (labels,
// exact match, separator, passing and creation entries), against the
// vehicle file's own proposal query alone; rounds alternated.
#include "core/Connexion.h"
#include "core/Session.h"
#include "data/vehicles/Vehicules.h"
#include "ui/editor/BandeVehicules.h"
#include "ui/foundation/Registre.h"

#include <QWidget>

#include "bench/EditeurMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

// Typed as a user would, in lower case and incomplete: it is the beginning of stored registrations
// such as KF-412-AB.
const QString Saisie = QStringLiteral("kf-4");
int32_t Client = 0;
TxBandeVehiculesDocument* Bande = nullptr;

// Registrations "XX-999-XX" from a fixed sequence, half of them the customer's.
void Generer()
{
    // G follows a congruential sequence from 4242, so all runs get the same registrations.
    // MOD(..., 24) + 1 stays within the 24 letters of A, where K stands twice and is thus drawn
    // more often. The first step gives G = 292990699, hence "GA-746-CC"; N = 0 is even, so that
    // vehicle belongs to the customer. G stays below 2^32, and its product by 69069 fits a BIGINT.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE N INTEGER = 0; "
            "  DECLARE G BIGINT = 4242; "
            "  DECLARE A VARCHAR(24) = 'ABCDEFGHJKLMNPQRSTVWXYZK'; "
            "  DECLARE C INTEGER; "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('GARAGE01', 'CLIENT') RETURNING ID_TIERS INTO C; "
            "  WHILE (N < 100000) DO "
            "  BEGIN "
            "    G = MOD(G * 69069 + 1, 4294967296); "
            "    INSERT INTO VEHICULES (IMMATRICULATION, ID_CLIENT) VALUES ("
            "      SUBSTRING(:A FROM 1 + MOD(:G / 11, 24) FOR 1) || SUBSTRING(:A FROM 1 + MOD(:G / 331, 24) FOR 1) "
            "      || '-' || LPAD(MOD(:G / 13, 1000), 3, '0') || '-' "
            "      || SUBSTRING(:A FROM 1 + MOD(:G / 9973, 24) FOR 1) || SUBSTRING(:A FROM 1 + MOD(:G / 99991, 24) FOR 1), "
            "      IIF(MOD(:N, 2) = 0, :C, NULL)); "
            "    N = N + 1; "
            "  END "
            "END"));
    });
    // The block returns nothing, so the customer's key is read back by its code once the
    // transaction is over.
    Client = Connexion().ScalaireEntier(QStringLiteral("SELECT ID_TIERS FROM TIERS WHERE CODE = 'GARAGE01'"), {}, 0);
}

void PropositionsDeLaBande(benchmark::State& etat)
{
    for (auto _ : etat)
        benchmark::DoNotOptimize(Bande->Proposer(Saisie).size());
}

void ProposerSeul(benchmark::State& etat)
{
    // Same text, same customer and same limit as the band uses, so that the difference between
    // both times is the cost of building the items.
    for (auto _ : etat)
        benchmark::DoNotOptimize(TxVehicules::Proposer(Saisie, Client, TxBandeVehiculesDocument::MaxPropositions).size());
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEditeur banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    Generer();
    mesure::ConnecterAdministrateur();
    // The creation entry is offered as in the running program.
    SurOuvrirFiche = [](const QString&, const QString&, const QString&) {};
    // Declared before the band that receives it, and therefore destroyed after it.
    QWidget page;
    TxBandeVehiculesDocument bande(nullptr, &page);
    // Gives the band the customer that the base query also receives; without it the two sides
    // would not rank the same vehicles.
    bande.Montrer({}, Client, {});
    Bande = &bande;

    mesure::TxTours tours(5, 40);
    tours.Inscrire({{"vehicules/bande", PropositionsDeLaBande}, {"vehicules/fichier", ProposerSeul}});
    tours.Lancer(argc, argv);
    const double bandeT = tours.Meilleur("vehicules/bande"), fichier = tours.Meilleur("vehicules/fichier");
    // One more call after the rounds, outside the timing, just to print the number of items.
    std::printf("Propositions : %d éléments dans la bande\n", int(bande.Proposer(Saisie).size()));
    if (fichier > 0)
        std::printf("Propositions de la bande pour « %s » parmi 100 000 véhicules / TxVehicules::Proposer seul : "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    Saisie.toUtf8().constData(), bandeT / fichier);
    benchmark::Shutdown();
    // The pointer and the callback are cleared before the session closes, so nothing can reach the
    // band or open a form during the teardown.
    Bande = nullptr;
    SurOuvrirFiche = nullptr;
    Session().Fermer();
    mesure::FermerConnexion();
    return 0;
}
