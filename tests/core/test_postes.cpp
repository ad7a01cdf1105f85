/*
 * Checks how sessions recorded in POSTES_SESSIONS, the upgrade mark and the list of running
 * program instances behave against a real database. A session row is keyed by its attachment
 * number, so the cases open extra attachments, close them or drop the table, then compare what the
 * listing functions return with the rows still stored. The first group plays the other
 * workstations with connections inside this process. The last group starts separate processes
 * instead, because attachments of the test runner do not count as program instances.
 */
#include "core/Postes.h"
#include "core/Verrous.h"
#include "core/Versions.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

#include <QDate>

using namespace zov;

namespace {

// A session row written for the connection's own attachment, as an older
// or newer program would write it.
void SessionDe(TxConnexion& c, const QString& poste, const QString& utilisateur, const QString& version, const QString& depuis)
{
    // CURRENT_CONNECTION ties the row to the attachment of c, so the row counts as live only while
    // c stays open. MATCHING (CONNEXION) makes a second call on the same connection overwrite the
    // first row.
    c.DansTransaction([&] {
        c.Executer(QStringLiteral("UPDATE OR INSERT INTO POSTES_SESSIONS (CONNEXION, POSTE, UTILISATEUR, VERSION, DEPUIS) "
                                  "VALUES (CURRENT_CONNECTION, ?, ?, ?, CAST(? AS TIMESTAMP)) MATCHING (CONNEXION)"),
                   {poste, utilisateur, version, depuis});
    });
}

// Today's date matters: the waiting message shows only the time for a session of today, and the
// day as well for an older one.
QString AujourdhuiA(const char* heure) { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd ")) + QLatin1String(heure); }

// Counts the stored rows, including those of ended attachments that SessionsPostes() leaves out.
// The fallback of -1 cannot be taken for a real count.
int NbLignesSessions(TxConnexion& c)
{
    int n = 0;
    c.DansTransaction([&] { n = c.ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM POSTES_SESSIONS"), {}, -1); });
    return n;
}

class Postes : public zov::test::TestBase {};

TEST_P(Postes, LaSessionDuPosteEstLaSienne)
{
    // Both texts are too long on purpose and start with spaces. The 130 letters of the user must
    // come back as 120 and the 70 of the workstation as 60, with the spaces trimmed before the
    // cut, or fewer letters would remain.
    EnregistrerSession(0, QStringLiteral("  ") + QString(130, u'u'), QStringLiteral(" ") + QString(70, u'P'));
    const QVector<TxPosteSession> s = SessionsPostes();
    ASSERT_EQ(s.size(), 1);
    EXPECT_TRUE(s[0].Courant);
    EXPECT_EQ(s[0].Connexion, Connexion().IdConnexion());
    EXPECT_EQ(s[0].Poste, QString(60, u'P'));
    EXPECT_EQ(s[0].Utilisateur, QString(120, u'u'));
    EXPECT_EQ(s[0].Version, QString::fromLatin1(VersionProgramme));
    // The difference is in days, so 1.0 / 24 allows one hour.
    EXPECT_LT(std::abs(s[0].Depuis - DateHeure::Maintenant()), 1.0 / 24);
    // Its own session is never late.
    EXPECT_TRUE(PostesEnRetard(QStringLiteral("9.0")).isEmpty());

    // A second login on the same attachment replaces the row.
    EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("ATELIER1"));
    ASSERT_EQ(SessionsPostes().size(), 1);
    EXPECT_EQ(SessionsPostes()[0].Utilisateur, u"Marc");
}

TEST_P(Postes, LesPostesEnRetardSeComparentEnNombres)
{
    // The three connections must stay open until the end of the case, since a row whose attachment
    // has ended is no longer listed.
    auto b = AutrePoste();
    auto c = AutrePoste();
    auto d = AutrePoste();
    SessionDe(*b, QStringLiteral("ATELIER2"), QStringLiteral("Luc"), QStringLiteral("1.3.1"), AujourdhuiA("09:05:00"));
    // 1.3.10 is the telling version: compared as text it would sort before 1.3.2 and be late, but
    // as numbers 10 is above 2, so ACCUEIL must not appear among the late ones.
    SessionDe(*c, QStringLiteral("ACCUEIL"), QStringLiteral("Léa"), QStringLiteral("1.3.10"), AujourdhuiA("08:00:00"));
    SessionDe(*d, QStringLiteral("BUREAU"), QStringLiteral("Paul"), QStringLiteral("1.2"), QStringLiteral("2024-03-07 08:30:00"));
    EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("CAISSE"));

    const QVector<TxPosteSession> tous = SessionsPostes();
    ASSERT_EQ(tous.size(), 4);
    EXPECT_EQ(tous[0].Poste, u"ACCUEIL"); // by workstation
    const QVector<TxPosteSession> retard = PostesEnRetard(QStringLiteral("1.3.2"));
    ASSERT_EQ(retard.size(), 2);
    EXPECT_EQ(retard[0].Poste, u"ATELIER2");
    EXPECT_EQ(retard[1].Poste, u"BUREAU");
    // The late workstations follow the listing order. ATELIER2 logged in today and shows 09:05
    // alone, while BUREAU, from another day, shows 07/03 08:30.
    EXPECT_EQ(AttenteMiseANiveau(QStringLiteral("1.3.2")),
              u"La mise à niveau attend que ces postes soient mis à jour en 1.3.2 ou déconnectés (d'abord les postes, "
              u"ensuite la base) : ATELIER2 (Luc) : 1.3.1, depuis 09:05 ; BUREAU (Paul) : 1.2, depuis 07/03 08:30.");
    // The trailing zero is dropped from the message, 1.3.0 being written 1.3. ATELIER2 with 1.3.1
    // is now recent enough, which leaves only 1.2.
    EXPECT_EQ(AttenteMiseANiveau(QStringLiteral("1.3.0")),
              u"La mise à niveau attend que ces postes soient mis à jour en 1.3 ou déconnectés (d'abord les postes, "
              u"ensuite la base) : BUREAU (Paul) : 1.2, depuis 07/03 08:30.");
    // A version equal to the one required is not late, so nothing has to be waited for and the
    // text is empty.
    EXPECT_EQ(AttenteMiseANiveau(QStringLiteral("1.2")), QString());
}

TEST_P(Postes, LesSessionsDesProgrammesFinisDisparaissent)
{
    auto b = AutrePoste();
    SessionDe(*b, QStringLiteral("ATELIER2"), QStringLiteral("Luc"), QStringLiteral("1.3.1"), AujourdhuiA("09:05:00"));
    EXPECT_EQ(SessionsPostes().size(), 1);
    b->Fermer(); // ends without cleaning up
    EXPECT_TRUE(SessionsPostes().isEmpty());
    EXPECT_TRUE(PostesEnRetard(QStringLiteral("1.3.2")).isEmpty());
    // The row outlives its attachment: the listings above filter it out without deleting it.
    // Registering a session is what purges it, so the count below is one new row and not two.
    EXPECT_EQ(NbLignesSessions(Connexion()), 1);
    EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("CAISSE"));
    EXPECT_EQ(NbLignesSessions(Connexion()), 1); // only its own is left
    EXPECT_TRUE(SessionsPostes()[0].Courant);
}

TEST_P(Postes, UnePurgeConcurrenteNEmpechePasLaSession)
{
    // Committed in its own transaction, so that the second connection can see the row and delete
    // it.
    Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO POSTES_SESSIONS (CONNEXION, POSTE) VALUES (999999999, 'PARTI')"));
    });
    // Another workstation is purging the same ended session.
    auto b = AutrePoste();
    // Run outside DansTransaction so that the delete is still pending when the session is
    // registered. The purge meets a row held by b and must not keep the new session from being
    // written.
    b->Executer(QStringLiteral("DELETE FROM POSTES_SESSIONS WHERE CONNEXION = 999999999"));
    EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("CAISSE"));
    const QVector<TxPosteSession> s = SessionsPostes();
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].Poste, u"CAISSE");
    b->DansTransaction([] {});
}

