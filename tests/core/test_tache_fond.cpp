#include "core/TacheFond.h"
#include "core/Types.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <QCoreApplication>
#include <QFile>
#include <QThread>

#include <atomic>
#include <memory>
#include <vector>

using namespace zov;

namespace {

using zov::test::Attendre;

// Every task has ended and what its thread queued has been handed out.
void Purger()
{
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }));
    QCoreApplication::processEvents();
}

struct Fin {
    bool Recue = false;
    QString Erreur;
    bool SurFilPrincipal = false;
};

std::function<void(const QString&)> Noter(std::shared_ptr<Fin> f)
{
    return [f](const QString& e) {
        f->Recue = true;
        f->Erreur = e;
        f->SurFilPrincipal = QThread::currentThread() == QCoreApplication::instance()->thread();
    };
}

class TachesFond : public zov::test::TestBase {
protected:
    void TearDown() override
    {
        Purger();
        TestBase::TearDown();
    }
};

TEST_P(TachesFond, DeuxTachesJetonsSuivantsEtAttachementsPropres)
{
    EXPECT_EQ(&ConnexionCourante(), &Connexion());
    const qint64 principal = Connexion().IdConnexion();
    auto id1 = std::make_shared<std::atomic<qint64>>(0);
    auto id2 = std::make_shared<std::atomic<qint64>>(0);
    auto propre = std::make_shared<std::atomic<int>>(0);
    auto travail = [propre](std::shared_ptr<std::atomic<qint64>> id) {
        return [propre, id] {
            if (&ConnexionCourante() != &TxConnexion::Instance())
                ++*propre;
            *id = ConnexionCourante().IdConnexion();
        };
    };
    auto f1 = std::make_shared<Fin>();
    auto f2 = std::make_shared<Fin>();
    const int32_t j1 = TxTacheFond::Lancer(travail(id1), Noter(f1));
    const int32_t j2 = TxTacheFond::Lancer(travail(id2), Noter(f2));
    EXPECT_EQ(j2, j1 + 1);
    EXPECT_GT(j1, 0);
    EXPECT_TRUE(TxTacheFond::Vivante(j1));
    ASSERT_TRUE(Attendre([&] { return f1->Recue && f2->Recue; }));
    EXPECT_EQ(f1->Erreur, QString());
    EXPECT_EQ(f2->Erreur, QString());
    EXPECT_TRUE(f1->SurFilPrincipal);
    EXPECT_EQ(propre->load(), 2);
    EXPECT_NE(id1->load(), 0);
    EXPECT_NE(id1->load(), id2->load());
    EXPECT_NE(id1->load(), principal);
    EXPECT_NE(id2->load(), principal);
    EXPECT_FALSE(TxTacheFond::Vivante(j1));
    EXPECT_FALSE(TxTacheFond::Vivante(j2));
}

TEST_P(TachesFond, TacheAbandonneeNeRendRien)
{
    auto liberer = std::make_shared<std::atomic<bool>>(false);
    auto fin = std::make_shared<Fin>();
    auto etapes = std::make_shared<int>(0);
    const int32_t j = TxTacheFond::Lancer(
        [liberer] {
            TxTacheFond::Etape(1, 2, QStringLiteral("avant"));
            while (!*liberer)
                QThread::msleep(1);
            TxTacheFond::Etape(2, 2, QStringLiteral("après"));
        },
        Noter(fin), [etapes](int32_t, int32_t, const QString&) { ++*etapes; });
    for (int32_t autre : {0, -1, j + 1000})
        TxTacheFond::Abandonner(autre);
    EXPECT_TRUE(TxTacheFond::Vivante(j));
    TxTacheFond::Abandonner(j);
    EXPECT_FALSE(TxTacheFond::Vivante(j));
    *liberer = true;
    Purger();
    EXPECT_FALSE(fin->Recue);
    EXPECT_EQ(*etapes, 0);
}

