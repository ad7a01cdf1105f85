/*
 * Drives the account rules against a real embedded database: signing in, locking out, creating and
 * editing accounts, changing passwords, and the audit rows all this leaves. The tests act through
 * TxUtilisateurs, then often read UTILISATEURS and JOURNAL_AUDIT with SQL of their own, so that
 * the stored state is checked and not just the answer of the call. What a call may do depends on
 * the session open at that moment, or, without one, on the account that signed in last, so the
 * order of sign-ins inside a test matters. Refusals are mostly compared by their whole sentence:
 * rewording a message in the program means changing it here too.
 */
#include "core/Connexion.h"
#include "core/Groupes.h"
#include "core/Journal.h"
#include "core/Preferences.h"
#include "core/Utilisateurs.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"

#include <QThread>

#include <algorithm>
#include <limits>
#include <thread>

#include <time.h>

using namespace zov;
using namespace zov::test;

namespace {

// Several tests count the rows of a whole table or expect a given key, so each one needs a
// database that starts without any account. Accounts made by CompteDeTest are named "Nom "
// followed by their code, which some expected texts below rely on.
class Comptes : public TestBaseEmbarquee {
protected:
    void TearDown() override
    {
        // The session is reached through a global function and would outlive the test: left open,
        // the next test would act as the account signed in here.
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    // Creates the administrator CHEF and opens his session, so that the management calls that
    // follow have an active administrator behind them. The test on the current password types this
    // same password again, so the two must stay equal.
    int32_t Admin()
    {
        const int32_t id = CompteDeTest(QStringLiteral("CHEF"), QStringLiteral("Chef-de-garage-1"), true);
        OuvrirSessionDe(id);
        return id;
    }
    // Gives the sentence f is refused with. Where the kind of exception matters too, the tests add
    // EXPECT_THROW or call Refus with EZovDroitRefuse.
    QString MessageDe_(const std::function<void()>& f) { return zov::test::Refus(f); }
};

TEST_F(Comptes, PremierAdministrateurADefinir)
{
    ASSERT_TRUE(TxUtilisateurs::AucunCompteActif());
    const int32_t id = TxUtilisateurs::CreerAdministrateurInitial();
    ASSERT_GT(id, 0);
    // Zero means that no account was created: a second call on the same dossier must not add
    // another administrator.
    EXPECT_EQ(TxUtilisateurs::CreerAdministrateurInitial(), 0);
    const TxFicheUtilisateur f = TxUtilisateurs::Lire(id);
    EXPECT_EQ(f.Code, QStringLiteral("Administrateur"));
    EXPECT_TRUE(TxUtilisateurs::NomADefinir(f.Nom));
    // The placeholder name is recognised whatever its case, accented letters included, and
    // whatever the spaces around it.
    EXPECT_TRUE(TxUtilisateurs::NomADefinir(QStringLiteral(" administrateur (À DÉFINIR) ")));
    EXPECT_TRUE(f.EstAdmin);
    EXPECT_TRUE(f.MotDePasseAChanger);
    // A day count of 0 is how an absent date reads in these records: this password has never been
    // changed.
    EXPECT_EQ(f.MotDePasseChangeLe.Jours(), 0);
    EXPECT_TRUE(TxUtilisateurs::DoitChangerMotDePasse(id));

    // Only a first-run state: the empty password answers, and the new one
    // must be stored before anything else.
    const TxUtilisateur u = TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QString());
    EXPECT_EQ(u.Id, id);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::ChangerMotDePasse(id, QStringLiteral("court")); }),
              QStringLiteral("Le mot de passe doit comporter au moins 10 caractères."));
    // No session is open. The change is accepted because this account has just signed in and still
    // owes a new password; the refusal for length just above did not end that step.
    TxUtilisateurs::ChangerMotDePasse(id, QStringLiteral("Nouveau-Mot-2026"));
    EXPECT_FALSE(TxUtilisateurs::DoitChangerMotDePasse(id));
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QString()); }),
              QStringLiteral("Identifiant ou mot de passe incorrect."));
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QStringLiteral("Nouveau-Mot-2026")).Id, id);
    // Still without a session: the line above signed this same account in again, and its name is
    // still the placeholder. The spaces around the new name are deliberate input.
    TxUtilisateurs::PoserNom(id, QStringLiteral(" Marc Durand "));
    EXPECT_FALSE(TxUtilisateurs::NomADefinir(TxUtilisateurs::Lire(id).Nom));
}

// A typed password on the first account of a new dossier, which has none yet:
// the refusal says what to do, and counts no failure.
TEST_F(Comptes, PremierAdministrateurMotDePasseTape)
{
    const int32_t id = TxUtilisateurs::CreerAdministrateurInitial();
    ASSERT_GT(id, 0);
    const QString attendu = QStringLiteral("Ce compte n'a pas encore de mot de passe : laissez le champ vide et validez, puis "
                                           "choisissez le vôtre.");
    // Six tries, one more than the five failures that lock an account. If they were counted, the
    // answer would change before the end of the loop and the empty password below would be
    // refused.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QStringLiteral("Mon-Mot-2026")); }),
                  attendu);
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QString()).Id, id);
    // Once chosen, a wrong password is refused as any other.
    TxUtilisateurs::ChangerMotDePasse(id, QStringLiteral("Nouveau-Mot-2026"));
    // The special sentence belongs to an account that has no password yet. The same typed text now
    // gets the ordinary refusal.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("Administrateur"), QStringLiteral("Mon-Mot-2026")); }),
              QStringLiteral("Identifiant ou mot de passe incorrect."));
}

