// The mail settings form: the dossier's page and the account's, which
// settings win, the checks, what a save stores (in one transaction), the
// dossier page without its right, and the test message sent to the SMTP peer.
#include "screens/29-settings/Compteurs.h"
#include "screens/29-settings/FicheMessagerie.h"
#include "screens/29-settings/data/TextesReglages.h"
#include "core/Connexion.h"
#include "core/Session.h"
#include "core/Utilisateurs.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/screens/29-settings/Boites.h"
#include "tests/support/BaseDeTest.h"
#include "tests/support/Texte.h"
#include "tests/ui/foundation/support/FenetreEssai.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/Nombre.h"
#include "ui/foundation/PetitsControles.h"
#include "ui/foundation/Theme.h"

#include <QCoreApplication>

#include <memory>

using namespace zov;
using namespace zov::test;

namespace {

// Fixture for the mail form tests. It opens a session as the administrator account created in
// SetUp, then shows the form in a test window. FBoites collects the dialogs that appear and
// supplies their answers, so no test waits for a person. A test that needs fewer rights calls
// Session again before Ouvrir.
class FicheMessagerie : public TestBaseEmbarquee {
protected:
    TxEtatUi FEtat;
    std::unique_ptr<TxFenetreEssai> FFenetre;
    std::unique_ptr<TxBoites> FBoites;
    int32_t FId = 0;

    // The order counts: the account is created first because Session copies FId into the signed-in
    // user, and a failed creation stops here. Pixel density and work area are forced so that the
    // layout does not depend on the machine running the tests.
    void SetUp() override
    {
        TestBaseEmbarquee::SetUp();
        ForcerPixelsParPouce(96);
        ForcerZoneDeTravail(QRect(0, 0, 1600, 1000));
        FId = TxUtilisateurs::Creer(QStringLiteral("camille"), QStringLiteral("Camille Martin"), {},
                                    QStringLiteral("Camille-mdp-2026"), true, false);
        ASSERT_GT(FId, 0);
        Session(true);
        InstallerEcransParametres();
        FBoites = std::make_unique<TxBoites>();
    }
    void TearDown() override
    {
        // The window goes first, while the session and the database that its form works with still
        // exist.
        FFenetre.reset();
        FBoites.reset();
        zov::Session().Fermer();
        ForcerZoneDeTravail(QRect());
        TestBaseEmbarquee::TearDown();
    }
    // Signs FId in directly, without a password. Calling it again in a test replaces the
    // administrator of SetUp with an account holding just the rights passed in; the default is an
    // empty dictionary.
    void Session(bool admin, const TxDictionnaireDroits& droits = {})
    {
        TxUtilisateur u;
        u.Id = FId;
        u.Code = QStringLiteral("CAMILLE");
        u.Nom = QStringLiteral("Camille Martin");
        u.EstAdmin = admin;
        // The zov:: prefix is required: inside the fixture, the member function Session hides the
        // namespace function of the same name.
        zov::Session().Ouvrir(u);
        zov::Session().DefinirDroits(droits);
    }
    // Assigning FFenetre destroys the window of an earlier call, so a test that opens the form
    // twice must work with the pointer returned last.
    TxVueMessagerie* Ouvrir()
    {
        FFenetre = std::make_unique<TxFenetreEssai>(860, 640);
        auto* f = new TxVueMessagerie;
        f->SetCle(QStringLiteral("PARAM.MESSAGERIE"));
        FFenetre->Montrer(f);
        f->Activer();
        QCoreApplication::processEvents();
        return f;
    }
    // Fills four fields of the dossier page and nothing else. The values stay on screen until the
    // test calls Enregistrer.
    static void Dossier(TxVueMessagerie* f, const char* serveur, int port, const char* securite, const char* expediteur)
    {
        f->ChServeur()->SetTexte(U(serveur));
        f->NbPort()->SetValeur(port);
        f->LsSecurite()->ChoisirCode(U(securite));
        f->ChExpediteur()->SetTexte(U(expediteur));
    }
    // Counts the row itself, so that a deleted row can be told from one left behind with empty
    // fields.
    int NbLignesCompte() const
    {
        return Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MESSAGERIE_UTILISATEURS WHERE ID_UTILISATEUR = ?"),
                                          {FId}, 0);
    }
};

