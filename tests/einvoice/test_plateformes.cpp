// The dossier's platform settings on a real database: reading and saving
// under the row version, the event marker, the one-click link dropped by a
// change of environment, the secret kept or replaced enciphered, the test of
// the link, and the vault that rotates the refresh token in a transaction of
// its own.
#include "core/Chiffrement.h"
#include "core/Connexion.h"
#include "einvoice/Afnor.h"
#include "einvoice/Plateformes.h"
#include "einvoice/SuperPdp.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/einvoice/ServiceJetons.h"
#include "tests/support/BaseDeTest.h"

#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

#include <thread>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Runs the platform settings against a test database and a local HTTP peer that plays both the
// token service and the API. SetUp aims the connector at that peer, so a test can count requests
// and tokens as well as read the row with ID = 1 back. Most saves start from Lire, because the
// copy it returns carries the row version that Enregistrer checks. The API address and the
// one-click clients are set outside the fixture's own state and would outlive a test: TearDown
// empties the first, and the tests that set the second clear it at their end.
class Plateformes : public TestBaseEmbarquee {
protected:
    void SetUp() override
    {
        // Kept before the overwrite on the next line, so that TearDown can put the value back.
        FAvant = qgetenv("PUBLIC");
        // Set before the base class starts, so that whatever it resolves from PUBLIC lands in a
        // temporary directory.
        qputenv("PUBLIC", FDossier.path().toUtf8());
        TestBaseEmbarquee::SetUp();
        // From here, connectors opened through TxPlateformes talk to the local peer instead of the
        // public address.
        DefinirAdresseApiSuperPdp(FService.Pair().Adresse());
    }
    void TearDown() override
    {
        // An empty address means no override: AdresseSuperPdp then falls back on the
        // configuration, or on the platform's own address.
        DefinirAdresseApiSuperPdp(QString());
        TestBaseEmbarquee::TearDown();
        qputenv("PUBLIC", FAvant);
    }
    QString Colonne(const QString& colonne)
    {
        // Reads the column as it is stored, without the deciphering done by Lire, so that a test
        // can compare ciphertexts. The name is pasted into the SQL text, so pass a literal column
        // name here.
        return Connexion().ScalaireChaine(QStringLiteral("SELECT CAST(%1 AS VARCHAR(8000)) FROM FE_PLATEFORME WHERE ID = 1").arg(colonne), {}, QString());
    }
    TxReglagesPlateforme SuperPdp(const QString& environnement = QStringLiteral("BAC_A_SABLE"))
    {
        // Starting from Lire gives the copy the current row version; without it a later
        // Enregistrer would be refused as stale. Nothing is written here: the caller either saves
        // the copy or hands it to Tester as it is.
        TxReglagesPlateforme r = TxPlateformes::Lire();
        r.Code = QStringLiteral("SUPERPDP");
        r.Environnement = environnement;
        r.ClientId = FService.ClientId;
        r.Secret = FService.Secret;
        return r;
    }
    // The dossier linked by one click, with this refresh token.
    void Relier(const QString& jeton, const QString& environnement = QStringLiteral("BAC_A_SABLE"))
    {
        // Writes the linked state straight into the row, sparing the tests the whole browser
        // exchange. The token is enciphered for PlaceJeton, the same place that must be named to
        // decipher it again.
        Connexion().DansTransaction([&] {
            Connexion().Executer(QStringLiteral("UPDATE FE_PLATEFORME SET CODE = 'SUPERPDP', MODE_ACCES = 'AUTORISATION', "
                                                "ENVIRONNEMENT = ?, CLIENT_ID = ?, MDP_JETON_CHIFFRE = ?, RELIE_LE = CURRENT_TIMESTAMP WHERE ID = 1"),
                                 {environnement, FService.ClientId, Chiffrer(jeton, TxPlateformes::PlaceJeton())});
        });
    }

    // Keep this order: members are built from top to bottom and destroyed in reverse, so the
    // authority exists before the service and outlives it.
    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
    // Deleted with the fixture object, which happens after TearDown has already put PUBLIC back.
    QTemporaryDir FDossier;
    QByteArray FAvant;
};

} // namespace

