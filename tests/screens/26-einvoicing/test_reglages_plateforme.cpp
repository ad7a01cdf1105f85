// The platform settings dialog on its real widgets: its height by choice,
// the stored secret never shown and kept when the field is left empty, the
// addresses refused unless in https://, the one-click choice saved only once
// linked, the connection test, and the one-click link played end to end by
// the peer and a browser of the test (the suite holds the loopback ports).
#include "core/DroitsEnVigueur.h"
#include "core/Connexion.h"
#include "einvoice/PlateformeHttp.h"
#include "screens/26-einvoicing/ReglagesPlateforme.h"
#include "tests/einvoice/PortsAccordLibres.h"
#include "tests/screens/26-einvoicing/EssaiFe.h"
#include "tests/support/Texte.h"
#include "ui/foundation/ListeDeroulante.h"
#include "ui/foundation/PetitsControles.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QUrlQuery>

#include <gtest/gtest.h>

#include <thread>

using namespace zov;
using namespace zov::test;

namespace {

// Opens the settings dialog through xReglerPlateforme and plays the user with FSuite, a list of
// steps that answer the windows in the order they appear, so a step added or left out shifts the
// later ones. The texts shown gather in FVus, which Vu searches; a test that reopens the dialog
// empties it first when it judges the new texts alone. What was saved is read back with
// TxPlateformes::Lire. The derived fixture adds a listener port, a page opener and a thread that
// calls the listener, and its TearDown undoes what would outlive the test.
class ReglagesFe : public EssaiFe {
protected:
    static TxReponse Choisir(const char* choix, const std::function<void(QDialog*)>& apres, const char* bouton)
    {
        return Voir(
            [choix, apres](QDialog* d) {
                // The choice comes before apres, since it decides which fields the dialog shows
                // and apres fills them. The step runs after Choisir has returned: apres is copied
                // into it, while choix is kept as a bare pointer and must outlive the step, as a
                // string literal does.
                Ctl<TZov_ListeDeroulante>(d, "LsPlateforme")->ChoisirCode(QString::fromUtf8(choix));
                apres(d);
            },
            bouton);
    }
    static void Taper(QDialog* d, const char* nom, const QString& texte) { Ctl<TZov_Champ>(d, nom)->SetTexte(texte); }
};

TEST_F(ReglagesFe, LaHauteurSuitLeChoixEtLeSecretNeSAfficheJamais)
{
    Plateforme("SUPERPDP");
    struct Cas {
        const char* Choix;
        int Hauteur;
        bool Identifiants, Adresses, Accord;
    };
    // The height also places the save button, whose top stays 64 pixels above the bottom: 496 at
    // 560, 532 at 596, 742 at 806. The one-click row has the height of the plain SUPERPDP row but
    // swaps the identifiers for the link button.
    const Cas cas[] = {
        {"MANUEL", 560, false, false, false},
        {"SUPERPDP", 596, true, false, false},
        {"SUPERPDP:ACCORD", 596, false, false, true},
        {"AFNOR", 806, true, true, false},
    };
    // Filled inside the step and judged after the dialog has closed. Both are read before the loop
    // changes the choice, while the stored platform is still the one selected.
    QString secret, titre;
    FSuite = {[&](QDialog* d) {
        secret = Ctl<TZov_Champ>(d, "ChSecret")->Texte();
        titre = Ctl<TZov_Champ>(d, "ChSecret")->Titre();
        for (const Cas& c : cas) {
            SCOPED_TRACE(c.Choix);
            Ctl<TZov_ListeDeroulante>(d, "LsPlateforme")->ChoisirCode(QString::fromUtf8(c.Choix));
            EXPECT_EQ(d->height(), c.Hauteur);
            // isHidden reads the widget's own flag, so the result does not hang on whether its
            // parents are on screen, as isVisible would.
            EXPECT_EQ(!Ctl<QWidget>(d, "ChClientId")->isHidden(), c.Identifiants);
            EXPECT_EQ(!Ctl<QWidget>(d, "ChUrlFlux")->isHidden(), c.Adresses);
            EXPECT_EQ(!Ctl<QWidget>(d, "BtnRelier")->isHidden(), c.Accord);
            EXPECT_EQ(Ctl<QWidget>(d, "BtnEnregistrer")->y(), 496 + c.Hauteur - 560);
        }
        return int(mrCancel);
    }};
    EXPECT_FALSE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_TRUE(secret.isEmpty());
    EXPECT_EQ(titre, U("Secret de l'application (client_secret) : enregistré, vide pour le garder"));

    // Saved with the field left empty: the stored secret stays.
    FSuite = {Clic("Enregistrer")};
    EXPECT_TRUE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_EQ(TxPlateformes::Lire().Secret, FService.Secret);
}

TEST_F(ReglagesFe, SansLeDroitDeModifierRienNeSOuvre)
{
    Session(false, {{U("PARAM.SOCIETE"), TxDroits{dVoir}}});
    EXPECT_FALSE(xReglerPlateforme(U("PARAM.SOCIETE")));
    // A single text means the refusal came alone and the settings dialog did not open, which is
    // why no step is queued here.
    ASSERT_EQ(FVus.size(), 1);
    EXPECT_TRUE(Vu(TexteRefusDroit(U("PARAM.SOCIETE"), dModifier))) << FVus.join(u'\n').toStdString();
}

TEST_F(ReglagesFe, LesAdressesAfnorSeDonnentEnHttps)
{
    const QString bonne = U("https://api.exemple.fr/flux");
    struct Cas {
        const char* Flux;
        bool Enregistre;
    };
    // The accepted address must stay last: the check on UrlFlux below compares the stored value
    // with it, so a refused row played afterwards would still find it stored and fail. The row in
    // capitals shows that the prefix is compared with its case.
    const Cas cas[] = {{"http://api.exemple.fr/flux", false}, {"HTTPS://api.exemple.fr/flux", false}, {"https://api.exemple.fr/flux", true}};
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Flux);
        FVus.clear();
        const auto remplir = [&](QDialog* d) {
            Taper(d, "ChClientId", U("appli"));
            Taper(d, "ChSecret", U("secret"));
            Taper(d, "ChNom", U("Plateforme Essai"));
            Taper(d, "ChUrlJeton", U("https://api.exemple.fr/jeton"));
            Taper(d, "ChUrlFlux", U(c.Flux));
            Taper(d, "ChUrlAnnuaire", U("https://api.exemple.fr/annuaire"));
        };
        FSuite = {Choisir("AFNOR", remplir, "Enregistrer")};
        // A refusal shows a message and leaves the dialog open, hence two more steps: one closes
        // the message, the other leaves the dialog.
        if (!c.Enregistre)
            FSuite << Clic("OK") << Clic("Annuler");
        EXPECT_EQ(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")), c.Enregistre);
        EXPECT_EQ(Vu("L'API AFNOR demande le nom de la plateforme et ses trois adresses (flux, annuaire, jeton), chacune en "
                     "https://, telles que votre plateforme les donne."),
                  !c.Enregistre)
            << Vus().toStdString();
        EXPECT_EQ(TxPlateformes::Lire().UrlFlux == bonne, c.Enregistre);
    }
    // By API without a stored secret and none typed: refused.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("UPDATE FE_PLATEFORME SET MDP_SECRET_CHIFFRE = NULL")); });
    FVus.clear();
    // The secret field is left untouched and the stored secret has just been set to NULL, so
    // neither source can supply one. The AFNOR settings saved by the last row above must survive
    // this refusal.
    FSuite = {Choisir("SUPERPDP", [](QDialog* d) { Taper(d, "ChClientId", U("appli")); }, "Enregistrer"), Clic("OK"),
              Clic("Annuler")};
    EXPECT_FALSE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_TRUE(Vu("SUPER PDP demande l'identifiant et le secret de l'application.")) << Vus().toStdString();
    EXPECT_TRUE(TxPlateformes::Lire().EstAfnor());
}

