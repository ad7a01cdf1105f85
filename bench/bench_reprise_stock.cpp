// What the stock step costs: 50,000 old movements over 500 articles read
// from a database held in memory, the year-end stock-taking made and the
// movements replayed through one prepared call of the stock procedure,
// against 50,000 executions of that same prepared call in one transaction.
// Then the step's cost per movement at 50,000 against 5,000. Every round is
// rolled back, so that each starts from the same tables. The ratios are of
// CPU time: the copy of the model writes its pages synchronously, and once
// the larger rounds outgrow the page cache the clock mostly counts the
// shared disk's waits, the same rows written either way.
#include "core/Connexion.h"
#include "core/Journal.h"
#include "migration/Stock.h"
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

// The articles take the movements in turn, so 5,000 movements give 10 to an article and 50,000
// give 100. The number of articles stays the same between the two sizes; only the depth of their
// history grows.
constexpr int NbArticles = 500;
// Depot and Articles are filled once by Preparer, which main runs before the benchmarks; Etape and
// Procedure both read them. Articles[i] is the database identifier of the article whose code is
// Code(i), so the two must keep the same order.
int32_t Depot = 0;
QVector<int32_t> Articles;

// Pads to four digits, so 7 gives ART0007. This code is the link between the old movements, the
// old stock rows, the step's article map and the ARTICLES table.
QString Code(int i) { return QStringLiteral("ART%1").arg(i, 4, 10, QLatin1Char('0')); }

// Movements spread over the year; the present stock keeps every article
// above zero all along.
zov::TxBaseMemoire Gestion(int nb)
{
    using namespace zov;
    // Builds the old base with nb movements and the present stock that agrees with them. The
    // quantities, directions and article order must stay equal to those in Procedure, or the two
    // timings no longer cover the same work.
    TxBaseMemoire b;
    TxTableMemoire& m = b.AjouterTable(QStringLiteral("MouvementStock"),
                                       {{QStringLiteral("Compteur"), caEntier},       {QStringLiteral("Type"), caTexte},
                                        {QStringLiteral("CodeArticle"), caTexte},     {QStringLiteral("Date"), caDate},
                                        {QStringLiteral("Quantite"), caDecimal},      {QStringLiteral("Valorisation"), caDecimal},
                                        {QStringLiteral("TypeIdentifiant"), caTexte}, {QStringLiteral("Identifiant"), caTexte}});
    // Running balance per article, needed at the end to work out a present stock that leads back
    // to the same opening stock for all of them.
    QVector<double> net(NbArticles, 0);
    for (int i = 0; i < nb; ++i) {
        const int a = i % NbArticles;
        // One movement in three is an entry. As 500 is not a multiple of 3, an article meets both
        // directions: article 0 has i = 0 (entry), 500 and 1000 (exits), 1500 (entry).
        const bool sortie = i % 3 != 0;
        // Quantities run from 1 to 4. As 500 is a multiple of 4, an article keeps the same
        // quantity throughout: article 3 moves 4 units at a time.
        const double q = 1 + i % 4;
        net[a] += sortie ? -q : q;
        // Days advance by 7 and wrap at 360, so the rows are not in date order: i = 51 falls 357
        // days after 1 January, i = 52 only 4 days after. The last possible day is 26 December,
        // ahead of the 31 December given to the context. Hours stay within 8 to 17.
        m.Ajouter({i + 1, sortie ? QStringLiteral("S") : QStringLiteral("E"), Code(a),
                   QDateTime(QDate(2025, 1, 1).addDays((i * 7) % 360), QTime(8 + i % 10, i % 60)), q, sortie ? 0.0 : 4.5,
                   sortie ? QStringLiteral("SS") : QStringLiteral("SE"), QString()});
    }
    TxTableMemoire& s = b.AjouterTable(QStringLiteral("Stock"), {{QStringLiteral("CodeArticle"), caTexte}, {QStringLiteral("CodeDepot"), caTexte},
                                                                 {QStringLiteral("StockPhy"), caDecimal}});
    // Present stock is 100,000 plus the net of the movements, so undoing them gives an opening
    // stock of 100,000, the quantity Procedure books. With 5,000 movements article 0 has 4 entries
    // and 6 exits of 1 unit: its net is -2 and its stock 99,998.
    for (int a = 0; a < NbArticles; ++a)
        s.Ajouter({Code(a), QStringLiteral("1"), 100000.0 + net[a]});
    return b;
}

