// What a document's save writes of its neighbours, 500 documents one
// transaction each: 2 vehicles with their readings, 3 planned works noted,
// then 12 instalments generated from payment terms; against the same rows
// written by raw inserts, one transaction per document.
#include "core/Connexion.h"
#include "data/payments/Financier.h"
#include "data/vehicles/VehiculesDocuments.h"

#include <QCoreApplication>
#include <QDate>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Each timed iteration writes this many documents in as many transactions, so both sides pay 500
// commits.
constexpr int NbDocuments = 500;
// Filled by Preparer and read by both sides. The order matters: index 0 is AA-111-AA and index 1
// is BB-222-BB, and the plate is chosen from that position.
int32_t Vehicules[2] = {0, 0};
int32_t Client = 0;

// Needs Client, so Preparer must have run first. The net of 1200 is chosen with the 12 terms of
// M12 in mind: the raw side writes 12 instalments of 100 against it.
qint64 NouvellePiece()
{
    auto q = zov::Connexion().Requete(QStringLiteral(
        "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, MODE_REGLEMENT, NET_A_PAYER, DATE_PIECE, ID_TIERS) "
        "VALUES ('FACCLI', 'VALIDE', 'FA', 'M12', 1200, DATE '2025-03-01', ?) RETURNING ID_PIECE"));
    q->LierPositions({Client});
    q->Executer();
    return q->Champ(0).Entier64();
}

// Makes a fresh set of documents in a single transaction. Both sides call it with the timer
// paused, so neither is charged for these inserts nor finds rows left on its documents by the
// other.
QVector<qint64> Pieces()
{
    QVector<qint64> r;
    zov::Connexion().DansTransaction([&] {
        for (int i = 0; i < NbDocuments; ++i)
            r.push_back(NouvellePiece());
    });
    return r;
}

// Sets up what both sides share: the customer, the M12 terms and the two vehicles. It runs once,
// before the benchmarks, and its identifiers stay in the globals above.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        auto t = zov::Connexion().Requete(
            QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('MESURE', 'CLIENT') RETURNING ID_TIERS"));
        t->Executer();
        Client = t->Champ(0).Entier();
        // MATCHING (CODE) makes this an update when M12 already exists, where a plain insert could
        // add it twice or fail.
        zov::Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MODES_REGLEMENT (CODE, LIBELLE) VALUES ('M12', 'M12') MATCHING (CODE)"));
        // Twelve equal shares of 100/12, about 8.33 %, due at 30, 60, up to 360 days and carried
        // to the end of the month. On 1200 each share comes to about 100.
        for (int i = 1; i <= 12; ++i)
            zov::Connexion().Executer(
                QStringLiteral("INSERT INTO MODES_REGLEMENT_LIGNES (MODE_REGLEMENT, ORDRE, POURCENTAGE, NB_JOURS, "
                               "FIN_DE_MOIS) VALUES ('M12', ?, ?, ?, TRUE)"),
                {i, 100.0 / 12, 30 * i});
        for (int i = 0; i < 2; ++i) {
            auto v = zov::Connexion().Requete(QStringLiteral(
                "INSERT INTO VEHICULES (IMMATRICULATION, KILOMETRAGE) VALUES (?, 1000) RETURNING ID_VEHICULE"));
            v->LierPositions({i == 0 ? QStringLiteral("AA-111-AA") : QStringLiteral("BB-222-BB")});
            v->Executer();
            Vehicules[i] = v->Champ(0).Entier();
        }
    });
}

// The measured side: for each document it builds the vehicles and works in memory, checks them,
// then saves everything in one transaction. Building and checking are timed too.
void Enregistrements(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        const QVector<qint64> pieces = Pieces();
        s.ResumeTiming();
        // Starts above the 1000 the vehicles were created with and grows by one per reading, so
        // mileages never go back: the first document gets 2001 and 2002, the last 2999 and 3000.
        int km = 2000;
        for (qint64 id : pieces) {
            QVector<zov::TxVehiculeDePiece> vehicules;
            for (int32_t idVehicule : Vehicules) {
                zov::TxVehiculeDePiece v;
                v.IdVehicule = idVehicule;
                v.Immatriculation = idVehicule == Vehicules[0] ? QStringLiteral("AA-111-AA") : QStringLiteral("BB-222-BB");
                v.Kilometrage = ++km;
                vehicules.push_back(v);
            }
            QVector<zov::TxTravailDePiece> travaux;
            for (int i = 0; i < 3; ++i) {
                zov::TxTravailDePiece t;
                // Works 1 and 3 go to the first vehicle and work 2 to the second, the same split
                // as on the raw side.
                t.IdVehicule = Vehicules[i % 2];
                t.Libelle = QStringLiteral("Travail %1").arg(i + 1);
                travaux.push_back(t);
            }
            zov::ControlerVehiculesDocument(vehicules);
            zov::ControlerTravauxDocument(travaux, vehicules);
            // ReporterReleves is given the document and the date but no mileage, so it comes after
            // the vehicles are saved. All four steps share the transaction: a document is
            // committed with all its neighbours or with none.
            zov::Connexion().DansTransaction([&] {
                zov::EnregistrerVehiculesDocument(id, vehicules);
                zov::ReporterReleves(id, zov::DateHeure::Depuis(2025, 3, 1));
                zov::EnregistrerTravauxDocument(id, zov::DateHeure::Depuis(2025, 3, 1), travaux, {});
                zov::TxEcheancier::Generer(id);
            });
        }
    }
}