// Failures one to four are counted in ECHECS_CNX. The fifth writes the end of the lock in
// VERROU_JUSQUA and puts the count back to 0, so a zero count does not mean that nothing happened:
// the lock has to be read as well.
TEST_F(Comptes, CinqEchecsVerrouillentQuinzeMinutes)
{
    const int32_t id = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("faux")); }),
                  QStringLiteral("Identifiant ou mot de passe incorrect."));
        EXPECT_EQ(Entier(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), i);
    }
    EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("faux")), EZov);
    EXPECT_EQ(Entier(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), 0);
    // The server's clock sets the end.
    const int secondes = Entier(QStringLiteral("SELECT DATEDIFF(SECOND FROM LOCALTIMESTAMP TO VERROU_JUSQUA) FROM UTILISATEURS "
                                               "WHERE ID_UTILISATEUR = ?"),
                                {id});
    // Fifteen minutes are 900 seconds. The floor of 890 leaves ten seconds for the time spent
    // between the lock and this query; the ceiling needs no margin, as both times come from the
    // server's clock and the remainder can only shrink.
    EXPECT_GE(secondes, 14 * 60 + 50);
    EXPECT_LE(secondes, 15 * 60);
    EXPECT_TRUE(TxUtilisateurs::Lire(id).Verrouille);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'CNX_ECHEC' AND ID_UTILISATEUR = ?"), {id}), 5);

    // The hour is read from the stored lock and not computed from the clock here, which could fall
    // on the next minute. LPAD keeps two digits, so five past nine reads "09:05" as in the
    // message.
    const QString fin = Texte(QStringLiteral("SELECT LPAD(EXTRACT(HOUR FROM VERROU_JUSQUA), 2, '0') || ':' || "
                                             "LPAD(EXTRACT(MINUTE FROM VERROU_JUSQUA), 2, '0') FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"),
                              {id});
    const QString verrou = QStringLiteral("Compte temporairement verrouillé après plusieurs échecs. Nouvelle tentative possible à %1.").arg(fin);
    // The right and the wrong password get the same sentence: while the lock lasts, the answer
    // tells nothing about the password typed.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026")); }), verrou);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("faux")); }), verrou);
    // Nothing counted or journaled while locked.
    EXPECT_EQ(Entier(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), 0);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'CNX_ECHEC' AND ID_UTILISATEUR = ?"), {id}), 5);

    // After the end, the right password gets in and clears the lock.
    Connexion().DansTransaction([&] {
        // Moving the end one second into the past replaces a wait of fifteen minutes. The count is
        // set to 2 because it already stood at 0 since the lock, and the reset made by a
        // successful login would not show.
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET VERROU_JUSQUA = DATEADD(-1 SECOND TO LOCALTIMESTAMP), "
                                            "ECHECS_CNX = 2 WHERE ID_UTILISATEUR = ?"),
                             {id});
    });
    const TxUtilisateur u = TxUtilisateurs::Authentifier(QStringLiteral(" PAUL "), QStringLiteral("Vidange-2026"));
    EXPECT_EQ(u.Id, id);
    EXPECT_EQ(u.DerniereConnexion.Jours(), 0); // the previous login: none
    // The account returned by Authentifier carries the login before this one, while the record
    // read again already holds the time of this one.
    const TxFicheUtilisateur f = TxUtilisateurs::Lire(id);
    EXPECT_EQ(f.EchecsConnexion, 0);
    EXPECT_EQ(f.VerrouJusqua.Jours(), 0);
    EXPECT_GT(f.DerniereConnexion.Jours(), 0);
}

// Two failures at the same moment must both count. The other connection's update locks the row
// until its commit 300 ms later, so Authentifier has to wait and then add to the committed value:
// 1 + 1 = 2. Writing back a count read before the wait would leave 1.
TEST_F(Comptes, EchecsParallelesTousComptes)
{
    const int32_t id = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    // Another workstation holds the row while it counts its own failure.
    auto autre = AutrePoste();
    autre->Executer(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = ECHECS_CNX + 1 WHERE ID_UTILISATEUR = ?"), {id});
    std::thread fin([&] {
        QThread::msleep(300);
        // The empty block is there for the commit that ends it: it takes the pending update with
        // it and releases the row.
        autre->DansTransaction([] {});
    });
    EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("faux")), EZov);
    // The join has to come before the count is read and before the connection used by the thread
    // goes away. A std::thread destroyed while still joinable ends the whole program, so the check
    // above is one that does not leave the test when it fails.
    fin.join();
    EXPECT_EQ(Entier(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), 2);
}

