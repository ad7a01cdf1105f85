// The HTTP base of the connectors against a platform played over TLS: token
// lifetimes and reuse, a 401 that renews the token once, refused credentials,
// the rotation of refresh tokens through a vault, an unreachable platform,
// and what never leaves the program (secrets in a log, a message, or on an
// address that is not https).
#include "einvoice/JournalPlateforme.h"
#include "einvoice/PlateformeHttp.h"
#include "tests/einvoice/ServiceJetons.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <atomic>

using namespace zov;
using namespace zov::test;

namespace {

// Gives each test its own token service, temporary folder and list of log lines. PUBLIC points at
// that folder while the test runs, and the earlier value is put back afterwards.
class PlateformeHttp : public ::testing::Test {
protected:
    void SetUp() override
    {
        FAvant = qgetenv("PUBLIC");
        qputenv("PUBLIC", FDossier.path().toUtf8());
    }
    void TearDown() override { qputenv("PUBLIC", FAvant); }

    // Builds a connector that signs in with a client id and secret; an empty argument means the
    // secret the service expects. The two spaces before the id are trimmed by the connector, as
    // the exact request body checked further down shows.
    std::unique_ptr<TxPlateformeEssai> Identifiants(const QString& secret = {})
    {
        auto p = std::make_unique<TxPlateformeEssai>(FService.UrlJeton(), QStringLiteral("  ") + FService.ClientId,
                                                     secret.isEmpty() ? FService.Secret : secret);
        // Each line goes both to FLignes, for exact comparison, and to the log file, which Journal
        // reads back. The callback holds this, so the connector must not outlive the fixture.
        p->DefinirJournal([this](const QString& t) {
            FLignes << t;
            JournaliserPlateforme(t);
        });
        // The clock reads FSecondes, so a test ages a token by adding seconds instead of waiting.
        p->DefinirHorloge([this] { return std::chrono::steady_clock::time_point(std::chrono::seconds(FSecondes.load())); });
        return p;
    }
    std::unique_ptr<TxPlateformeEssai> Accord(const QString& jeton, TxCoffreMemoire** coffre)
    {
        // Ownership of the vault moves to the connector. The raw pointer handed back lets the test
        // look inside, and is valid only as long as that connector lives.
        auto c = std::make_unique<TxCoffreMemoire>(jeton);
        *coffre = c.get();
        auto p = std::make_unique<TxPlateformeEssai>(FService.UrlJeton(), FService.ClientId, std::move(c));
        p->DefinirJournal([this](const QString& t) {
            FLignes << t;
            JournaliserPlateforme(t);
        });
        return p;
    }
    QString Journal() const
    {
        QFile f(CheminJournalPlateforme());
        // A file that cannot be opened reads as empty, so checking that a text is absent proves
        // something only once another text has been found there.
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    TxAutoriteEssai FAutorite;
    TxServiceJetons FService;
    QTemporaryDir FDossier;
    QByteArray FAvant;
    QStringList FLignes;
    std::atomic<int64_t> FSecondes{1000000};
};

} // namespace

TEST_F(PlateformeHttp, DureesDesJetonsEtRafaleSurUnSeulJeton)
{
    const struct {
        int ExpiresIn;
        // A token is kept for its announced life less 60 seconds, but at least 30: 100 gives 40,
        // 3600 gives 3540, and 60 would give 0 and is raised to 30. The 1740 expected for -1
        // equals 1800 less the same margin.
        qint64 Secondes;
    } cas[] = {{-1, 1740}, {60, 30}, {100, 40}, {3600, 3540}};
    for (const auto& c : cas) {
        FService.DureeJeton = c.ExpiresIn;
        auto p = Identifiants();
        p->JetonActuel();
        EXPECT_EQ(p->SecondesJeton(), c.Secondes) << c.ExpiresIn;
    }
    FService.DureeJeton = 100;
    auto p = Identifiants();
    // The loop above has already fetched tokens from the same service, so the counts that follow
    // are relative to this one.
    const int avant = FService.NbJetons();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(p->AppelerJson(FService.UrlApi()), QStringLiteral(R"({"ok":true})"));
    // Twenty calls in a row share a single token.
    EXPECT_EQ(FService.NbJetons(), avant + 1);
    EXPECT_EQ(FService.NbApi(), 20);
    // At 39 of the 40 seconds the token is still reused.
    FSecondes += 39;
    p->Appeler(FService.UrlApi());
    EXPECT_EQ(FService.NbJetons(), avant + 1);
    FSecondes += 1; // 40 s: the token is renewed before it would be refused
    p->Appeler(FService.UrlApi());
    EXPECT_EQ(FService.NbJetons(), avant + 2);
    const TxRequeteRecue api = FService.Requetes().last();
    EXPECT_TRUE(api.EnTetes.contains("Authorization: Bearer acces-"));
    EXPECT_TRUE(api.EnTetes.contains("Accept: application/json"));
}

TEST_F(PlateformeHttp, UnRefus401RenouvelleUneFoisLeJeton)
{
    auto p = Identifiants();
    // Statuses the API will answer, in order. The first 401 makes the connector fetch a new token
    // and repeat the call, hence two tokens and two API calls for a single Appeler.
    FService.SuiteApi({401, 200});
    EXPECT_EQ(p->Appeler(FService.UrlApi()), QByteArray(R"({"ok":true})"));
    EXPECT_EQ(FService.NbJetons(), 2);
    EXPECT_EQ(FService.NbApi(), 2);

    // A second 401 straight after the renewal is final; it is reported rather than retried, which
    // keeps a lasting refusal from looping.
    FService.SuiteApi({401, 401});
    try {
        p->Appeler(FService.UrlApi());
        // Reached only if no exception came; FAIL leaves the test at once.
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.CodeHttp(), 401);
        EXPECT_EQ(e.Message(), QStringLiteral("Essai refuse la facture (HTTP 401) : refus de l'essai"));
    }
    // The log line carries the status and the reason, but not the platform name that the message
    // begins with.
    EXPECT_TRUE(FLignes.contains(QStringLiteral("refus de la facture (HTTP 401) : refus de l'essai")));