TEST_P(Postes, LaSessionSeValideHorsDeLaTransactionPrincipale)
{
    // The exception rolls back the main transaction after the session was registered inside it.
    // The group is lost with it, but the session row must already be committed on its own.
    EXPECT_THROW(Connexion().DansTransaction([] {
        Connexion().Executer(QStringLiteral("INSERT INTO GROUPES (CODE) VALUES ('PERDU')"));
        EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("CAISSE"));
        throw EZov(QStringLiteral("abandon"));
    }),
                 EZov);
    // Reading through another attachment shows committed rows only, which the main connection
    // could not prove about its own work.
    auto b = AutrePoste();
    EXPECT_EQ(NbLignesSessions(*b), 1);
    EXPECT_EQ(b->ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM GROUPES WHERE CODE = 'PERDU'"), {}, -1), 0);
}

TEST_P(Postes, LaMarqueDeMiseANiveauVitAvecLAttachement)
{
    // A USER_SESSION variable belongs to the attachment, and an unset one reads as NULL, which
    // gives "absente". Clearing the mark must therefore remove the variable, not store another
    // value in it.
    auto lire = [] {
        QString v;
        Connexion().DansTransaction([&] {
            v = Connexion().ScalaireChaine(QStringLiteral("SELECT RDB$GET_CONTEXT('USER_SESSION', 'ZOV_MISE_A_NIVEAU') FROM RDB$DATABASE"), {},
                                           QStringLiteral("absente"));
        });
        return v;
    };
    MarquerMiseANiveau(true);
    EXPECT_EQ(lire(), u"1");
    MarquerMiseANiveau(false);
    EXPECT_EQ(lire(), u"absente");
    // Never opened: marking it must do nothing and listing through it must give an empty list,
    // both without throwing.
    TxConnexion fermee;
    EXPECT_NO_THROW(MarquerMiseANiveau(true, &fermee));
    EXPECT_TRUE(FenetresOuvertes(&fermee).isEmpty());
}

