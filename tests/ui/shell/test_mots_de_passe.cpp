// The password dialogs on a real dossier: one's own change and its three
// attempts, the choice forced at login, an administrator's reset, the rule
// of lengths, and the unlock with a code of a test support key.
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "tests/core/ComptesDeTest.h"
#include "tests/core/SignatureDeTest.h"
#include "tests/support/BaseDeTest.h"
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/shell/MotsDePasse.h"

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the dialog tests: a fresh base with one company and two accounts. The dialogs run
// for real, so a test queues its answers in FBoites before it calls the function that opens them.
class MotsDePasse : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // Comes first, since the insert and the two accounts below are written through
        // Connexion().
        TestBaseEmbarquee::SetUp();
        Connexion().DansTransaction([] {
            Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (CODE, RAISON_SOCIALE) VALUES ('GC', 'Garage du Centre')"));
        });
        // CHEF is the account that the support unlock accepts, EMPLOYE the one it turns away. Both
        // ids are kept so that a test can check which account a password opens.
        FChef = CompteDeTest(QStringLiteral("CHEF"), QStringLiteral("Chef-actuel-1"), true);
        FEmploye = CompteDeTest(QStringLiteral("EMPLOYE"), QStringLiteral("Employe-actuel"), false);
        // Puts the test key in place of the keys that sign unlock codes, so a reply made by
        // FSupport is accepted.
        SurClesDeblocage = [this] { return QVector<TxClePublique>{FSupport.Cle()}; };
    }
    void TearDown() override
    {
        // The function above captured this; left in place, it would point to a destroyed fixture
        // once the test ends.
        SurClesDeblocage = nullptr;
        // The session is shared by the whole process: left open, it would leave the next test
        // signed in to an account of a base that is gone.
        Session().Fermer();
        TestBaseEmbarquee::TearDown();
    }
    void Entrer(const QString& code, const QString& mdp) { Session().Ouvrir(TxUtilisateurs::Authentifier(code, mdp)); }
    // Reads the message shown under a named field. There is no null check, so the dialog must hold
    // a TZov_Champ with exactly that object name.
    static QString Message(QDialog* d, const char* champ) { return d->findChild<TZov_Champ*>(QString::fromLatin1(champ))->Message(); }

    SupportDeTest FSupport;
    // Plays the queued answers in order, one for each showing of a dialog, and keeps what was
    // shown in Vus.
    TxRepondeur FBoites;
    int32_t FChef = 0, FEmploye = 0;
};

using Saisie = QList<QPair<QString, QString>>;
// The new password and its confirmation agree and differ from the current one, so the current one
// is the sole reason for a refusal.
const Saisie FauxActuel{{QStringLiteral("actuel"), QStringLiteral("pas-le-bon")},
                        {QStringLiteral("nouveau"), QStringLiteral("Nouveau-12345")},
                        {QStringLiteral("confirmation"), QStringLiteral("Nouveau-12345")}};

TEST_F(MotsDePasse, TroisActuelsFauxFermentLaBoite)
{
    Entrer(QStringLiteral("CHEF"), QStringLiteral("Chef-actuel-1"));
    QStringList messages;
    // Each showing after the first notes the message left under the current field.
    for (int i = 0; i < 3; ++i)
        FBoites.Puis([&messages, i](QDialog* d) {
            // The first showing has no earlier failure to report. The second reads "2 essais" and
            // the third "1 essai"; the third failure closes the box with an alert, which is why
            // two messages are expected and not three.
            if (i > 0)
                messages << Message(d, "actuel");
            for (const auto& [nom, texte] : FauxActuel)
                d->findChild<TZov_Champ*>(nom)->SetTexte(texte);
            return int(mrOk);
        });
    EXPECT_FALSE(xChangerMonMotDePasse());
    EXPECT_EQ(messages, (QStringList{QStringLiteral("Ce n'est pas le mot de passe actuel - encore 2 essais"),
                                     QStringLiteral("Ce n'est pas le mot de passe actuel - encore 1 essai")}));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("3 essais manqués : la boîte se referme, et rien n'a changé.")));
    // Next time, only the alert.
    FBoites.Vus.clear();
    // No answer is queued here: the count of misses outlives the box, so the call must stop at its
    // alert without asking for anything.
    EXPECT_FALSE(xChangerMonMotDePasse());
    ASSERT_EQ(FBoites.Vus.size(), 1);
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("3 essais manqués depuis votre connexion : reconnectez-vous pour changer votre mot de passe.")));
    // The old password still opens the account: three misses change nothing and do not bar signing
    // in.
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Chef-actuel-1")).Id, FChef);
}

