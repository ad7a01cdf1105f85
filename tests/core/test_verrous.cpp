/*
 * Exercises the lock rows of the VERROUS table through TxVerrous, mostly with two connections
 * competing for one screen and key: the default one and a second from AutrePoste(). The tests
 * take, force, refresh or release a lock, then read the row back with plain SQL, so the checks do
 * not rest on TxVerrous alone. Time is simulated by moving the stored timestamps back instead of
 * waiting. The last suite repeats the contest against a separate process that is killed while it
 * holds the lock.
 */
#include "core/Session.h"
#include "core/Verrous.h"
#include "tests/core/PosteDeTest.h"
#include "tests/support/Attente.h"
#include "tests/support/BaseDeTest.h"

using namespace zov;

namespace {

const QString Ecran = QStringLiteral("TIERS.CLIENTS.FICHE");
const QString Cle = QStringLiteral("42");

// The lock row as the database holds it.
struct LigneVerrous {
    bool Existe = false;
    qint64 Connexion = 0;
    int IdUtilisateur = -1;
    QString Utilisateur;
    QString Poste;
    // The query fills this in milliseconds, so 0 means that both times agree to the millisecond.
    // The starting value 1 keeps a row that was never read from passing as equal.
    double DepuisMoinsVu = 1; // DEPUIS - VU_LE in days
    double AgeMinutes = -1;   // minutes since VU_LE
};

// Reads the row for Ecran and Cle only, whoever holds it. The connection passed in does the
// reading and does not filter the result.
LigneVerrous LireLigne(TxConnexion& c = Connexion())
{
    LigneVerrous l;
    c.DansTransaction([&] {
        auto q = c.Requete(QStringLiteral("SELECT CONNEXION, ID_UTILISATEUR, UTILISATEUR, POSTE, DATEDIFF(MILLISECOND FROM VU_LE TO DEPUIS), "
                                          "DATEDIFF(SECOND FROM VU_LE TO CURRENT_TIMESTAMP) FROM VERROUS WHERE ECRAN = ? AND CLE = ?"));
        q->LierPositions({Ecran, Cle});
        // This leaves only the lambda: without a row, the caller gets the defaults with Existe
        // still false.
        if (!q->Ouvrir())
            return;
        l.Existe = true;
        l.Connexion = q->Champ(0).Entier64();
        l.IdUtilisateur = q->Champ(1).Entier();
        l.Utilisateur = q->Champ(2).Texte();
        l.Poste = q->Champ(3).Texte();
        l.DepuisMoinsVu = q->Champ(4).Double();
        // Counted in seconds and then divided, so that fractions of a minute survive: 90 seconds
        // give 1.5.
        l.AgeMinutes = q->Champ(5).Double() / 60.0;
    });
    return l;
}

// The lock as it would be after minutes without a heartbeat.
void Vieillir(int minutes, TxConnexion& c = Connexion())
{
    c.DansTransaction([&] {
        // One arg call replaces both %1 markers, so 19 moves both columns back 19 minutes and
        // their difference stays 0. The holder is left unchanged, which lets the default
        // connection age a lock that another one owns.
        c.Executer(QStringLiteral("UPDATE VERROUS SET VU_LE = DATEADD(-%1 MINUTE TO CURRENT_TIMESTAMP), "
                                  "DEPUIS = DATEADD(-%1 MINUTE TO CURRENT_TIMESTAMP) WHERE ECRAN = ? AND CLE = ?")
                       .arg(minutes),
                   {Ecran, Cle});
    });
}

class Verrous : public zov::test::TestBase {
protected:
    void TearDown() override
    {
        // A user left open here would still be the identity in a later test, and the one that
        // expects id 0 without a session would fail.
        Session().Fermer();
        TestBase::TearDown();
    }
};

TEST_P(Verrous, UnVerrouLibreNommeLePreneur)
{
    TxUtilisateur u;
    u.Id = 7;
    u.Nom = QStringLiteral("  Marc Dubois  ");
    Session().Ouvrir(u);
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    // A successful Prendre leaves no holder in info; the name is filled in only on refusal.
    EXPECT_TRUE(info.Utilisateur.isEmpty());
    LigneVerrous l = LireLigne();
    ASSERT_TRUE(l.Existe);
    EXPECT_EQ(l.Connexion, Connexion().IdConnexion());
    EXPECT_EQ(l.IdUtilisateur, 7);
    EXPECT_EQ(l.Utilisateur, u"Marc Dubois");
    // POSTE keeps at most the first 60 characters of the workstation name.
    EXPECT_EQ(l.Poste, Session().Poste().left(60));
    EXPECT_EQ(l.DepuisMoinsVu, 0);

    // Taken again by its holder: both times start afresh.
    Vieillir(30);
    ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    l = LireLigne();
    EXPECT_LT(l.AgeMinutes, 1);
    EXPECT_EQ(l.DepuisMoinsVu, 0);
    EXPECT_FALSE(TxVerrous::TenuAilleurs(Ecran, Cle, info));
}

TEST_P(Verrous, UnVerrouVivantTientVingtMinutes)
{
    // The two ages bracket the limit of twenty minutes: at 19 the live holder keeps the lock, at
    // 21 it loses it although its connection is still open.
    const struct {
        int Minutes;
        bool Pris;
    } cas[] = {{19, false}, {21, true}};
    for (const auto& c : cas) {
        auto b = AutrePoste();
        TxVerrouInfo info;
        ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info, b.get()));
        Vieillir(c.Minutes);
        // Asked before Prendre, because a successful Prendre makes this connection the holder and
        // the answer would then be false in both cases.
        EXPECT_EQ(TxVerrous::TenuAilleurs(Ecran, Cle, info), !c.Pris) << c.Minutes;
        EXPECT_EQ(TxVerrous::Prendre(Ecran, Cle, info), c.Pris) << c.Minutes;
        const LigneVerrous l = LireLigne();
        if (c.Pris) {
            EXPECT_EQ(l.Connexion, Connexion().IdConnexion());
            EXPECT_TRUE(info.Utilisateur.isEmpty());
        } else {
            // Refused with its holder.
            EXPECT_EQ(l.Connexion, b->IdConnexion());
            EXPECT_EQ(info.Connexion, b->IdConnexion());
            EXPECT_EQ(info.Ecran, Ecran);
            EXPECT_EQ(info.Cle, Cle);
            EXPECT_FALSE(info.Poste.isEmpty());
            EXPECT_TRUE(info.Libelle().contains(info.Poste));
        }
        // Either side may hold the lock at this point, b after 19 minutes and the default
        // connection after 21, so both release. The next pass needs the row gone.
        TxVerrous::RelacherTous();
        TxVerrous::RelacherTous(b.get());
        EXPECT_FALSE(LireLigne().Existe);
    }
}