TEST_F(Plateformes, SansLigneLeDossierDeposeALaMain)
{
    // The other tests rely on a row being there. Without it, Lire must give usable defaults
    // instead of failing.
    Connexion().DansTransaction([] { Connexion().Executer(QStringLiteral("DELETE FROM FE_PLATEFORME")); });
    const TxReglagesPlateforme r = TxPlateformes::Lire();
    EXPECT_EQ(r.Code, QStringLiteral("MANUEL"));
    EXPECT_EQ(r.Environnement, QStringLiteral("BAC_A_SABLE"));
    EXPECT_EQ(r.EnClair(), QStringLiteral("dépôt à la main"));
    // Manual deposit has no connector, so Ouvrir returns null without throwing, and its callers
    // have to test the pointer.
    EXPECT_EQ(TxPlateformes::Ouvrir(r), nullptr);
    EXPECT_EQ(TxPlateformes::Tester(r), QStringLiteral("Dépôt à la main : rien à tester."));
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
}

TEST_F(Plateformes, LeRepereRepartQuandLaPlateformeChange)
{
    // This marker belongs to the platform in place before the save. Event numbers of one platform
    // mean nothing to another, so moving to SUPERPDP must bring it back to 0.
    TxPlateformes::PoserReleve(500);
    TxReglagesPlateforme r = SuperPdp();
    TxPlateformes::Enregistrer(r);
    EXPECT_EQ(TxPlateformes::Lire().DernierEvenement, 0);
    TxPlateformes::PoserReleve(40);
    TxPlateformes::PoserReleve(30); // never back
    EXPECT_EQ(TxPlateformes::Lire().DernierEvenement, 40);

    r = TxPlateformes::Lire();
    r.Code = QStringLiteral("AFNOR");
    r.UrlFlux = QStringLiteral("https://flux.example/api");
    // For AFNOR the new marker is not 0 but a point in time, one hour before the save. Computed
    // just before saving, this value is the lowest the stored one can be.
    const int64_t avant = RepereAfnor(QDateTime::currentDateTimeUtc().addSecs(-3600));
    TxPlateformes::Enregistrer(r);
    const int64_t pose = TxPlateformes::Lire().DernierEvenement;
    EXPECT_GE(pose, avant);
    // The upper bound leaves 60,000,000 marker units for the time that passes between the two
    // computations.
    EXPECT_LE(pose, avant + 60 * 1000000LL);

    TxPlateformes::PoserReleve(pose + 7);
    r = TxPlateformes::Lire();
    // The scheme and host of a URL ignore case, so this is still the same platform and the marker
    // must stay at pose + 7. The address itself is stored as typed, not normalised.
    r.UrlFlux = QStringLiteral("HTTPS://FLUX.example/api");
    TxPlateformes::Enregistrer(r);
    EXPECT_EQ(TxPlateformes::Lire().DernierEvenement, pose + 7);
    EXPECT_EQ(Colonne(QStringLiteral("URL_FLUX")), QStringLiteral("HTTPS://FLUX.example/api"));
}

