// The pick dialogs' reading and the towns search:
// - a supplier pick refresh among 100,000 suppliers through the word index
//   (two words), against the same rewritten statement run raw through the
//   layer (the pick's own cost: the builder, the probe and the rows), and
//   against the pick's own LIKE statement;
// - TxVilles::Chercher by postal code and by town over a generated towns
//   file of 40,000 lines, against a plain prefix pass over the same strings.
#include "core/Connexion.h"
#include "data/reference/Villes.h"
#include "ui/forms/Choix.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "bench/Mesure.h"

#include <benchmark/benchmark.h>

#include <cstdio>

namespace {

// Used only in the printed message of main. The SQL block of Generer has its own 100000, so a
// change of size must be made in both places.
constexpr int NbFournisseurs = 100000;
// Two words in the reverse of their order in "Garage Dupontel", the second cut short, so a match
// cannot come from one plain prefix of the name.
const QString Recherche = QStringLiteral("dupontel gar");
// The pick's own statement. The alias V is also handed to xSqlTiersSelon, so the two must stay in
// step, and NOM must stay the third column because Brut reads it by position.
const QString Sql = QStringLiteral(
    "SELECT FIRST 200 V.ID_TIERS, V.CODE, V.NOM, V.VILLE, V.CODE_POSTAL FROM V_FOURNISSEURS V WHERE V.ACTIF AND "
    "(UPPER(V.CODE) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.NOM) LIKE CAST(:F AS VARCHAR(250)) OR UPPER(V.VILLE) LIKE "
    "CAST(:F AS VARCHAR(250))) ORDER BY V.NOM");

// Suppliers named from syllables drawn by a fixed sequence; one in 20,000 is
// "Garage Dupontel". The database fills the word index as the rows go in.
void Generer()
{
    // One transaction holds the whole load. The block sets a USER_TRANSACTION context variable,
    // which lives as long as the transaction it was set in.
    zov::Connexion().DansTransaction([] {
        // X stays below 2^31, so its product with the multiplier fits a BIGINT. Different divisors
        // of X choose the parts of a name, each part being a fixed-width slice: MOD(X / 7, 4) = 2
        // starts at 1 + 11 * 2 = 23 and gives "Auto" once trimmed. The padding blanks in DEBUTS
        // and VILLES therefore matter. MOD(I, 20000) = 7 holds for I = 7, 20007, 40007, 60007 and
        // 80007, which makes five "Garage Dupontel". Postal codes run from 01000 to 95999.
        // RETURNING gives the id that the supplier and address rows need, so the TIERS row goes in
        // first.
        zov::Connexion().Executer(QStringLiteral(
            "EXECUTE BLOCK AS "
            "  DECLARE I INTEGER = 0; "
            "  DECLARE ID INTEGER; "
            "  DECLARE X BIGINT = 12345; "
            "  DECLARE SYL VARCHAR(40) = 'BAMIROLUDETASOKENIPAVUGOREFISAMOTIDALECU'; "
            "  DECLARE DEBUTS VARCHAR(60) = 'Garage     Pieces     Auto       Atelier    '; "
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
            "    INSERT INTO TIERS (CODE, TYPE_TIERS) VALUES ('FOU' || LPAD(:I + 1, 7, '0'), 'FOURNISSEUR') "
            "      RETURNING ID_TIERS INTO ID; "
            "    INSERT INTO TIERS_FOURNISSEUR (ID_TIERS) VALUES (:ID); "
            "    INSERT INTO TIERS_ADRESSES (ID_TIERS, ORDRE, NOM, CODE_POSTAL, VILLE, PAYS, FACTURATION_PRINCIPALE, "
            "      LIVRAISON_PRINCIPALE) VALUES (:ID, 1, :NOM, LPAD(MOD(:X, 95000) + 1000, 5, '0'), :VILLE, 'FR', TRUE, TRUE); "
            "    I = I + 1; "
            "  END "
            "END"));
    });
}

// Row counts of the last iteration of each side, kept so that main can show next to the times
// whether the sides found the same rows.
int NbChoix = 0, NbBrut = 0, NbLike = 0;
// Filled by main before the benchmarks run. It already carries the searched words, as Brut opens
// it without binding a value.
QString Reecrite;

void Choix(benchmark::State& s)
{
    // Built outside the loop, so that the timed part is the reading by xLignesChoix with a
    // selector that lasts across the iterations.
    const zov::TxSqlSelon selon = zov::xSqlTiersSelon(Sql, QStringLiteral("V"));
    for (auto _ : s)
        NbChoix = int(zov::xLignesChoix(Sql, selon, Recherche).size());
}

void Brut(benchmark::State& s)
{
    for (auto _ : s) {
        int n = 0;
        // The query object is made anew at each iteration, so its cost is part of the raw side as
        // well.
        auto q = zov::Connexion().Requete(Reecrite);
        for (q->Ouvrir(); !q->Eof(); q->Suivant())
            n += q->Champ(2).Texte().isEmpty() ? 0 : 1;
        NbBrut = n;
    }
}

void Like(benchmark::State& s)
{
    // The empty selector leaves the statement with its own LIKE conditions, which makes this the
    // side without the word index.
    for (auto _ : s)
        NbLike = int(zov::xLignesChoix(Sql, {}, Recherche).size());
}

// A towns file of 40,000 lines: postal codes 01000 to 98999, names from syllables.
QString FichierVilles(const QTemporaryDir& dossier)
{
    const QString chemin = dossier.filePath(QStringLiteral("villes-fr.txt"));
    // The QFile is local: its destructor flushes and closes it on return, so the file is complete
    // when the caller hands the path on.
    QFile f(chemin);
    if (!f.open(QIODevice::WriteOnly))
        return {};
    // Sixteen entries, to match the "% 16" below. Two end with a space, which gives names of
    // several words.
    const char* syl[] = {"BA", "MI", "RO", "LU", "DE", "TA", "SO", "KE", "NI", "PA", "VU", "GO", "RE", "FI", "SAINT ", "LES "};
    quint32 x = 12345;
    QByteArray d;
    for (int i = 0; i < 40000; ++i) {
        // Unsigned arithmetic wraps modulo 2^32 by definition, so the sequence is the same on each
        // run and platform.
        x = x * 1103515245u + 12345u;
        // The first x is 3554416254; shifted by 8 it is 13884438, whose remainder by 98000 is
        // 66438, so the first code is 67438.
        const int cp = 1000 + int((x >> 8) % 98000);
        QByteArray nom;
        // Each syllable takes its own four bits of x, from bit 3 upward. The first x gives the
        // indexes 15, 12, 2 and 8, hence "LES RERONI".
        for (int k = 0; k < 4; ++k)
            nom += syl[(x >> (4 * k + 3)) % 16];
        // Padding keeps the leading zero of codes under 10000 (1000 becomes "01000"). Trimming
        // removes the space left when the last syllable is "SAINT " or "LES ".
        d += QByteArray::number(cp).rightJustified(5, '0') + ';' + nom.trimmed() + ";FR\n";
    }
    f.write(d);
    return chemin;
}

// The generated towns, held here for the two plain passes. They keep their content when
// ChargementLivre later points TxVilles at another file.
QVector<zov::TxVilles::TxEntree> Entrees;
int NbVilles = 0, NbPasse = 0, NbLivrees = 0;

// The towns file the program ships, read afresh at each iteration (the
// last reading let go outside the time: a process reads it once).
QString FichierLivre() { return zov::mesure::RacineSources() + QStringLiteral("/data/reference/donnees/villes-fr.txt"); }

void ChargementLivre(benchmark::State& s)
{
    const QString chemin = FichierLivre();
    for (auto _ : s) {
        s.PauseTiming();
        zov::TxVilles::DefinirCheminFichier(chemin);
        s.ResumeTiming();
        // The count is what makes the file be read again after the path was set, so this call has
        // to stay inside the timed part.
        NbLivrees = zov::TxVilles::Nombre();
    }
}

void VillesCode(benchmark::State& s)
{
    for (auto _ : s)
        NbVilles = int(zov::TxVilles::Chercher(QStringLiteral("54"), QString(), QStringLiteral("FR"), false, 40).size());
}

void PasseCode(benchmark::State& s)
{
    // The same prefix as VillesCode. It is compared with five-digit texts, so 54000 matches and
    // 05400 does not.
    const QString cp = QStringLiteral("54");
    for (auto _ : s) {
        int n = 0;
        for (const zov::TxVilles::TxEntree& e : Entrees)
            n += e.CodePostal.startsWith(cp, Qt::CaseInsensitive) ? 1 : 0;
        NbPasse = n;
    }
    // NbPasse is read nowhere else; without this the compiler could drop the counting and time an
    // empty loop.
    benchmark::DoNotOptimize(NbPasse);
}

void VillesNom(benchmark::State& s)
{
    for (auto _ : s)
        NbVilles = int(zov::TxVilles::Chercher(QString(), QStringLiteral("rolu"), QStringLiteral("FR"), true, 40).size());
}

void PasseNom(benchmark::State& s)
{
    // In capitals, since this comparison is case-sensitive and the generated names are in
    // capitals; VillesNom passes the same letters in lower case.
    const QString cle = QStringLiteral("ROLU");
    for (auto _ : s) {
        int n = 0;
        for (const zov::TxVilles::TxEntree& e : Entrees)
            n += e.CleVille.startsWith(cle) ? 1 : 0;
        NbPasse = n;
    }
    benchmark::DoNotOptimize(NbPasse);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // Declared before the connection is opened and destroyed at the end of main, after
    // FermerConnexion: the folder must outlive what uses its files.
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    QElapsedTimer montre;
    montre.start();
    Generer();
    std::printf("%d fournisseurs écrits en %.1f s\n", NbFournisseurs, double(montre.elapsed()) / 1000);
    Reecrite = zov::xSqlTiersSelon(Sql, QStringLiteral("V"))(Recherche);
    // A few untimed passes of each side: the first statement over the fresh rows
    // pays the engine's warm-up, which would go to whichever runs first. The
    // pick's own builder still runs in its first timed iteration.
    for (int k = 0; k < 5; ++k) {
        zov::xLignesChoix(Sql, zov::xSqlTiersSelon(Sql, QStringLiteral("V")), Recherche);
        auto q = zov::Connexion().Requete(Reecrite);
        // The empty body still fetches each row, as Brut does.
        for (q->Ouvrir(); !q->Eof(); q->Suivant()) {
        }
    }
    // The path must be set before EntreesFichier, which returns the entries of the file in force.
    zov::TxVilles::DefinirCheminFichier(FichierVilles(dossier));
    Entrees = zov::TxVilles::EntreesFichier();
    std::printf("%d villes dans le fichier\n", int(Entrees.size()));

    // A fixed iteration count becomes part of the benchmark's name, here
    // "choix/mots/iterations:20". The keys read from releve.Temps below repeat it, so change both
    // together.
    benchmark::RegisterBenchmark("choix/mots", Choix)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("choix/brut", Brut)->Unit(benchmark::kMillisecond)->Iterations(20);
    benchmark::RegisterBenchmark("choix/like", Like)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("villes/code", VillesCode)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("villes/passe-code", PasseCode)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("villes/nom", VillesNom)->Unit(benchmark::kMicrosecond)->Iterations(200);
    benchmark::RegisterBenchmark("villes/passe-nom", PasseNom)->Unit(benchmark::kMicrosecond)->Iterations(200);
    // Last: it leaves the shipped file in place of the one above.
    benchmark::RegisterBenchmark("villes/chargement-livre", ChargementLivre)->Unit(benchmark::kMillisecond)->Iterations(10);
    // Takes the library's own options out of argv. A filter given there can leave a benchmark
    // unrun, and its time is then missing below.
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double mots = releve.Temps["choix/mots/iterations:20"];
    const double brut = releve.Temps["choix/brut/iterations:20"];
    const double like = releve.Temps["choix/like/iterations:5"];
    std::printf("Lignes : %d par le choix, %d par l'instruction brute, %d par LIKE\n", NbChoix, NbBrut, NbLike);
    // Both times serve as divisors: brut in the first ratio, mots in the second.
    if (brut > 0 && mots > 0) {
        std::printf("Choix par mots / instruction brute : %.3f ms / %.3f ms ; rapport %.2f (objectif : 1.3 au plus)\n", mots, brut,
                    mots / brut);
        std::printf("Choix par LIKE / choix par mots : %.3f ms / %.3f ms ; rapport %.1f (objectif : 10 au moins)\n", like, mots,
                    like / mots);
    }
    const double code = releve.Temps["villes/code/iterations:200"];
    const double passeCode = releve.Temps["villes/passe-code/iterations:200"];
    const double nom = releve.Temps["villes/nom/iterations:200"];
    const double passeNom = releve.Temps["villes/passe-nom/iterations:200"];
    if (passeCode > 0)
        std::printf("Villes par code / passe simple : rapport %.2f (objectif : 3 au plus)\n", code / passeCode);
    if (passeNom > 0)
        std::printf("Villes par nom / passe simple : rapport %.2f (objectif : 3 au plus)\n", nom / passeNom);
    std::printf("Fichier des villes livré : %lld octets, %d couples, lu en %.1f ms\n",
                static_cast<long long>(QFileInfo(FichierLivre()).size()), NbLivrees,
                releve.Temps["villes/chargement-livre/iterations:10"]);
    benchmark::Shutdown();
    // The path is state of the whole process; it is reset before the temporary folder goes away.
    zov::TxVilles::DefinirCheminFichier(QString());
    zov::mesure::FermerConnexion();
    return 0;
}
