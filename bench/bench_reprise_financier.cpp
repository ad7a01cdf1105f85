// What the financial step costs: 10,000 migrated invoices, each settled in
// the old module, and 10,000 unallocated credits, half of each passed to
// accounting, so 20,000 payments. The writing of the payments alone, then
// the whole step (reading, closure and verifications included), against the
// same 20,000 saves (and validations of the transferred half) made straight
// through the payment operations in one transaction; then the step's cost
// per payment at 20,000 against 2,000. Every round is rolled back, the
// invoices written untimed at its start.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/payments/Reglements.h"
#include "migration/Financier.h"
#include "migration/FinancierReglements.h"
#include "migration/FinancierReste.h"
#include "migration/FinancierSource.h"
#include "platform/mdb/BaseMemoire.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

using namespace zov;

// Filled by Preparer before the rounds. Factures puts both into its rows, and Direct uses the
// customer.
int32_t Client = 0;
int64_t Transfert = 0;

// Spreads nb rows over 300 days, never going backwards, which gives Direct its date order. The
// product comes before the integer division: 5000 x 300 / 10000 = 150, so 31 May, where dividing
// first would give 0 for every row. The last row falls on day 299, 27 October.
QDate Jour(int i, int nb) { return QDate(2025, 1, 1).addDays(i * 300 / nb); }

// The old module: one settled due date per invoice, one credit per row.
TxBaseMemoire Financier(int nb)
{
    TxBaseMemoire b;
    // RefDoc carries the invoice number, F1, F2 and so on, which must match the NUMERO written by
    // Factures.
    TxTableMemoire& e = b.AjouterTable(QStringLiteral("Echeance"), {{QStringLiteral("NumEch"), caEntier},
                                                                    {QStringLiteral("DateE"), caDate},
                                                                    {QStringLiteral("MontantDev"), caDecimal},
                                                                    {QStringLiteral("MontantSolde"), caDecimal},
                                                                    {QStringLiteral("RefDoc"), caTexte},
                                                                    {QStringLiteral("TypeTiers"), caTexte}});
    TxTableMemoire& r = b.AjouterTable(
        QStringLiteral("Reglement"),
        {{QStringLiteral("TypeTiers"), caTexte}, {QStringLiteral("NumRgl"), caEntier},     {QStringLiteral("MontantDev"), caDecimal},
         {QStringLiteral("MontantPointe"), caDecimal}, {QStringLiteral("FlAvoir"), caBooleen}, {QStringLiteral("RefDoc"), caTexte},
         {QStringLiteral("FlImpaye"), caBooleen}, {QStringLiteral("DateR"), caDate},         {QStringLiteral("Code"), caTexte},
         {QStringLiteral("Cheque"), caTexte},    {QStringLiteral("ModeP"), caTexte},        {QStringLiteral("Journal"), caTexte},
         {QStringLiteral("FlTransfert"), caBooleen}});
    // Left without rows: the due dates are settled by their amounts alone, with no link to the
    // payment that settled them.
    b.AjouterTable(QStringLiteral("Lien"), {{QStringLiteral("DatePoint"), caDate}, {QStringLiteral("NumEch"), caEntier}, {QStringLiteral("NumRgl"), caEntier}});
    for (int i = 0; i < nb; ++i) {
        // An amount of 120 with 0 left over marks the due date as settled. It equals the net
        // amount of the invoice in the new base.
        e.Ajouter({i + 1, Jour(i, nb).addDays(30), 120.0, 0.0, QStringLiteral("F%1").arg(i + 1), QStringLiteral("C")});
        // The credit of 50 has nothing allocated and no document. C001 is the customer created by
        // Preparer. Even rows are the transferred half, the same parity as in Factures and Direct.
        r.Ajouter({QStringLiteral("C"), i + 1, 50.0, 0.0, false, QString(), false, Jour(i, nb), QStringLiteral("C001"), QStringLiteral("CHQ%1").arg(i),
                   QStringLiteral("CHQ"), QString(), i % 2 == 0});
    }
    return b;
}