    // An answer without content is a success and gives an empty result.
    FService.SuiteApi({204});
    EXPECT_TRUE(p->Appeler(FService.UrlApi(), "POST", "{}").isEmpty());
    EXPECT_EQ(FService.Requetes().last().Methode, "POST");
    FService.SuiteApi({200});
    p->Appeler(FService.UrlApi(), "PATCH", "{}");
    EXPECT_EQ(FService.Requetes().last().Methode, "PATCH");
    EXPECT_EQ(FService.Requetes().last().Corps, "{}");
}

TEST_F(PlateformeHttp, DesIdentifiantsRefusesNAppellentPasLApi)
{
    auto p = Identifiants(QStringLiteral("mauvais-secret"));
    try {
        p->Appeler(FService.UrlApi());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.CodeHttp(), 401);
        EXPECT_EQ(e.Message(), QStringLiteral("Essai refuse ces identifiants : vérifiez l'identifiant et le secret de "
                                              "l'application (application inconnue)."));
        EXPECT_FALSE(e.Message().contains(QStringLiteral("mauvais-secret")));
    }
    // The sign-in was tried once and not repeated, and without a token the API was not contacted.
    EXPECT_EQ(FService.NbJetons(), 1);
    EXPECT_EQ(FService.NbApi(), 0);

}