// Every column of the dossier made for a secret is one the program writes
// under the site key, its place naming it: a new one is added here with its
// reader (LireSecretDossier) and writer (Chiffrer).
TEST_F(Plateformes, LesColonnesDesSecretsSontCellesQueLeProgrammeChiffre)
{
    QStringList colonnes;
    // Reads the column names from the Firebird system tables, leaving out system tables and views.
    // A new secret column must bear a name this filter recognises, for example one that starts
    // with MDP, to show up in the list.
    TxRequete q(Connexion(), QStringLiteral("SELECT TRIM(RF.RDB$RELATION_NAME) || '.' || TRIM(RF.RDB$FIELD_NAME) "
                                            "FROM RDB$RELATION_FIELDS RF JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = "
                                            "RF.RDB$RELATION_NAME WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0 AND "
                                            "R.RDB$VIEW_BLR IS NULL AND (RF.RDB$FIELD_NAME LIKE '%CHIFFRE' OR "
                                            "RF.RDB$FIELD_NAME LIKE '%SECRET%' OR RF.RDB$FIELD_NAME LIKE 'MDP%') "
                                            "ORDER BY 1"));
    for (bool l = q.Ouvrir(); l; l = q.Suivant())
        colonnes << q.Champ(0).Texte().trimmed();
    // The whole list is compared, in the order given by ORDER BY, so an added, dropped or renamed
    // column fails here. Insert new entries in sorted position.
    EXPECT_EQ(colonnes, (QStringList{QStringLiteral("FE_PLATEFORME.MDP_JETON_CHIFFRE"),
                                     QStringLiteral("FE_PLATEFORME.MDP_SECRET_CHIFFRE"),
                                     QStringLiteral("MESSAGERIE.MDP_CHIFFRE"),
                                     QStringLiteral("MESSAGERIE_UTILISATEURS.MDP_CHIFFRE"),
                                     // The accounts' password forms: salted derivations, no secret to read back.
                                     QStringLiteral("UTILISATEURS.MDP_CHANGE_LE"), QStringLiteral("UTILISATEURS.MDP_CLE"),
                                     QStringLiteral("UTILISATEURS.MDP_ITERATIONS"), QStringLiteral("UTILISATEURS.MDP_SEL")}))
        << colonnes.join(u' ').toStdString();
    // Ties the place used for enciphering to the real column name, so that a rename on one side
    // alone is noticed.
    EXPECT_EQ(TxPlateformes::PlaceSecret().Table + u'.' + TxPlateformes::PlaceSecret().Colonne,
              QStringLiteral("FE_PLATEFORME.MDP_SECRET_CHIFFRE"));
    EXPECT_EQ(TxPlateformes::PlaceJeton().Table + u'.' + TxPlateformes::PlaceJeton().Colonne,
              QStringLiteral("FE_PLATEFORME.MDP_JETON_CHIFFRE"));
}

TEST_F(Plateformes, LeSecretSeGardeOuSeRemplaceChiffre)
{
    TxPlateformes::Enregistrer(SuperPdp());
    // Kept to prove further down that a save without a secret leaves this exact text in place.
    const QString chiffre = Colonne(QStringLiteral("MDP_SECRET_CHIFFRE"));
    EXPECT_TRUE(chiffre.startsWith(QStringLiteral("AES2:")));
    EXPECT_FALSE(chiffre.contains(FService.Secret));
    TxReglagesPlateforme r = TxPlateformes::Lire();
    EXPECT_EQ(r.Secret, FService.Secret);
    EXPECT_TRUE(r.EnService());
    // An empty secret means unchanged, not erased. The stored ciphertext must stay identical,
    // which also shows that the secret was not enciphered a second time.
    r.Secret.clear();
    TxPlateformes::Enregistrer(r);
    EXPECT_EQ(Colonne(QStringLiteral("MDP_SECRET_CHIFFRE")), chiffre);
    r = TxPlateformes::Lire();
    r.Secret = QStringLiteral("autre");
    TxPlateformes::Enregistrer(r);
    EXPECT_EQ(TxPlateformes::Lire().Secret, QStringLiteral("autre"));
}

TEST_F(Plateformes, UneVersionPerimeeNEcritRien)
{
    // Both copies are read at the same row version. Saving the second one moves the version on,
    // which makes this first copy stale.
    const TxReglagesPlateforme ouverts = SuperPdp();
    TxReglagesPlateforme autre = TxPlateformes::Lire();
    autre.Code = QStringLiteral("AFNOR");
    TxPlateformes::Enregistrer(autre);
    try {
        TxPlateformes::Enregistrer(ouverts);
        FAIL();
    } catch (const EZov& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Les réglages de la plateforme ont été modifiés par un autre poste depuis leur "
                                              "ouverture : rouvrez-les avant d'enregistrer."));
    }
    // The refused save must leave the other user's choice whole.
    EXPECT_EQ(TxPlateformes::Lire().Code, QStringLiteral("AFNOR"));
    // A reading of events or a test made meanwhile does not stale open settings.
    const TxReglagesPlateforme rouverts = TxPlateformes::Lire();
    TxPlateformes::PoserReleve(99);
    EXPECT_NO_THROW(TxPlateformes::Enregistrer(rouverts));
}