// Rapport is declared before Source because Source is built from it, and members are initialised
// in the order of their declaration.
struct Banc {
    zov::TxRapport Rapport;
    zov::TxSource Source{Rapport};
    int Nb = 0;
};

void Etape(benchmark::State& s, Banc* banc)
{
    // Set inside the round and read after it, since the context and its lambda are gone by then.
    int32_t bloquants = 0;
    zov::mesure::DansUnTourAnnule(s, [&] {
        zov::MarquerLotAudit();
        // A new context for the round, so nothing the step stored in an earlier one is found
        // again. The report and the source belong to the bench and are kept from round to round.
        zov::TxContexte c(banc->Rapport, banc->Source, zov::DateHeure::Depuis(2025, 12, 31));
        c.DateReprise = zov::DateHeure::Depuis(2025, 12, 31);
        c.IdDepot = Depot;
        // The stock step runs alone here, so the article map it works from is filled by hand. Keys
        // are "P|" followed by the old code, such as P|ART0007.
        for (int a = 0; a < NbArticles; ++a)
            c.Articles.insert(QStringLiteral("P|") + Code(a), {Articles[a], QStringLiteral("UNITE"), QStringLiteral("PIECE"), Code(a)});
        // The report outlives the round, so the count is taken before and after, and only the
        // difference belongs to this round.
        const int32_t avant = banc->Rapport.NbBloquants();
        zov::ReprendreStock(c);
        bloquants = banc->Rapport.NbBloquants() - avant;
    });
    // A blocking entry means the stock was not taken over correctly; the run is marked as an
    // error, as its time would not stand for the full work.
    if (bloquants != 0)
        s.SkipWithError("le stock repris ne tombe pas juste");
}

// The same number of calls of the prepared procedure, bound as the step binds them.
void Procedure(benchmark::State& s, int nb)
{
    zov::mesure::DansUnTourAnnule(s, [&] {
        zov::MarquerLotAudit();
        // The stock the step's stock-taking gives, booked untimed.
        s.PauseTiming();
        // Dated one second before the start of 2025, so that the opening quantity precedes the
        // first movement.
        for (int32_t a : std::as_const(Articles))
            zov::Connexion().Executer(
                QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(?, ?, NULL, NULL, 'ENTREE', 1, 'INVENTAIRE', ?, 100000, 'STOCK', NULL, NULL, NULL, "
                               "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, FALSE, FALSE)"),
                {a, Depot, QVariant::fromValue(zov::DateHeure::Depuis(2024, 12, 31, 23, 59, 59))});
        s.ResumeTiming();
        // Created after the clock resumes, so the one preparation is counted along with the calls.
        auto q = zov::Connexion().Requete(
            QStringLiteral("EXECUTE PROCEDURE SP_MOUVEMENT_STOCK(:A, :D, NULL, NULL, :T, :S, :M, :DT, :Q, 'STOCK', :V, :TD, :ID, :IL, NULL, NULL, NULL, "
                           "NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL, FALSE, FALSE)"));
        for (int i = 0; i < nb; ++i) {
            const bool sortie = i % 3 != 0;
            q->Lier(QStringLiteral("A"), Articles[i % NbArticles]);
            q->Lier(QStringLiteral("D"), Depot);
            q->Lier(QStringLiteral("T"), sortie ? QStringLiteral("SORTIE") : QStringLiteral("ENTREE"));
            // The direction goes into the type and the sign; the quantity bound to Q stays
            // positive for exits too.
            q->Lier(QStringLiteral("S"), QVariant::fromValue(int16_t(sortie ? -1 : 1)));
            q->Lier(QStringLiteral("M"), sortie ? QStringLiteral("SORTIE") : QStringLiteral("ENTREE"));
            // In the order of their dates, as the step replays them.
            q->Lier(QStringLiteral("DT"), QVariant::fromValue(zov::DateHeure::Depuis(2025, 1, 1) + double(i) * 360.0 / nb));
            q->Lier(QStringLiteral("Q"), double(1 + i % 4));
            // Entries carry the 4.5 of the old rows; exits pass null, where the old rows hold 0.
            q->Lier(QStringLiteral("V"), sortie ? QVariant() : QVariant(4.5));
            q->Lier(QStringLiteral("TD"), QVariant());
            q->Lier(QStringLiteral("ID"), QVariant());
            q->Lier(QStringLiteral("IL"), QVariant());
            q->Ouvrir();
            q->Fermer();
        }
    });
}

