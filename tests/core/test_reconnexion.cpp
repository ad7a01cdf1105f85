// A lost server recognised by its codes, whatever the engine's text; the
// process-wide connection marked lost, failing at once while the server is
// away, attached again by itself once it answers, its locks taken again or
// said lost; a background task told in French. The restart cases use a
// server of their own (tools/serveur-firebird.sh couper / relancer).
#include "core/Connexion.h"
#include "core/ErreursBase.h"
#include "core/Evenements.h"
#include "core/Reconnexion.h"
#include "core/Session.h"
#include "core/TacheFond.h"
#include "core/Verrous.h"
#include "platform/fb/Borne.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/ServeurPrive.h"

#include <QCoreApplication>
#include <QThread>
#include <gtest/gtest.h>
#include <ibase.h>

using namespace zov;
using namespace zov::test;

namespace {

fb::EBase ErreurReconnexion(std::initializer_list<qint64> codes, const QString& texte)
{
    QVector<fb::ArgumentStatut> statut;
    for (qint64 c : codes) {
        fb::ArgumentStatut a;
        a.Type = isc_arg_gds;
        a.Nombre = c;
        statut << a;
    }
    return fb::EBase(texte, statut, QString());
}

const QString Phrase = QStringLiteral(
    "Le serveur Firebird ne répond pas ; ce qui est à l'écran est gardé, réessayez quand il sera revenu.");

TEST(LienPerdu, ReconnuParSesCodesEtDitEnFrancais)
{
    struct Cas {
        std::initializer_list<qint64> Codes;
        bool Perdu;
    };
    const Cas cas[] = {
        {{isc_network_error}, true},
        {{isc_net_read_err}, true},
        {{isc_net_write_err}, true},
        {{isc_lost_db_connection}, true},
        {{isc_conn_lost}, true},
        {{isc_att_shutdown}, true},
        {{isc_shutdown}, true},
        {{isc_bad_db_handle}, true},
        {{isc_lock_conflict, isc_concurrent_transaction}, false},
        {{isc_io_error}, false},
    };
    for (const Cas& c : cas) {
        // The text is the engine's English: never what decides, never shown.
        const fb::EBase e = ErreurReconnexion(c.Codes, QStringLiteral("Error reading data from the connection."));
        EXPECT_EQ(EstServeurPerdu(e), c.Perdu) << *c.Codes.begin();
        const QString t = TxConnexion::TraduireErreurOuMessage(e);
        EXPECT_EQ(t == Phrase, c.Perdu) << t.toStdString();
        EXPECT_FALSE(t.contains(QStringLiteral("Error reading"))) << t.toStdString();
    }
    EXPECT_FALSE(EstServeurPerdu(EZov(QStringLiteral("Erreur reading"))));
    // Nothing open here: nothing is marked lost.
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
}

bool ErreurDeBorne(const std::function<void()>& f)
{
    try {
        f();
    } catch (const std::exception& e) {
        return EstServeurPerdu(e);
    }
    return false;
}

// Ten billion rows to count: far longer than any bound.
const QString Interminable = QStringLiteral(
    "SELECT COUNT(*) FROM RDB$RELATION_FIELDS A, RDB$RELATION_FIELDS B, RDB$RELATION_FIELDS C, RDB$RELATION_FIELDS D");

// The embedded engine acts on the cancellation of a statement past the
// bound: the statement stops, the connection is treated as lost, and the
// watcher attaches it again.
TEST(BorneReponse, InstructionTropLongueAnnuleeEnEmbarque)
{
    BaseDeTest base(ModeBase::Embarque);
    Connexion().Ouvrir(base.Params());
    TxConnexion::DefinirBorneReponse(1000);
    try {
        Connexion().ScalaireInt64(Interminable, {});
        ADD_FAILURE() << "l'instruction n'a pas été arrêtée";
    } catch (const std::exception& e) {
        EXPECT_TRUE(EstServeurPerdu(e)) << MessageDe(e).toStdString();
    }
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    EXPECT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0), 1);
    // A statement of some 800 ms: past a bound of 300, it stops; under
    // fb::SansBorne, the limit of a long operation of its own, it ends.
    const QString huitCents = QStringLiteral(
        "EXECUTE BLOCK RETURNS (N INTEGER) AS DECLARE T0 TIMESTAMP; BEGIN T0 = CAST('NOW' AS TIMESTAMP); N = 0; "
        "WHILE (DATEDIFF(MILLISECOND FROM T0 TO CAST('NOW' AS TIMESTAMP)) < 800) DO N = N + 1; SUSPEND; END");
    TxConnexion::DefinirBorneReponse(300);
    {
        fb::SansBorne longue;
        EXPECT_GT(Connexion().ScalaireInt64(huitCents, {}), 0);
    }
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
    EXPECT_TRUE(ErreurDeBorne([&] { Connexion().ScalaireInt64(huitCents, {}); }));
    EXPECT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    TxConnexion::DefinirBorneReponse(0);
    Connexion().Fermer();
}