TEST_P(Verrous, UnDetenteurPartiCedeAussitot)
{
    auto b = AutrePoste();
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info, b.get()));
    EXPECT_TRUE(TxVerrous::TenuAilleurs(Ecran, Cle, info));
    b->Fermer(); // without releasing, as a program that ends
    // The row is still there and only moments old, so it is the closed connection, not the age,
    // that frees the lock.
    EXPECT_FALSE(TxVerrous::TenuAilleurs(Ecran, Cle, info));
    EXPECT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    EXPECT_EQ(LireLigne().Connexion, Connexion().IdConnexion());
}

TEST_P(Verrous, ForcerPrendLaMainSurLAncienDetenteur)
{
    auto b = AutrePoste();
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    Vieillir(3);
    // Forcing succeeds where Prendre would be refused: the lock is 3 minutes old and its holder is
    // still connected.
    TxVerrous::Forcer(Ecran, Cle, b.get());
    const LigneVerrous avant = LireLigne();
    EXPECT_EQ(avant.Connexion, b->IdConnexion());
    EXPECT_LT(avant.AgeMinutes, 1);

    // Aged again so that a heartbeat would show: if A's reached the row, the age would fall from 3
    // minutes to almost 0.
    Vieillir(3);
    TxVerrous::Battre(Ecran, Cle); // A's heartbeat no longer reaches the row
    const LigneVerrous apres = LireLigne();
    EXPECT_EQ(apres.Connexion, b->IdConnexion());
    EXPECT_GE(apres.AgeMinutes, 2.9);
    TxVerrous::Relacher(Ecran, Cle); // nor does A's release
    EXPECT_TRUE(LireLigne().Existe);

    ASSERT_TRUE(TxVerrous::TenuAilleurs(Ecran, Cle, info));
    EXPECT_EQ(info.Connexion, b->IdConnexion());
    EXPECT_FALSE(TxVerrous::Prendre(Ecran, Cle, info));
    EXPECT_EQ(info.Connexion, b->IdConnexion());

    TxVerrous::Battre(Ecran, Cle, b.get());
    EXPECT_LT(LireLigne().AgeMinutes, 1);
}

