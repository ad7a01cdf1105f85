// Sending reports to a support peer on 127.0.0.1, the daily cap and the queue.
#include "maintenance/EnvoiIncidents.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/platform/net/PairHttp.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Drives the sending of incident reports against an HTTP peer inside the test, with a temporary
// folder as the queue. EnvoyerIncident posts a report and turns the answer into an outcome: sent,
// refused, waiting or over the daily limit. A report that has to wait becomes a JSON file in the
// folder, which RenvoyerEnAttente later goes through, while envois.txt beside it holds the day and
// the number sent. The settings are process-wide, so PoserConfigIncidents comes before any call
// and is undone after each test.
class EnvoiIncidents : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The address comes from the running peer and the folder from FDossier; both members are
        // built before SetUp runs, so their values are ready here.
        PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(),
                              FPair.Adresse() + QStringLiteral("/support/incident/"), QString(), FDossier.path(), false});
    }
    // The settings outlive the fixture, whereas the peer and the folder are destroyed with it;
    // resetting keeps later tests from using either.
    void TearDown() override { PoserConfigIncidents({}); }

    // The id also names the waiting file, <Id>.json, so two reports that wait in the same test
    // need different ids.
    static TxIncident Rapport(const QString& id)
    {
        TxIncident i;
        i.Id = id;
        i.Quand = QDateTime::currentDateTime();
        return i;
    }
    QString Fichier(const QString& nom) const { return FDossier.filePath(nom); }
    // A file that cannot be opened reads as empty, like an empty one; where presence itself
    // matters the tests ask QFile::exists.
    static QByteArray Lire(const QString& chemin)
    {
        QFile f(chemin);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Creates missing parent folders, which the "refuses" subfolder needs. The ASSERT leaves this
    // helper only, not the calling test; the QFile closes on return, so the content is on disk for
    // the next call.
    static void Ecrire(const QString& chemin, const QByteArray& o)
    {
        QDir().mkpath(QFileInfo(chemin).absolutePath());
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(o);
    }
    static QByteArray Aujourdhui() { return QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd")).toLatin1(); }

    TxPairHttp FPair;
    QTemporaryDir FDossier;
};

TEST_F(EnvoiIncidents, Acceptation)
{
    FPair.Repondre(201, R"({"numero":42})");
    TxIncident i = Rapport(QStringLiteral("20260315-143012-00000001"));
    // The report is passed by reference and receives the number given by the site, as the check on
    // i.Numero shows.
    const TxResultatEnvoi r = EnvoyerIncident(i);
    EXPECT_EQ(r.Issue, TxIssueEnvoiSupport::ieEnvoye);
    EXPECT_EQ(r.Numero, u"42");
    EXPECT_EQ(i.Numero, u"42");
    EXPECT_EQ(Lire(Fichier(QStringLiteral("envois.txt"))), Aujourdhui() + " 1");
    EXPECT_TRUE(DernieresActions().back().endsWith(u"  incident 42 signalé"));
    EXPECT_EQ(MessageDuResultat(r), u"Incident 42 signalé au support. Merci.");
    ASSERT_EQ(FPair.NbRequetes(), 1);
    const TxRequeteRecue q = FPair.Requetes()[0];
    EXPECT_EQ(q.Methode, "POST");
    EXPECT_EQ(q.Chemin, "/support/incident/");
    EXPECT_TRUE(q.EnTetes.contains("User-Agent: Zov-Incidents/1 (Zov Rorade 1.3.2)\r\n"));
    EXPECT_TRUE(q.EnTetes.contains("Content-Type: application/json; charset=utf-8\r\n"));
    // JsonAEnvoyer is computed here after i has received its number, so the equality also shows
    // that the number does not alter the body.
    EXPECT_EQ(q.Corps, JsonAEnvoyer(i));
    EXPECT_TRUE(RapportsEnAttente().isEmpty());
}

TEST_F(EnvoiIncidents, LectureDesReponses)
{
    struct Cas {
        int Statut;
        QByteArray Corps;
        TxIssueEnvoiSupport Issue;
        const char16_t* Detail;
        const char16_t* Message;
    };
    // The status alone does not decide. A 200 without a number waits, since nothing proves the
    // report was taken; a 403 is a refusal except for limite_ip, which waits for the next day; 503
    // waits and 422 is refused. The body [1] is valid JSON but no object, so it adds no reason to
    // the detail.
    const Cas cas[] = {
        {200, "<html>ok</html>", TxIssueEnvoiSupport::ieEnAttente, u"réponse sans numéro",
         u"Pas de réponse du site : le rapport est gardé sur ce poste et partira au prochain lancement."},
        {403, R"({"raison":"adresse_non_verifiee"})", TxIssueEnvoiSupport::ieRefuse, u"HTTP 403, adresse_non_verifiee",
         u"Votre adresse doit être vérifiée de nouveau : cliquez sur Envoyer pour recevoir un code."},
        {403, R"({"raison":"limite_ip","restant_ip":0})", TxIssueEnvoiSupport::ieEnAttente, u"HTTP 403, limite_ip",
         u"La limite du jour est atteinte pour votre connexion internet. Votre message est gardé et partira demain."},
        {422, "", TxIssueEnvoiSupport::ieRefuse, u"HTTP 422", u"Le site a refusé ce rapport (HTTP 422)."},
        {503, "[1]", TxIssueEnvoiSupport::ieEnAttente, u"HTTP 503",
         u"Pas de réponse du site : le rapport est gardé sur ce poste et partira au prochain lancement."},
    };
    int n = 0;
    for (const Cas& c : cas) {
        FPair.Repondre(c.Statut, c.Corps);
        // The counter gives each case its own id, so a file left waiting by an earlier case cannot
        // answer for this one.
        TxIncident i = Rapport(QStringLiteral("20260315-143012-0000000%1").arg(++n));
        const TxResultatEnvoi r = EnvoyerIncident(i);
        EXPECT_EQ(r.Issue, c.Issue) << c.Statut;
        EXPECT_EQ(r.Statut, c.Statut);
        EXPECT_EQ(r.Detail, QString::fromUtf16(c.Detail));
        EXPECT_EQ(MessageDuResultat(r), QString::fromUtf16(c.Message));
        EXPECT_EQ(QFile::exists(Fichier(i.Id + QStringLiteral(".json"))), c.Issue == TxIssueEnvoiSupport::ieEnAttente) << c.Statut;
    }
    // The parser alone, without the network. RestantIpConnu separates an announced remainder from
    // an absent one, which a bare 0 could not; a JSON null for mot reads as empty text.
    const TxResultatEnvoi l = LireResultatEnvoi(403, QStringLiteral(R"({"raison":"limite_ip","restant_ip":3,"mot":null})"));
    EXPECT_TRUE(l.RestantIpConnu);
    EXPECT_EQ(l.RestantIp, 3);
    EXPECT_TRUE(l.Mot.isEmpty());
}

TEST_F(EnvoiIncidents, LimiteDuJourEtSansReponse)
{
    // The counter is written at the limit beforehand: with 10 already sent, the call stops before
    // any request, yet the report is still kept in the queue.
    Ecrire(Fichier(QStringLiteral("envois.txt")), Aujourdhui() + " 10");
    EXPECT_EQ(EnvoisDuJour(), 10);
    TxIncident i = Rapport(QStringLiteral("20260315-143012-0000000A"));
    const TxResultatEnvoi r = EnvoyerIncident(i);
    EXPECT_EQ(r.Issue, TxIssueEnvoiSupport::ieLimite);
    EXPECT_EQ(r.Detail, u"10 envois aujourd'hui");
    EXPECT_EQ(FPair.NbRequetes(), 0);
    EXPECT_EQ(RapportsEnAttente(), QStringList({Fichier(i.Id + QStringLiteral(".json"))}));

    // Another day, a count that is no number and a surplus field each make the counter start again
    // from 0.
    for (const QByteArray& contenu : {QByteArray("2000-01-01 10"), Aujourdhui() + " dix", Aujourdhui() + " 1 2"}) {
        Ecrire(Fichier(QStringLiteral("envois.txt")), contenu);
        EXPECT_EQ(EnvoisDuJour(), 0) << contenu.constData();
    }
    // The file still holds the last malformed content; counting reads it as 0 and rewrites it
    // whole as 1. That also brings the day under the limit, so the next report really tries the
    // network.
    CompterEnvoi();
    EXPECT_EQ(Lire(Fichier(QStringLiteral("envois.txt"))), Aujourdhui() + " 1");

    FPair.Arreter();
    TxIncident j = Rapport(QStringLiteral("20260315-143012-0000000B"));
    const TxResultatEnvoi s = EnvoyerIncident(j);
    EXPECT_EQ(s.Issue, TxIssueEnvoiSupport::ieEnAttente);
    // Status 0 stands for no HTTP answer at all; the detail then has to carry the cause.
    EXPECT_EQ(s.Statut, 0);
    EXPECT_FALSE(s.Detail.isEmpty());
    // The first report waits because of the limit, the second because the peer was stopped.
    EXPECT_EQ(RapportsEnAttente().size(), 2);
}

TEST_F(EnvoiIncidents, RenvoiDeLaFile)
{
    const QString a = Fichier(QStringLiteral("20260101-000000-00000001.json"));
    const QString b = Fichier(QStringLiteral("20260101-000000-00000002.json"));
    Ecrire(a, "\xEF\xBB\xBF{\"id\":\"a\"}");
    Ecrire(b, R"({"id":"b"})");
    Ecrire(Fichier(QStringLiteral("refuses/20260101-000000-00000001.json")), "ancien");

    // Refused: into "refuses", replacing its namesake, and the run goes on.
    FPair.Repondre(422, "");
    // The result counts accepted reports only: two requests left, both were refused, so it is 0.
    EXPECT_EQ(RenvoyerEnAttente(), 0);
    ASSERT_EQ(FPair.NbRequetes(), 2);
    EXPECT_EQ(FPair.Requetes()[0].Corps, R"({"id":"a"})"); // without its byte-order mark
    EXPECT_TRUE(RapportsEnAttente().isEmpty());
    // The mark is dropped from the request only; the file moved to "refuses" keeps its bytes, and
    // the old content "ancien" is gone.
    EXPECT_EQ(Lire(Fichier(QStringLiteral("refuses/20260101-000000-00000001.json"))), "\xEF\xBB\xBF{\"id\":\"a\"}");
    EXPECT_TRUE(QFile::exists(Fichier(QStringLiteral("refuses/20260101-000000-00000002.json"))));

    // Accepted: sent, counted, gone.
    Ecrire(a, R"({"id":"a"})");
    // The number comes as a JSON string here and as a bare number in Acceptation; both are
    // accepted.
    FPair.Repondre(201, R"({"numero":"7"})");
    EXPECT_EQ(RenvoyerEnAttente(), 1);
    EXPECT_TRUE(RapportsEnAttente().isEmpty());
    // The count is 1 after three requests, because the two refusals did not use up any of the
    // day's limit.
    EXPECT_EQ(EnvoisDuJour(), 1);

    // No answer: the run stops at the first file, which stays with the later ones.
    Ecrire(a, R"({"id":"a"})");
    Ecrire(b, R"({"id":"b"})");
    FPair.Arreter();
    EXPECT_EQ(RenvoyerEnAttente(), 0);
    EXPECT_EQ(RapportsEnAttente(), QStringList({a, b}));
}

// A queue that cannot be written keeps nothing and says so once in the
// error log, until a write succeeds again.
TEST_F(EnvoiIncidents, UneFileQuiNeSEcritPasLeDitUneFois)
{
    // Counts the queue's messages in the error log. The log may already hold some, so the checks
    // compare with the count taken before.
    const auto dits = [] {
        QFile f(CheminJournalErreurs());
        return f.open(QIODevice::ReadOnly) ? int(QString::fromUtf8(f.readAll()).count(QStringLiteral("Incidents : "))) : 0;
    };
    const int avant = dits();
    // A path below a regular file cannot be created whatever the user's rights, which makes the
    // failure certain even for an administrator, unlike a read-only folder.
    const QString bouchon = FDossier.filePath(QStringLiteral("bouchon"));
    QFile f(bouchon);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)); // a file where the folder should be
    f.close();
    PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(), QString(),
                          bouchon + QStringLiteral("/file"), false});
    EXPECT_EQ(MettreEnAttente(Rapport(QStringLiteral("20260315-143012-00000001"))), QString());
    EXPECT_EQ(MettreEnAttente(Rapport(QStringLiteral("20260315-143012-00000002"))), QString());
    EXPECT_EQ(dits(), avant + 1);
    PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(), QString(),
                          FDossier.path(), false});
    // Success returns the path of the file and failure an empty string. This successful write is
    // what allows the next failure to be logged again, hence avant + 2 at the end and not avant +
    // 4 for... three failures.
    EXPECT_FALSE(MettreEnAttente(Rapport(QStringLiteral("20260315-143012-00000003"))).isEmpty());
    PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(), QString(),
                          bouchon + QStringLiteral("/file"), false});
    EXPECT_EQ(MettreEnAttente(Rapport(QStringLiteral("20260315-143012-00000004"))), QString());
    EXPECT_EQ(dits(), avant + 2);
}

TEST_F(EnvoiIncidents, DossierDeLaFile)
{
    PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(), QString(), QString(), false});
    // A null array means that the variable was not set, which differs from set but empty; only in
    // the first case is it left unset at the end.
    const QByteArray avant = qgetenv("PUBLIC");
    // The common folder that the package makes for its group.
    qputenv("PUBLIC", "/srv/pub");
    EXPECT_EQ(DossierIncidents(), u"/srv/pub/Zov/ZovRivura/incidents/");
    qunsetenv("PUBLIC");
    // Without PUBLIC the folder falls back to the system-wide one, with the same subfolders.
    EXPECT_EQ(DossierIncidents(), u"/var/lib/Zov/ZovRivura/incidents/");
    if (!avant.isNull())
        qputenv("PUBLIC", avant);
    EXPECT_TRUE(AdresseSupport().endsWith(u"/support/incident/"));
    EXPECT_TRUE(AdresseSupport().startsWith(u"https://"));
    PoserConfigIncidents({QStringLiteral("P"), QString(), QString(), QString(), QString(), FDossier.path(), false});
    // The configured path has no final slash and the result has one, so callers can append a file
    // name directly.
    EXPECT_EQ(DossierIncidents(), FDossier.path() + u'/');
}

} // namespace
