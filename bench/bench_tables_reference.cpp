// The customer families against their floors: the list opened over 20,000
// customers beside its SELECT fetched alone, and the form of a family of 250
// customers (200 listed) beside its two reads alone.
#include "core/Connexion.h"
#include "data/lists/LectureFond.h"
#include "data/reference/Familles.h"
#include "screens/29-settings/FamillesTiers.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <cstdio>
#include <memory>

namespace {

// Measures two pairs on the same data: the list view against its SELECT, and the form of one large
// family against the two reads it needs. The main function sets up the application and the theme,
// fills the database, and checks the size of that family before registering anything. Grande is
// the code shared by the reads, the form and that check, and it must match the one written in the
// SQL of main.
const QString Grande = QStringLiteral("F250");

// Runs the very statement that the view exposes, so the floor follows any change made to the list.
// One field per row is read and summed to keep the walk from being idle. The request is closed
// before its transaction is committed.
void Select(benchmark::State& s)
{
    for (auto _ : s) {
        int n = 0;
        auto t = zov::Connexion().TransactionLecture();
        zov::TxRequete q(zov::Connexion(), *t, zov::TxVueFamillesClient::Sql());
        for (q.Ouvrir(); !q.Eof(); q.Suivant())
            n += q.Champ(QStringLiteral("NB_CLIENTS")).Entier(0);
        q.Fermer();
        t->Valider();
        benchmark::DoNotOptimize(n);
    }
}

void Liste(benchmark::State& s)
{
    for (auto _ : s) {
        auto v = std::make_unique<zov::TxVueFamillesClient>();
        v->resize(1100, 700);
        v->Activer();
        // Grabbing the widget forces its layout and painting, so the time runs until the first
        // complete picture.
        QPixmap p = v->grab();
        benchmark::DoNotOptimize(p.width());
        // Destroying the view and handling the events still pending are left out of the time, and
        // cannot spill over into the next iteration.
        s.PauseTiming();
        v.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

void Lectures(benchmark::State& s)
{
    for (auto _ : s) {
        const zov::TxFamilleClient f = zov::TxFamillesClient::Lire(Grande);
        // The limit of 200 keeps the floor at the number of customers the form lists, not at the
        // 250 the family holds.
        const auto c = zov::TxFamillesClient::Clients(Grande, 200);
        benchmark::DoNotOptimize(f.Code.size() + c.size());
    }
}

// A new form is built on each turn, so its construction, its opening and its first painting are
// all counted. Its destruction falls in the pause.
void Fiche(benchmark::State& s)
{
    for (auto _ : s) {
        auto f = std::make_unique<zov::TxVueFicheFamilleClient>();
        f->resize(760, 690);
        f->Ouvrir(Grande);
        QPixmap p = f->grab();
        benchmark::DoNotOptimize(p.width());
        s.PauseTiming();
        f.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Scaling is settled before the application object is created, and the theme and style are
    // applied before any view is built.
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    // With background reading off, the rows are read within the timed span instead of arriving
    // after the picture is taken.
    zov::LectureFondActive = false;
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    auto& c = zov::Connexion();
    // 80 families; F250 carries 250 customers, the other 19,750 are spread over the rest.
    c.DansTransaction([&] {
        // F250 is joined by F1 to F79, and every fourth of these (F4, F8, up to F76) has it as
        // parent. Customers 1 to 250 go to F250. The others are spread by remainder: customer 251
        // gives 251 mod 79 = 14, hence F15. As 19,750 is 79 * 250, each of those families also
        // receives exactly 250. UPDATE OR INSERT copes with a TIERS_CLIENT row that already exists
        // for the new identifier.
        c.Executer(QStringLiteral(
            "EXECUTE BLOCK AS DECLARE I INTEGER = 1; DECLARE T INTEGER; BEGIN "
            "INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE) VALUES ('F250', 'Grande famille'); "
            "WHILE (I < 80) DO BEGIN INSERT INTO FAMILLES_CLIENT (CODE, LIBELLE, CODE_PARENT) "
            "VALUES ('F' || :I, 'Famille ' || :I, IIF(MOD(:I, 4) = 0, 'F250', NULL)); I = I + 1; END "
            "I = 1; WHILE (I <= 20000) DO BEGIN "
            "INSERT INTO TIERS (TYPE_TIERS, CODE) VALUES ('CLIENT', 'C' || LPAD(:I, 6, '0')) RETURNING ID_TIERS INTO :T; "
            "UPDATE OR INSERT INTO TIERS_CLIENT (ID_TIERS, FAMILLE) "
            "VALUES (:T, IIF(:I <= 250, 'F250', 'F' || (1 + MOD(:I, 79)))) MATCHING (ID_TIERS); "
            "I = I + 1; END END"));
    });
    // A family of another size would make the figures of the form misleading, so the program stops
    // here before measuring.
    const int n = zov::TxFamillesClient::NbUtilisations(Grande);
    if (n != 250) {
        std::fprintf(stderr, "Famille de %d clients au lieu de 250\n", n);
        return 1;
    }
    benchmark::RegisterBenchmark("familles/select", Select)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("familles/liste", Liste)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("famille/lectures", Lectures)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::RegisterBenchmark("famille/fiche", Fiche)->Unit(benchmark::kMillisecond)->Iterations(10);
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    // Each key must repeat both the registered name and the fixed count of 10.
    const double select = releve.Temps["familles/select/iterations:10"];
    const double liste = releve.Temps["familles/liste/iterations:10"];
    const double lectures = releve.Temps["famille/lectures/iterations:10"];
    const double fiche = releve.Temps["famille/fiche/iterations:10"];
    // A list shown in 12 ms over a SELECT of 10 ms gives 1.20. Each ratio is printed only when its
    // floor is above zero.
    if (select > 0)
        std::printf("Liste des familles client sur 20 000 clients jusqu'au premier affichage : %.2f ms ; SELECT seul : %.2f ms ; "
                    "rapport %.2f (objectif : 1.5 au plus)\n",
                    liste, select, liste / select);
    if (lectures > 0)
        std::printf("Fiche d'une famille de 250 clients (200 listés) : %.2f ms ; lectures seules : %.2f ms ; rapport %.2f "
                    "(objectif : 2 au plus)\n",
                    fiche, lectures, fiche / lectures);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