TEST_F(Comptes, CodeInconnuMemeReponseMemeTemps)
{
    // A real stored form: 600000 iterations, as every new password gets;
    // and a form of an older version, at 210000, that no login opened yet.
    TxUtilisateurs::Creer(QStringLiteral("PAUL"), QStringLiteral("Paul"), QString(), QStringLiteral("Vidange-2026"), false, false);
    EXPECT_EQ(Entier(QStringLiteral("SELECT MDP_ITERATIONS FROM UTILISATEURS WHERE CODE = 'PAUL'")), 600000);
    CompteDeTest(QStringLiteral("ANCIEN"), QStringLiteral("Vidange-2026"), false, true, 210000);
    // Processor time of this thread, the quickest of a few tries of each:
    // the derivation is what must be spent alike, not a busy disk's commits.
    // Five tries and room to 1.8: a loaded machine's caches move a few tens
    // of percent; the faults are no derivation (near 0), two (near 2), or
    // an older form checked at its own count (near 0.35).
    auto cpu = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    };
    // All three start at the largest value, so the first measure replaces them whatever it is.
    qint64 inconnu = std::numeric_limits<qint64>::max(), faux = inconnu, ancien = inconnu;
    for (int i = 0; i < 5; ++i) {
        const struct {
            const char* Code;
            // A reference to the variables declared above: each try lowers the minimum kept
            // outside the loop, even though the rows themselves are const.
            qint64& Temps;
        } essais[] = {{"PERSONNE", inconnu}, {"PAUL", faux}, {"ANCIEN", ancien}};
        for (const auto& e : essais) {
            const qint64 t = cpu();
            EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QString::fromLatin1(e.Code), QStringLiteral("faux")); }),
                      QStringLiteral("Identifiant ou mot de passe incorrect."));
            e.Temps = std::min(e.Temps, cpu() - t);
        }
        // The lock-out would answer at once: the count starts again.
        Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = 0")); });
    }
    // The unknown code's time is the numerator. Answering it without any derivation would give a
    // ratio near 0, under the floor; checking the older form at its own count only would give
    // 600000 / 210000, about 2.9, over the ceiling.
    for (const qint64 t : {faux, ancien}) {
        const double rapport = double(inconnu) / double(t);
        EXPECT_GT(rapport, 0.6);
        EXPECT_LT(rapport, 1.8);
    }
    // A failed attempt leaves an older form as it was.
    EXPECT_EQ(Entier(QStringLiteral("SELECT MDP_ITERATIONS FROM UTILISATEURS WHERE CODE = 'ANCIEN'")), 210000);
}