// The invoices as the documents step leaves them, half transferred.
QVector<qint64> Factures(int nb)
{
    // Returned in invoice order, so that entry i belongs to invoice i; Direct relies on this, and
    // the other callers ignore it.
    QVector<qint64> echeances;
    // The three statements are prepared once and bound again for each invoice, which keeps this
    // untimed part short.
    auto p = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE (TYPE_PIECE, NUMERO, ID_TIERS, DATE_PIECE, NET_A_PAYER, REPRISE) VALUES "
                                                "('FACCLI', ?, ?, ?, 120, 'VELCOR') RETURNING ID_PIECE"));
    auto e = Connexion().Requete(QStringLiteral("INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) VALUES "
                                                "(?, 1, ?, ?, 120) RETURNING ID_ECHEANCE"));
    auto x = Connexion().Requete(
        QStringLiteral("INSERT INTO TRANSFERTS_COMPTA_ELEMENTS (NATURE, ID_ELEMENT, ID_TRANSFERT, JOURNAL) VALUES ('VENTE', ?, ?, 'REPRISE')"));
    for (int i = 0; i < nb; ++i) {
        p->LierPositions({QStringLiteral("F%1").arg(i + 1), Client, Jour(i, nb)});
        p->Ouvrir();
        // Put as qlonglong, a type QVariant knows on every platform, whereas a 64-bit integer may
        // be a plain long on some.
        const QVariant id = QVariant::fromValue(qlonglong(p->Champ(0).Entier64()));
        e->LierPositions({id, Client, Jour(i, nb).addDays(30)});
        e->Ouvrir();
        echeances << e->Champ(0).Entier64();
        // Attaches even invoices to the transfer created by Preparer, so that invoice and credit
        // of the same row are on the same side of accounting.
        if (i % 2 == 0) {
            x->LierPositions({id, QVariant::fromValue(qlonglong(Transfert))});
            x->Executer();
        }
    }
    return echeances;
}

// Nb counts invoices, and each brings two payments: 10000 here is the 20000 of the benchmark
// names. Rapport comes first because Source is built from it.
struct Banc {
    TxRapport Rapport;
    TxSource Source{Rapport};
    int Nb = 0;
};

// Runs f with a new context whose dates are fixed at 31 December 2025, after the last due date (27
// October + 30 days = 26 November), so results don't depend on the day of the run. The context
// ends when f returns.
void Contexte(Banc& b, const std::function<void(TxContexte&)>& f)
{
    TxContexte c(b.Rapport, b.Source, DateHeure::Depuis(2025, 12, 31));
    c.Maintenant = DateHeure::Depuis(2025, 12, 31);
    c.EpurerJusquau = DateHeure();
    f(c);
}

// The step's writing of its payments alone, its preparation untimed.
void Ecriture(benchmark::State& s, Banc* b)
{
    // The timer is stopped at once and restarted just before the last call, so reading and
    // settling don't count.
    mesure::DansUnTourAnnule(s, [&] {
        s.PauseTiming();
        MarquerLotAudit();
        Factures(b->Nb);
        Contexte(*b, [&](TxContexte& c) {
            // The calls below take no context: they work on the state behind xFinancier(), which
            // this resets. It must therefore come first, or a round would start with the payments
            // of the last one.
            xRecommencerFinancier(c);
            LireDocumentsEtClients();
            LireLiens();
            LireEcheances();
            LireReglements();
            // Goes through the kept order of the documents, not the map's own. as_const avoids a
            // needless detach of the Qt container.
            for (const QString& n : std::as_const(xFinancier().OrdrePieces))
                SolderLaPiece(xFinancier().Pieces.value(n));
            s.ResumeTiming();
            EnregistrerOps();
        });
    });
}

