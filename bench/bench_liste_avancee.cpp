// The advanced list and the event log over 100,000 journal rows: a run of a
// key SELECT (described, then every key read) against the same keys fetched
// plainly; the event log opened up to its first paint against the journal
// query's first page in the same order; the window's longest silence while
// the same run reads off its thread (a 10 ms timer's longest gap).
#include "core/Connexion.h"
#include "core/Journal.h"
#include "data/lists/LectureFond.h"
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/Journal.h"
#include "screens/29-settings/ListeAvancee.h"
#include "ui/foundation/Controles.h"
#include "ui/foundation/Registre.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <benchmark/benchmark.h>

#include "bench/Mesure.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int NbLignes = 100000;
const QString Requete = QStringLiteral("SELECT ID_JOURNAL, LIBELLE_CIBLE, ID_CIBLE, HORODATAGE FROM JOURNAL_AUDIT");

void Generer()
{
    zov::Connexion().DansTransaction([] {
        zov::Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 1; BEGIN "
                                                 "WHILE (I <= %1) DO BEGIN "
                                                 "INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, TABLE_CIBLE, ID_CIBLE, "
                                                 "LIBELLE_CIBLE, POSTE, DETAIL) VALUES (DATEADD(-MOD(:I, 300) DAY TO "
                                                 "CURRENT_TIMESTAMP), DECODE(MOD(:I, 3), 0, 'CREATION', 1, 'MODIF', "
                                                 "'SUPPR'), 'TIERS', MOD(:I * 7919, 100003), 'Ligne ' || :I, 'POSTE-1', "
                                                 "'NOM : Martin -> Martin SA' || ASCII_CHAR(10) || 'VILLE : ' || :I); "
                                                 "I = I + 1; END END")
                                      .arg(NbLignes));
    });
}

// A query fetched in a read-only transaction, every field of every row.
int Brut(const QString& sql)
{
    zov::TxConnexion& c = zov::Connexion();
    auto t = c.TransactionLecture();
    int n = 0;
    {
        zov::TxRequete q(c, *t, sql);
        for (bool ligne = q.Ouvrir(); ligne; ligne = q.Suivant()) {
            for (int k = 0; k < q.NbChamps(); ++k)
                benchmark::DoNotOptimize(q.Champ(k).Texte());
            ++n;
        }
    }
    t->Valider();
    return n;
}

int Lues = 0;

void ClesBrutes(benchmark::State& s)
{
    for (auto _ : s)
        Lues = Brut(QStringLiteral("SELECT ID_JOURNAL FROM (%1) X ORDER BY ID_JOURNAL").arg(Requete));
}