TEST_P(Postes, SansLaTableDesSessions)
{
    // The drop is committed before the calls below. Without the table each of them must answer as
    // if nobody were connected, so the waiting text stays empty.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE POSTES_SESSIONS")); });
    EXPECT_NO_THROW(EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("CAISSE")));
    EXPECT_TRUE(SessionsPostes().isEmpty());
    EXPECT_TRUE(PostesEnRetard(QStringLiteral("1.3.2")).isEmpty());
    EXPECT_TRUE(AttenteMiseANiveau(QStringLiteral("1.3.2")).isEmpty());
}

ZOV_INSTANCIER_MODES(Postes);

TEST(FenetreOuverte, NomQuiEtQuand)
{
    // With no workstation name the host stands in, trimmed and upper-cased. Once Poste is set it
    // wins over the host, and the user is put before it.
    TxFenetreOuverte f;
    f.Hote = QStringLiteral(" atelier-pc ");
    EXPECT_EQ(f.NomPoste(), u"ATELIER-PC");
    EXPECT_EQ(f.Qui(), u"ATELIER-PC");
    f.Poste = QStringLiteral(" ATELIER2 ");
    f.Utilisateur = QStringLiteral(" Luc ");
    EXPECT_EQ(f.NomPoste(), u"ATELIER2");
    EXPECT_EQ(f.Qui(), u"Luc sur ATELIER2");
    f.Depuis = DateHeure::Depuis(QDateTime(QDate::currentDate(), QTime(7, 4)));
    EXPECT_EQ(f.Quand(), u"07:04");
    f.Depuis = DateHeure::Depuis(2024, 12, 31, 23, 59);
    EXPECT_EQ(f.Quand(), u"31/12 23:59");
}

// Against the server: the other instances are processes of their own.
class PostesAutresProcessus : public zov::test::TestBase {
protected:
    // The caller owns the process through the returned pointer and must keep it for as long as the
    // instance has to be seen.
    std::unique_ptr<zov::test::PosteDeTest> Lancer()
    {
        auto p = std::make_unique<zov::test::PosteDeTest>(FBase->Chemin());
        // EXPECT and not ASSERT, because the ASSERT macros return without a value and cannot be
        // used in a function that returns one.
        EXPECT_TRUE(p->Demarre());
        return p;
    }
};

TEST_P(PostesAutresProcessus, UnProgrammeATroisAttachementsCompteUneFois)
{
    // Attachments of this test runner are not the program's: nobody yet.
    EXPECT_TRUE(FenetresOuvertes().isEmpty());
    auto a = Lancer();
    // Only this first attachment gets a session row. The three are grouped by process, so the
    // instance is listed once and takes its workstation and user from the one that has them.
    const int n1 = a->Ouvrir();
    a->Ouvrir();
    a->Ouvrir();
    ASSERT_EQ(a->Sql(n1, QStringLiteral("UPDATE OR INSERT INTO POSTES_SESSIONS (CONNEXION, POSTE, UTILISATEUR, VERSION, DEPUIS) "
                                        "VALUES (CURRENT_CONNECTION, 'ATELIER2', 'Luc', '1.3.1', CURRENT_TIMESTAMP) MATCHING (CONNEXION)")),
              u"OK 1");
    QVector<TxFenetreOuverte> f = FenetresOuvertes();
    ASSERT_EQ(f.size(), 1);
    EXPECT_EQ(f[0].Pid, quint32(a->Pid()));
    EXPECT_EQ(f[0].Poste, u"ATELIER2");
    EXPECT_EQ(f[0].Utilisateur, u"Luc");
    EXPECT_TRUE(f[0].EnSession);
    EXPECT_TRUE(f[0].MemeHote);
    EXPECT_FALSE(f[0].MiseANiveau);
    EXPECT_FALSE(f[0].SurCePoste);
    EXPECT_FALSE(f[0].Hote.isEmpty());
    QStringList hotes;
    EXPECT_EQ(AutresPostes(hotes), 1);
    EXPECT_EQ(hotes, QStringList{f[0].Hote});
    ASSERT_EQ(PostesEnRetard(QStringLiteral("1.3.2")).size(), 1);

    // A second program on the same computer is another instance.
    auto b = Lancer();
    // This instance writes no session row and still counts: being attached is enough.
    b->Ouvrir();
    EXPECT_EQ(FenetresOuvertes().size(), 2);
    EXPECT_EQ(AutresPostes(hotes), 2);
}