TEST_P(Verrous, UnDetenteurIllisibleNeGardeRien)
{
    // Rows written by hand: an attachment id that no attachment can have.
    for (const qint64 id : {qint64(0), qint64(-7), qint64(9000000000000000000LL)}) {
        // Each pass ends with Prendre leaving a row under the same key, so the table is emptied
        // before the next insert. The negative user id, the quote in the name and the NULL
        // workstation must not prevent the row from being taken over.
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("DELETE FROM VERROUS"));
            Connexion().Executer(QStringLiteral("INSERT INTO VERROUS (ECRAN, CLE, ID_UTILISATEUR, UTILISATEUR, POSTE, CONNEXION) "
                                                "VALUES (?, ?, -3, 'x''; --', NULL, ?)"),
                                 {Ecran, Cle, id});
        });
        TxVerrouInfo info;
        EXPECT_FALSE(TxVerrous::TenuAilleurs(Ecran, Cle, info)) << id;
        EXPECT_TRUE(TxVerrous::Prendre(Ecran, Cle, info)) << id;
        EXPECT_EQ(LireLigne().Connexion, Connexion().IdConnexion()) << id;
    }
}

TEST_P(Verrous, UneInsertionConcurrenteGagne)
{
    // Another workstation inserted the row and has not committed yet.
    auto b = AutrePoste();
    b->Executer(QStringLiteral("INSERT INTO VERROUS (ECRAN, CLE, CONNEXION) VALUES (?, ?, CURRENT_CONNECTION)"), {Ecran, Cle});
    TxVerrouInfo info;
    EXPECT_FALSE(TxVerrous::Prendre(Ecran, Cle, info));
    EXPECT_EQ(info.Utilisateur, u"un autre poste");
    EXPECT_EQ(info.Poste, u"le réseau");
    // Times are differences in days, so 1.0 / 24 / 60 is one minute.
    EXPECT_LT(std::abs(info.Depuis - DateHeure::Maintenant()), 1.0 / 24 / 60);
    b->DansTransaction([] {});
}

TEST_P(Verrous, IdentiteSansSessionEtNomTropLong)
{
    TxVerrouInfo info;
    ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    LigneVerrous l = LireLigne();
    // Without an open session the lock is still granted, under id 0 and a generic name.
    EXPECT_EQ(l.IdUtilisateur, 0);
    EXPECT_EQ(l.Utilisateur, u"un utilisateur");

    TxUtilisateur u;
    u.Id = 9;
    // The name is cut by characters, not bytes: 130 become 120, even though each é takes two bytes
    // in UTF-8. The second Prendre also rewrites the identity on a row this connection already
    // holds.
    u.Nom = QString(130, u'é');
    Session().Ouvrir(u);
    ASSERT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    l = LireLigne();
    EXPECT_EQ(l.IdUtilisateur, 9);
    EXPECT_EQ(l.Utilisateur, QString(120, u'é'));
}

TEST_P(Verrous, DesClesQueLaTableNePeutTenir)
{
    TxVerrouInfo info;
    // Quotes and semicolons are plain text for a parameter.
    const QString drole = QStringLiteral("a'b; DROP TABLE VERROUS --");
    ASSERT_TRUE(TxVerrous::Prendre(drole, drole, info));
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM VERROUS WHERE ECRAN = ? AND CLE = ?"), {drole, drole}, 0), 1);
    // An empty screen, a key of spaces only, and lengths one past the limits of 80 and 120. These
    // throw instead of being shortened, since two long keys with the same first 120 characters
    // would otherwise share one lock. The last check below shows that the limits themselves are
    // accepted.
    for (const auto& [e, k] : {std::pair{QString(), Cle}, std::pair{Ecran, QStringLiteral("   ")},
                               std::pair{QString(81, u'E'), Cle}, std::pair{Ecran, QString(121, u'7')}}) {
        EXPECT_THROW(TxVerrous::Prendre(e, k, info), EZov);
        EXPECT_THROW(TxVerrous::Forcer(e, k), EZov);
        EXPECT_THROW(TxVerrous::TenuAilleurs(e, k, info), EZov);
    }
    EXPECT_TRUE(TxVerrous::Prendre(QString(80, u'E'), QString(120, u'7'), info));
}