void Executer(benchmark::State& s)
{
    std::unique_ptr<zov::TxVueListeAvancee> v(dynamic_cast<zov::TxVueListeAvancee*>(
        zov::TxRegistreVues::Classe(QStringLiteral("OUTILS.LISTE_AVANCEE"))(nullptr)));
    v->SetCle(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    v->resize(1200, 700);
    v->Editeur()->setPlainText(Requete);
    for (auto _ : s) {
        v->Executer();
        Lues = v->Source()->NbLignesLues();
    }
}

void PremierePage(benchmark::State& s)
{
    const QString sql = QStringLiteral("SELECT FIRST %1 * FROM (%2) X WHERE X.QUAND >= DATEADD(-12 MONTH TO CURRENT_DATE) "
                                       "ORDER BY X.QUAND DESC, X.ID_JOURNAL DESC")
                            .arg(zov::TaillePageListe)
                            .arg(zov::SqlJournalAudit());
    for (auto _ : s)
        benchmark::DoNotOptimize(Brut(sql));
}

void OuvrirJournal(benchmark::State& s)
{
    for (auto _ : s) {
        std::unique_ptr<zov::TxVue> v(zov::TxRegistreVues::Classe(QStringLiteral("ADMIN.JOURNAL"))(nullptr));
        v->SetCle(QStringLiteral("ADMIN.JOURNAL"));
        v->resize(1200, 700);
        v->Activer();
        // The first paint, as the window shows it.
        QPixmap p = v->grab();
        benchmark::DoNotOptimize(p.width());
        s.PauseTiming();
        v.reset();
        QCoreApplication::processEvents();
        s.ResumeTiming();
    }
}

// F9 on the query with the reading off the main thread, as the program runs
// it, up to its first page shown: the longest gap of a 10 ms timer meanwhile,
// in ms, the worst of a few runs.
double SilenceLecture()
{
    zov::LectureFondActive = true;
    std::unique_ptr<zov::TxVueListeAvancee> v(dynamic_cast<zov::TxVueListeAvancee*>(
        zov::TxRegistreVues::Classe(QStringLiteral("OUTILS.LISTE_AVANCEE"))(nullptr)));
    v->SetCle(QStringLiteral("OUTILS.LISTE_AVANCEE"));
    v->resize(1200, 700);
    v->Editeur()->setPlainText(Requete);
    qint64 pire = 0;
    for (int tour = 0; tour < 5; ++tour) {
        QElapsedTimer depuis;
        QTimer sonde;
        sonde.setInterval(10);
        QObject::connect(&sonde, &QTimer::timeout, [&] { pire = std::max(pire, depuis.restart()); });
        depuis.start();
        sonde.start();
        v->Executer();
        while (v->LectureEnCours() || v->Source()->PageEnCours() || v->Source()->LectureEnCours()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            QThread::msleep(1);
        }
        QCoreApplication::processEvents();
        pire = std::max(pire, depuis.elapsed());
        Lues = v->Source()->NbLignesLues();
    }
    v.reset();
    zov::AttendreLecturesFond(60000);
    zov::LectureFondActive = false;
    return double(pire);
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    zov::DesactiverMiseAEchelleQt();
    zov::TxApplication app(argc, argv);
    zov::AppliquerTheme(0);
    zov::AppliquerStyle();
    QTemporaryDir dossier;
    if (!zov::mesure::OuvrirCopieModele(dossier))
        return 1;
    zov::LectureFondActive = false;
    zov::InstallerEcransParametres();
    Generer();
    benchmark::RegisterBenchmark("liste_avancee/cles_brutes", ClesBrutes)->Unit(benchmark::kMillisecond)->Iterations(5);
    benchmark::RegisterBenchmark("liste_avancee/executer", Executer)->Unit(benchmark::kMillisecond)->Iterations(5);
    // The journal against its floor: short alternated rounds, the best of
    // each, so that a spell of this machine running faster or slower reaches
    // both sides.
    constexpr int Tours = 12, Iterations = 3;
    for (int tour = 1; tour <= Tours; ++tour) {
        benchmark::RegisterBenchmark(("journal/premiere_page/" + std::to_string(tour)).c_str(), PremierePage)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Iterations);
        benchmark::RegisterBenchmark(("journal/ouvrir/" + std::to_string(tour)).c_str(), OuvrirJournal)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(Iterations);
    }
    benchmark::Initialize(&argc, argv);
    zov::mesure::Releve releve;
    benchmark::RunSpecifiedBenchmarks(&releve);
    const double brutes = releve.Temps["liste_avancee/cles_brutes/iterations:5"];
    const double executer = releve.Temps["liste_avancee/executer/iterations:5"];
    const double page = releve.Meilleur("journal/premiere_page", Tours, Iterations);
    const double ouvrir = releve.Meilleur("journal/ouvrir", Tours, Iterations);
    std::printf("Clés lues : %d\n", Lues);
    if (brutes > 0)
        std::printf("Liste avancée, Exécuter sur %d lignes : %.1f ms ; clés lues à nu : %.1f ms ; rapport %.2f (objectif : "
                    "2 au plus)\n",
                    NbLignes, executer, brutes, executer / brutes);
    if (page > 0)
        std::printf("Journal des événements ouvert sur %d lignes : %.1f ms ; première page à nu : %.1f ms ; rapport %.2f "
                    "(objectif : 2 au plus)\n",
                    NbLignes, ouvrir, page, ouvrir / page);
    const double silence = SilenceLecture();
    std::printf("Liste avancée, Exécuter sur %d lignes lues hors du fil de la fenêtre : plus long silence de la "
                "fenêtre %.0f ms (objectif : 200 au plus)\n",
                NbLignes, silence);
    benchmark::Shutdown();
    zov::mesure::FermerConnexion();
    return 0;
}
