/*
 * Exercises the way back in for an administrator who lost the password: a request code is drawn
 * from the account, support answers it with a code valid up to a given day, and that answer lets a
 * new password be set and leaves a journal line. The fixture plays both sides, holding the account
 * in an embedded database and a test support key that makes the answers. The tests follow one
 * unlock from end to end, then the refusals, then the list of recent unlocks and what reading it
 * costs.
 */
#include "core/Connexion.h"
#include "core/StatistiquesIndex.h"
#include "core/Utilisateurs.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/core/SignatureDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Outils.h"
#include "tests/support/Sql.h"

using namespace zov;
using namespace zov::test;

namespace {

class Deblocage : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // Must come first: the account and the company below are written to the database it opens.
        TestBaseEmbarquee::SetUp();
        FChef = CompteDeTest(QStringLiteral("CHEF"), QStringLiteral("Perdu-depuis-longtemps"), true);
        // The spaces around the name are deliberate: the request is expected to show it trimmed,
        // as "Garage du Centre".
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('GC', ' Garage du Centre ')"));
        });
        // Passed to the calls in place of the built-in keys, so that answers made by FSupport are
        // recognised.
        FCles = {FSupport.Cle()};
    }
    // Takes the day from the engine rather than from Qt, so the answers are dated by the
    // database's own calendar. RDB$DATABASE holds a single row, which makes the SELECT return one
    // value.
    QDate AujourdhuiServeur()
    {
        auto q = Connexion().Requete(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE"));
        q->Ouvrir();
        return q->Champ(0).Date().VersDate();
    }
    // Gives the message f was refused with, or "<rien>" when f went through, so success and
    // refusal are checked in the same way.
    QString MessageDe_(const std::function<void()>& f) { return zov::test::Refus(f); }
    SupportDeTest FSupport;
    QVector<TxClePublique> FCles;
    int32_t FChef = 0;
};

TEST_F(Deblocage, DemandeReponseEtNouveauMotDePasse)
{
    const TxDemandeDeblocage d = TxUtilisateurs::DemandeDeblocage(QStringLiteral(" CHEF "));
    EXPECT_EQ(d.Compte, QStringLiteral("CHEF"));
    EXPECT_EQ(d.Nom, QStringLiteral("Nom CHEF"));
    EXPECT_EQ(d.Dossier, QStringLiteral("Garage du Centre"));
    // The salt is part of the request code. A new password changes it, so an answer made for the
    // earlier code stops matching, which is what limits an answer to one use.
    const QString sel = Texte(QStringLiteral("SELECT MDP_SEL FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {FChef});
    EXPECT_EQ(d.Code, CodeDemande(QStringLiteral("rivura"), QStringLiteral("CHEF"), sel));

    const QDate aujourdhui = AujourdhuiServeur();
    const QString reponse = FSupport.Reponse(d.Code, aujourdhui);
    // The value returned is the last valid day carried by the answer, and that day itself is still
    // accepted.
    EXPECT_EQ(TxUtilisateurs::VerifierDeblocage(QStringLiteral("CHEF"), reponse, FCles), aujourdhui);

    // Puts the account under a lock with five minutes left to run. The login that follows succeeds
    // well within them, so Debloquer has to lift the lock as well as change the password.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE UTILISATEURS SET ECHECS_CNX = 3, VERROU_JUSQUA = DATEADD(5 MINUTE TO LOCALTIMESTAMP) "
                                            "WHERE ID_UTILISATEUR = ?"),
                             {FChef});
    });
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Debloquer(QStringLiteral("CHEF"), reponse, QStringLiteral("Neuf-12345"), FCles); }),
              QStringLiteral("<rien>"));
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Neuf-12345")).Id, FChef);
    // The new password is stored with the current iteration count, read back from the account's
    // row.
    EXPECT_EQ(Entier(QStringLiteral("SELECT MDP_ITERATIONS FROM UTILISATEURS WHERE ID_UTILISATEUR = ?"), {FChef}), IterationsPbkdf2);
    // The journal keeps the request code, not the answer, and writes the day as yyyy-MM-dd, while
    // the message on screen uses dd/MM/yyyy.
    EXPECT_EQ(Texte(QStringLiteral("SELECT DETAIL FROM JOURNAL_AUDIT WHERE ACTION = 'MDP_DEBLOCAGE'")),
              QStringLiteral("Mot de passe redonne par un code de deblocage du support (demande %1, code valable jusqu'au %2)")
                  .arg(GrouperCode(d.Code), aujourdhui.toString(QStringLiteral("yyyy-MM-dd"))));

    // Spent by its own use: the password, and so the request, changed.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Debloquer(QStringLiteral("CHEF"), reponse, QStringLiteral("Encore-12345"), FCles); }),
              QStringLiteral("Ce code de déblocage n'est pas celui de cette demande. Il ne vaut que pour le compte et le dossier de la "
                             "demande envoyée, et une seule fois : si le mot de passe a changé depuis, refaites une demande."));
    // The refused second attempt left the first new password in force.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Neuf-12345")).Id, FChef);

    // With an empty date the unlock just made is still listed, and a count of 1 shows that the
    // refused attempt added no line.
    const QStringList recents = TxUtilisateurs::DeblocagesRecents(DateHeure());
    ASSERT_EQ(recents.size(), 1);
    EXPECT_TRUE(recents[0].contains(QStringLiteral(", compte CHEF (Nom CHEF), depuis le poste ") + Session().Poste()))
        << recents[0].toStdString();
}