TEST_F(Plateformes, LAccordEnregistrePourLAutreEnvironnementSeDelie)
{
    Relier(QStringLiteral("renouv-x"));
    TxReglagesPlateforme r = TxPlateformes::Lire();
    EXPECT_TRUE(r.Relie);
    EXPECT_TRUE(r.EnService());
    EXPECT_EQ(r.EnClair(), QStringLiteral("SUPER PDP par l'accord en un clic, bac à sable"));
    // An agreement holds for the environment it was given in. Saving the linked row under the
    // other one therefore clears Relie and RelieLe, and the settings are out of service until a
    // new agreement is made.
    r.Environnement = QStringLiteral("PRODUCTION");
    TxPlateformes::Enregistrer(r);
    r = TxPlateformes::Lire();
    EXPECT_FALSE(r.Relie);
    EXPECT_EQ(r.RelieLe, DateHeure());
    EXPECT_FALSE(r.EnService());
    // The missing link is noticed before any call: the peer has still received nothing.
    EXPECT_THROW(TxPlateformes::Ouvrir(r), EPlateformeFe);
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
    // Changed on the local copy alone. The text still speaks of the one-click agreement, so the
    // access mode survives the loss of the link.
    r.DepotALaMain = true;
    EXPECT_EQ(r.EnClair(), QStringLiteral("SUPER PDP par l'accord en un clic, production, factures déposées à la main"));
}

TEST_F(Plateformes, LeTestDitLEnvironnementDesIdentifiants)
{
    // The peer answers sandbox whichever environment is asked for, so the same answer serves the
    // matching case and the mismatch.
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, R"({"formal_name":"RIVURA","number":"123456789","env":"sandbox"})");
    EXPECT_EQ(TxPlateformes::Tester(SuperPdp()), QStringLiteral("RIVURA 123456789 (bac à sable)"));
    // Tester also stores the company text in the row, although these settings were never saved.
    EXPECT_EQ(Colonne(QStringLiteral("ENTREPRISE")), QStringLiteral("RIVURA 123456789 (bac à sable)"));
    try {
        TxPlateformes::Tester(SuperPdp(QStringLiteral("PRODUCTION")));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Ces identifiants sont ceux d'une application du bac à sable")));
    }
}

// The address of the configuration file wins over the platform's own, for
// the calls and for the one-click request; without it, the platform's own.
TEST_F(Plateformes, LAdresseDeLaConfigurationLEmporteSurLAdresseConnue)
{
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, R"({"formal_name":"RIVURA","number":"123456789","env":"sandbox"})");
    // Removes the override placed by SetUp; with it, the first case would find the peer instead of
    // the platform's own address.
    DefinirAdresseApiSuperPdp(QString());
    TxPlateformes::DefinirClientsAccord(QStringLiteral("prod"), QStringLiteral("bac"));
    ConfigDeTest config;
    const QString peer = FService.Pair().Adresse();
    // An empty setting counts as no setting, and spaces around an address are trimmed before use.
    const struct {
        QString Reglage, Attendue;
    } cas[] = {
        {{}, QStringLiteral("https://api.superpdp.tech")},
        {QStringLiteral("  ") + peer + QStringLiteral(" "), peer},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Reglage.toStdString());
        // The file is rewritten on each turn and the new value must show at once, so an address
        // read earlier may not be held back.
        ConfigDeTest::EcrireTexte(config.ConfigCommune(), QStringLiteral("[Base]\nChemin=/d/a.fdb\n[Plateforme]\nAdresse=%1\n").arg(c.Reglage));
        EXPECT_EQ(TxPlateformes::AdresseSuperPdp(), c.Attendue);
        EXPECT_EQ(TxPlateformes::DemandeAccord(QStringLiteral("BAC_A_SABLE"), false).UrlJeton, c.Attendue + QStringLiteral("/oauth2/token"));
    }
    // The loopback peer of the setting answers the test of the link.
    EXPECT_EQ(TxPlateformes::Tester(SuperPdp()), QStringLiteral("RIVURA 123456789 (bac à sable)"));
    EXPECT_GE(FService.Pair().NbRequetes(), 1);
    TxPlateformes::DefinirClientsAccord(QString(), QString());
}