TEST_F(ReglagesFe, LAccordEnUnClicNeSEnregistreQueRelie)
{
    FSuite = {Choisir("SUPERPDP:ACCORD", [](QDialog*) {}, "Enregistrer"), Clic("OK"), Clic("Annuler")};
    EXPECT_FALSE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_TRUE(Vu("Reliez d'abord le dossier : « Relier à SUPER PDP… »."));
    EXPECT_EQ(TxPlateformes::Lire().Code, U("MANUEL"));
}

TEST_F(ReglagesFe, TesterLaConnexionDitLEntreprise)
{
    Plateforme("SUPERPDP");
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, R"({"formal_name":"GARAGE MARTIN","number":"732829320","env":"sandbox"})");
    // Three steps for two windows: the button brings up a message, OK closes it, and the third
    // step meets the dialog again. That step cancels, so the call returns false: a successful
    // connection test is not a save.
    FSuite = {Clic("Tester la connexion"), Clic("OK"), [](QDialog* d) {
                  EXPECT_NE(Ctl<TZov_Etiquette>(d, "EtiDerniere"), nullptr);
                  return int(mrCancel);
              }};
    EXPECT_FALSE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_TRUE(Vu("Connexion réussie : GARAGE MARTIN 732829320 (bac à sable).")) << Vus().toStdString();
}