// The password is known at a successful login: an older stored form takes
// the current count then, the password and its date of change unchanged.
TEST_F(Comptes, UneFormeAncienneSeRefaitALaConnexion)
{
    const int32_t id = CompteDeTest(QStringLiteral("ANCIEN"), QStringLiteral("Vidange-2026"), false, true, 210000);
    // The date of change and the salt are kept from before the login, the only moment they can be
    // read: the first must survive it and the second must not.
    const QString change = Texte(QStringLiteral("SELECT MDP_CHANGE_LE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id});
    const QString sel = Texte(QStringLiteral("SELECT MDP_SEL FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id});
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("ANCIEN"), QStringLiteral("Vidange-2026")).Id, id);
    EXPECT_EQ(Entier(QStringLiteral("SELECT MDP_ITERATIONS FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), IterationsPbkdf2);
    // A new salt shows that the stored form was really made again from the typed password, and not
    // just given another iteration count.
    EXPECT_NE(Texte(QStringLiteral("SELECT MDP_SEL FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), sel);
    EXPECT_EQ(Texte(QStringLiteral("SELECT MDP_CHANGE_LE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), change);
    // The new form opens with the same password only.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("ANCIEN"), QStringLiteral("Vidange-2026")).Id, id);
    // Only the case of the first letter differs, so this also checks that the new form was made
    // from the password exactly as typed.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("ANCIEN"), QStringLiteral("vidange-2026")); }),
              QStringLiteral("Identifiant ou mot de passe incorrect."));
    // A form at the current count is not made again.
    const QString cle = Texte(QStringLiteral("SELECT MDP_CLE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id});
    // With the count already current, a login must leave the key untouched; a key that differed
    // here would mean a rewrite at every sign-in.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("ANCIEN"), QStringLiteral("Vidange-2026")).Id, id);
    EXPECT_EQ(Texte(QStringLiteral("SELECT MDP_CLE FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), cle);
}

TEST_F(Comptes, SaisiesHostilesALaConnexion)
{
    CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    const QString incorrect = QStringLiteral("Identifiant ou mot de passe incorrect.");
    // Each input must end in the ordinary refusal, and not in a database error or a sentence of
    // its own. Only two rows use the code PAUL, which keeps that account under the five failures
    // that would change the answer. In the third row the \x01 escape stops at the U, as U is no
    // hexadecimal digit.
    const struct {
        QString Code, Mdp;
    } cas[] = {
        {QStringLiteral("PAUL"), QString()},
        {QStringLiteral("PAUL"), QString(10000, u'a')},
        {QStringLiteral("PA\x01UL"), QStringLiteral("Vidange-2026")},
        {QStringLiteral("PAUL' OR '1'='1"), QStringLiteral("x")},
        {QString(300, u'P'), QStringLiteral("Vidange-2026")},
        {QString(), QStringLiteral("Vidange-2026")},
    };
    for (const auto& c : cas)
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(c.Code, c.Mdp); }), incorrect) << c.Code.left(30).toStdString();
}

TEST_F(Comptes, CompteInactif)
{
    const int32_t id = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false, false);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026")); }),
              QStringLiteral("Ce compte est désactivé. Contactez l'administrateur."));
    EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("faux")), EZov);
    // One failure and not two: the right password on a disabled account is refused without being
    // counted, while the wrong one counts as it does on an active account.
    EXPECT_EQ(Entier(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {id}), 1);
}

TEST_F(Comptes, ControlesDeCreation)
{
    Admin();
    // The users' minimum is lowered to 4 to tell it apart from the administrators' 10: in the
    // table below, nine letters are too short for an administrator, and a user is refused only at
    // three.
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("4"));
    const QString pris = QStringLiteral("L'identifiant « CHEF » est déjà pris dans ce dossier.");
    // Each row has a single fault, so the expected sentence does not depend on the order in which
    // Creer makes its checks. A row with two would tie the test to that order.
    const struct {
        QString Code, Nom, Mdp;
        bool Admin, AChanger;
        QString Message;
    } cas[] = {
        {QStringLiteral("  "), QStringLiteral("X"), QStringLiteral("Abcdefghij"), false, false, QStringLiteral("L'identifiant est obligatoire.")},
        {QString(21, u'A'), QStringLiteral("X"), QStringLiteral("Abcdefghij"), false, false,
         QStringLiteral("L'identifiant tient en 20 caractères au plus.")},
        {QStringLiteral("A\tB"), QStringLiteral("X"), QStringLiteral("Abcdefghij"), false, false,
         QStringLiteral("L'identifiant ne peut pas contenir de caractère de contrôle.")},
        {QStringLiteral("JEAN"), QStringLiteral(" "), QStringLiteral("Abcdefghij"), false, false, QStringLiteral("Le nom est obligatoire.")},
        {QStringLiteral("JEAN"), QStringLiteral("Jean"), QStringLiteral("Abcdefghi"), true, false,
         QStringLiteral("Le mot de passe doit comporter au moins 10 caractères.")},
        {QStringLiteral("JEAN"), QStringLiteral("Jean"), QStringLiteral("abc"), false, false,
         QStringLiteral("Le mot de passe doit comporter au moins 4 caractères.")},
        {QStringLiteral("JEAN"), QStringLiteral("Jean"), QString(10000, u'a'), false, false,
         QStringLiteral("Le mot de passe tient en 256 caractères au plus.")},
        {QStringLiteral(" CHEF "), QStringLiteral("Autre"), QStringLiteral("Abcdefghij"), false, false, pris},
    };
    for (const auto& c : cas)
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Creer(c.Code, c.Nom, QString(), c.Mdp, c.Admin, c.AChanger); }), c.Message);
    // The one account is CHEF, made by Admin: none of the refused creations left a row.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS")), 1);

    // Everything here sits on a limit that must be accepted: a code of 20 characters and a
    // password of 4. The blank e-mail address is stored as NULL and not as spaces.
    const int32_t a = TxUtilisateurs::Creer(QString(20, u'A'), QStringLiteral("Vingt"), QStringLiteral("  "), QStringLiteral("Abcd"), false, false);
    EXPECT_GT(a, 0);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM UTILISATEURS WHERE ID_UTILISATEUR = ? AND EMAIL IS NULL"), {a}), 1);
    // The same nine letters were refused to an administrator in the table. They pass here because
    // the last argument makes the password one to be changed at the first sign-in.
    const int32_t b = TxUtilisateurs::Creer(QStringLiteral("NEUF"), QStringLiteral("Neuf"), QString(), QStringLiteral("Abcdefghi"), true, true);
    EXPECT_TRUE(TxUtilisateurs::DoitChangerMotDePasse(b));
}

TEST_F(Comptes, CleDejaDonneeParLeGenerateurReessayee)
{
    // Rows written with explicit ids the key generator will hand out next.
    Connexion().DansTransaction([&] {
        // The code and the name differ from those created below, so the key is the only thing that
        // can clash.
        Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM, ACTIF) VALUES (1, 'UN', 'Un', FALSE)"));
        Connexion().Executer(QStringLiteral("INSERT INTO UTILISATEURS (ID_UTILISATEUR, CODE, NOM, ACTIF) VALUES (2, 'DEUX', 'Deux', FALSE)"));
    });
    // The generator of a new database gives 1, then 2, both taken, then 3: one retry would not be
    // enough. This holds only while nothing in the test has drawn a key before, which is why no
    // administrator is created first.
    const int32_t id = TxUtilisateurs::Creer(QStringLiteral("TROIS"), QStringLiteral("Trois"), QString(), QStringLiteral("Abcdefghij"), false, false);
    EXPECT_EQ(id, 3);
}

TEST_F(Comptes, SeulUnAdministrateurActifGere)
{
    const int32_t chef = Admin();
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    Session().Fermer();
    OuvrirSessionDe(paul);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Deverrouiller(chef); }),
              QStringLiteral("La gestion des comptes est réservée aux administrateurs actifs de ce dossier."));
    // The same call again, this time for the kind of exception: a refusal for lack of rights, and
    // not just any error with that sentence.
    EXPECT_THROW(TxUtilisateurs::Deverrouiller(chef), EZovDroitRefuse);
    // An administrator demoted since his login.
    OuvrirSessionDe(chef);
    // The session was opened while CHEF was still an administrator and is not refreshed. The
    // refusal below therefore needs the rights to be read from the database at the time of the
    // call, and not from the session.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET EST_ADMIN = FALSE WHERE ID_UTILISATEUR = ?"), {chef});
    });
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Deverrouiller(paul); }),
              QStringLiteral("Votre compte n'est plus administrateur actif de ce dossier : il a été modifié depuis votre "
                             "connexion. Reconnectez-vous."));
}