class ReconnexionServeur : public ::testing::Test {
protected:
    ServeurPrive FServeur;
    std::unique_ptr<BaseDeTest> FBase;

    void SetUp() override
    {
        if (!ServeurDisponible())
            GTEST_SKIP() << "aucun serveur Firebird de test (ZOV_FB_SERVEUR)";
        QString erreur;
        ASSERT_TRUE(FServeur.Demarrer(erreur)) << erreur.toStdString();
        FBase = std::make_unique<BaseDeTest>(ModeBase::Serveur);
        Connexion().Ouvrir(FBase->Params());
        TxUtilisateur u;
        u.Id = 1;
        u.Nom = QStringLiteral("Camille");
        Session().Ouvrir(u);
    }
    void TearDown() override
    {
        QString erreur;
        FServeur.Reprendre(erreur);
        TxConnexion::DefinirBorneReponse(0);
        // What the last reattachment queued runs now, not in the next case.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        Session().Fermer();
        Connexion().Fermer();
        FBase.reset();
        FServeur.Arreter();
    }
    void Couper()
    {
        QString erreur;
        ASSERT_TRUE(FServeur.Couper(erreur)) << erreur.toStdString();
    }
    void Relancer()
    {
        QString erreur;
        ASSERT_TRUE(FServeur.Relancer(erreur)) << erreur.toStdString();
    }
    static bool Lire()
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0) == 1;
    }
    static QString ErreurDe(const std::function<void()>& f)
    {
        try {
            f();
        } catch (const std::exception& e) {
            return EstServeurPerdu(e) ? QStringLiteral("perdu") : MessageDe(e);
        }
        return {};
    }
};

TEST_F(ReconnexionServeur, PerdueEchoueAussitotPuisRevientSeule)
{
    const QString ecran = QStringLiteral("VENTES.FACTURES.FICHE");
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(ecran, QStringLiteral("1"), info));
    ASSERT_TRUE(TxVerrous::Prendre(ecran, QStringLiteral("2"), info));
    const qint64 avant = Connexion().IdConnexion();
    ASSERT_NE(avant, 0);

    Couper();
    EXPECT_EQ(ErreurDe([] { Lire(); }), QStringLiteral("perdu"));
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    EXPECT_TRUE(Connexion().EstOuverte());
    // While lost, without the network: the same kind, the French text.
    try {
        Connexion().DansTransaction([] { Lire(); });
        FAIL();
    } catch (const fb::EBase& e) {
        EXPECT_EQ(e.Genre(), fb::ekServerGone);
        EXPECT_EQ(e.Message(), Phrase);
    }
    // A background task opening its own attachment is told in French.
    QString fin = QStringLiteral("pas fini");
    TxTacheFond::Lancer([] { ConnexionCourante().ScalaireEntier(QStringLiteral("SELECT 1 FROM RDB$DATABASE"), {}, 0); },
                        [&](const QString& t) { fin = t; });
    ASSERT_TRUE(Attendre([&] { return fin != QLatin1String("pas fini"); }, 30000));
    EXPECT_EQ(fin, Phrase);

    // Another workstation takes one of the locks once the server is back,
    // before this one has attached again.
    Relancer();
    TxConnexion autre;
    ASSERT_TRUE(Attendre(
        [&] {
            try {
                autre.Ouvrir(FBase->Params());
                return true;
            } catch (const std::exception&) {
                return false;
            }
        },
        20000, 100));
    ASSERT_TRUE(TxVerrous::Prendre(ecran, QStringLiteral("2"), info, &autre));

    // Attached again by itself, the loss forgotten.
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    EXPECT_TRUE(Lire());
    const qint64 apres = Connexion().IdConnexion();
    EXPECT_NE(apres, avant);
    // The free lock is this workstation's again, the taken one said lost.
    EXPECT_EQ(Connexion().ScalaireInt64(QStringLiteral("SELECT CONNEXION FROM VERROUS WHERE ECRAN = ? AND CLE = '1'"), {ecran}),
              apres);
    ASSERT_EQ(TxReconnexion::VerrousPerdus().size(), 1);
    EXPECT_EQ(TxReconnexion::VerrousPerdus()[0].Cle, QStringLiteral("2"));
    EXPECT_EQ(TxReconnexion::VerrousPerdus()[0].Connexion, autre.IdConnexion());
    EXPECT_FALSE(TxVerrous::TenuAilleurs(ecran, QStringLiteral("1"), info));
    EXPECT_TRUE(TxVerrous::TenuAilleurs(ecran, QStringLiteral("2"), info));
    // The session's context is back on the new attachment.
    EXPECT_EQ(Connexion().ScalaireChaine(
                  QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_UTILISATEUR') FROM RDB$DATABASE"), {}, {}),
              QStringLiteral("1"));
    autre.Fermer();
}