TEST_F(PlateformeHttp, RenouvellementParLeCoffre)
{
    TxCoffreMemoire* coffre = nullptr;
    FService.AccepterRenouvellement(QStringLiteral("renouv-initial"));
    auto p = Accord(QStringLiteral("renouv-initial"), &coffre);
    EXPECT_TRUE(p->EstAccord());
    p->Appeler(FService.UrlApi());
    // The renewal replaced the token in the vault. This matters because the service accepts each
    // refresh token once: keeping the old one would break the next renewal.
    EXPECT_EQ(coffre->Jeton(), FService.DernierRenouvellement());
    EXPECT_NE(coffre->Jeton(), QStringLiteral("renouv-initial"));
    EXPECT_TRUE(FLignes.contains(QStringLiteral("renouvellement de l'accès : HTTP 200")));
    // The first request received is the renewal itself, sent before the API call.
    const QMap<QString, QString> f = LireFormulaire(FService.Requetes().at(0).Corps);
    EXPECT_EQ(f.value(QStringLiteral("grant_type")), QStringLiteral("refresh_token"));
    EXPECT_EQ(FService.Requetes().at(0).Corps.left(24), "grant_type=refresh_token");

    // The old token was accepted once: a second object holding it is refused.
    TxCoffreMemoire* ancien = nullptr;
    auto q = Accord(QStringLiteral("renouv-initial"), &ancien);
    try {
        q->Appeler(FService.UrlApi());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.CodeHttp(), 400);
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("L'accord donné à Essai n'est plus valable")));
        EXPECT_TRUE(e.Message().endsWith(QStringLiteral("(accord inconnu).")));
    }
    // A refused renewal leaves the vault as it was.
    EXPECT_EQ(ancien->Jeton(), QStringLiteral("renouv-initial"));
    EXPECT_TRUE(FLignes.contains(QStringLiteral("accord refusé : accord inconnu")));

    // Without a new refresh token the vault keeps its own.
    FService.SansRenouvellement = true;
    // Takes the token that is currently valid, so the failure below comes from the incomplete
    // answer and not from an unknown token.
    const QString garde = coffre->Jeton();
    TxCoffreMemoire* c2 = nullptr;
    auto r = Accord(garde, &c2);
    try {
        r->Appeler(FService.UrlApi());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Essai a renouvelé l'accès sans rendre les jetons."));
        // The service did answer, yet the code is 0: the fault lies in the content of the reply,
        // not in its status.
        EXPECT_EQ(e.CodeHttp(), 0);
    }
    EXPECT_EQ(c2->Jeton(), garde);
}

TEST_F(PlateformeHttp, UnDossierNonReliNAppellePersonne)
{
    TxCoffreMemoire* coffre = nullptr;
    // A token made only of spaces counts as no link at all, and the error comes before any
    // request, as the count of zero confirms.
    auto p = Accord(QStringLiteral("   "), &coffre);
    try {
        p->Appeler(FService.UrlApi());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Le dossier n'est pas relié à Essai : reliez-le dans « Plateforme… »."));
    }
    EXPECT_EQ(FService.Pair().NbRequetes(), 0);
}

TEST_F(PlateformeHttp, UnePlateformeInjoignableLaisseDeuxLignes)
{
    TxCoffreMemoire* coffre = nullptr;
    FService.AccepterRenouvellement(QStringLiteral("renouv-secret-1"));
    auto p = Accord(QStringLiteral("renouv-secret-1"), &coffre);
    // The peer is stopped before the first call, so the failure strikes the renewal, the first
    // request the connector has to make.
    FService.Pair().Arreter();
    try {
        p->Appeler(FService.UrlApi());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Essai ne répond pas : "))) << e.what();
        EXPECT_EQ(e.CodeHttp(), 0);
    }
    // One line comes from the renewal and one from the call that needed it; a third would mean a
    // retry or a duplicate report.
    ASSERT_EQ(FLignes.size(), 2);
    EXPECT_TRUE(FLignes[0].startsWith(QStringLiteral("renouvellement de l'accès : injoignable - ")));
    EXPECT_TRUE(FLignes[1].startsWith(QStringLiteral("injoignable : ")));
    // An unreachable platform must not cost the link: the refresh token is still there for a later
    // attempt.
    EXPECT_EQ(coffre->Jeton(), QStringLiteral("renouv-secret-1"));
    const QString journal = Journal();
    // Finding this line shows that the file was written and read, which gives the absence checked
    // next its meaning.
    EXPECT_TRUE(journal.contains(QStringLiteral("  renouvellement de l'accès : injoignable - ")));
    EXPECT_FALSE(journal.contains(QStringLiteral("renouv-secret-1")));
}

