// Cost of the assistant's guard against its tokenizer alone, on 10,000
// generated statements (accepted and refused, 100 to 2,000 characters), and
// of a guarded run of 200 rows under the read account against the same
// SELECT on a read-only transaction of the main attachment, the text built
// by hand.
#include "assistant/VuesIa.h"
#include "core/Connexion.h"

#include <QCoreApplication>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

using namespace zov;

namespace {

// Filled by Generer before the benchmarks run; the guard and the tokenizer then walk the same
// statements.
QStringList Textes;
// The views handed to the guard as permitted. The generated statements name these, and half of
// them also name TIERS, which is absent from the list.
const QStringList Vues = {"IA_CLIENTS", "IA_PIECES_VENTE", "IA_LIGNES_VENTE"};
const QString Sql200 = QStringLiteral("SELECT FIRST 200 ID_CLIENT, CODE, NOM, VILLE, ACTIF, CREE_LE FROM IA_CLIENTS ORDER BY CODE");

// The fixed seed produces the same statements on each run.
void Generer()
{
    QRandomGenerator g(42);
    const QStringList conditions = {
        QStringLiteral(" AND C.NOM CONTAINING 'garage'"), QStringLiteral(" AND P.TOTAL_TTC > 1500.25"),
        QStringLiteral(" AND EXTRACT(YEAR FROM P.DATE_PIECE) = 2026"),
        QStringLiteral(" AND P.ID_PIECE IN (SELECT L.ID_PIECE FROM IA_LIGNES_VENTE L WHERE L.QUANTITE > 2)"),
        QStringLiteral(" AND COALESCE(C.VILLE, '') <> 'Lyon'"), QStringLiteral(" OR (P.ETAT = 'VALIDE' AND C.ACTIF IS TRUE)")};
    for (int i = 0; i < 10000; ++i) {
        // bounded(1901) gives 0 to 1900, so the target length lies between 100 and 2,000
        // characters.
        const int cible = 100 + int(g.bounded(1901));
        QString s = QStringLiteral("SELECT C.NOM, SUM(P.TOTAL_TTC) FROM IA_CLIENTS C JOIN IA_PIECES_VENTE P ON P.ID_CLIENT = "
                                   "C.ID_CLIENT WHERE 1 = 1");
        // Stops 40 characters short of the target to leave room for the ending. The opening text
        // is already 112 characters long, so a target up to 152 adds no condition; the last
        // condition added may pass the target a little.
        while (s.size() < cible - 40)
            s += conditions[int(g.bounded(conditions.size()))];
        // Every other one is refused at its end, after the whole walk.
        s += i % 2 ? QStringLiteral(" GROUP BY C.NOM") : QStringLiteral(" AND C.ID_CLIENT IN (SELECT ID FROM TIERS)");
        Textes << s;
    }
}

// One iteration controls all 10,000 statements. Counting the accepted ones gives the loop a result
// that the compiler can't discard.
void Garde(benchmark::State& s)
{
    for (auto _ : s) {
        int acceptes = 0;
        QString m;
        for (const QString& t : Textes)
            acceptes += ControlerSql(t, Vues, m);
        benchmark::DoNotOptimize(acceptes);
    }
}

// The floor for Garde: the same texts cut into tokens, with no rule applied. The token list is
// declared outside the inner loop and handed to each call in turn.
void Decoupage(benchmark::State& s)
{
    for (auto _ : s) {
        qsizetype n = 0;
        QVector<TxJeton> j;
        QString m;
        for (const QString& t : Textes) {
            DecouperSql(t, j, m);
            n += j.size();
        }
        benchmark::DoNotOptimize(n);
    }
}

// The whole guarded path on each pass, from the text of the statement to the result returned.
void Garde200(benchmark::State& s)
{
    for (auto _ : s)
        benchmark::DoNotOptimize(ExecuterSqlIa(Sql200, Vues));
}

// The floor for Garde200: the same SELECT run directly, its rows joined into tab-separated text
// with a line of column names at the top.
void Main200(benchmark::State& s)
{
    TxConnexion& c = Connexion();
    for (auto _ : s) {
        std::unique_ptr<fb::Transaction> t = c.TransactionLecture();
        QString texte;
        {
            // The inner block ends the query's life before the transaction is cancelled below, so
            // no query outlives the transaction it was opened on.
            TxRequete q(c, *t, Sql200);
            // The separator goes before each column but the first, so a line neither starts nor
            // ends with a tab.
            for (int i = 0; i < q.NbChamps(); ++i)
                texte += (i ? QStringLiteral("\t") : QString()) + q.NomChamp(i);
            texte += QStringLiteral("\r\n");
            for (bool l = q.Ouvrir(); l; l = q.Suivant()) {
                for (int i = 0; i < q.NbChamps(); ++i)
                    texte += (i ? QStringLiteral("\t") : QString()) + q.Champ(i).Texte();
                texte += QStringLiteral("\r\n");
            }
        }
        // The transaction did nothing but read, so there is nothing to keep. Ending it is part of
        // the timed pass, as is opening it.
        t->Annuler();
        benchmark::DoNotOptimize(texte);
    }
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dossier;
    if (!mesure::OuvrirCopieModele(dossier))
        return 1;
    Connexion().DansTransaction([] {
        // More clients than the 200 rows asked for, so that FIRST 200 has enough to fill up. The
        // codes are padded to four digits, C0000 to C0249, so sorting them as text follows their
        // numbers.
        for (int i = 0; i < 250; ++i) {
            Connexion().Executer(QStringLiteral("INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES (?, 'CLIENT')"),
                                 {QStringLiteral("C%1").arg(i, 4, 10, QLatin1Char('0'))});
        }
    });
    Generer();
    // The read attachment is made once per dossier, not per question.
    ExecuterSqlIa(Sql200, Vues);
    // The counts 5 and 50 come back in the names looked up after the run and must stay equal to
    // them.
    benchmark::RegisterBenchmark("garde/controle", Garde)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("garde/decoupage", Decoupage)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("lecture/garde", Garde200)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::RegisterBenchmark("lecture/principale", Main200)->Unit(benchmark::kMillisecond)->Iterations(50);
    benchmark::Initialize(&argc, argv);
    mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double garde = releve.Temps["garde/controle/iterations:5"];
    const double decoupe = releve.Temps["garde/decoupage/iterations:5"];
    const double lue = releve.Temps["lecture/garde/iterations:50"];
    const double principale = releve.Temps["lecture/principale/iterations:50"];
    // Both sides of a ratio cover the same work: the same 10,000 texts here, the same 200-row
    // statement below. A guard at 50 ms over a tokenizer at 20 ms prints 2.50.
    if (decoupe > 0)
        std::printf("Garde du SQL contre son découpage seul : %.2f (objectif : 3 au plus)\n", garde / decoupe);
    if (principale > 0)
        std::printf("Lecture gardée de 200 lignes contre la lecture directe : %.2f (objectif : 1,5 au plus)\n",
                    lue / principale);
    // The read attachment is closed before the main connection, and both before the temporary
    // directory that holds the base is removed on return.
    FermerLectureIa();
    mesure::FermerConnexion();
    return 0;
}
