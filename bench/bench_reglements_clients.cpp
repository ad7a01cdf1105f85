// The customer payments list over 100,000 payments and 150,000 allocations,
// offscreen: the screen activated (stored layout, the keys read, the first
// page) against what it cannot do without, run plainly: the key statement
// over the period, sorted, then one page of the full statement for those keys.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/lists/Source.h"
#include "screens/23-payments/ReglementsClients.h"

#include <QStringList>

#include "bench/EcranMesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

using namespace zov;

constexpr int NbDocuments = 50000; // two payments each: 100,000, with 3 allocations per document

// Lays the customers first, then the documents with their payments, each set by one block run on
// the server.
void Preparer()
{
    Connexion().DansTransaction([] {
        // Codes C0 to C199. The next block reads the id of C0 and adds 0 to 199 to it, so it
        // relies on these ids following one another without a gap.
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 200) DO BEGIN "
                                            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || :I); "
                                            "I = I + 1; END END"));
        // Per document two instalments; the first payment is set on both, the second on the last.
        Connexion().Executer(
            QStringLiteral(
                "EXECUTE BLOCK (N INTEGER = ?) AS DECLARE I INTEGER = 0; DECLARE C0 INTEGER; DECLARE C INTEGER; "
                "DECLARE P BIGINT; DECLARE E1 BIGINT; DECLARE E2 BIGINT; DECLARE R BIGINT; DECLARE D DATE; BEGIN "
                "SELECT ID_TIERS FROM TIERS WHERE CODE = 'C0' INTO :C0; "
                "WHILE (I < N) DO BEGIN "
                "C = :C0 + MOD(:I, 200); "
                "D = CURRENT_DATE - MOD(:I, 360); "
                "INSERT INTO PIECES_VENTE (TYPE_PIECE, ETAT, NUMERO, DATE_PIECE, ID_TIERS, FACT_NOM, TOTAL_HT_LIGNES, "
                "TOTAL_HT_NET, TOTAL_TTC, NET_A_PAYER, VALIDEE_LE) VALUES ('FACCLI', 'VALIDE', 'B' || :I, :D, :C, "
                "'Client ' || :C, 250, 250, 300, 300, CURRENT_TIMESTAMP) RETURNING ID_PIECE INTO :P; "
                "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                "VALUES (:P, 1, :C, :D, 150) RETURNING ID_ECHEANCE INTO :E1; "
                "INSERT INTO PIECES_VENTE_ECHEANCES (ID_PIECE, NUMERO, ID_TIERS, DATE_ECHEANCE, MONTANT) "
                "VALUES (:P, 2, :C, :D + 30, 150) RETURNING ID_ECHEANCE INTO :E2; "
                "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT, MOYEN, REFERENCE) "
                "VALUES ('RA' || :I, 'ENCAISSEMENT', :C, :D, 100, 'CHQ', 'CH' || :I) RETURNING ID_REGLEMENT INTO :R; "
                "INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (:R, :E1, 50); "
                "INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (:R, :E2, 50); "
                "INSERT INTO REGLEMENTS_CLIENTS (NUMERO, NATURE, ID_TIERS, DATE_REGLEMENT, MONTANT) "
                "VALUES ('RB' || :I, 'ENCAISSEMENT', :C, :D + 1, 50) RETURNING ID_REGLEMENT INTO :R; "
                "INSERT INTO REGLEMENTS_CLIENTS_AFFECTATIONS (ID_REGLEMENT, ID_ECHEANCE, MONTANT) VALUES (:R, :E2, 50); "
                "I = I + 1; END END"),
            {NbDocuments});
    });
}

void EcranActive(benchmark::State& etat)
{
    // A new view is built on each pass, so that no pass finds rows loaded by the one before. Its
    // construction and destruction are inside the timing.
    for (auto _ : etat) {
        TxVueReglementsClients vue;
        // The key and the size are set before activation, so that Activer finds them in place.
        vue.SetCle(QStringLiteral("FINANCIER.REGLEMENTS_CLIENTS"));
        vue.resize(1400, 800);
        vue.Activer();
        // Reads a cell of the first row, so that the pass ends with data really available and the
        // compiler cannot drop the read.
        benchmark::DoNotOptimize(vue.Source()->Valeur(0, 1));
    }
}

void Brut(benchmark::State& etat)
{
    // Both statements come from the view itself, so this side follows any change made to the
    // screen's SQL. They are fetched once, outside the loop.
    const QString cles = TxVueReglementsClients::SqlDesCles(), liste = TxVueReglementsClients::Sql();
    for (auto _ : etat) {
        QStringList ids;
        // Seeded dates go back 359 days at most, so the twelve months take in all 100,000
        // payments. Hundreds of them share a date, and the id settles their order. All the keys
        // are read though one page is used, since the screen reads them too.
        auto q = Connexion().Requete(QStringLiteral("SELECT ID_REGLEMENT FROM (") + cles
                                     + QStringLiteral(") X WHERE DATE_REGLEMENT >= DATEADD(-12 MONTH TO CURRENT_DATE) "
                                                      "ORDER BY DATE_REGLEMENT DESC, ID_REGLEMENT DESC"));
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            ids << QString::number(q->Champ(0).Entier64());
        // The key statement is released before the page statement is opened.
        q.reset();
        // Only the first TaillePageListe keys go into the IN list. It needs at least one key to be
        // valid SQL, which the seeded payments ensure.
        auto page = Connexion().Requete(QStringLiteral("SELECT * FROM (") + liste
                                        + QStringLiteral(") X WHERE ID_REGLEMENT IN (") + ids.mid(0, TaillePageListe).join(u',')
                                        + u')');
        // Rows are walked to the end and counted, so that the whole page is fetched and not just
        // its first row.
        int n = 0;
        for (page->Ouvrir(); !page->Eof(); page->Suivant())
            ++n;
        benchmark::DoNotOptimize(n);
    }
}

} // namespace

int main(int argc, char** argv)
{
    mesure::TxBancEcran banc(argc, argv);
    if (!banc.Ouvert)
        return 1;
    // The figure is the number of payments, two for each document, hence 100,000.
    mesure::EcrireEtDire(2 * NbDocuments, "règlements", Preparer);
    // Set before the rounds start, so that all the timed activations run under the same setting.
    LectureFondActive = false;

    // Rounds alternate the two sides, so that the shared machine's load
    // weighs on both alike; the best round of each counts.
    mesure::TxTours tours(5, 1);
    // The names are looked up again below to find the best times, so both places must agree.
    tours.Inscrire({{"reglements/ecran_active", EcranActive}, {"reglements/brut", Brut}});
    tours.Lancer(argc, argv);
    const double ecran = tours.Meilleur("reglements/ecran_active"), brut = tours.Meilleur("reglements/brut");
    // Without a time for the plain side there is no ratio to give, and nothing is printed.
    if (brut > 0)
        std::printf("Règlements clients activés (disposition, clés, première page) / clés et une page en SQL brut : "
                    "rapport %.2f (objectif : 2 au plus)\n",
                    ecran / brut);
    benchmark::Shutdown();
    // Reads still under way are waited for before the connection they may use is closed.
    AttendreLecturesFond(20000);
    mesure::FermerConnexion();
    return 0;
}