TEST_F(MotsDePasse, LeNouveauDoitDiffererAvantToutAccesAuxDonnees)
{
    Entrer(QStringLiteral("CHEF"), QStringLiteral("Chef-actuel-1"));
    QString message;
    FBoites.Saisir({{QStringLiteral("actuel"), QStringLiteral("Chef-actuel-1")},
                    {QStringLiteral("nouveau"), QStringLiteral("Chef-actuel-1")},
                    {QStringLiteral("confirmation"), QStringLiteral("Chef-actuel-1")}});
    // A refused entry shows the dialog again, so the reason is read on this second showing.
    // Cancelling then ends the loop, and the function returns false.
    FBoites.Puis([&message](QDialog* d) {
        message = Message(d, "nouveau");
        return int(mrCancel);
    });
    EXPECT_FALSE(xChangerMonMotDePasse());
    EXPECT_EQ(message, QStringLiteral("Il doit différer du mot de passe actuel"));
    // Three is the full allowance: the first test shows two left after a single miss.
    EXPECT_EQ(TxUtilisateurs::EssaisRestants(), 3); // nothing was checked
    // A right current password changes it.
    FBoites.Saisir({{QStringLiteral("actuel"), QStringLiteral("Chef-actuel-1")},
                    {QStringLiteral("nouveau"), QStringLiteral("Chef-nouveau-2")},
                    {QStringLiteral("confirmation"), QStringLiteral("Chef-nouveau-2")}});
    EXPECT_TRUE(xChangerMonMotDePasse());
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Votre mot de passe est changé.")));
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Chef-nouveau-2")).Id, FChef);
}

TEST_F(MotsDePasse, LeMotDePasseDonneALaConnexionNeResertPas)
{
    QString message;
    FBoites.Saisir({{QStringLiteral("nouveau"), QStringLiteral("Employe-actuel")}, {QStringLiteral("confirmation"), QStringLiteral("Employe-actuel")}});
    FBoites.Puis([&message](QDialog* d) {
        message = Message(d, "nouveau");
        return int(mrCancel);
    });
    // No session is open at this point. The password just typed at login comes in as the third
    // argument, so the dialog has no "actuel" field and compares the new one with that argument.
    EXPECT_FALSE(xImposerNouveauMotDePasse(FEmploye, QStringLiteral("Nom EMPLOYE"), QStringLiteral("Employe-actuel")));
    EXPECT_EQ(message, QStringLiteral("Il doit différer du mot de passe actuel"));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Bonjour Nom EMPLOYE.")));
}

TEST_F(MotsDePasse, UneReinitialisationSansLaCaseNImposeRien)
{
    Entrer(QStringLiteral("CHEF"), QStringLiteral("Chef-actuel-1"));
    FBoites.Puis([](QDialog* d) {
        // Set explicitly, so the result doesn't depend on the state in which the box opens.
        d->findChild<TZov_Case*>(QStringLiteral("option"))->SetCoche(false);
        d->findChild<TZov_Champ*>(QStringLiteral("nouveau"))->SetTexte(QStringLiteral("Donne-1234"));
        d->findChild<TZov_Champ*>(QStringLiteral("confirmation"))->SetTexte(QStringLiteral("Donne-1234"));
        return int(mrOk);
    });
    EXPECT_TRUE(xReinitialiserMotDePasse(TxUtilisateurs::Lire(FEmploye)));
    EXPECT_FALSE(TxUtilisateurs::DoitChangerMotDePasse(FEmploye));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Le mot de passe de Nom EMPLOYE est réinitialisé.")));
}

TEST_F(MotsDePasse, LaRegleInchangeeNeDitRien)
{
    Entrer(QStringLiteral("CHEF"), QStringLiteral("Chef-actuel-1"));
    // OK with nothing touched. The single entry in Vus below is the dialog itself, so no
    // confirmation followed it.
    FBoites.Puis([](QDialog*) { return int(mrOk); });
    EXPECT_FALSE(xReglerRegleMdp());
    EXPECT_EQ(FBoites.Vus.size(), 1);
    FBoites.Puis([](QDialog* d) {
        // Found by type alone, which relies on the dialog having a single drop-down list.
        d->findChild<TZov_ListeDeroulante*>()->SetValeur(QStringLiteral("8"));
        return int(mrOk);
    });
    EXPECT_TRUE(xReglerRegleMdp());
    EXPECT_EQ(TxUtilisateurs::LongueurMinMdp(false), 8);
}