// Starts from a database without mail settings: the form proposes SSL on 465 but no server.
// Nothing is saved in this test, so the effective settings and the sentence describing them come
// from what is typed.
TEST_F(FicheMessagerie, DossierSansReglagesEtLigneEffective)
{
    TxVueMessagerie* f = Ouvrir();
    EXPECT_EQ(f->NbPort()->Valeur(), 465);
    EXPECT_EQ(f->LsSecurite()->Valeur(), U("SSL"));
    EXPECT_EQ(f->LsSecurite()->Libelle(), U("SSL (port 465)"));
    EXPECT_TRUE(f->ChServeur()->Texte().isEmpty());
    EXPECT_EQ(f->Bandeau()->Titre(), U("Messagerie à régler"));
    EXPECT_EQ(f->EtiEffectif()->Texte(), U("Aucun serveur, ni au dossier ni ici : rien ne peut partir."));
    EXPECT_FALSE(f->ChServeur()->Indication().contains(U(".com")));

    // An own server: port 0 follows the security.
    const struct {
        const char* Securite;
        int Port;
        // DOSSIER borrows the security of the dossier page, still SSL here, so port 0 becomes 465
        // just as for an explicit SSL. AUCUNE gives 25.
        const char* Effective;
    } cas[] = {{"DOSSIER", 465, "SSL"}, {"SSL", 465, "SSL"}, {"AUCUNE", 25, "AUCUNE"}};
    for (const auto& c : cas) {
        f->ChServeurU()->SetTexte(U("smtp.moi.example.test"));
        f->NbPortU()->SetValeur(0);
        f->LsSecuriteU()->ChoisirCode(U(c.Securite));
        const TxReglagesMessagerie e = f->ReglagesEffectifs();
        EXPECT_EQ(e.Port, c.Port) << c.Securite;
        EXPECT_EQ(e.Securite, U(c.Effective)) << c.Securite;
    }
    // The loop left the account's server filled in, but neither page has a sender yet, so the
    // sentence names the server and says what is missing.
    EXPECT_EQ(f->EtiEffectif()->Texte(), U("Vos envois partiraient par votre serveur (smtp.moi.example.test), mais aucune "
                                           "adresse d'expéditeur n'est connue."));
    // The account's own sender is enough to complete the settings: the dossier page still has
    // neither server nor sender.
    f->ChExpediteurU()->SetTexte(U("camille@garage.example.test"));
    EXPECT_EQ(f->EtiEffectif()->Texte(), U("Vos envois partent de \"Camille Martin\" <camille@garage.example.test>, par votre "
                                           "serveur (smtp.moi.example.test)."));
    EXPECT_TRUE(f->Modifiee());
}

TEST_F(FicheMessagerie, Controles)
{
    TxVueMessagerie* f = Ouvrir();
    const struct {
        // PortDossier goes to the dossier page, the three fields ending in U to the account page.
        // Champ is the object name of the field expected to carry the message.
        int PortDossier;
        const char* ServeurU;
        const char* IdentifiantU;
        int PortU;
        const char* Champ; // refused field, empty when accepted
        const char* Message;
    } cas[] = {
        {0, "", "", 0, "Port", "Un port de 1 à 65535"},
        {70000, "", "", 0, "Port", "Un port de 1 à 65535"},
        {465, "", "moi", 0, "ServeurU", "Renseignez d'abord votre serveur : sans lui, identifiant, mot de passe, port et sécurité "
                                        "sont ceux du dossier"},
        {465, "", "", 587, "ServeurU", "Renseignez d'abord votre serveur : sans lui, identifiant, mot de passe, port et "
                                       "sécurité sont ceux du dossier"},
        {465, "smtp.moi.example.test", "", 70000, "PortU", "Un port de 1 à 65535"},
        {465, "", "", 0, "", ""},
    };
    // The cases share one form, so each pass sets again every field that the table varies. The
    // accepted case comes last: it shows that five refusals in a row do not block a later valid
    // save, and its values are the ones read back after the loop.
    for (const auto& c : cas) {
        Dossier(f, "smtp.dossier.example.test", c.PortDossier, "SSL", "atelier@garage.example.test");
        f->ChServeurU()->SetTexte(U(c.ServeurU));
        f->ChIdentifiantU()->SetTexte(U(c.IdentifiantU));
        f->NbPortU()->SetValeur(c.PortU);
        f->LsSecuriteU()->ChoisirCode(U("DOSSIER"));
        // Marks the form by hand so that each save starts from a modified form, even when a pass
        // types the same values as the one before.
        f->MarquerModifiee();
        const bool accepte = *c.Champ == 0;
        EXPECT_EQ(f->Enregistrer(), accepte) << c.PortDossier << c.IdentifiantU << c.PortU;
        if (!accepte) {
            // The lookup goes by object name, so renaming a field in the form makes this return
            // null and the assertion below stop the test.
            auto* champ = f->findChild<TZov_ChampBase*>(QLatin1String(c.Champ));
            ASSERT_NE(champ, nullptr);
            EXPECT_EQ(champ->Message(), U(c.Message));
        }
    }
    EXPECT_EQ(TxMessagerie::LireDossier().Serveur, U("smtp.dossier.example.test"));
    EXPECT_EQ(f->Bandeau()->Titre(), U("Messagerie - smtp.dossier.example.test"));
}