TEST_P(PostesAutresProcessus, LaMarqueDeMiseANiveauSeVoitAilleurs)
{
    auto a = Lancer();
    a->Ouvrir();
    // The mark is put on the second attachment only, yet the whole instance must show it.
    const int n2 = a->Ouvrir();
    ASSERT_EQ(a->Contexte(n2, QStringLiteral("ZOV_MISE_A_NIVEAU"), QStringLiteral("1")), u"OK");
    QVector<TxFenetreOuverte> f = FenetresOuvertes();
    ASSERT_EQ(f.size(), 1);
    EXPECT_TRUE(f[0].MiseANiveau);
    // The table exists and the program has written no row in it, so the instance is not in
    // session.
    EXPECT_FALSE(f[0].EnSession);
    ASSERT_EQ(a->Contexte(n2, QStringLiteral("ZOV_MISE_A_NIVEAU"), QStringLiteral("-")), u"OK");
    f = FenetresOuvertes();
    ASSERT_EQ(f.size(), 1);
    EXPECT_FALSE(f[0].MiseANiveau);
    ASSERT_EQ(a->Contexte(n2, QStringLiteral("ZOV_MISE_A_NIVEAU"), QStringLiteral("1")), u"OK");
    // Closing the attachment that carried the mark takes the mark away, while the first attachment
    // keeps the instance in the list.
    ASSERT_EQ(a->Fermer(n2), u"OK");
    f = FenetresOuvertes();
    ASSERT_EQ(f.size(), 1);
    EXPECT_FALSE(f[0].MiseANiveau);
}

TEST_P(PostesAutresProcessus, UnProgrammeArreteNeComptePlus)
{
    auto a = Lancer();
    const int n = a->Ouvrir();
    a->Sql(n, QStringLiteral("UPDATE OR INSERT INTO POSTES_SESSIONS (CONNEXION, POSTE, UTILISATEUR, VERSION) "
                             "VALUES (CURRENT_CONNECTION, 'ATELIER2', 'Luc', '1.3.1') MATCHING (CONNEXION)"));
    ASSERT_EQ(SessionsPostes().size(), 1);
    a->Tuer();
    // The attachments of a killed process may take a moment to disappear, hence the polling, every
    // 50 ms for 15 seconds at most.
    ASSERT_TRUE(zov::test::Attendre([] { return FenetresOuvertes().isEmpty(); }, 15000, 50));
    EXPECT_TRUE(SessionsPostes().isEmpty());
    // Filled beforehand to show that the list is emptied even when no other workstation is found.
    QStringList hotes{QStringLiteral("reste")};
    EXPECT_EQ(AutresPostes(hotes), 0);
    EXPECT_TRUE(hotes.isEmpty());
    EnregistrerSession(0, QStringLiteral("Marc"), QStringLiteral("CAISSE"));
    EXPECT_EQ(NbLignesSessions(Connexion()), 1);
}

TEST_P(PostesAutresProcessus, SansLaTableLesInstancesRestentVisibles)
{
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE POSTES_SESSIONS")); });
    auto a = Lancer();
    a->Ouvrir();
    const QVector<TxFenetreOuverte> f = FenetresOuvertes();
    ASSERT_EQ(f.size(), 1);
    // With no table to tell who has logged in, an attached instance is taken to be in session,
    // unlike the case above where the table exists without a row. Names stay empty, but the start
    // time is still given.
    EXPECT_TRUE(f[0].EnSession);
    EXPECT_TRUE(f[0].Poste.isEmpty());
    EXPECT_TRUE(f[0].Utilisateur.isEmpty());
    EXPECT_LT(std::abs(f[0].Depuis - DateHeure::Maintenant()), 1.0 / 24);
}

// Server mode only, since each case needs a second process attached to the same database.
INSTANTIATE_TEST_SUITE_P(Serveur, PostesAutresProcessus, ::testing::Values(zov::test::ModeBase::Serveur), zov::test::NomDuMode);

} // namespace