TEST_F(Deblocage, ReponsesRefusees)
{
    const TxDemandeDeblocage d = TxUtilisateurs::DemandeDeblocage(QStringLiteral("CHEF"));
    const QDate aujourdhui = AujourdhuiServeur();
    // Made with the right key for the right request, so its date is the one thing that can refuse
    // it. The message names that last valid day.
    const QString hier = FSupport.Reponse(d.Code, aujourdhui.addDays(-1));
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::VerifierDeblocage(QStringLiteral("CHEF"), hier, FCles); }),
              QStringLiteral("Ce code de déblocage n'est plus valable depuis le %1. Refaites une demande au support.")
                  .arg(aujourdhui.addDays(-1).toString(QStringLiteral("dd/MM/yyyy"))));
    const QString bonne = FSupport.Reponse(d.Code, aujourdhui);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::VerifierDeblocage(QStringLiteral("CHEF"), bonne.left(108), FCles); }),
              QStringLiteral("Ce code de déblocage est incomplet ou mal recopié : collez-le en entier, tel que le support l'a envoyé."));
    // The built-in keys do not know the test key; another key of the list does not either.
    SupportDeTest autre;
    // One sentence serves three causes checked below: a key missing from the list, a list holding
    // another key, and another account.
    const QString pasLaBonne = QStringLiteral("Ce code de déblocage n'est pas celui de cette demande. Il ne vaut que pour le compte et "
                                              "le dossier de la demande envoyée, et une seule fois : si le mot de passe a changé "
                                              "depuis, refaites une demande.");
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::VerifierDeblocage(QStringLiteral("CHEF"), bonne, {}); }), pasLaBonne);
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::VerifierDeblocage(QStringLiteral("CHEF"), bonne, {autre.Cle()}); }), pasLaBonne);
    // An answer made for another account.
    const int32_t second = CompteDeTest(QStringLiteral("SECOND"), QStringLiteral("x"), true);
    (void)second;
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::VerifierDeblocage(QStringLiteral("SECOND"), bonne, FCles); }), pasLaBonne);

    // A short new password is refused before the answer is looked at.
    EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::Debloquer(QStringLiteral("CHEF"), QStringLiteral("n'importe quoi"), QStringLiteral("Court-123"), FCles); }),
              QStringLiteral("Le mot de passe doit comporter au moins 10 caractères."));
    // None of the refusals above may leave an unlock line in the journal.
    EXPECT_EQ(Entier(QStringLiteral("SELECT COUNT(*) FROM JOURNAL_AUDIT WHERE ACTION = 'MDP_DEBLOCAGE'")), 0);
}

TEST_F(Deblocage, SeulUnAdministrateurActifDemande)
{
    // PAUL is active but no administrator, ANCIEN is an administrator but inactive: each fails one
    // of the two conditions.
    CompteDeTest(QStringLiteral("PAUL"), QStringLiteral("x"), false);
    CompteDeTest(QStringLiteral("ANCIEN"), QStringLiteral("x"), true, false);
    const QString attendu =
        QStringLiteral("Le mot de passe d'un compte est redonné par un administrateur du dossier, depuis Administration puis "
                       "Utilisateurs et droits : contactez la personne qui gère les comptes de votre société.\r\n\r\n"
                       "Si c'est l'administrateur lui-même qui a perdu le sien, choisissez son compte, puis cliquez de nouveau "
                       "sur « Mot de passe oublié » : le support pourra le débloquer.");
    // The last code holds a control character. Its literal is cut in two because a hexadecimal
    // escape takes every hex digit that follows, and E and F would be read as part of it.
    for (const QString& code : {QStringLiteral("PAUL"), QStringLiteral("ANCIEN"), QStringLiteral("PERSONNE"), QStringLiteral(" "),
                                QStringLiteral("CH\x7F" "EF")})
        EXPECT_EQ(MessageDe_([&] { TxUtilisateurs::DemandeDeblocage(code); }), attendu) << code.toStdString();
}