TEST_F(Plateformes, LeCoffreRenouvelleHorsDeLaTransactionDeLAppelant)
{
    Relier(QStringLiteral("renouv-0"));
    FService.AccepterRenouvellement(QStringLiteral("renouv-0"));
    FService.Pair().RepondreA("/v1.beta/companies/me", 200, R"({"formal_name":"RIVURA","env":"sandbox"})");
    // Noted so as to check below that renewing the token does not move the row version.
    const int version = TxPlateformes::Lire().VersionLigne;
    try {
        // Entreprise needs an access token, which makes the vault rotate renouv-0 inside this
        // transaction. The exception then rolls back the caller's own work.
        Connexion().DansTransaction([] {
            auto p = TxPlateformes::OuvrirDossier();
            p->Entreprise();
            throw EZov(QStringLiteral("l'appelant échoue"));
        });
    } catch (const EZov&) {
    }
    // The platform retired renouv-0: the new token stays despite the rollback.
    const QString stocke = Dechiffrer(Colonne(QStringLiteral("MDP_JETON_CHIFFRE")), TxPlateformes::PlaceJeton());
    EXPECT_EQ(stocke, FService.DernierRenouvellement());
    EXPECT_NE(stocke, QStringLiteral("renouv-0"));
    // A rotation is not a change of settings: copies read before it can still be saved.
    EXPECT_EQ(TxPlateformes::Lire().VersionLigne, version);
    // A second opening renews from the new token (once the shared access
    // token is forgotten; else it would simply reuse it).
    TxPlateformes::OublierAcces();
    auto p = TxPlateformes::OuvrirDossier();
    EXPECT_EQ(p->Entreprise(), QStringLiteral("RIVURA (bac à sable)"));
    // One token for the opening inside the failed transaction and one for the opening after
    // OublierAcces.
    EXPECT_EQ(FService.NbJetons(), 2);
}

TEST_F(Plateformes, LesConnecteursDuDossierPartagentLeurAcces)
{
    TxReglagesPlateforme r = TxPlateformes::Lire();
    r.Code = QStringLiteral("SUPERPDP");
    r.ClientId = FService.ClientId;
    r.Secret = FService.Secret;
    TxPlateformes::Enregistrer(r);
    FService.Pair().RepondreA("/v1.beta/french_directory/", 200, R"({"data":[]})");
    // Every turn opens a new connector, yet a single token is asked for in all.
    for (int i = 0; i < 3; ++i)
        TxPlateformes::OuvrirDossier()->Annuaire(QStringLiteral("123456789"));
    EXPECT_EQ(FService.NbJetons(), 1);

    // A token the platform refuses is dropped for every later connector.
    FService.Pair().RepondreA("/v1.beta/french_directory/", 401, R"({"message":"jeton retiré"})");
    EXPECT_THROW(TxPlateformes::OuvrirDossier()->Annuaire(QStringLiteral("123456789")), EPlateformeFe);
    const int apres = FService.NbJetons();
    // The count goes from 1 to 2 within the refused call: one fresh token is requested, then the
    // error is raised instead of trying without end.
    EXPECT_EQ(apres, 2);
    FService.Pair().RepondreA("/v1.beta/french_directory/", 200, R"({"data":[]})");
    TxPlateformes::OuvrirDossier()->Annuaire(QStringLiteral("123456789"));
    // The second token was refused as well and must not be reused, so this call asks for a third.
    EXPECT_EQ(FService.NbJetons(), 3);

    // Other credentials never take that token.
    r = TxPlateformes::Lire();
    // Shared access is tied to the credentials. With another client id the third token is not
    // reused: a fourth request goes out, and the call fails although the directory itself would
    // answer 200.
    r.ClientId = QStringLiteral("autre-appli");
    TxPlateformes::Enregistrer(r);
    EXPECT_THROW(TxPlateformes::OuvrirDossier()->Annuaire(QStringLiteral("123456789")), EPlateformeFe);
    EXPECT_EQ(FService.NbJetons(), 4);
}