TEST_F(MotsDePasse, UnCompteOrdinaireNeSeDebloquePasParLeSupport)
{
    // Refused before any request is shown: the one box seen is the alert, and no answer was
    // queued.
    EXPECT_FALSE(xDebloquerAdministrateur(QStringLiteral("EMPLOYE")));
    ASSERT_EQ(FBoites.Vus.size(), 1);
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("le mot de passe d'un compte est redonné par un administrateur du dossier")));
}

TEST_F(MotsDePasse, UnCodeCollePuisUnNouveauMotDePasseAbandonne)
{
    // The request is made ahead of the dialog, because the reply has to be signed for its code
    // before the answers are queued.
    const TxDemandeDeblocage d = TxUtilisateurs::DemandeDeblocage(QStringLiteral("CHEF"));
    // The reply also depends on a date, taken from the database and not from the clock of the
    // test. RDB$DATABASE holds one row, so the first field is read straight after opening.
    auto q = Connexion().Requete(QStringLiteral("SELECT CURRENT_DATE FROM RDB$DATABASE"));
    q->Ouvrir();
    const QString reponse = FSupport.Reponse(d.Code, q->Champ(0).Date().VersDate());
    QString demande, codeGarde, messageVide;
    // Blanks only: asked to paste first.
    FBoites.Puis([&demande](QDialog* dlg) {
        // Copied out during the showing, as the dialog may be gone when the checks run.
        demande = dlg->findChild<TZov_Memo*>(QStringLiteral("demande"))->Texte();
        dlg->findChild<TZov_Memo*>(QStringLiteral("code"))->SetTexte(QStringLiteral("  \n "));
        return int(mrOk);
    });
    // The code with blanks and line breaks around it.
    FBoites.Puis([&messageVide, reponse](QDialog* dlg) {
        messageVide = dlg->findChild<TZov_Memo*>(QStringLiteral("code"))->Message();
        // The padding imitates a paste from a mail; the code must be accepted in spite of it.
        dlg->findChild<TZov_Memo*>(QStringLiteral("code"))->SetTexte(QStringLiteral("\n  ") + reponse + QStringLiteral("  \r\n"));
        return int(mrOk);
    });
    FBoites.Puis([](QDialog*) { return int(mrCancel); }); // the new password given up
    FBoites.Puis([&codeGarde](QDialog* dlg) {
        // Giving up the new password leads back to the request with the code still in its field.
        // OK is pressed without pasting again, so the same code must serve a second time.
        codeGarde = dlg->findChild<TZov_Memo*>(QStringLiteral("code"))->Texte();
        return int(mrOk);
    });
    FBoites.Saisir({{QStringLiteral("nouveau"), QStringLiteral("Retrouve-12345")}, {QStringLiteral("confirmation"), QStringLiteral("Retrouve-12345")}});
    EXPECT_TRUE(xDebloquerAdministrateur(QStringLiteral("CHEF")));
    EXPECT_EQ(messageVide, QStringLiteral("Collez d'abord le code reçu du support"));
    // Looks for the code inside the text, since the pasted blanks may still surround it.
    EXPECT_TRUE(codeGarde.contains(reponse));
    EXPECT_TRUE(demande.contains(QStringLiteral("Code de demande : ")));
    EXPECT_TRUE(demande.contains(QStringLiteral("Compte : CHEF (Nom CHEF)")));
    EXPECT_TRUE(FBoites.Vu(QStringLiteral("Le mot de passe de CHEF est changé. Entrez maintenant avec lui.")));
    EXPECT_EQ(TxUtilisateurs::Authentifier(QStringLiteral("CHEF"), QStringLiteral("Retrouve-12345")).Id, FChef);
}

TEST(CourrielDeblocage, LaDemandeVaEnPourcentsAuSupport)
{
    const QString lien = LienCourrielDeblocage(QStringLiteral("Code de demande : AB CD\r\nCompte : CHEF"));
    EXPECT_TRUE(lien.startsWith(QStringLiteral("mailto:") + CourrielSupport() + QStringLiteral("?subject=Zov%20Rorade%20-%20mot%20de%20passe")));
    EXPECT_TRUE(lien.contains(QStringLiteral("&body=Code%20de%20demande%20%3A%20AB%20CD%0D%0ACompte%20%3A%20CHEF")));
    // In a mailto link a plus sign stands for itself, so blanks written as "+" would show up as
    // such in the mail; they must be %20.
    EXPECT_FALSE(lien.contains(u'+'));
}

} // namespace