TEST_F(Deblocage, DeblocagesRecentsQuatreVingtDixJours)
{
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, ID_CIBLE, POSTE) "
                                            "VALUES (DATEADD(-200 DAY TO LOCALTIMESTAMP), 'MDP_DEBLOCAGE', ?, 'VIEUX')"),
                             {FChef});
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, ID_CIBLE, POSTE) "
                                            "VALUES (TIMESTAMP '2026-01-02 08:07:00', 'MDP_DEBLOCAGE', ?, NULL)"),
                             {FChef});
        // Moves the second line to ten days ago. The NULL workstation singles it out, so the line
        // of 200 days ago stays where it is.
        Connexion().Executer(QStringLiteral("UPDATE JOURNAL_AUDIT SET HORODATAGE = DATEADD(-10 DAY TO LOCALTIMESTAMP) "
                                            "WHERE POSTE IS NULL AND ACTION = 'MDP_DEBLOCAGE'"));
    });
    // Asking for 365 days still leaves out the line of 200 days ago: the list goes back 90 days at
    // most, whatever the date given.
    const QStringList l = TxUtilisateurs::DeblocagesRecents(DateHeure::Maintenant() - 365);
    ASSERT_EQ(l.size(), 1);
    // A NULL workstation is shown as "?". The date in between is left unchecked because it moves
    // with the clock.
    EXPECT_TRUE(l[0].endsWith(QStringLiteral("compte CHEF (Nom CHEF), depuis le poste ?"))) << l[0].toStdString();
    EXPECT_TRUE(l[0].startsWith(QStringLiteral("le "))) << l[0].toStdString();
    EXPECT_TRUE(TxUtilisateurs::DeblocagesRecents(DateHeure::Maintenant() - 1).isEmpty());
}

// The unlocks since the last login are read by their action, never by the
// journal's days: the program asks at each administrator's login, and the
// journal of a big dossier writes thousands of lines a day.
TEST_F(Deblocage, DeblocagesRecentsLusParLeurAction)
{
    Connexion().DansTransaction([&] {
        // Writes 3000 ordinary lines one minute apart, about 50 hours back. The unlock, a day old,
        // sits in their midst, so a search by date would have to go through them.
        Connexion().Executer(QStringLiteral("EXECUTE BLOCK AS DECLARE I INTEGER = 0; BEGIN WHILE (I < 3000) DO BEGIN "
                                            "INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, TABLE_CIBLE, ID_CIBLE) "
                                            "VALUES (DATEADD(-:I MINUTE TO LOCALTIMESTAMP), 'MODIF', 'TIERS', :I); I = I + 1; END END"));
        Connexion().Executer(QStringLiteral("INSERT INTO JOURNAL_AUDIT (HORODATAGE, ACTION, ID_CIBLE, POSTE) "
                                            "VALUES (DATEADD(-1 DAY TO LOCALTIMESTAMP), 'MDP_DEBLOCAGE', ?, 'ATELIER')"),
                             {FChef});
    });
    // The order matters: the pass with the model's statistics has to run before they are
    // recalculated. The cost must stay low in both, since statistics can change the plan the
    // engine picks.
    for (const bool aJour : {false, true}) {
        SCOPED_TRACE(aJour ? "statistiques à jour" : "statistiques du modèle");
        if (aJour)
            RecalculerStatistiquesIndex(Connexion());
        // The counter is cumulative, so the cost is a difference: fewer than 10 reads out of 3001
        // lines.
        const qint64 avant = LecturesDeLaTable(QStringLiteral("JOURNAL_AUDIT"));
        EXPECT_EQ(TxUtilisateurs::DeblocagesRecents(DateHeure::Maintenant() - 30).size(), 1);
        EXPECT_LT(LecturesDeLaTable(QStringLiteral("JOURNAL_AUDIT")) - avant, 10);
    }
}

} // namespace