// The same rows by hand: prepared inserts, the readings and the vehicles'
// change stamp updated, one transaction per document.
void InsertionsBrutes(benchmark::State& s)
{
    for (auto _ : s) {
        s.PauseTiming();
        const QVector<qint64> pieces = Pieces();
        s.ResumeTiming();
        // Starts well above the 3000 reached by the other side, which writes to the same two
        // vehicles, so the readings still rise when this side runs second.
        int km = 100000;
        for (qint64 id : pieces) {
            zov::Connexion().DansTransaction([&] {
                // The statements are requested once per document, then bound again for each of its
                // rows.
                auto v = zov::Connexion().Requete(QStringLiteral(
                    "INSERT INTO PIECES_VENTE_VEHICULES (ID_PIECE, ORDRE, ID_VEHICULE, IMMATRICULATION, KILOMETRAGE) "
                    "VALUES (?, ?, ?, ?, ?)"));
                auto r = zov::Connexion().Requete(QStringLiteral(
                    "UPDATE VEHICULES SET KILOMETRAGE = ?, DATE_RELEVE = DATE '2025-03-01' WHERE ID_VEHICULE = ?"));
                for (int i = 0; i < 2; ++i) {
                    // The increment happens here, and the update below reuses km as it stands, so
                    // the document's row and the vehicle carry the same reading.
                    v->LierPositions({id, i + 1, Vehicules[i], QStringLiteral("AA-111-AA"), ++km});
                    v->Executer();
                    r->LierPositions({km, Vehicules[i]});
                    r->Executer();
                }
                auto w = zov::Connexion().Requete(QStringLiteral(
                    "INSERT INTO TRAVAUX_A_PREVOIR (ID_VEHICULE, DATE_CONSTAT, LIBELLE, URGENCE, ETAT) "
                    "VALUES (?, DATE '2025-03-01', ?, 2, 'A') RETURNING ID_TRAVAIL"));
                auto l = zov::Connexion().Requete(QStringLiteral(
                    "INSERT INTO PIECES_VENTE_TRAVAUX (ID_PIECE, ORDRE, ID_VEHICULE, ID_TRAVAIL, RAPPEL, LIBELLE, URGENCE) "
                    "VALUES (?, ?, ?, ?, FALSE, ?, 2)"));
                for (int i = 0; i < 3; ++i) {
                    const QString libelle = QStringLiteral("Travail %1").arg(i + 1);
                    w->LierPositions({Vehicules[i % 2], libelle});
                    w->Executer();
                    // The work's identifier comes from the RETURNING of the insert just run, so w
                    // must be executed before l is bound.
                    l->LierPositions({id, i + 1, Vehicules[i % 2], w->Champ(0).Entier(), libelle});
                    l->Executer();
                }
                zov::Connexion().Executer(
                    QStringLiteral("UPDATE VEHICULES SET MODIFIE_LE = CURRENT_TIMESTAMP WHERE ID_VEHICULE IN (?, ?)"),
                    {Vehicules[0], Vehicules[1]});
                auto e = zov::Connexion().Requete(QStringLiteral(
                    "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT, REGLE, "
                    "MODE_REGLEMENT) VALUES (?, ?, ?, ?, 100, 0, 'M12')"));
                for (int i = 1; i <= 12; ++i) {
                    // Plain month steps, from 1 April 2025 to 1 March 2026. The 12 amounts of 100
                    // add up to the document's 1200.
                    e->LierPositions({id, i, Client, QDate(2025, 3, 1).addMonths(i)});
                    e->Executer();
                }
            });
        }
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();
    // Iterations(1) is enough because one iteration already covers 500 documents. It also adds
    // "/iterations:1" to the reported name, which the lookups below must repeat exactly.
    benchmark::RegisterBenchmark("documents/enregistrement", Enregistrements)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("documents/brut", InsertionsBrutes)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double ecriture = releve.Temps["documents/enregistrement/iterations:1"];
    const double brut = releve.Temps["documents/brut/iterations:1"];
    // A zero raw time would make the ratio meaningless, so nothing is printed then. For example,
    // 600 ms against 250 ms prints 2.40, within the goal of 3.
    if (brut > 0)
        std::printf("Véhicules, travaux et échéances de %d documents : %.1f ms ; insertions brutes : %.1f ms ; "
                    "rapport %.2f (objectif : 3 au plus)\n",
                    NbDocuments, ecriture, brut, ecriture / brut);
    benchmark::Shutdown();
    // The connection is closed before main returns, because the temporary folder holding the
    // database is deleted when dossier is destroyed.
    zov::mesure::FermerConnexion();
    return 0;
}