TEST_P(Verrous, SansLaTableToutEstAccorde)
{
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DROP TABLE VERROUS")); });
    TxVerrouInfo info;
    // Left over on purpose, to show that Prendre clears info even when there is no table to
    // consult.
    info.Utilisateur = QStringLiteral("reste");
    EXPECT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    EXPECT_TRUE(info.Utilisateur.isEmpty());
    EXPECT_FALSE(TxVerrous::TenuAilleurs(Ecran, Cle, info));
    EXPECT_NO_THROW(TxVerrous::Forcer(Ecran, Cle));
    EXPECT_NO_THROW(TxVerrous::Battre(Ecran, Cle));
    EXPECT_NO_THROW(TxVerrous::Relacher(Ecran, Cle));
    EXPECT_NO_THROW(TxVerrous::RelacherTous());
    // Even keys no row could hold: there is no row.
    EXPECT_TRUE(TxVerrous::Prendre(QString(), QString(), info));
}

TEST_P(Verrous, ConnexionFermeeToutEstAccorde)
{
    // Never opened, so there is nothing to ask: taking succeeds and nothing counts as held
    // elsewhere.
    TxConnexion fermee;
    TxVerrouInfo info;
    EXPECT_TRUE(TxVerrous::Prendre(Ecran, Cle, info, &fermee));
    EXPECT_FALSE(TxVerrous::TenuAilleurs(Ecran, Cle, info, &fermee));
    EXPECT_NO_THROW(TxVerrous::RelacherTous(&fermee));
}

ZOV_INSTANCIER_MODES(Verrous);

// Against the server, with the other workstation in a process of its own.
class VerrousAutreProcessus : public zov::test::TestBase {};

TEST_P(VerrousAutreProcessus, UnProcessusTermineCedeSonVerrou)
{
    zov::test::PosteDeTest autre(FBase->Chemin());
    ASSERT_TRUE(autre.Demarre());
    qint64 id = 0;
    const int n = autre.Ouvrir(&id);
    // CURRENT_CONNECTION is evaluated in the other process, so the row belongs to its connection,
    // the one whose id is compared with info.Connexion below.
    ASSERT_EQ(autre.Sql(n, QStringLiteral("INSERT INTO VERROUS (ECRAN, CLE, UTILISATEUR, POSTE, CONNEXION) "
                                          "VALUES ('%1', '%2', 'Luc', 'ATELIER2', CURRENT_CONNECTION)")
                                .arg(Ecran, Cle)),
              u"OK 1");
    TxVerrouInfo info;
    // Live and refreshed 19 minutes ago: kept, with its holder.
    Vieillir(19);
    ASSERT_FALSE(TxVerrous::Prendre(Ecran, Cle, info));
    EXPECT_EQ(info.Connexion, id);
    EXPECT_EQ(info.Utilisateur, u"Luc");
    EXPECT_EQ(info.Poste, u"ATELIER2");
    EXPECT_TRUE(info.Libelle().startsWith(u"Luc sur ATELIER2 depuis "));
    ASSERT_TRUE(TxVerrous::TenuAilleurs(Ecran, Cle, info));

    // The process ends: the lock goes to the next one who asks, whatever its age.
    Vieillir(1);
    autre.Tuer();
    // The server may take a moment to notice the killed process, hence the polling. It asks
    // TenuAilleurs because a successful Prendre would already take the lock that the next line is
    // meant to test.
    ASSERT_TRUE(zov::test::Attendre([&] { return !TxVerrous::TenuAilleurs(Ecran, Cle, info); }, 15000, 50));
    EXPECT_TRUE(TxVerrous::Prendre(Ecran, Cle, info));
    EXPECT_EQ(LireLigne().Connexion, Connexion().IdConnexion());
}

INSTANTIATE_TEST_SUITE_P(Serveur, VerrousAutreProcessus, ::testing::Values(zov::test::ModeBase::Serveur), zov::test::NomDuMode);

} // namespace
