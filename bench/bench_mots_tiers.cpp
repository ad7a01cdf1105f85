// Finding a customer by words among 100,000: the word index (TIERS_MOTS,
// through TxMotsTiers::SqlClients, probe included) against a plain scan of
// the address names with CONTAINING, both fetching the same rows.
#include "core/Connexion.h"
#include "data/reference/MotsTiers.h"
#include "platform/fb/Firebird.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// This count is only printed; the loop in Generer carries its own literal 100000, so the two must
// change together.
constexpr int NbTiers = 100000;
// These two words are spelled again in the CONTAINING conditions of ParContaining; both sides find
// the same customers only while the words agree.
const QString Recherche = QStringLiteral("dupontel gar");

// Customers with an address each, named from syllables drawn by a fixed
// sequence; one in 20,000 is "Garage Dupontel", the one the runs look for.
// The database fills the word index as the rows go in.
void Generer()
{
    // One transaction holds the whole fill, as the USER_TRANSACTION context value set by the block
    // lasts only until that transaction ends. X stays below 2147483648, so its product with the
    // multiplier fits a BIGINT, and each run draws the same names. For I = 0, X becomes
    // 1406932606, which gives "Garage Depakesa" in Brest, postcode 78606, code CLI0000001. The
    // searched name falls on I = 7, 20007, 40007, 60007 and 80007, so five customers carry it.
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE ID INTEGER; "
            "  DECLARE X BIGINT = 12345; "
            "  DECLARE SYL VARCHAR(40) = 'BAMIROLUDETASOKENIPAVUGOREFISAMOTIDALECU'; "
            "  DECLARE DEBUTS VARCHAR(60) = 'Garage     Carrosserie Auto       Atelier    '; "
            "  DECLARE VILLES VARCHAR(100) = 'Lyon      Paris     Nantes    Lille     Rennes    Brest     Dijon     Nice      Metz      Tours     '; "
            "  DECLARE NOM VARCHAR(120); "
            "  DECLARE VILLE VARCHAR(20); "
            "BEGIN "
            "  RDB$SET_CONTEXT('USER_TRANSACTION', 'ZOV_AUDIT_LOT', 'MESURE'); "
            "  WHILE (I < 100000) DO "
            "  BEGIN "
            "    X = MOD(X * 1103515245 + 12345, 2147483648); "
            "    IF (MOD(I, 20000) = 7) THEN "
            "      NOM = 'Garage Dupontel'; "
            "    ELSE "
            "      NOM = TRIM(SUBSTRING(DEBUTS FROM 1 + 11 * MOD(X / 7, 4) FOR 11)) || ' ' "
            "         || SUBSTRING(SYL FROM 1 + 2 * MOD(X / 11, 20) FOR 2) "
            "         || LOWER(SUBSTRING(SYL FROM 1 + 2 * MOD(X / 251, 20) FOR 2)) "
            "         || LOWER(SUBSTRING(SYL FROM 1 + 2 * MOD(X / 5113, 20) FOR 2)) "
            "         || LOWER(SUBSTRING(SYL FROM 1 + 2 * MOD(X / 104729, 20) FOR 2)); "
            "    VILLE = TRIM(SUBSTRING(VILLES FROM 1 + 10 * MOD(X / 3, 10) FOR 10)); "
            "    INSERT INTO TIERS (CODE, TYPE_TIERS, NATURE) VALUES ('CLI' || LPAD(:I + 1, 7, '0'), 'CLIENT', 'CLIENT') "
            "      RETURNING ID_TIERS INTO ID; "
            "    INSERT INTO TIERS_CLIENT (ID_TIERS) VALUES (:ID); "
            "    INSERT INTO TIERS_ADRESSES (ID_TIERS, ORDRE, NOM, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
            "      LIVRAISON_PRINCIPALE) VALUES (:ID, 1, :NOM, LPAD(MOD(:X, 95000) + 1000, 5, '0'), :VILLE, 'FR', TRUE, TRUE); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

// Walks the result to its end, so the time covers the fetching of the rows and not just the
// opening of the query. A row counts only if its second column (Champ counts from 0), the customer
// code in the scan, is not empty.
int Lire(const QString& sql)
{
    int n = 0;
    auto q = zov::Connexion().Requete(sql);
    for (q->Ouvrir(); !q->Eof(); q->Suivant())
        n += q->Champ(1).Texte().isEmpty() ? 0 : 1;
    return n;
}

// Each iteration overwrites these counts and main prints the last ones, to show whether both
// searches found the same number of rows.
int NbMots = 0;
int NbScan = 0;

void ParMots(benchmark::State& s)
{
    // The SQL is asked for inside the loop, so that the cost of preparing the search is part of
    // each measured iteration.
    for (auto _ : s)
        NbMots = Lire(zov::TxMotsTiers::SqlClients(Recherche, QString()));
    benchmark::DoNotOptimize(NbMots);
}

void ParContaining(benchmark::State& s)
{
    // CONTAINING ignores case and matches inside the name, so an ordinary index cannot serve it.
    // The subselect keeps the lowest active contact, so several contacts do not multiply a
    // customer's row. The text is built once, outside the timed loop.
    const QString sql = QStringLiteral(
        "SELECT FIRST 200 T.ID_TIERS, T.CODE, A.NOM, A.VILLE, COALESCE(P.NOM, A.PAYS) AS PAYS, K.TELEPHONE, K.PORTABLE "
        "FROM TIERS T JOIN TIERS_CLIENT C ON C.ID_TIERS = T.ID_TIERS "
        "LEFT JOIN TIERS_ADRESSES A ON A.ID_TIERS = T.ID_TIERS AND A.FACTURATION_PRINCIPALE IS TRUE "
        "LEFT JOIN PAYS P ON P.CODE = A.PAYS "
        "LEFT JOIN TIERS_CONTACTS K ON K.ID_CONTACT = (SELECT MIN(K2.ID_CONTACT) FROM TIERS_CONTACTS K2 "
        "WHERE K2.ID_TIERS = T.ID_TIERS AND K2.ACTIF IS TRUE) "
        "WHERE T.TYPE_TIERS = 'CLIENT' AND T.ACTIF AND A.NOM CONTAINING 'dupontel' AND A.NOM CONTAINING 'gar' "
        "ORDER BY T.CODE");
    for (auto _ : s)
        NbScan = Lire(sql);
    benchmark::DoNotOptimize(NbScan);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    // The copy must be open before Generer, which writes through the shared connection. The
    // temporary folder outlives that connection, closed at the end of main.
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("%d tiers et leurs mots écrits en %.1f s (%d mots)\n", NbTiers, double(montre.elapsed()) / 1000,
                zov::Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM TIERS_MOTS"), {}, 0));

    // The library appends the iteration count to the name, as in "tiers/mots/iterations:20". The
    // keys read from Temps below must follow any change made here.
    benchmark::RegisterBenchmark("tiers/mots", ParMots)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("tiers/containing", ParContaining)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double mots = releve.Temps["tiers/mots/iterations:20"];
    const double scan = releve.Temps["tiers/containing/iterations:5"];
    std::printf("Lignes trouvées : %d par les mots, %d par CONTAINING\n", NbMots, NbScan);
    // Guards the division when the word search has no time, for instance when a command-line
    // filter left it out. The ratio grows as the index gains: 40 ms against 2 ms prints 20.0,
    // above the goal of 10.
    if (mots > 0)
        std::printf("Recherche par mots : %.3f ms ; CONTAINING : %.3f ms ; rapport %.1f (objectif : 10 au moins)\n", mots, scan,
                    scan / mots);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