TEST_P(TachesFond, EtapesPuisFinSurLeFilPrincipal)
{
    auto vu = std::make_shared<QStringList>();
    auto fin = std::make_shared<Fin>();
    TxTacheFond::Lancer(
        [] {
            TxTacheFond::Etape(1, 3, QStringLiteral("un"));
            TxTacheFond::Etape(3, 3, QStringLiteral("trois"));
        },
        [vu, fin](const QString& e) {
            *vu << QStringLiteral("fin");
            Noter(fin)(e);
        },
        [vu](int32_t a, int32_t b, const QString& t) {
            if (QThread::currentThread() == QCoreApplication::instance()->thread())
                *vu << QStringLiteral("%1/%2 %3").arg(a).arg(b).arg(t);
        });
    ASSERT_TRUE(Attendre([&] { return fin->Recue; }));
    EXPECT_EQ(*vu, QStringList({QStringLiteral("1/3 un"), QStringLiteral("3/3 trois"), QStringLiteral("fin")}));
}

TEST_P(TachesFond, ErreurDuTravailTransmiseTelleQuelle)
{
    auto ferme = std::make_shared<Fin>();
    auto fin = std::make_shared<Fin>();
    auto id = std::make_shared<std::atomic<qint64>>(0);
    TxTacheFond::Lancer(
        [id] {
            *id = ConnexionCourante().IdConnexion();
            throw EZov(QStringLiteral("X"));
        },
        Noter(fin));
    ASSERT_TRUE(Attendre([&] { return fin->Recue; }));
    EXPECT_EQ(fin->Erreur, QStringLiteral("X"));
    Purger();
    // The failed task's attachment is gone all the same (a fresh
    // transaction sees the monitoring tables as they are now).
    Connexion().DansTransaction([] {});
    EXPECT_EQ(Connexion().ScalaireEntier(
                  QStringLiteral("SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID = ?"), {id->load()}, -1),
              0);
}

// The engine's English of a failed work never reaches the screen that
// waits for it: its French sentence does, the English goes to the log.
TEST_P(TachesFond, ErreurDuMoteurDiteEnFrancais)
{
    QFile::remove(CheminJournalErreurs());
    auto fin = std::make_shared<Fin>();
    TxTacheFond::Lancer(
        [] { ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT X FROM TABLE_ABSENTE"), {}, 0); }, Noter(fin));
    ASSERT_TRUE(Attendre([&] { return fin->Recue; }));
    EXPECT_TRUE(fin->Erreur.startsWith(QStringLiteral("Ce dossier n'est pas au niveau de cette version"))
                || fin->Erreur.startsWith(QStringLiteral("Objet absent de la base")))
        << fin->Erreur.toStdString();
    EXPECT_FALSE(fin->Erreur.contains(QStringLiteral("Table unknown"))) << fin->Erreur.toStdString();
    QFile journal(CheminJournalErreurs());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(journal.readAll()).contains(QStringLiteral("TABLE_ABSENTE")));
}

// The parts of one read side by side: each part runs once, on an
// attachment of its own that its ConnexionCourante() is, never the
// caller's; from a task, their steps are the task's.
TEST_P(TachesFond, LesPartiesDUneLectureTournentChacuneUneFoisSurLeurAttachement)
{
    constexpr int Parts = 7;
    auto vues = std::make_shared<std::vector<std::atomic<int>>>(Parts);
    auto ids = std::make_shared<std::vector<std::atomic<qint64>>>(Parts);
    auto tache = std::make_shared<std::atomic<qint64>>(0);
    auto etapes = std::make_shared<std::vector<int32_t>>();
    auto f = std::make_shared<Fin>();
    TxTacheFond::Lancer(
        [vues, ids, tache] {
            *tache = ConnexionCourante().IdConnexion();
            TxTacheFond::EnParallele(Parts, 3, [&](int i) {
                ++(*vues)[size_t(i)];
                (*ids)[size_t(i)] = ConnexionCourante().IdConnexion();
                TxTacheFond::Etape(i, Parts, QString());
            });
        },
        Noter(f), [etapes](int32_t a, int32_t, const QString&) { etapes->push_back(a); });
    ASSERT_TRUE(Attendre([&] { return f->Recue; }));
    EXPECT_EQ(f->Erreur, QString());
    for (int i = 0; i < Parts; ++i) {
        EXPECT_EQ((*vues)[size_t(i)].load(), 1) << i;
        EXPECT_NE((*ids)[size_t(i)].load(), 0) << i;
        EXPECT_NE((*ids)[size_t(i)].load(), tache->load()) << i;
        EXPECT_NE((*ids)[size_t(i)].load(), Connexion().IdConnexion()) << i;
    }
    EXPECT_EQ(etapes->size(), size_t(Parts));
}

// A part that fails: no part starts after it, those running end, then its
// failure is raised to the caller, whatever thread it came from.
TEST_P(TachesFond, UnePartieEnEchecSeLeveApresLesAutres)
{
    std::atomic<int> finies{0};
    try {
        TxTacheFond::EnParallele(8, 4, [&](int i) {
            if (i == 2)
                throw EZov(QStringLiteral("partie 2"));
            ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0);
            ++finies;
        });
        FAIL() << "l'échec de la partie 2 n'est pas levé";
    } catch (const EZov& e) {
        EXPECT_TRUE(QString::fromUtf8(e.what()).contains(QStringLiteral("partie 2"))) << e.what();
    }
    const int alors = finies.load();
    EXPECT_LT(alors, 8);
    // Every thread of the parts has ended: nothing counts any more.
    QThread::msleep(100);
    EXPECT_EQ(finies.load(), alors);
}