// Sets up what the rounds start from, in a transaction of its own that their rollbacks leave
// alone.
void Preparer()
{
    zov::Connexion().DansTransaction([] {
        zov::MarquerLotAudit();
        auto& c = zov::Connexion();
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO PARAMETRES (CLE, VALEUR) VALUES ('STOCK.NEGATIF_PHYSIQUE', 'AUTORISE') MATCHING (CLE)"));
        // Gives 0 when there is no main depot, in which case one is created below.
        Depot = c.ScalaireEntier(QStringLiteral("SELECT FIRST 1 ID_DEPOT FROM DEPOTS WHERE PRINCIPAL"), {}, 0);
        if (Depot <= 0) {
            auto d = c.Requete(QStringLiteral("INSERT INTO DEPOTS (CODE, LIBELLE, PRINCIPAL) VALUES ('MES', 'Mesure', TRUE) RETURNING ID_DEPOT"));
            d->Executer();
            Depot = d->Champ(0).Entier();
        }
        auto a = c.Requete(QStringLiteral("INSERT INTO ARTICLES (CODE, LIBELLE, TYPE_ARTICLE, GESTION_STOCK) VALUES (?, ?, 'UNITE', TRUE) "
                                          "RETURNING ID_ARTICLE"));
        for (int i = 0; i < NbArticles; ++i) {
            a->LierPositions({Code(i), QStringLiteral("Pièce mesurée ") + Code(i)});
            a->Executer();
            // Appended in the order of i, which is what makes Articles[i] match Code(i).
            Articles << a->Champ(0).Entier();
        }
    });
}