TEST_F(Comptes, ModifierConflitsEtDernierAdministrateur)
{
    const int32_t chef = Admin();
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    TxFicheUtilisateur f = TxUtilisateurs::Lire(paul);
    // PAUL signs in elsewhere since the form was opened.
    TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"));
    f.Nom = QStringLiteral("Paul Martin");
    // A successful sign-in writes to the account's row, so the record read before it is out of
    // date even though nobody edited the account.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Modifier(f, {}); }),
              QStringLiteral("Ce compte a été modifié depuis son ouverture - par un autre poste, ou par sa propre connexion. "
                             "Rechargez-le avant d'enregistrer."));
    f = TxUtilisateurs::Lire(paul);
    f.Nom = QStringLiteral("Paul Martin");
    f.Code = QStringLiteral("PAULO");
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Modifier(f, {}); }),
              QStringLiteral("L'identifiant ne change pas après la création : il signe le journal et les documents."));
    // An empty code means that none was submitted and is accepted, unlike a different one.
    // Modifier then brings the caller's record up to date, which is how the code reads PAUL again
    // below.
    f.Code.clear();
    TxUtilisateurs::Modifier(f, {});
    EXPECT_EQ(f.Nom, QStringLiteral("Paul Martin"));
    EXPECT_EQ(f.Code, QStringLiteral("PAUL"));

    TxFicheUtilisateur moi = TxUtilisateurs::Lire(chef);
    moi.Actif = false;
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Modifier(moi, {}); }),
              QStringLiteral("Vous ne pouvez pas désactiver votre propre compte : un autre administrateur doit le faire."));
    // A refused change leaves the stored row as it was, so the same record can be tried again
    // without being read again. Actif goes back to true so that the lost administration is the
    // only thing refused.
    moi.Actif = true;
    moi.EstAdmin = false;
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Modifier(moi, {}); }),
              QStringLiteral("Vous ne pouvez pas vous retirer l'administration : un autre administrateur doit le faire."));

    // Without a session (sample dossier, script): the last administrator still stays.
    Session().Fermer();
    moi = TxUtilisateurs::Lire(chef);
    moi.Actif = false;
    // With no session there is no own account to protect, so this refusal comes from another rule:
    // PAUL is not an administrator, and disabling CHEF would leave the dossier without one.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Modifier(moi, {}); }),
              QStringLiteral("C'est le dernier administrateur actif de ce dossier : il ne peut être ni désactivé ni privé de "
                             "l'administration. Nommez d'abord un autre administrateur."));
}

TEST_F(Comptes, PromotionEtRetrogradation)
{
    const int32_t chef = Admin();
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("6"));
    TxFicheUtilisateur f = TxUtilisateurs::Lire(paul);
    f.EstAdmin = true;
    TxUtilisateurs::Modifier(f, {});
    // Modifier has updated the record in place. Promotion alone makes the account owe a new
    // password, although the users' minimum of 6 is under the 10 asked of administrators and
    // PAUL's present password has 12 characters.
    EXPECT_TRUE(f.MotDePasseAChanger);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MODIF' AND TABLE_CIBLE = 'UTILISATEURS' "
                                    "AND ID_CIBLE = ? AND DETAIL LIKE 'Devenu administrateur%'"),
                     {paul}),
              1);

    // Two administrators: one may demote the other, who gets the default rights.
    f.EstAdmin = false;
    // The record still comes from the previous Modifier, which refreshed it; a record older than
    // the row would be refused as out of date. The list names the modules that receive the default
    // rights, and "ventes" in lower case is stored as VENTES.
    TxUtilisateurs::Modifier(f, {QStringLiteral("ventes"), QStringLiteral("STOCK")});
    const TxDictionnaireDroits d = TxUtilisateurs::LireDroits(paul);
    ASSERT_EQ(d.size(), 2);
    EXPECT_EQ(d.value(QStringLiteral("VENTES")), (TxDroits{dVoir, dCreer, dModifier, dSupprimer, dValider, dExporter, dImprimer}));
    (void)chef;
}