// « Arrêter » while the parts of a read run no statement (opening their
// attachments, between two statements): none starts after it, though
// nothing was there to cancel, and its end never comes.
TEST_P(TachesFond, ArreterEmpecheLesPartiesSuivantesDeCommencer)
{
    constexpr int Parts = 40;
    auto commencees = std::make_shared<std::atomic<int>>(0);
    auto f = std::make_shared<Fin>();
    const int32_t jeton = TxTacheFond::Lancer(
        [commencees] {
            TxTacheFond::EnParallele(Parts, 2, [&](int) {
                ++*commencees;
                QThread::msleep(20); // no statement for Arreter to cancel
            });
        },
        Noter(f));
    ASSERT_TRUE(Attendre([&] { return commencees->load() > 0; }));
    TxTacheFond::Arreter(jeton);
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_LE(commencees->load(), 4) << "seules les parties déjà commencées finissent";
    EXPECT_FALSE(f->Recue);
}

// « Arrêter » of a task that reads: its token forgotten at once, the
// statement its attachment runs cancelled, and neither a step nor its end
// reaches the caller.
TEST_P(TachesFond, ArreterAnnuleLInstructionEnCoursEtNeRendRien)
{
    auto partie = std::make_shared<std::atomic<bool>>(false);
    auto annulee = std::make_shared<std::atomic<bool>>(false);
    auto f = std::make_shared<Fin>();
    auto etapes = std::make_shared<std::atomic<int>>(0);
    const int32_t jeton = TxTacheFond::Lancer(
        [partie, annulee] {
            TxTacheFond::EnParallele(1, 1, [&](int) {
                *partie = true;
                try {
                    // Long enough to be cancelled in its middle.
                    ConnexionCourante().ScalaireInt64(
                        QStringLiteral("WITH RECURSIVE N (I) AS (SELECT 1 FROM RDB$DATABASE UNION ALL SELECT I + 1 FROM N "
                                       "WHERE I < 100000000) SELECT COUNT(*) FROM N A"),
                        {}, 0);
                } catch (...) {
                    *annulee = true;
                    throw;
                }
            });
        },
        Noter(f), [etapes](int32_t, int32_t, const QString&) { ++*etapes; });
    ASSERT_TRUE(Attendre([&] { return partie->load(); }));
    QThread::msleep(200);
    TxTacheFond::Arreter(jeton);
    EXPECT_FALSE(TxTacheFond::Vivante(jeton));
    ASSERT_TRUE(Attendre([] { return TxTacheFond::EnCours() == 0; }, 60000));
    QCoreApplication::processEvents();
    EXPECT_TRUE(annulee->load());
    EXPECT_FALSE(f->Recue);
}

ZOV_INSTANCIER_MODES(TachesFond);

TEST(TachesFondSansBase, AttachementImpossibleLeTravailNeTournePas)
{
    TxParamsConnexion p;
    p.Chemin = QStringLiteral("/nexiste/pas/du/tout.fdb");
    EXPECT_ANY_THROW(Connexion().Ouvrir(p)); // the parameters are kept
    auto tourne = std::make_shared<std::atomic<bool>>(false);
    auto fin = std::make_shared<Fin>();
    TxTacheFond::Lancer([tourne] { *tourne = true; }, Noter(fin));
    ASSERT_TRUE(Attendre([&] { return fin->Recue; }));
    EXPECT_FALSE(tourne->load());
    EXPECT_FALSE(fin->Erreur.isEmpty());
    Purger();
    Connexion().Fermer();
}

} // namespace