// True only if the file opens and all the bytes are accepted; a short write counts as a failure.
// An existing file is overwritten.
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
    // Set before the database is opened, so that code looking up PUBLIC or APPDATA from then on
    // gets folders inside the temporary directory.
    qputenv("PUBLIC", QFile::encodeName(dossier.path() + QStringLiteral("/public")));
    qputenv("APPDATA", QFile::encodeName(dossier.path() + QStringLiteral("/perso")));
    qunsetenv("XDG_CONFIG_HOME");
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    Preparer();

    const QString ancien = dossier.path() + QStringLiteral("/ancien");
    QDir().mkpath(ancien);
    // The source needs a file to copy, but its content does not matter: the factories below ignore
    // the path and hand out the base in memory.
    if (!Fichier(ancien + QStringLiteral("/GestMra.mdb"), "base de gestion"))
        return 1;
    // Declared before the two benches, whose factories hold references to them, so they outlive
    // those factories. A call of a factory returns a new copy.
    const zov::TxBaseMemoire petite = Gestion(5000), grande = Gestion(50000);
    Banc bancPetit, bancGrand;
    bancPetit.Nb = 5000;
    bancGrand.Nb = 50000;
    bancPetit.Source.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(petite); };
    bancGrand.Source.FabriqueBase = [&](const QString&) { return std::make_unique<zov::TxBaseMemoire>(grande); };
    // Separate work folders keep the two copies of the same file name apart. Copying happens here,
    // before any round is timed.
    bancPetit.Source.Designer(ancien, {}, dossier.path() + QStringLiteral("/travail-5000"));
    bancPetit.Source.Copier();
    bancGrand.Source.Designer(ancien, {}, dossier.path() + QStringLiteral("/travail-50000"));
    bancGrand.Source.Copier();

    // Alternated rounds, the best of each.
    for (int tour = 1; tour <= 2; ++tour) {
        // The last part of the name is the round; the part before it is the key asked of the
        // reader below. One iteration is one full replay.
        benchmark::RegisterBenchmark(("etape/5000/" + std::to_string(tour)).c_str(), Etape, &bancPetit)->Unit(benchmark::kMillisecond)->Iterations(1);
        benchmark::RegisterBenchmark(("etape/50000/" + std::to_string(tour)).c_str(), Etape, &bancGrand)->Unit(benchmark::kMillisecond)->Iterations(1);
    }
    benchmark::RegisterBenchmark("procedure/50000/1", Procedure, 50000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::RegisterBenchmark("procedure/5000/1", Procedure, 5000)->Unit(benchmark::kMillisecond)->Iterations(1);
    benchmark::Initialize(&argc, argv);
    zov::mesure::ReleveCpu releve;
    benchmark::RunSpecifiedBenchmarks(&releve);

    const double petit = releve.MeilleurCpu("etape/5000", 2), grand = releve.MeilleurCpu("etape/50000", 2),
                 procedure = releve.MeilleurCpu("procedure/50000", 1);
    // The step's side also includes its stock-taking, while Procedure books the opening stock
    // untimed. The guard avoids dividing by zero.
    if (procedure > 0 && grand > 0)
        std::printf("Reprise du stock : 50000 mouvements sur %d articles rejoués / 50000 appels d'une procédure de mouvement préparée une fois, en une "
                    "transaction : %.0f ms / %.0f ms de processeur ; rapport %.3f (objectif : 1.3 au plus)\n",
                    NbArticles, grand, procedure, grand / procedure);
    const double procedurePetite = releve.MeilleurCpu("procedure/5000", 1);
    // Shows how the procedure's own cost moves with the volume, which helps tell whether a rise in
    // the step's cost per movement comes from the step.
    if (procedurePetite > 0 && procedure > 0)
        std::printf("Procédure de mouvement seule, pour mémoire : coût par appel à 50000 / à 5000 : %.4f ms / %.4f ms ; rapport %.3f\n",
                    procedure / 50000, procedurePetite / 5000, (procedure / 50000) / (procedurePetite / 5000));
    // For example, 2,600 ms at 50,000 is 0.0520 ms a movement and 250 ms at 5,000 is 0.0500 ms, a
    // ratio of 1.040.
    if (petit > 0 && grand > 0)
        std::printf("Reprise du stock : coût par mouvement à 50000 / à 5000 : %.4f ms / %.4f ms de processeur ; rapport %.3f (objectif : 1.3 au plus)\n",
                    grand / 50000, petit / 5000, (grand / 50000) / (petit / 5000));
    const double petitHorloge = releve.Meilleur("etape/5000", 2), grandHorloge = releve.Meilleur("etape/50000", 2);
    if (petitHorloge > 0 && grandHorloge > 0)
        std::printf("Reprise du stock, pour mémoire : par mouvement à l'horloge, à 50000 / à 5000 : %.4f ms / %.4f ms\n", grandHorloge / 50000,
                    petitHorloge / 5000);
    benchmark::Shutdown();
    // Closed while the temporary folder still exists; the folder is removed when main's locals are
    // destroyed.
    zov::mesure::FermerConnexion();
    // The status tells whether the three main times were obtained, not whether the ratios meet
    // their targets.
    return petit > 0 && grand > 0 && procedure > 0 ? 0 : 1;
}