// The browser of the test: the consent given, the listener called back.
class ReglagesFeRetourAccord : public ReglagesFe {
protected:
    void SetUp() override
    {
        ReglagesFe::SetUp();
        ASSERT_GT(FPorts.Premier(), 0) << "aucun triplet de ports libres sur 127.0.0.1";
        TxPlateformes::DefinirClientsAccord(FService.ClientId, FService.ClientId);
        // Reads from the page's address what a consent service would: where to call back, the code
        // challenge and the state. The code is registered with the peer before the thread starts,
        // because it may be exchanged as soon as the listener has been called.
        DefinirOuvreurNavigateur([this](const QString& page) {
            const QUrlQuery q(QUrl(page).query());
            const QString retour = q.queryItemValue(QStringLiteral("redirect_uri"), QUrl::FullyDecoded);
            FService.PoserAccord(QStringLiteral("code-1"), q.queryItemValue(QStringLiteral("code_challenge")), retour);
            const QString etat = q.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
            // Sending waits for the answer, so it gets its own thread and the opener returns at
            // once; retour and etat are copied because the opener's locals are gone by then.
            // Assigning over a thread that is still joinable ends the program, so a test may open
            // the page once.
            FNavigateur = std::thread([retour, etat] {
                net::TxRequeteHttp r;
                // The state was decoded when read, so it is encoded again here: the listener has
                // to receive the value it issued.
                r.Url = retour + QStringLiteral("?code=code-1&state=") + EncoderUrl(etat);
                r.DelaiMs = 5000;
                // An exception leaving a thread's function would end the whole program. A failed
                // call still shows, as a follow-up window that does not reach mrOk.
                try {
                    net::Envoyer(r);
                } catch (...) {
                }
            });
        });
    }
    void TearDown() override
    {
        // Joined first, while the peer still exists, and because destroying a joinable thread ends
        // the program. The opener and the client identifiers are set outside the fixture and would
        // otherwise carry over into the next test.
        if (FNavigateur.joinable())
            FNavigateur.join();
        DefinirOuvreurNavigateur({});
        TxPlateformes::DefinirClientsAccord(QString(), QString());
        ReglagesFe::TearDown();
    }
    // The follow-up window waits, as its modal loop would, until it closes itself.
    static int Attendre(QDialog* d)
    {
        QElapsedTimer t;
        t.start();
        // The limit of 10 seconds is twice the browser thread's own delay. When it runs out, the
        // result returned is not mrOk and the checks that follow fail instead of hanging.
        while (d->result() != mrOk && t.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        return d->result();
    }
    std::thread FNavigateur;
    // The listener on ports found free, never on the registered ones.
    TxPortsAccordLibres FPorts;
};

TEST_F(ReglagesFeRetourAccord, LeLienSeFaitParLeNavigateurEtAnnulerRendVrai)
{
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, R"({"formal_name":"GARAGE MARTIN","number":"732829320","env":"sandbox"})");
    QString lien;
    bool delier = false;
    FSuite = {Choisir("SUPERPDP:ACCORD", [](QDialog*) {}, "Relier à SUPER PDP…"), [](QDialog* d) { return Attendre(d); },
              Clic("OK"), [&](QDialog* d) {
                  lien = Ctl<TZov_Etiquette>(d, "EtiLien")->Texte();
                  delier = Ctl<QWidget>(d, "BtnDelier") && !Ctl<QWidget>(d, "BtnDelier")->isHidden();
                  return Clic("Annuler")(d);
              }};
    // The last step cancels, yet the call returns true: the link was stored when it was made, so
    // the settings did change.
    EXPECT_TRUE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_TRUE(Vu("Le dossier est relié à SUPER PDP : GARAGE MARTIN 732829320 (bac à sable).")) << Vus().toStdString();
    EXPECT_TRUE(lien.startsWith(U("✓ Relié à SUPER PDP le "))) << lien.toStdString();
    EXPECT_TRUE(delier);
    const TxReglagesPlateforme r = TxPlateformes::Lire();
    EXPECT_TRUE(r.EstAccord());
    EXPECT_TRUE(r.Relie);

    // Saved after a link for the other environment: the question first.
    FVus.clear();
    // Non goes back to the dialog without saving, so the stored environment stays BAC_A_SABLE
    // although the list shows PRODUCTION.
    FSuite = {Voir([](QDialog* d) { Ctl<TZov_ListeDeroulante>(d, "LsEnvironnement")->ChoisirCode(U("PRODUCTION")); }, "Enregistrer"),
              Clic("Non"), Clic("Annuler")};
    EXPECT_FALSE(xReglerPlateforme(U("VENTES.FACTURE_ELECTRONIQUE")));
    EXPECT_TRUE(Vu("L'accord a été donné pour l'autre environnement")) << Vus().toStdString();
    EXPECT_EQ(TxPlateformes::Lire().Environnement, U("BAC_A_SABLE"));
}

} // namespace