TEST_F(Plateformes, LaDemandeDAccordDeProductionPorteLeSiren)
{
    TxPlateformes::DefinirClientsAccord(QStringLiteral("client-prod"), QStringLiteral("client-bac"));
    Connexion().DansTransaction([] {
        // Leaves a single company in the table, so there is no doubt about which one the request
        // describes.
        Connexion().Executer(QStringLiteral("DELETE FROM SOCIETES"));
        Connexion().Executer(QStringLiteral("INSERT INTO SOCIETES (RAISON_SOCIALE, SIRET, EMAIL) VALUES ('RIVURA', '123 456 789 00011', ' a@b.fr ')"));
    });
    TxDemandeAccord d = TxPlateformes::DemandeAccord(QStringLiteral("PRODUCTION"), true);
    EXPECT_EQ(d.ClientId, QStringLiteral("client-prod"));
    // The SIREN is the first nine digits of the SIRET once its spaces are removed: 123 456 789
    // 00011 gives 123456789.
    EXPECT_EQ(d.NumeroEntreprise, QStringLiteral("123456789"));
    EXPECT_EQ(d.SchemaNumero, QStringLiteral("fr_siren"));
    EXPECT_EQ(d.Courriel, QStringLiteral("a@b.fr"));
    EXPECT_EQ(d.UrlJeton, FService.Pair().Adresse() + QStringLiteral("/oauth2/token"));
    // The client follows the environment, and without the flag no company number goes with the
    // request.
    d = TxPlateformes::DemandeAccord(QStringLiteral("BAC_A_SABLE"), false);
    EXPECT_EQ(d.ClientId, QStringLiteral("client-bac"));
    EXPECT_TRUE(d.NumeroEntreprise.isEmpty());
    TxPlateformes::DefinirClientsAccord(QString(), QString());
}

TEST_F(Plateformes, UnAccordDuBacASablePourLaProductionSeRetire)
{
    // Both environments get the client the peer knows, so the exchange itself succeeds and the
    // mismatch appears in the company's answer alone.
    TxPlateformes::DefinirClientsAccord(FService.ClientId, FService.ClientId);
    TxAttenteAccord attente(TxPlateformes::DemandeAccord(QStringLiteral("PRODUCTION"), false));
    // The test plays the browser itself and calls the return address below.
    attente.DefinirOuvrirNavigateur(false);
    attente.Demarrer();
    // The page address carries the values made for this wait: the peer keeps the challenge to
    // check the code exchange, and the return must repeat the same state.
    const QUrlQuery page(QUrl(attente.UrlPage()).query());
    FService.PoserAccord(QStringLiteral("code-1"), page.queryItemValue(QStringLiteral("code_challenge")), attente.AdresseRetour());
    net::TxRequeteHttp retour;
    retour.Url = attente.AdresseRetour() + QStringLiteral("?code=code-1&state=") + EncoderUrl(page.queryItemValue(QStringLiteral("state")));
    retour.DelaiMs = 5000;
    net::Envoyer(retour);
    // The return is handled apart from this thread, so the state is polled for at most 400 times
    // 10 ms, about four seconds of sleep.
    for (int i = 0; i < 400 && attente.Etat() != eaRecu; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    ASSERT_EQ(attente.Etat(), eaRecu);

    FService.Pair().RepondreA("/v1.beta/companies/me", 200, R"({"formal_name":"RIVURA","number":"123456789","env":"sandbox"})");
    const int version = TxPlateformes::Lire().VersionLigne;
    try {
        TxPlateformes::RelierParAccord(attente, QStringLiteral("PRODUCTION"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("L'accord a été donné pour RIVURA 123456789 (bac à sable), qui n'est pas de l'environnement "
                                              "choisi dans les réglages : rien n'est enregistré."));
    }
    // The refused agreement had already produced tokens. They are revoked at the platform, since
    // nothing here will keep them.
    EXPECT_EQ(FService.NbRevocations(), 1);
    const TxReglagesPlateforme r = TxPlateformes::Lire();
    EXPECT_FALSE(r.Relie);
    EXPECT_EQ(r.Code, QStringLiteral("MANUEL"));
    // An unchanged version shows that the settings were not written at all, rather than written
    // and then restored.
    EXPECT_EQ(r.VersionLigne, version);
    TxPlateformes::DefinirClientsAccord(QString(), QString());
}