// Passwords must survive a save unchanged, outer spaces included. The two pages get different
// ones, so a mix-up between dossier and account would show as well.
TEST_F(FicheMessagerie, MotsDePasseTelsQueTapesEtCompteVide)
{
    TxVueMessagerie* f = Ouvrir();
    Dossier(f, "smtp.dossier.example.test", 465, "SSL", "atelier@garage.example.test");
    f->ChMdp()->SetTexte(U("  x "));
    f->ChServeurU()->SetTexte(U("smtp.moi.example.test"));
    f->ChMdpU()->SetTexte(U(" y  "));
    f->LsCopieU()->ChoisirCode(U("OUI"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxMessagerie::LireDossier().MotDePasse, U("  x "));
    const TxReglagesMessagerie u = TxMessagerie::LireUtilisateur(FId);
    EXPECT_EQ(u.MotDePasse, U(" y  "));
    // Two flags are needed because the copy option has three states: OUI sets both, while an
    // account that follows the dossier has made no choice of its own.
    EXPECT_TRUE(u.CopieRenseignee && u.CopieExpediteur);
    // Never in clear in the database.
    EXPECT_EQ(Connexion().ScalaireEntier(QStringLiteral("SELECT COUNT(*) FROM MESSAGERIE WHERE MDP_CHIFFRE CONTAINING 'x '"), {}, 0),
              0);
    EXPECT_EQ(NbLignesCompte(), 1);

    // Reloaded, then the account page emptied: its row goes.
    TxVueMessagerie* g = Ouvrir();
    // From here on g is the live form: opening it replaced the window that showed f.
    EXPECT_EQ(g->ChMdpU()->Texte(), U(" y  "));
    EXPECT_EQ(g->LsCopieU()->Valeur(), U("OUI"));
    g->ChServeurU()->SetTexte(QString());
    g->ChMdpU()->SetTexte(QString());
    // Server, password and copy are what the first save stored for the account. With the first two
    // empty and the third back on DOSSIER, nothing of its own remains, and the save removes the
    // row instead of keeping a blank one.
    g->LsCopieU()->ChoisirCode(U("DOSSIER"));
    ASSERT_TRUE(g->Enregistrer());
    EXPECT_EQ(NbLignesCompte(), 0);
}

TEST_F(FicheMessagerie, SansLeDroitDuDossier)
{
    // Stored through the data layer before the rights are reduced, so that the form has dossier
    // settings to show and the test has a value that must stay intact. The lambda is called on the
    // spot and only builds the argument.
    TxMessagerie::EnregistrerDossier([] {
        TxReglagesMessagerie d;
        d.Serveur = U("smtp.dossier.example.test");
        d.Expediteur = U("atelier@garage.example.test");
        return d;
    }());
    // The account may change PARAM.MESSAGERIE but merely see ADMIN.MESSAGERIE. The second key
    // decides on the dossier page, so that page is locked while the account page stays open.
    Session(false, {{U("PARAM.MESSAGERIE"), TxDroits{dVoir, dModifier}}, {U("ADMIN.MESSAGERIE"), TxDroits{dVoir}}});
    TxVueMessagerie* f = Ouvrir();
    EXPECT_FALSE(f->PeutDossier());
    EXPECT_TRUE(f->ChServeur()->LectureSeule());
    EXPECT_TRUE(f->NbPort()->LectureSeule());
    // The page says it is read only, and where one's own settings go.
    auto* note = f->findChild<TZov_Etiquette*>(U("EtiDossier"));
    ASSERT_TRUE(note);
    EXPECT_TRUE(note->Texte().startsWith(U("Lecture seule : les réglages du dossier ne se changent qu'avec le droit")))
        << note->Texte().toStdString();
    EXPECT_FALSE(f->CbCopie()->isEnabled());
    // Sending a test message does not depend on the right to change the dossier.
    EXPECT_TRUE(f->BtEssai()->isEnabled());
    EXPECT_FALSE(f->ChServeurU()->LectureSeule());
    f->ChServeur()->SetTexte(U("ailleurs.example.test")); // read-only on screen; never written
    f->ChExpediteurU()->SetTexte(U("camille@garage.example.test"));
    ASSERT_TRUE(f->Enregistrer());
    // One save, two outcomes: the server forced into the locked page is ignored, and the sender
    // typed on the account page is stored.
    EXPECT_EQ(TxMessagerie::LireDossier().Serveur, U("smtp.dossier.example.test"));
    EXPECT_EQ(TxMessagerie::LireUtilisateur(FId).Expediteur, U("camille@garage.example.test"));
}

// An account given no right at all still sets its own mail account here.
TEST_F(FicheMessagerie, UnCompteSansAucunDroitGardeSonCompte)
{
    // No dictionary is passed, so even the form's own key PARAM.MESSAGERIE is not granted.
    Session(false);
    TxVueMessagerie* f = Ouvrir();
    EXPECT_FALSE(f->PeutDossier());
    EXPECT_TRUE(f->ChServeur()->LectureSeule());
    EXPECT_FALSE(f->ChServeurU()->LectureSeule());
    EXPECT_FALSE(f->ChExpediteurU()->LectureSeule());
    f->ChExpediteurU()->SetTexte(U("camille@garage.example.test"));
    ASSERT_TRUE(f->Enregistrer());
    EXPECT_EQ(TxMessagerie::LireUtilisateur(FId).Expediteur, U("camille@garage.example.test"));
    EXPECT_TRUE(TxMessagerie::LireDossier().Serveur.isEmpty());
}

// Makes the second half of a save fail and checks that the first half is undone: dossier and
// account are written together or not at all.
TEST_F(FicheMessagerie, UnEchecDuCompteLaisseLeDossier)
{
    // The row has to exist and be committed beforehand, otherwise the other connection would have
    // nothing to hold.
    Connexion().DansTransaction([&] {
        Connexion().Executer(QStringLiteral("UPDATE OR INSERT INTO MESSAGERIE_UTILISATEURS (ID_UTILISATEUR, SERVEUR) VALUES (?, "
                                            "'smtp.avant.example.test') MATCHING (ID_UTILISATEUR)"),
                             {FId});
    });
    TxVueMessagerie* f = Ouvrir();
    Dossier(f, "smtp.dossier.example.test", 465, "SSL", "atelier@garage.example.test");
    f->ChServeurU()->SetTexte(U("smtp.moi.example.test"));
    // Another workstation holds the account's row in an open update.
    auto autre = AutrePoste();
    // This update is left uncommitted on purpose. The row stays held by the other connection, so
    // the form cannot write its own change to it.
    autre->Executer(QStringLiteral("UPDATE MESSAGERIE_UTILISATEURS SET SERVEUR = 'tenu' WHERE ID_UTILISATEUR = ?"), {FId});
    EXPECT_FALSE(f->Enregistrer());
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    EXPECT_FALSE(FBoites->Vues[0].Texte.isEmpty());
    EXPECT_TRUE(f->Modifiee());
    // The dossier values were valid and their row was not held, yet they are absent too: the
    // failure on the account's row rolled them back.
    EXPECT_TRUE(TxMessagerie::LireDossier().Serveur.isEmpty());
    // Drops the second connection, and its open update with it, before TearDown takes the database
    // down.
    autre.reset();
}

// Sends through a local SMTP peer with values that are typed but not saved, first with success,
// then on a port that refuses.
TEST_F(FicheMessagerie, MessageDEssai)
{
    TxPairSmtp pair;
    TxVueMessagerie* f = Ouvrir();
    Dossier(f, "127.0.0.1", pair.PortClair(), "AUCUNE", "atelier@garage.example.test");
    QString objet, destinataire;
    // The answer must be in place before the click, because the dialog opens during OnClick. The
    // callback reads the prefilled fields while the dialog exists, then returns mrOk as if the
    // user had confirmed.
    FBoites->Repondre([&](QDialog* d) {
        objet = d->findChild<TZov_Champ*>(QStringLiteral("Objet"))->Texte();
        destinataire = d->findChild<TZov_Champ*>(QStringLiteral("A"))->Texte();
        return mrOk;
    });
    f->BtEssai()->OnClick(f->BtEssai());
    EXPECT_EQ(objet, U("Essai de la messagerie de Zov Rorade"));
    // The recipient proposed is the sender address typed on the dossier page.
    EXPECT_EQ(destinataire, U("atelier@garage.example.test"));
    // The message leaves while the screen answers; the panel tells the end.
    ASSERT_TRUE(AttendreEnvois(60000));
    ASSERT_EQ(pair.Messages().size(), 1);
    EXPECT_EQ(pair.Messages()[0].value(QStringLiteral("objet")).toString(), U("Essai de la messagerie de Zov Rorade"));
    // The single box is the message dialog itself; the success is reported in the journal and adds
    // no second one.
    ASSERT_EQ(FBoites->Vues.size(), 1u);
    ASSERT_FALSE(JournalEnvois().isEmpty());
    EXPECT_TRUE(JournalEnvois().last().endsWith(U("Le message d'essai est parti. Vérifiez votre boîte de réception.")))
        << JournalEnvois().join(u'/').toStdString();
    EXPECT_FALSE(f->Modifiee() && TxMessagerie::LireDossier().Serveur == U("127.0.0.1")); // nothing saved

    // A refused connection: told in the panel, which offers the message
    // again as it was typed; no information box.
    FBoites->Vues.clear();
    // Only the port changes; server, security and sender remain those of the successful send.
    f->NbPort()->SetValeur(1);
    FBoites->Repondre([](QDialog*) { return mrOk; });
    f->BtEssai()->OnClick(f->BtEssai());
    ASSERT_TRUE(AttendreEnvois(60000));
    EXPECT_EQ(FBoites->Vues.size(), 1u);
    // The failure is the entry before the last. If the journal were shorter, value() would return
    // an empty string instead of reading out of range, and the check below would fail and print
    // the journal.
    const QString echec = JournalEnvois().value(JournalEnvois().size() - 2);
    EXPECT_TRUE(echec.contains(U("Essai de la messagerie de Zov Rorade : non envoyé — L'envoi a échoué : ")))
        << JournalEnvois().join(u'/').toStdString();
    TZov_Bouton* reprendre = BoutonSuiteEnvoi();
    ASSERT_TRUE(reprendre);
    EXPECT_FALSE(reprendre->isHidden());
    EXPECT_EQ(reprendre->Libelle(), U("Reprendre le message"));
    objet.clear();
    // The subject was cleared just before, so finding it again proves that the dialog was reopened
    // with the message. This time the answer is mrCancel, so nothing is sent.
    FBoites->Repondre([&](QDialog* d) {
        objet = d->findChild<TZov_Champ*>(QStringLiteral("Objet"))->Texte();
        return mrCancel;
    });
    reprendre->OnClick(reprendre);
    EXPECT_EQ(objet, U("Essai de la messagerie de Zov Rorade"));
    // The offer serves once: the button hides after reopening the message, even though that dialog
    // was cancelled.
    EXPECT_TRUE(reprendre->isHidden());
    EXPECT_TRUE(TxMessagerie::LireDossier().Serveur.isEmpty());
}

// Saved, the form stays open (its test buttons serve next), whatever the
// after-save preference; its heading gives the port the server really uses.
TEST_F(FicheMessagerie, EnregistrerGardeLaFicheOuverteEtLeBandeauDitLePort)
{
    int fermetures = 0;
    // The hook counts requests to close the view. It captures a local variable by reference, so it
    // must not outlive this test.
    SurFermerVue = [&](QObject*) { ++fermetures; };
    // A failed ASSERT returns from the function at once, so a plain reset on the last line could
    // be skipped. The destructor runs on each way out, and before fermetures ceases to exist
    // because it was declared later.
    struct TxEffacer {
        ~TxEffacer() { SurFermerVue = nullptr; }
    } effacer;
    TxVueMessagerie* f = Ouvrir();
    struct Cas {
        int Port;
        const char* Securite;
        const char* SousTitre;
    } cas[] = {
        {2525, "AUCUNE",
         "Le dossier envoie depuis atelier@garage.example.test par 127.0.0.1, port 2525 (STARTTLS si proposé)."},
        {465, "SSL", "Le dossier envoie depuis atelier@garage.example.test par 127.0.0.1, port 465 (SSL)."},
    };
    for (const Cas& c : cas) {
        Dossier(f, "127.0.0.1", c.Port, c.Securite, "atelier@garage.example.test");
        ASSERT_TRUE(f->Enregistrer()) << c.Port;
        EXPECT_EQ(fermetures, 0) << c.Port;
        EXPECT_EQ(TxMessagerie::LireDossier().Port, c.Port);
        EXPECT_EQ(f->Bandeau()->SousTitre(), U(c.SousTitre));
        // Guards against nested brackets: putting the list label "SSL (port 465)" into the
        // sentence would end it with "(SSL (port 465))" and repeat the port.
        EXPECT_FALSE(f->Bandeau()->SousTitre().contains(U("))"))) << c.Port;
        EXPECT_TRUE(f->BtEssai()->isEnabled());
    }
}

} // namespace