TEST_F(Comptes, MotsDePasseEtLongueurMinimale)
{
    const int32_t chef = Admin();
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    EXPECT_EQ(TxUtilisateurs::LongueurMinMdpCompte(paul), 10);
    EXPECT_EQ(TxUtilisateurs::LongueurMinMdpCompte(chef), 10);
    // Written straight to the preferences, without the checks of ReglerLongueurMinMdp, to see how
    // odd values are read: 8 applies as it stands, 2 is raised to 4, and a word that is no number
    // gives the default of 10.
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("8"));
    EXPECT_EQ(TxUtilisateurs::LongueurMinMdpCompte(paul), 8);
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("2"));
    EXPECT_EQ(TxUtilisateurs::LongueurMinMdp(false), 4);
    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("huit"));
    EXPECT_EQ(TxUtilisateurs::LongueurMinMdp(false), 10);

    TxPreferences::Ecrire(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN"), QStringLiteral("8"));
    // The direct writes above may have left rows of their own under this label, so the count is
    // compared with itself and not with 0. Setting the value already in force must add nothing.
    const int avant = Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE LIBELLE_CIBLE = 'SECURITE.MDP_LONGUEUR_MIN'"));
    TxUtilisateurs::ReglerLongueurMinMdp(8);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE LIBELLE_CIBLE = 'SECURITE.MDP_LONGUEUR_MIN'")), avant);
    TxUtilisateurs::ReglerLongueurMinMdp(10);
    // Ten is the default, so the preference is removed and not stored as 10. The change from 8 is
    // journaled all the same.
    EXPECT_FALSE(TxPreferences::Existe(QStringLiteral("SECURITE.MDP_LONGUEUR_MIN")));
    EXPECT_EQ(Texte(QStringLiteral("SELECT DETAIL FROM JOURNAL_AUDIT WHERE LIBELLE_CIBLE = 'SECURITE.MDP_LONGUEUR_MIN' "
                                   "AND DETAIL IS NOT NULL")),
              QStringLiteral("Longueur minimale du mot de passe des utilisateurs : 8 -> 10"));
    // The first values outside the range on either side: 4 and 10 are themselves allowed.
    for (int n : {3, 11})
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::ReglerLongueurMinMdp(n); }),
                  QStringLiteral("La longueur minimale du mot de passe des utilisateurs se règle de 4 à 10 caractères."));

    // Lock lifted by a reset, which the holder must change when asked to.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = 3, VERROU_JUSQUA = DATEADD(10 MINUTE TO LOCALTIMESTAMP) "
                                            "WHERE ID_UTILISATEUR = ?"),
                             {paul});
    });
    TxUtilisateurs::ReinitialiserMotDePasse(paul, QStringLiteral("Provisoire-1"), true);
    EXPECT_TRUE(TxUtilisateurs::DoitChangerMotDePasse(paul));
    EXPECT_FALSE(TxUtilisateurs::Lire(paul).Verrouille);
    // A sign-in is the stronger proof that the lock is gone, since even the right password is
    // refused while one lasts.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Provisoire-1")).Id, paul);
    // A session whose account has gone.
    OuvrirSessionDe(4711);
    // The session must carry the same missing id. Otherwise the call would be refused because the
    // account is not the session's own, before its absence could be noticed.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::ChangerMotDePasse(4711, QStringLiteral("Abcdefghijk")); }),
              QStringLiteral("Ce compte n'existe plus."));
}

TEST_F(Comptes, MotDePasseActuelTroisEssaisParSession)
{
    const int32_t chef = Admin();
    EXPECT_EQ(TxUtilisateurs::EssaisRestants(), 3);
    // A right answer costs no try: the three wrong ones that follow still bring the remainder from
    // 3 to exactly 0.
    EXPECT_TRUE(TxUtilisateurs::VerifierMotDePasseActuel(QStringLiteral("Chef-de-garage-1")));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(TxUtilisateurs::VerifierMotDePasseActuel(QStringLiteral("faux")));
    EXPECT_EQ(TxUtilisateurs::EssaisRestants(), 0);
    // Three wrong answers make one journal row and not three.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'CNX_ECHEC' AND ID_UTILISATEUR = ?"), {chef}), 1);
    // Once the tries are used up, even the right password is refused. These tries are separate
    // from the failures of signing in: ECHECS_CNX stays at 0, so the account comes no nearer to
    // its lock.
    EXPECT_THROW(TxUtilisateurs::VerifierMotDePasseActuel(QStringLiteral("Chef-de-garage-1")), EZovDroitRefuse);
    EXPECT_EQ(Entier(QStringLiteral("SELECT ECHECS_CNX FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {chef}), 0);
    // A new sign-in starts with three tries.
    QThread::msleep(5);
    OuvrirSessionDe(chef);
    EXPECT_EQ(TxUtilisateurs::EssaisRestants(), 3);
    EXPECT_TRUE(TxUtilisateurs::VerifierMotDePasseActuel(QStringLiteral("Chef-de-garage-1")));
    Session().Fermer();
    // Without a session there is no account to check against: no try remains and the check raises
    // an error instead of answering false.
    EXPECT_EQ(TxUtilisateurs::EssaisRestants(), 0);
    EXPECT_THROW(TxUtilisateurs::VerifierMotDePasseActuel(QStringLiteral("x")), EZov);
}

TEST_F(Comptes, JournalDesModificationsDeCompte)
{
    const int32_t chef = Admin();
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    // Sets the account and workstation that sign the journal rows. A name unlike the session's own
    // shows where the row takes it from.
    PoserContexteSession(chef, QStringLiteral("POSTE-CHEF"));
    TxUtilisateurs::Deverrouiller(paul);
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_UTILISATEUR, POSTE, LIBELLE_CIBLE, DETAIL FROM JOURNAL_AUDIT "
                                                "WHERE ACTION = 'MODIF' AND TABLE_CIBLE = 'UTILISATEURS' AND ID_CIBLE = ? "
                                                "AND DETAIL = 'Compte deverrouille'"));
    q->Lier(0, paul);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(0).Entier(), chef);
    EXPECT_EQ(q->Champ(1).Texte(), QStringLiteral("POSTE-CHEF"));
    EXPECT_EQ(q->Champ(2).Texte(), QStringLiteral("PAUL Nom PAUL"));
    q.reset();
    // The holder's own change is signed by the account and this workstation.
    OuvrirSessionDe(paul);
    TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Nouveau-2026"));
    // The row must carry the workstation of the session opened just above, and not the POSTE-CHEF
    // set earlier for the administrator.
    EXPECT_EQ(Texte(QStringLiteral("SELECT POSTE FROM JOURNAL_AUDIT WHERE DETAIL = 'Mot de passe change par son titulaire' "
                                   "AND ID_UTILISATEUR = ?"),
                    {paul}),
              Session().Poste());
    // Neither the new password nor the former one may appear in the detail of any row, whatever
    // the action.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE DETAIL LIKE '%Nouveau-2026%' OR DETAIL LIKE '%Vidange%'")), 0);
}

