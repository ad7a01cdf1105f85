// The login against the test server: an account the server refuses, a
// dossier another workstation holds, and an upgrade another process runs.
#include "core/Connexion.h"
#include "core/Postes.h"
#include "tests/core/PosteDeTest.h"
#include "tests/maintenance/RacineDeTest.h"
#include "tests/ui/shell/RepondeurEssai.h"
#include "ui/shell/Demarrage.h"
#include "ui/shell/EntreeMiseANiveau.h"
#include "ui/shell/Login.h"

#include <QFileInfo>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Checks what the login says and does when the server or another workstation stands in its way.
// The tests are skipped unless ZOV_FB_SERVEUR is set; otherwise SetUp makes a dossier in server
// mode and points the config at it. For the conflicts, a PosteDeTest obeys text commands to open
// the same dossier or to mark an upgrade, while this process goes through TfrmLogin or
// ControlerEntree. Results are read from the banner and from the dialogs that TxRepondeur records.
bool ServeurDisponible() { return !qEnvironmentVariableIsEmpty("ZOV_FB_SERVEUR"); }

class ConnexionServeur : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Skipping here leaves SetUp at once and the test body does not run, so FRacine stays null
        // without being used. TearDown still runs, with nothing opened.
        if (!ServeurDisponible())
            GTEST_SKIP() << "serveur de test absent (tools/tester.sh)";
        FRacine = std::make_unique<RacineDeTest>(ModeBase::Serveur);
        FDemo = FRacine->Creer(QStringLiteral("DEMO"), QStringLiteral("Garage de démonstration"));
        FRacine->EcrireConfig(FDemo.Chemin);
    }
    void TearDown() override { Connexion().Fermer(); }
    std::unique_ptr<RacineDeTest> FRacine;
    TxDossier FDemo;
};

TEST_F(ConnexionServeur, UnCompteQueLeServeurRefuseEstNomme)
{
    const QString config = TxConnexion::CheminConfig();
    QString t = QString::fromUtf8(ConfigDeTest::Lire(config));
    // The pattern stops at the line break, so only this value changes and the other lines of the
    // config stay as they were.
    t.replace(QRegularExpression(QStringLiteral("Utilisateur=[^\n]*")), QStringLiteral("Utilisateur=ZOV_INCONNU"));
    ConfigDeTest::EcrireTexte(config, t);
    QStringList boites;
    // Records the text instead of showing a box that would wait for an answer. It holds a
    // reference to the local list, so it must be removed before the test returns.
    SurBoiteDemarrage = [&boites](TxBoiteDemarrage, const QString& texte) {
        boites << texte;
        return false;
    };
    // Said in the login, with the server it asked; nothing ends before it.
    EXPECT_TRUE(OuvrirBaseAuDemarrage());
    SurBoiteDemarrage = nullptr;
    EXPECT_TRUE(boites.isEmpty()) << boites.join(u'\n').toStdString();
    TfrmLogin f;
    // Nothing is typed: preparing the form is enough to put the refusal in the banner.
    f.PreparerSaisie();
    const QString dit = f.lblBanniere->Texte();
    EXPECT_TRUE(dit.contains(QStringLiteral("Le serveur Firebird ne reconnaît pas le compte ZOV_INCONNU, ou plus son mot de passe.")))
        << dit.toStdString();
    EXPECT_TRUE(dit.contains(QStringLiteral("son mot de passe dans ") + config)) << dit.toStdString();
    EXPECT_TRUE(dit.contains(QStringLiteral("\nBase : ") + FDemo.Chemin + QStringLiteral(" sur le serveur "))) << dit.toStdString();
    EXPECT_FALSE(dit.contains(QStringLiteral("installateur")));
}

TEST_F(ConnexionServeur, UnDossierOuvertAilleursNeSeSupprimePas)
{
    // This process holds the dossier too, yet the banner below must count 1 other workstation: its
    // own connection is left out.
    Connexion().Ouvrir(TxConnexion::ParamsDossier(FDemo.Chemin));
    PosteDeTest autre(FDemo.Chemin);
    ASSERT_TRUE(autre.Demarre());
    ASSERT_TRUE(autre.Commande(QStringLiteral("ouvrir ") + FDemo.Chemin).startsWith(QStringLiteral("OK")));
    TxRepondeur boites;
    TfrmLogin f;
    f.PreparerSaisie();
    f.SupprimerDossierClick();
    EXPECT_TRUE(boites.Vus.isEmpty()); // refused before any question
    const QString banniere = f.lblBanniere->Texte();
    EXPECT_TRUE(banniere.startsWith(QStringLiteral("Ce dossier est ouvert sur 1 autre poste ("))) << banniere.toStdString();
    // The refusal must come before anything is removed from the disk.
    EXPECT_TRUE(QFileInfo::exists(FDemo.Repertoire));
}

TEST_F(ConnexionServeur, OnReessaieQuandLaMiseANiveauDUnAutreEstFinie)
{
    Connexion().Ouvrir(TxConnexion::ParamsDossier(FDemo.Chemin));
    PosteDeTest autre(FDemo.Chemin);
    ASSERT_TRUE(autre.Demarre());
    ASSERT_TRUE(autre.Commande(QStringLiteral("ouvrir ") + FDemo.Chemin).startsWith(QStringLiteral("OK")));
    // Marks the other session as upgrading; the same command with a dash takes the mark away.
    ASSERT_TRUE(autre.Commande(QStringLiteral("contexte 1 ZOV_MISE_A_NIVEAU 1")).startsWith(QStringLiteral("OK")));
    // Its process has no window on this desktop: elsewhere for the notice.
    TxRepondeur boites;
    // Runs when the notice appears. The mark is cleared before the retry button's result is
    // returned, so the next check finds the dossier free; in the other order the notice would come
    // back.
    boites.Puis([&autre](QDialog* d) {
        EXPECT_EQ(autre.Commande(QStringLiteral("contexte 1 ZOV_MISE_A_NIVEAU -")).left(2), QStringLiteral("OK"));
        for (TZov_Bouton* b : d->findChildren<TZov_Bouton*>())
            if (b->Libelle() == QStringLiteral("Réessayer"))
                return b->ModalResult();
        // Without a retry button the notice is cancelled, and the test fails on its checks instead
        // of waiting.
        return int(mrCancel);
    });
    // Starts as true, so that false afterwards shows ControlerEntree wrote it.
    bool quitter = true;
    EXPECT_TRUE(ControlerEntree(quitter));
    EXPECT_FALSE(quitter);
    // A single dialog means that the retry went through without a second notice.
    ASSERT_EQ(boites.Vus.size(), 1);
    EXPECT_TRUE(boites.Vu(QStringLiteral("Ce dossier est en cours de mise à niveau sur le poste ")));
}

} // namespace