TEST_F(PlateformeHttp, RienDeSecretNeSortNiNePartEnClair)
{
    // A secret that looks like more fields stays one field.
    FService.Secret = QStringLiteral("a&grant_type=x");
    auto p = Identifiants(QStringLiteral("a&grant_type=x"));
    p->Appeler(FService.UrlApi());
    const QMap<QString, QString> f = LireFormulaire(FService.Requetes().at(0).Corps);
    EXPECT_EQ(f.value(QStringLiteral("client_secret")), QStringLiteral("a&grant_type=x"));
    EXPECT_EQ(f.value(QStringLiteral("grant_type")), QStringLiteral("client_credentials"));
    // The exact body shows & and = encoded as %26 and %3D, so the value cannot open a second
    // grant_type field.
    EXPECT_EQ(FService.Requetes().at(0).Corps,
              "grant_type=client_credentials&client_id=appli-essai&client_secret=a%26grant_type%3Dx");

    // Refusals, renewals and failures: the log and the messages never name
    // a secret or a token.
    QStringList messages;
    // The first call uses up both 401 answers, one before and one after its renewal, and the
    // second call receives the 500. Each of them raises an exception.
    FService.SuiteApi({401, 401, 500});
    for (int i = 0; i < 2; ++i)
        try {
            p->Appeler(FService.UrlApi());
        } catch (const EPlateformeFe& e) {
            messages << e.Message();
        }
    auto mauvais = Identifiants(QStringLiteral("autre-secret"));
    try {
        mauvais->Appeler(FService.UrlApi());
    } catch (const EPlateformeFe& e) {
        messages << e.Message();
    }
    // Two refusals and one rejected sign-in. Without this count, a call that succeeded
    // unexpectedly would leave less text to search and go unnoticed.
    ASSERT_EQ(messages.size(), 3);
    const QString tout = messages.join(u'\n') + Journal() + FLignes.join(u'\n');
    // Searches for every access token handed out, for both secrets, and for the percent-encoded
    // form of the first, which a logged request body would contain.
    for (const QString& secret : FService.AccesDonnes() + QStringList{QStringLiteral("a&grant_type=x"), QStringLiteral("a%26grant"),
                                                                      QStringLiteral("autre-secret")})
        EXPECT_FALSE(tout.contains(secret)) << secret.toStdString();

    // An address that is not https (or loopback http) gets nothing.
    const int avant = FService.Pair().NbRequetes();
    TxPlateformeEssai clair(QStringLiteral("http://plateforme.exemple/oauth2/token"), QStringLiteral("a"), QStringLiteral("b"));
    try {
        // Here the token address is the one refused; the API address is acceptable, but is not
        // reached without a token.
        clair.Appeler(FService.UrlApi());
        FAIL();
    } catch (const EPlateformeFe& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Essai : l'adresse http://plateforme.exemple/oauth2/token n'est pas en https : rien "
                                              "n'est envoyé."));
    }
    try {
        p->Appeler(QStringLiteral("http://plateforme.exemple/api/facture?x=1"));
        FAIL();
    } catch (const EPlateformeFe& e) {
        // The message quotes the address without its query string, which might hold private
        // values.
        EXPECT_EQ(e.Message(), QStringLiteral("Essai : l'adresse http://plateforme.exemple/api/facture n'est pas en https : rien "
                                              "n'est envoyé."));
    }
    // The unchanged count covers token requests as well as API calls.
    EXPECT_EQ(FService.Pair().NbRequetes(), avant);
    // The host is compared as a whole: 127.0.0.1.exemple merely begins like the loopback address
    // and is refused. Plain http is accepted for loopback in its three spellings, whatever the
    // port.
    const struct {
        const char* Adresse;
        bool Sure;
    } cas[] = {{"https://a.exemple/x", true},  {"http://127.0.0.1:8080/x", true}, {"http://localhost/x", true},
               {"http://[::1]:81/", true},     {"http://a.exemple/", false},      {"ftp://a.exemple/", false},
               {"http://127.0.0.1.exemple/", false}, {"", false}};
    for (const auto& c : cas)
        EXPECT_EQ(TxPlateformeHttp::AdresseSure(QLatin1String(c.Adresse)), c.Sure) << c.Adresse;
}

TEST_F(PlateformeHttp, UnAccesPoseEstReutilise)
{
    auto p = Identifiants();
    // The 30-second minimum also applies to a token supplied from outside: 10 becomes 30. Since
    // the clock is frozen, the remaining time can be compared exactly.
    p->PoserAcces(QStringLiteral("acces-pose"), 10);
    EXPECT_EQ(p->SecondesJeton(), 30);
    EXPECT_EQ(p->JetonActuel(), QStringLiteral("acces-pose"));
    // The supplied token was returned without asking the service for one.
    EXPECT_EQ(FService.NbJetons(), 0);
}