// The login leaves its own row, signed by the account and the workstation,
// and no anonymous change of the account beside it; the lock-out says so in
// the failure's row.
TEST_F(Comptes, LaConnexionLaisseSaLigneEtAucuneModificationAnonyme)
{
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    const auto modifs = [&] {
        return Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'UTILISATEURS' AND ID_CIBLE = ? "
                                     "AND ACTION = 'MODIF'"),
                      {paul});
    };
    // Counted after the account is made, so that whatever its creation journaled is left out of
    // the comparison.
    const int avant = modifs();
    ASSERT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026")).Id, paul);
    TxUtilisateurs::JournaliserConnexion(paul, true, QStringLiteral("Ouverture de GARAGE"));
    // The constant brings the loop exactly to the failure that locks, so the last row written is
    // the one whose detail must mention the lock.
    for (int i = 0; i < TxUtilisateurs::EchecsAvantVerrou; ++i)
        EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("faux")), EZov);
    // The login and the failures do update the account's row, with its last login, its count and
    // its lock, yet none of that may appear as a change of the account.
    EXPECT_EQ(modifs(), avant);
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION IN ('CNX', 'CNX_ECHEC') "
                                    "AND (ID_UTILISATEUR IS NULL OR POSTE IS NULL)")),
              0);
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_UTILISATEUR, POSTE, DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'CNX'"));
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(0).Entier(), paul);
    EXPECT_EQ(q->Champ(1).Texte(), Session().Poste());
    EXPECT_EQ(q->Champ(2).Texte(), QStringLiteral("Ouverture de GARAGE"));
    q.reset();
    // The highest key is the latest failure, here the one that locked the account.
    EXPECT_EQ(Texte(QStringLiteral("SELECT FIRST 1 DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'CNX_ECHEC' ORDER BY ID_JOURNAL DESC")),
              QStringLiteral("Mot de passe incorrect : compte verrouillé 15 minutes"));
}

// A change of an account names who made it, from where, and each field it
// changed, before and after, in one row.
TEST_F(Comptes, UneModificationDeCompteNommeSesChamps)
{
    const int32_t chef = Admin();
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    const int32_t groupe = TxGroupes::Creer(QStringLiteral("ATELIER"), QString());
    PoserContexteSession(chef, QStringLiteral("POSTE-CHEF"));
    // Sets the function key expected in CLE_FONCTION below, so that the row also says from which
    // screen the change was made.
    PoserFonctionJournal(QStringLiteral("ADMIN.UTILISATEURS"));
    const int avant = Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'UTILISATEURS' AND ID_CIBLE = ?"),
                             {paul});
    TxFicheUtilisateur f = TxUtilisateurs::Lire(paul);
    f.Actif = false;
    f.Nom = QStringLiteral("Paul Martin");
    f.IdGroupe = groupe;
    TxUtilisateurs::Modifier(f, {});
    auto q = Connexion().Requete(QStringLiteral("SELECT ID_UTILISATEUR, POSTE, CLE_FONCTION, DETAIL FROM JOURNAL_AUDIT "
                                                "WHERE TABLE_CIBLE = 'UTILISATEURS' AND ID_CIBLE = ? ORDER BY ID_JOURNAL DESC"));
    // Newest first: the row read is that of the Modifier just above, whatever the account's
    // creation left before it.
    q->Lier(0, paul);
    ASSERT_TRUE(q->Ouvrir());
    EXPECT_EQ(q->Champ(0).Entier(), chef);
    EXPECT_EQ(q->Champ(1).Texte(), QStringLiteral("POSTE-CHEF"));
    EXPECT_EQ(q->Champ(2).Texte(), QStringLiteral("ADMIN.UTILISATEURS"));
    // Only the changed fields appear, each as "before -> after". Yes and no stand for the
    // booleans, and the group is given by its name, or "aucun" when there was none, and not by its
    // key.
    EXPECT_EQ(q->Champ(3).Texte(), QStringLiteral("Nom : Nom PAUL -> Paul Martin ; Actif : oui -> non ; Groupe : aucun -> ATELIER"));
    q.reset();
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'UTILISATEURS' AND ID_CIBLE = ?"),
                     {paul}),
              avant + 1);
    // Saved again unchanged: nothing to say.
    f = TxUtilisateurs::Lire(paul);
    TxUtilisateurs::Modifier(f, {});
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE TABLE_CIBLE = 'UTILISATEURS' AND ID_CIBLE = ?"),
                     {paul}),
              avant + 1);
}