// A statement past the bound is cancelled on a server that works, and cut
// on one whose process is stopped (which never sees the cancellation): both
// times the connection is lost, the caller is told at once, and the program
// attaches again once the server answers.
TEST_F(ReconnexionServeur, BorneSurServeurOccupePuisSuspendu)
{
    TxConnexion::DefinirBorneReponse(2000);
    EXPECT_EQ(ErreurDe([] { Connexion().ScalaireInt64(Interminable, {}); }), QStringLiteral("perdu"));
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 30000, 20));
    EXPECT_TRUE(Lire());

    QString erreur;
    ASSERT_TRUE(FServeur.Suspendre(erreur)) << erreur.toStdString();
    EXPECT_EQ(ErreurDe([] { Lire(); }), QStringLiteral("perdu"));
    EXPECT_TRUE(TxReconnexion::Perdue(Connexion()));
    // Lost, it fails at once while the server hangs.
    EXPECT_EQ(ErreurDe([] { Lire(); }), QStringLiteral("perdu"));
    ASSERT_TRUE(FServeur.Reprendre(erreur)) << erreur.toStdString();
    ASSERT_TRUE(Attendre([] { return !TxReconnexion::Perdue(Connexion()); }, 60000, 20));
    EXPECT_TRUE(Lire());
}

// Idle, listening for the database events: the lost link of the events
// tells the loss, and the connection comes back by itself, no statement
// asked, the program told.
TEST_F(ReconnexionServeur, AuReposRevientParLesEvenements)
{
    int retablie = 0;
    SurConnexionRetablie = [&] { ++retablie; };
    Evenements().Ecouter(TxEvenements::TablesAuditees(), [](const QString&) {});
    ASSERT_TRUE(Evenements().Actif());
    Couper();
    EXPECT_TRUE(Attendre([] { return TxReconnexion::Perdue(Connexion()); }, 20000, 20));
    Relancer();
    EXPECT_TRUE(Attendre([&] { return retablie == 1; }, 30000, 20));
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
    EXPECT_TRUE(Lire());
    Evenements().Arreter();
    SurConnexionRetablie = nullptr;
}

// A program without an event loop comes back at its next statement once
// the watcher has seen the server answer.
TEST_F(ReconnexionServeur, SansBoucleRevientALInstructionSuivante)
{
    Couper();
    EXPECT_EQ(ErreurDe([] { Lire(); }), QStringLiteral("perdu"));
    Relancer();
    bool revenue = false;
    for (int i = 0; i < 300 && !revenue; ++i) {
        revenue = ErreurDe([] { Lire(); }).isEmpty();
        if (!revenue)
            QThread::msleep(100);
    }
    EXPECT_TRUE(revenue);
    EXPECT_FALSE(TxReconnexion::Perdue(Connexion()));
}

} // namespace
