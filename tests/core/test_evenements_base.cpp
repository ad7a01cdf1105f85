/*
 * Commits rows through a second connection and checks which table names reach a listener, on which
 * thread, and when they stop coming. The listening tests pass Ecouter a callback from
 * NoterEvenementsBase that fills a local Recu; GroupeEcritAilleurs then inserts into GROUPES from
 * the other connection and waits for the name to arrive. A listening outlives the test body that
 * began it, so TearDown stops it each time. The last test listens to nothing: it checks the list
 * that TablesAuditees draws from the triggers.
 */
#include "core/Evenements.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <QCoreApplication>
#include <QThread>

using namespace zov;

namespace {

using zov::test::Attendre;

void Patienter(int ms)
{
    Attendre([] { return false; }, ms);
}

class EvenementsBase : public zov::test::TestBase {
protected:
    // The callbacks point at Recu objects local to the test body, gone by now, so the listening
    // stops before the rest is torn down.
    void TearDown() override
    {
        Evenements().Arreter();
        TestBase::TearDown();
    }

    // What a listener receives when another workstation commits rows into
    // GROUPES. The listening may settle a moment after Ecouter, so a few
    // saves are tried before giving up.
    bool GroupeEcritAilleurs(const QStringList& recus, int essais = 5)
    {
        auto autre = AutrePoste();
        for (int i = 0; i < essais; ++i) {
            autre->DansTransaction([&] {
                // FSuivant gives each try its own code (X0, X1, ...), so a retry does not repeat
                // one already committed.
                autre->Executer(QStringLiteral("INSERT INTO GROUPES (CODE) VALUES (?)"), {QStringLiteral("X%1").arg(FSuivant++)});
            });
            // recus refers to the list the listener fills, so names that arrive during the wait
            // are seen. Five tries take about ten seconds at most.
            if (Attendre([&] { return recus.contains(QStringLiteral("GROUPES")); }, 2000))
                return true;
        }
        return false;
    }
    int FSuivant = 0;
};

struct Recu {
    QStringList Noms;
    bool HorsFilPrincipal = false;
};

std::function<void(const QString&)> NoterEvenementsBase(Recu& r)
{
    // r is held by reference and must outlive the listening. HorsFilPrincipal, once set, stays
    // set.
    return [&r](const QString& n) {
        if (QThread::currentThread() != QCoreApplication::instance()->thread())
            r.HorsFilPrincipal = true;
        r.Noms << n;
    };
}

TEST_P(EvenementsBase, InsertionAilleursArriveSurLeFilPrincipal)
{
    Recu r;
    Evenements().Ecouter(TxEvenements::TablesAuditees(), NoterEvenementsBase(r));
    EXPECT_TRUE(Evenements().Actif());
    ASSERT_TRUE(GroupeEcritAilleurs(r.Noms));
    EXPECT_FALSE(r.HorsFilPrincipal);
    // A change elsewhere names its own table only.
    Patienter(300);
    EXPECT_FALSE(r.Noms.contains(QStringLiteral("PARAMETRES"))) << r.Noms.join(u',').toStdString();
}

TEST_P(EvenementsBase, NomsBordesDeBlancsEcoutesEtRendusRognes)
{
    Recu r;
    Evenements().Ecouter({QStringLiteral("  GROUPES  "), QStringLiteral("GROUPES"), QStringLiteral("VERROUS")}, NoterEvenementsBase(r));
    ASSERT_TRUE(GroupeEcritAilleurs(r.Noms));
    Patienter(300);
    // Delivered once per event, trimmed, and the listening settles.
    EXPECT_EQ(r.Noms.count(QStringLiteral("GROUPES")), r.Noms.size());
    // Two spellings of GROUPES must not double the delivery: after one insert FSuivant is 1, and
    // two names would fail.
    EXPECT_LE(r.Noms.size(), FSuivant);
}

TEST_P(EvenementsBase, SecondeEcouteRemplaceLaPremiere)
{
    Recu premiere;
    Recu seconde;
    Evenements().Ecouter({QStringLiteral("GROUPES")}, NoterEvenementsBase(premiere));
    Evenements().Ecouter({QStringLiteral("GROUPES")}, NoterEvenementsBase(seconde));
    ASSERT_TRUE(GroupeEcritAilleurs(seconde.Noms));
    Patienter(300);
    EXPECT_TRUE(premiere.Noms.isEmpty());
}

TEST_P(EvenementsBase, FermerLaConnexionArreteLEcoute)
{
    Recu r;
    Evenements().Ecouter({QStringLiteral("GROUPES")}, NoterEvenementsBase(r));
    ASSERT_TRUE(Evenements().Actif());
    Connexion().Fermer();
    EXPECT_FALSE(Evenements().Actif());
    // A new listening on a closed connection listens to nothing.
    Evenements().Ecouter({QStringLiteral("GROUPES")}, NoterEvenementsBase(r));
    EXPECT_FALSE(Evenements().Actif());
    Connexion().Ouvrir(FBase->Params());
    // Reopening the connection does not bring the listening back.
    EXPECT_FALSE(Evenements().Actif());
    Evenements().Ecouter({}, NoterEvenementsBase(r));
    EXPECT_FALSE(Evenements().Actif());
}

TEST_P(EvenementsBase, ArreterPuisRienNArrive)
{
    Recu r;
    Evenements().Ecouter({QStringLiteral("GROUPES")}, NoterEvenementsBase(r));
    Patienter(200);
    Evenements().Arreter();
    EXPECT_FALSE(Evenements().Actif());
    // One try only, since proving silence costs the whole 2000 ms.
    EXPECT_FALSE(GroupeEcritAilleurs(r.Noms, 1));
}

TEST_P(EvenementsBase, TablesAuditeesParLaTableDuDeclencheur)
{
    // A second trigger of the other kind, and one whose name does not
    // repeat its table's.
    Connexion().Attachement().ExecuterImmediat(QStringLiteral(
        "CREATE TRIGGER TR_EVT_GROUPES FOR GROUPES AFTER INSERT AS BEGIN POST_EVENT 'GROUPES'; END"));
    Connexion().Attachement().ExecuterImmediat(QStringLiteral(
        "CREATE TRIGGER TR_AUD_CAT FOR CATALOGUE_AUDIT AFTER INSERT AS BEGIN END"));
    const QStringList t = TxEvenements::TablesAuditees();
    EXPECT_EQ(t.count(QStringLiteral("GROUPES")), 1);
    EXPECT_TRUE(t.contains(QStringLiteral("VERROUS")));
    EXPECT_TRUE(t.contains(QStringLiteral("CATALOGUE_AUDIT")));
    EXPECT_FALSE(t.contains(QStringLiteral("CAT")));
    // Equality with a sorted copy stripped of duplicates shows that the list itself comes sorted
    // and without repeats.
    QStringList triee = t;
    triee.sort();
    triee.removeDuplicates();
    EXPECT_EQ(t, triee);

    TxConnexion fermee;
    EXPECT_TRUE(TxEvenements::TablesAuditees(&fermee).isEmpty());
}

ZOV_INSTANCIER_MODES(EvenementsBase);

} // namespace