TEST_F(Comptes, ListesEtSociete)
{
    // Passwords of one letter are possible because CompteDeTest does not apply the minimum length
    // that Creer enforces.
    CompteDeTest(QStringLiteral("ZOE"), QStringLiteral("x"), false);
    CompteDeTest(QStringLiteral("ALAIN"), QStringLiteral("x"), false);
    CompteDeTest(QStringLiteral("BOB"), QStringLiteral("x"), false, false);
    const auto l = TxUtilisateurs::ListerActifs();
    // BOB is inactive and so left out. ALAIN comes first although he was created after ZOE: the
    // list is sorted and does not follow the keys.
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].Code, QStringLiteral("ALAIN"));
    EXPECT_EQ(l[1].Libelle, QStringLiteral("Nom ZOE"));
    // An inactive account still holds its code, and the comparison respects case: "bob" is not
    // "BOB".
    EXPECT_TRUE(TxUtilisateurs::CodeExiste(QStringLiteral("BOB")));
    EXPECT_FALSE(TxUtilisateurs::CodeExiste(QStringLiteral("bob")));

    EXPECT_TRUE(TxUtilisateurs::SocieteActive().isEmpty());
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, ACTIF) VALUES ('OLD', 'Ancienne', FALSE)"));
        // ACTIF is left to the column's default, which must make the company active. The spaces
        // around the name are dropped when it is read, and a NULL EXEMPLE reads as false.
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE, DEVISE, EXEMPLE) VALUES ('GC', ' Garage du Centre ', 'EUR', NULL)"));
    });
    const auto s = TxUtilisateurs::SocieteActive();
    ASSERT_EQ(s.size(), 1);
    EXPECT_EQ(s[0].Code, QStringLiteral("GC"));
    EXPECT_EQ(s[0].RaisonSociale, QStringLiteral("Garage du Centre"));
    EXPECT_FALSE(s[0].Exemple);
}

TEST_F(Comptes, SeulLeTitulaireChangeSonMotDePasseEtSonNom)
{
    const int32_t chef = CompteDeTest(QStringLiteral("CHEF"), QStringLiteral("Chef-de-garage-1"), true);
    const int32_t paul = CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026"), false);
    const QString autrui = QStringLiteral(
        "Seul le titulaire d'un compte change ici son mot de passe ou son nom : un administrateur passe par la fiche du compte.");
    const QString sansSession = QStringLiteral(
        "Sans session ouverte, seul le compte qui vient de se connecter et doit changer son mot de passe peut être modifié.");
    // Unlike MessageDe_, this also requires the refusal to be an EZovDroitRefuse.
    const auto refus = [&](const std::function<void()>& f) { return zov::test::Refus<EZovDroitRefuse>(f); };

    // A session changes its own account only, administrator or not.
    OuvrirSessionDe(paul);
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(chef, QStringLiteral("Pris-par-paul-1")); }), autrui);
    EXPECT_EQ(refus([&] { TxUtilisateurs::PoserNom(chef, QStringLiteral("Paul")); }), autrui);
    TxUtilisateurs::PoserNom(paul, QStringLiteral("Paul Martin"));
    OuvrirSessionDe(chef);
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Pris-par-chef-1")); }), autrui);
    Session().Fermer();
    // Both sign-ins use the passwords of the beginning: the refused changes stored nothing. They
    // also leave PAUL as the last account signed in, which the next check needs.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Chef-de-garage-1")).Id, chef);
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026")).Id, paul);
    EXPECT_EQ(TxUtilisateurs::Lire(chef).Nom, QStringLiteral("Nom CHEF"));

    // No session: only the account that has just signed in, while it must
    // change its password.
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Sans-session-1")); }), sansSession);
    Connexion().DansTransaction([&] {
        // A date of change this old makes the password one that must be changed, which is the
        // second condition for acting without a session.
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET MDP_CHANGE_LE = TIMESTAMP '1900-01-01 00:00:00' "
                                            "WHERE ID_UTILISATEUR = ?"),
                             {paul});
    });
    // Now PAUL owes a change but CHEF signed in last, so PAUL is refused: owing a change is not
    // enough by itself.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Chef-de-garage-1")).Id, chef);
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Sans-session-1")); }), sansSession);
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026")).Id, paul);
    // PAUL now meets both conditions, but for his own account only: he still cannot touch CHEF's
    // password or name.
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(chef, QStringLiteral("Pris-sans-session-1")); }), sansSession);
    EXPECT_EQ(refus([&] { TxUtilisateurs::PoserNom(chef, QStringLiteral("Paul")); }), sansSession);
    // A failed login in between ends the step.
    EXPECT_THROW(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("faux")), EZov);
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Sans-session-1")); }), sansSession);
    // The failed login cancelled the earlier sign-in, so PAUL has to sign in again before the
    // change goes through.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("PAUL"), QStringLiteral("Vidange-2026")).Id, paul);
    TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Sans-session-1"));
    // Changed: the step is over.
    EXPECT_EQ(refus([&] { TxUtilisateurs::ChangerMotDePasse(paul, QStringLiteral("Encore-une-fois-1")); }), sansSession);
    EXPECT_EQ(refus([&] { TxUtilisateurs::PoserNom(paul, QStringLiteral("Paul")); }), sansSession);
    // CHEF's first password still opens his account after all the attempts made on it, and PAUL
    // keeps the name he set during his own session.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Chef-de-garage-1")).Id, chef);
    EXPECT_EQ(TxUtilisateurs::Lire(paul).Nom, QStringLiteral("Paul Martin"));
}

} // namespace