// Times the whole step for 2 x Nb payments, and checks that it raised no blocking finding, so that
// a quick but incomplete run isn't taken for a good time.
void Etape(benchmark::State& s, Banc* b)
{
    int64_t bloquants = 0;
    mesure::DansUnTourAnnule(s, [&] {
        s.PauseTiming();
        MarquerLotAudit();
        Factures(b->Nb);
        s.ResumeTiming();
        Contexte(*b, [&](TxContexte& c) {
            // The report belongs to the bench and serves several rounds, so only the increase
            // during this one is counted.
            const int32_t avant = b->Rapport.NbBloquants();
            try {
                ReprendreFinancier(c);
            } catch (const Exception& e) {
                // The exception is caught here so that the round ends normally; it is shown and
                // counted as one blocking finding.
                std::fprintf(stderr, "%s\n", e.Message().toUtf8().constData());
                ++bloquants;
            }
            bloquants += b->Rapport.NbBloquants() - avant;
        });
    });
    if (bloquants != 0)
        s.SkipWithError("le financier repris ne tombe pas juste");
}

// The same payments saved straight, in date order, the transferred half validated.
void Direct(benchmark::State& s, int nb)
{
    // The reference for both ratios at 20000. Its invoices are written with the timer stopped, as
    // in the other two benchmarks.
    mesure::DansUnTourAnnule(s, [&] {
        s.PauseTiming();
        MarquerLotAudit();
        const QVector<qint64> echeances = Factures(nb);
        s.ResumeTiming();
        for (int i = 0; i < nb; ++i) {
            // Two payments per invoice: k = 0 is the 120 that settles its due date, k = 1 the 50
            // left unallocated, as in the old module.
            for (int k = 0; k < 2; ++k) {
                TxReglement r;
                r.Nature = k == 0 ? QStringLiteral("REPRISE") : QStringLiteral("ENCAISSEMENT");
                r.IdTiers = Client;
                r.DateReglement = DateHeure::Depuis(Jour(i, nb));
                r.Montant = k == 0 ? Monnaie(120) : Monnaie(50);
                r.Note = QStringLiteral("Reprise Velcor : mesure");
                // The first payment is allocated in full to the due date of the same index; the
                // second gets an empty list and stays a credit.
                const qint64 id = TxReglements::Enregistrer(r, k == 0 ? QVector<TxPose>{TxPose::De(echeances[i], Monnaie(120))} : QVector<TxPose>());
                // Even rows only, both payments: with nb = 10000 that makes 20000 saves and 10000
                // validations.
                if (i % 2 == 0)
                    TxReglements::Valider({id}, k == 0 ? QStringLiteral("REPRISE") : QStringLiteral("COMPTABILITE"));
            }
        }
    });
}

// Writes the customer and the transfer outside the cancelled rounds, so that their ids stay valid
// from one round to the next.
void Preparer()
{
    Connexion().DansTransaction([] {
        MarquerLotAudit();
        auto t = Connexion().Requete(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('C001', 'CLIENT') RETURNING ID_TIERS"));
        t->Ouvrir();
        Client = t->Champ(0).Entier();
        // The heading to which Factures attaches the transferred half; its period ends before the
        // first invoice of the bench.
        auto x = Connexion().Requete(QStringLiteral("INSERT INTO TRANSFERTS_COMPTA (DATE_DU, DATE_AU, JOURNAUX, NB_ECRITURES, TOTAL_DEBIT, POSTE) VALUES "
                                                    "('2020-01-01', '2024-12-31', 'documents', 0, 0, 'REPRISE') RETURNING ID_TRANSFERT"));
        x->Ouvrir();
        Transfert = x->Champ(0).Entier64();
    });
}

// False on a failed opening or a short write. It creates no folder, so main makes both beforehand.
bool Fichier(const QString& chemin, const QByteArray& octets)
{
    QFile f(chemin);
    return f.open(QIODevice::WriteOnly) && f.write(octets) == octets.size();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    QDir().mkpath(dossier.path() + QStringLiteral("/public"));
    QDir().mkpath(dossier.path() + QStringLiteral("/perso"));
    // Set before the base is opened, so that paths built from these variables stay in the
    // temporary folder.
    qputenv("PUBLIC", QFile::encodeName(dossier.path() + QStringLiteral("/public")));
    qputenv("APPDATA", QFile::encodeName(dossier.path() + QStringLiteral("/perso")));
    qunsetenv("XDG_CONFIG_HOME");
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    // Needs the open connection, and must precede the rounds, which read Client and Transfert.
    Preparer();

    const QString gestion = dossier.path() + QStringLiteral("/ancien"), financier = dossier.path() + QStringLiteral("/tralmo");
    QDir().mkpath(gestion);
    QDir().mkpath(financier);
    // Both files contain a few words only; their tables are supplied by the factory set further
    // down.
    if (!Fichier(gestion + QStringLiteral("/GestMra.mdb"), "base de gestion") || !Fichier(financier + QStringLiteral("/FINANCE.mdb"), "financier"))
        return 1;
    // The management base stays empty because Factures writes the invoices straight into the new
    // base. The factories refer to these three objects, so they must outlive the run.
    const TxBaseMemoire vide, petite = Financier(1000), grande = Financier(10000);
    Banc bancPetit, bancGrand;
    bancPetit.Nb = 1000;
    bancGrand.Nb = 10000;
    for (auto [banc, base] : {std::pair{&bancPetit, &petite}, std::pair{&bancGrand, &grande}}) {
        // A plain pointer copied into the lambda: a structured binding can't be captured in C++17,
        // and a reference to it would dangle once the loop moved on.
        const TxBaseMemoire* b = base;
        banc->Source.FabriqueBase = [b, &vide](const QString& chemin) {
            // Chooses by the end of the path, in any letter case: the financial file gets the
            // filled base, any other the empty one. Each opening receives its own copy.
            return std::make_unique<TxBaseMemoire>(chemin.endsWith(TxSource::Financier, Qt::CaseInsensitive) ? *b : vide);
        };
        // The number in the folder name, travail-1000 or travail-10000, keeps the two benches'
        // copies apart.
        banc->Source.Designer(gestion, financier, dossier.path() + QStringLiteral("/travail-%1").arg(banc->Nb));
        banc->Source.Copier();
    }

    for (int tour = 1; tour <= 2; ++tour) {
        const std::string t = std::to_string(tour);
        // The four measures alternate within each round, so that a change in the machine's speed
        // touches all of them. Names count payments, while Direct's argument counts invoices, half
        // as many.
        benchmark::RegisterBenchmark(("ecriture/20000/" + t).c_str(), Ecriture, &bancGrand)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("direct/20000/" + t).c_str(), Direct, 10000)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("etape/20000/" + t).c_str(), Etape, &bancGrand)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("etape/2000/" + t).c_str(), Etape, &bancPetit)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double ecriture = releve.Meilleur("ecriture/20000", 2), direct = releve.Meilleur("direct/20000", 2),
                 grand = releve.Meilleur("etape/20000", 2), petit = releve.Meilleur("etape/2000", 2);
    // Each ratio is printed only if both its times exist, so a run with one measure missing still
    // reports the others.
    if (ecriture > 0 && direct > 0)
        std::printf("Reprise du financier : 20000 règlements écrits par l'étape / les mêmes enregistrés et validés directement, en une transaction : "
                    "%.0f ms / %.0f ms ; rapport %.3f (objectif : 1.15 au plus)\n",
                    ecriture, direct, ecriture / direct);
    if (grand > 0 && direct > 0)
        std::printf("Reprise du financier : l'étape entière (lecture, clôture et vérifications comprises) / l'enregistrement direct : %.0f ms / %.0f ms ; "
                    "rapport %.3f (objectif : 3 au plus)\n",
                    grand, direct, grand / direct);
    // Divided by payments, not invoices: 4000 ms / 20000 = 0.2 ms against 320 ms / 2000 = 0.16 ms
    // gives 1.25. A result near 1 means the cost grows in line with the volume.
    if (grand > 0 && petit > 0)
        std::printf("Reprise du financier : coût par règlement à 20000 / à 2000 : %.4f ms / %.4f ms ; rapport %.3f (objectif : 1.3 au plus)\n",
                    grand / 20000, petit / 2000, (grand / 20000) / (petit / 2000));
    benchmark::Shutdown();
    // Closed before main returns, when the temporary folder holding the base is deleted.
    mesure::FermerConnexion();
    // Zero requires the four measures; the targets are only printed for reading.
    return ecriture > 0 && direct > 0 && grand > 0 && petit > 0 ? 0 : 1;
}
