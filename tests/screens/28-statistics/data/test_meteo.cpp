// The weather of the workshop's town against an HTTP peer on 127.0.0.1 that
// plays both public services: geocoding once, the coordinates kept in the
// configuration file, a reading every 30 minutes, silence on every failure.
#include "screens/28-statistics/data/Meteo.h"
#include "core/FichierIni.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Attente.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Weather code 61 must come out as rain. The latitude is coarser than the one found by geocoding,
// so a test can tell which of them was stored.
const QByteArray Prevision = R"({"latitude":45.43,"current":{"time":"2025-03-01T10:00","temperature_2m":12.5,"weather_code":61}})";
// The name is spelt with hyphens, unlike the town the tests ask for, which shows whose spelling is
// kept.
const QByteArray Geocodage = R"({"results":[{"name":"Saint-Étienne-du-Rouvray","latitude":45.43389,"longitude":4.39,"country":"France"}]})";

// Fixture for the readings. TxMeteo keeps its state for the whole process, so it is reset before
// and after each test; each test has its own configuration file and its own peer.
class Meteo : public ::testing::Test {
protected:
    void SetUp() override
    {
        Vider(); // notifications another test left queued
        TxMeteo::Reinitialiser();
        // Short time-outs, in milliseconds, keep the tests with a mute peer quick.
        TxMeteo::DefinirDelais(300, 700);
        FIni = FDossier.path() + QStringLiteral("/ZovRivura.ini");
    }
    void TearDown() override
    {
        // A reading still running uses the configuration file and the peer, which are destroyed
        // after this method. It has to end first.
        EXPECT_TRUE(Attendre([] { return TxMeteo::FilsEnCours() == 0; }, 15000));
        Vider(); // a reading's notification still queued belongs to this test
        TxMeteo::Reinitialiser();
    }
    // The configuration, the two services on the peer.
    void Ecrire(const QString& poste) { Ecrire(poste, FPair.Adresse()); }
    // `poste` is placed as it is under [Poste], so each setting in it must end with its own line
    // break. One service address ends with a slash and the other doesn't; both must lead to the
    // same kind of path.
    void Ecrire(const QString& poste, const QString& adresse)
    {
        QFile f(FIni);
        // A failed ASSERT leaves this helper only; the calling test goes on and fails on its own
        // checks.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QStringLiteral("[Base]\nServeur=local\n\n[Poste]\nTheme=Sombre\n%1\n[Meteo]\nAdresseGeocodage=%2/\n"
                               "AdressePrevisions=%2\n")
                    .arg(poste, adresse)
                    .toUtf8());
    }
    QByteArray Contenu() const
    {
        QFile f(FIni);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static bool Fini() { return TxMeteo::FilsEnCours() == 0; }
    // Lets the queued notifications through.
    static void Vider() { Attendre([] { return false; }, 50); }

    QTemporaryDir FDossier;
    QString FIni;
    TxPairHttp FPair;
};

// Doesn't use the fixture, since no file or peer is needed, and therefore resets the shared state
// itself at both ends.
TEST(MeteoCodes, ChaqueCodeDitSonTemps)
{
    // Takes the last code of several groups and the one just after: 57 is rain and 58 unknown, 82
    // showers and 83 unknown, 99 a storm and 100 unknown. An unknown code has an empty label.
    const struct {
        int Code;
        TxTempsQuIlFait Temps;
        const char* Libelle;
    } cas[] = {
        {0, tqSoleil, "Ensoleillé"},  {3, tqNuageux, "Nuageux"},  {48, tqBrouillard, "Brouillard"}, {57, tqPluie, "Pluie"},
        {61, tqPluie, "Pluie"},       {67, tqPluie, "Pluie"},     {77, tqNeige, "Neige"},           {82, tqAverse, "Averses"},
        {86, tqNeige, "Neige"},       {99, tqOrage, "Orage"},     {1, tqPeuNuageux, "Peu nuageux"},
        {4, tqInconnu, ""},           {58, tqInconnu, ""},        {68, tqInconnu, ""},              {78, tqInconnu, ""},
        {83, tqInconnu, ""},          {87, tqInconnu, ""},        {100, tqInconnu, ""},             {-1, tqInconnu, ""},
    };
    for (const auto& c : cas) {
        EXPECT_EQ(xTempsDeCode(c.Code), c.Temps) << c.Code;
        EXPECT_EQ(LibelleTemps(c.Temps), QString::fromUtf8(c.Libelle)) << c.Code;
    }
    TxMeteo::Reinitialiser();
    // A temperature without a weather code is still a reading: it counts as available, with
    // unknown weather and an empty label.
    TxTacheMeteo::Publier(3.5, -1, QString()); // no weather code
    EXPECT_TRUE(TxMeteo::Disponible());
    EXPECT_EQ(TxMeteo::Temps(), tqInconnu);
    EXPECT_EQ(TxMeteo::Libelle(), QString());
    // Lets the notification of Publier go out before the reset, so that it doesn't reach the next
    // test.
    Attendre([] { return false; }, 50);
    TxMeteo::Reinitialiser();
}

TEST_F(Meteo, LaVilleSeTrouveUneFoisPuisLeTempsSePublie)
{
    FPair.RepondreA("/v1/search", 200, Geocodage);
    FPair.RepondreA("/v1/forecast", 200, Prevision);
    Ecrire(QString());
    int appels = 0;
    bool filPrincipal = true;
    // Only the address matters: it identifies who registered the callback. The value is not used.
    const int proprietaire = 0;
    // The callback refers to local variables of this test, so it has to be withdrawn before they
    // go out of scope, as is done at the end.
    TxMeteo::DefinirSurMeteo(&proprietaire, [&] {
        ++appels;
        // Once false it stays false, so one call from another thread is enough to fail the check
        // further down.
        filPrincipal = filPrincipal && QThread::currentThread() == QCoreApplication::instance()->thread();
    });
    TxMeteo::Demarrer(FIni, QStringLiteral("Saint-Étienne du Rouvray"), QString());
    // Waits for the notification as well as for the end of the thread, because the two needn't
    // happen at the same moment.
    ASSERT_TRUE(Attendre([&] { return appels > 0 && Fini(); }));
    // Gives a second, unwanted notification time to arrive before the calls are counted.
    Vider();

    const QVector<TxRequeteRecue> r = FPair.Requetes();
    ASSERT_EQ(r.size(), 2);
    const QByteArray recherche = r[0].Chemin;
    ASSERT_TRUE(recherche.startsWith("/v1/search?name=")) << recherche.constData();
    // The name starts after the 16 characters of "/v1/search?name=" and ends at the next "&".
    const QByteArray nom = recherche.mid(16, recherche.indexOf('&') - 16);
    EXPECT_EQ(QUrl::fromPercentEncoding(nom), QStringLiteral("Saint-Étienne du Rouvray"));
    EXPECT_FALSE(nom.contains(' '));
    EXPECT_TRUE(recherche.endsWith("&count=1&language=fr&format=json")) << recherche.constData();
    // The coordinates go out with all the digits of the geocoding answer, not rounded.
    EXPECT_EQ(r[1].Chemin, "/v1/forecast?latitude=45.43389&longitude=4.39&current=temperature_2m,weather_code");

    const QString texte = QString::fromUtf8(Contenu());
    // The line breaks on both sides make sure it is a whole line of the file with nothing after
    // the value.
    EXPECT_TRUE(texte.contains(QLatin1String("\nMeteoLat=45.43389\n"))) << texte.toStdString();
    EXPECT_TRUE(texte.contains(QLatin1String("\nMeteoLon=4.39\n")));
    EXPECT_TRUE(texte.contains(QStringLiteral("\nMeteoLieu=Saint-Étienne-du-Rouvray\n")));
    // Writing the coordinates must leave the other settings and sections of the file as they were.
    for (const char* garde : {"[Base]\nServeur=local\n", "Theme=Sombre\n", "[Meteo]\n"})
        EXPECT_TRUE(texte.contains(QLatin1String(garde))) << garde;

    EXPECT_TRUE(TxMeteo::Disponible());
    EXPECT_DOUBLE_EQ(TxMeteo::Temperature(), 12.5);
    EXPECT_EQ(TxMeteo::Temps(), tqPluie);
    EXPECT_EQ(TxMeteo::Libelle(), QStringLiteral("Pluie"));
    // The place shown is the service's spelling, with hyphens, not the name that was asked for.
    EXPECT_EQ(TxMeteo::Lieu(), QStringLiteral("Saint-Étienne-du-Rouvray"));
    EXPECT_EQ(appels, 1);
    EXPECT_TRUE(filPrincipal);

    // Only its owner takes the notification away.
    const int autre = 0;
    TxMeteo::RetirerSurMeteo(&autre);
    TxTacheMeteo::Publier(1, 0, QString());
    Vider();
    EXPECT_EQ(appels, 2);
    TxMeteo::RetirerSurMeteo(&proprietaire);
    TxTacheMeteo::Publier(1, 0, QString());
    Vider();
    EXPECT_EQ(appels, 2);
}

TEST_F(Meteo, DesCoordonneesGardeesEvitentLeGeocodage)
{
    FPair.RepondreA("/v1/search", 200, Geocodage);
    FPair.RepondreA("/v1/forecast", 200, Prevision);
    Ecrire(QStringLiteral("MeteoLat=45.5\nMeteoLon=-0.25\nMeteoLieu=\n"));
    // Sets a place beforehand, so that the reading below has a previous one to keep.
    TxTacheMeteo::Publier(0, 0, QStringLiteral("Lyon"));
    TxTacheMeteo::Creer(FIni, QStringLiteral("Saint-Étienne du Rouvray"), QString());
    ASSERT_TRUE(Attendre(Fini));
    // The peer would have answered a search, but the stored coordinates make it needless: the
    // forecast is the single request.
    ASSERT_EQ(FPair.NbRequetes(), 1);
    EXPECT_EQ(FPair.Requetes()[0].Chemin, "/v1/forecast?latitude=45.5&longitude=-0.25&current=temperature_2m,weather_code");
    EXPECT_DOUBLE_EQ(TxMeteo::Temperature(), 12.5);
    EXPECT_EQ(TxMeteo::Lieu(), QStringLiteral("Lyon")); // an empty stored place keeps the previous one

    // 0 and 0 are coordinates still to be found.
    Ecrire(QStringLiteral("MeteoLat=0\nMeteoLon=0.0\n"));
    TxTacheMeteo::Creer(FIni, QStringLiteral("Rouvray"), QString());
    ASSERT_TRUE(Attendre(Fini));
    // One request from the first reading, then a search and a forecast for the second.
    ASSERT_EQ(FPair.NbRequetes(), 3);
    EXPECT_TRUE(FPair.Requetes()[1].Chemin.startsWith("/v1/search?name=Rouvray&"));
}

TEST_F(Meteo, UneLectureToutesLesTrenteMinutesEtRienQuandElleEstCoupee)
{
    FPair.RepondreA("/v1/forecast", 200, Prevision);
    QDateTime maintenant(QDate(2025, 3, 1), QTime(10, 0));
    // The clock moves only when the test changes the variable, so half an hour passes without
    // waiting.
    TxMeteo::DefinirHorloge([&] { return maintenant; });

    Ecrire(QStringLiteral("Meteo=0\nMeteoLat=45.5\nMeteoLon=4.25\n"));
    TxMeteo::Demarrer(FIni, QStringLiteral("Lyon"), QString());
    // Once the weather is switched off, a refresh must not start a thread either.
    TxMeteo::Rafraichir();
    EXPECT_EQ(TxMeteo::FilsEnCours(), 0);
    // Leaves time for a request that shouldn't come; checking at once would prove little.
    Attendre([] { return false; }, 200);
    EXPECT_EQ(FPair.NbRequetes(), 0);

    Ecrire(QStringLiteral("Meteo=oui\nMeteoLat=45.5\nMeteoLon=4.25\n")); // not a number: on
    // Starting again reads the changed file, which is how the setting takes effect here.
    TxMeteo::Demarrer(FIni, QStringLiteral("Lyon"), QString());
    ASSERT_TRUE(Attendre([] { return Fini() && TxMeteo::Disponible(); }));
    EXPECT_EQ(FPair.NbRequetes(), 1);
    // The file has no MeteoLieu, so the town passed to Demarrer is shown as the place.
    EXPECT_EQ(TxMeteo::Lieu(), QStringLiteral("Lyon"));

    maintenant = maintenant.addSecs(12 * 60);
    TxMeteo::Rafraichir();
    EXPECT_EQ(TxMeteo::FilsEnCours(), 0);
    // 12 min + 17 min 59 s makes 29 min 59 s since the reading: one second short, so nothing
    // starts. The next second completes the 30 minutes.
    maintenant = maintenant.addSecs(17 * 60 + 59); // 29 whole minutes
    TxMeteo::Rafraichir();
    EXPECT_EQ(TxMeteo::FilsEnCours(), 0);
    maintenant = maintenant.addSecs(1);
    TxMeteo::Rafraichir();
    ASSERT_TRUE(Attendre(Fini));
    EXPECT_EQ(FPair.NbRequetes(), 2);
}

// The error log's lines that begin with that context.
int LignesDuJournal(const QString& contexte)
{
    // A log that doesn't exist yet counts as 0 lines, which matters because the test below deletes
    // it first.
    QFile f(CheminJournalErreurs());
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    int n = 0;
    // Each line is decoded before its first 21 characters are skipped, so characters are counted
    // and not bytes. The separator after the context keeps a longer context with the same
    // beginning from matching.
    for (const QByteArray& l : f.readAll().split('\n'))
        n += QString::fromUtf8(l).mid(21).startsWith(contexte + QStringLiteral(" : ")) ? 1 : 0;
    return n;
}

// Without network, the header's 30-second tick asks nothing more often than
// a reading would, and the error log has one line per run of failures, not
// one per tick.
TEST_F(Meteo, UnEchecAttendCommeUneLectureEtSaSerieTientUneLigne)
{
    // The log is shared with other tests; deleting it makes the counts below start from 0.
    QFile::remove(CheminJournalErreurs());
    const QDateTime debut(QDate(2025, 3, 1), QTime(10, 0));
    QDateTime maintenant = debut;
    TxMeteo::DefinirHorloge([&] { return maintenant; });
    Ecrire(QString());
    FPair.Arreter(); // no service answers
    TxMeteo::Demarrer(FIni, QStringLiteral("Lyon"), QString());
    ASSERT_TRUE(Attendre(Fini));
    EXPECT_EQ(LignesDuJournal(QStringLiteral("Météo")), 1);
    // The configuration isn't rewritten, so the peer has to come back at the same address for the
    // later requests to reach it.
    FPair.Demarrer();
    FPair.RepondreA("/v1/search", 200, Geocodage);
    FPair.RepondreA("/v1/forecast", 500, Prevision);
    // The ticks go from 30 s to 1770 s, the last one before the half hour. The services answer
    // again, but the earlier failure must still hold every attempt back.
    for (int tic = 30; tic < 30 * 60; tic += 30) {
        maintenant = debut.addSecs(tic);
        TxMeteo::Rafraichir();
        ASSERT_EQ(TxMeteo::FilsEnCours(), 0) << tic;
    }
    EXPECT_EQ(FPair.NbRequetes(), 0);

    // Half an hour after the failure: one attempt, which fails at the forecast.
    maintenant = debut.addSecs(30 * 60);
    TxMeteo::Rafraichir();
    ASSERT_TRUE(Attendre(Fini));
    // The search succeeds and the forecast answers 500. The coordinates found on the way are kept
    // all the same, as the next attempt shows.
    EXPECT_EQ(FPair.NbRequetes(), 2);
    EXPECT_FALSE(TxMeteo::Disponible());
    // The wait restarts from the second failure, at 30 min: 59 min 59 s is one second too early.
    maintenant = debut.addSecs(59 * 60 + 59);
    TxMeteo::Rafraichir();
    EXPECT_EQ(TxMeteo::FilsEnCours(), 0);
    // Two failures in a row and still one line: the second belongs to the same run.
    EXPECT_EQ(LignesDuJournal(QStringLiteral("Météo")), 1);

    // A reading ends the run; the next failure is a new one, with its line.
    FPair.RepondreA("/v1/forecast", 200, Prevision);
    maintenant = debut.addSecs(60 * 60);
    TxMeteo::Rafraichir();
    ASSERT_TRUE(Attendre([] { return Fini() && TxMeteo::Disponible(); }));
    EXPECT_EQ(FPair.NbRequetes(), 3); // the coordinates were kept
    // A correct answer without the "current" part counts as a failure, exactly as an error status
    // does.
    FPair.RepondreA("/v1/forecast", 200, R"({"latitude":45.5})");
    maintenant = debut.addSecs(90 * 60);
    TxMeteo::Rafraichir();
    ASSERT_TRUE(Attendre(Fini));
    EXPECT_EQ(FPair.NbRequetes(), 4);
    // 29 minutes after the failure at 90 min, so no attempt starts and no line is added.
    maintenant = debut.addSecs(119 * 60);
    TxMeteo::Rafraichir();
    EXPECT_EQ(TxMeteo::FilsEnCours(), 0);
    EXPECT_EQ(LignesDuJournal(QStringLiteral("Météo")), 2);
    // The HTTP client writes none of its own for these requests.
    EXPECT_EQ(LignesDuJournal(QStringLiteral("HTTP ") + FPair.Adresse().section(u'/', 0, 2)), 0);
}

TEST_F(Meteo, UnNomDeLieuTropLongOuAPlusieursLignesResteUneLigne)
{
    // The line breaks would turn this name into a [Base] section with a Chemin setting if it were
    // written as received. The 480 accented letters take it well over the length kept.
    const QString nom = QStringLiteral("Rouvray\r\n[Base]\r\nChemin=/etc/passwd\r\n") + QString(480, u'é');
    // The line breaks are escaped so that the answer remains valid JSON; they become real ones
    // again when it is decoded.
    FPair.RepondreA("/v1/search", 200,
                    R"({"results":[{"latitude":45.4,"longitude":4.4,"name":")" + nom.toUtf8().replace("\r", "\\r").replace("\n", "\\n") +
                        R"("}]})");
    FPair.RepondreA("/v1/forecast", 200, Prevision);
    Ecrire(QString());
    const int lignes = int(Contenu().count('\n'));
    TxTacheMeteo::Creer(FIni, QStringLiteral("Rouvray"), QString());
    ASSERT_TRUE(Attendre(Fini));
    const TxFichierIni ini(FIni);
    const QString lieu = ini.Lire(QStringLiteral("Poste"), QStringLiteral("MeteoLieu"));
    // Without its line breaks the name begins with 31 plain characters, so 69 of the 480 letters
    // fit into the 100. The limit is in characters; in UTF-8 those letters take two bytes each.
    EXPECT_EQ(lieu.size(), 100);
    EXPECT_TRUE(lieu.startsWith(QLatin1String("Rouvray[Base]Chemin=/etc/passwd")));
    // Exactly three lines are added: latitude, longitude and place.
    EXPECT_EQ(Contenu().count('\n'), lignes + 3);
    // The default "-" comes back, so no Chemin setting has appeared under [Base].
    EXPECT_EQ(ini.Lire(QStringLiteral("Base"), QStringLiteral("Chemin"), QStringLiteral("-")), QStringLiteral("-"));
    EXPECT_EQ(TxMeteo::Lieu(), lieu);
}

TEST_F(Meteo, UnEchecNePublieRienNiNEcritRien)
{
    struct Cas {
        const char* Nom;
        QString Poste;   // stored coordinates or not
        const char* Chemin;
        int Statut;
        QByteArray Corps;
        int RetardMs;
    };
    const QString coordonnees = QStringLiteral("MeteoLat=45.5\nMeteoLon=4.25\n");
    // The first four cases have no coordinates and stop at the geocoding; the last four have them
    // and stop at the forecast. Each thus makes exactly one request.
    const Cas cas[] = {
        {"ville inconnue", QString(), "/v1/search", 200, R"({"generationtime_ms":0.5})", 0},
        {"géocodage en erreur", QString(), "/v1/search", 500, Geocodage, 0},
        {"géocodage illisible", QString(), "/v1/search", 200, R"({"results":[{"latitude":45.4,)", 0},
        {"géocodage muet", QString(), "/v1/search", 200, Geocodage, 20000},
        {"prévision en erreur", coordonnees, "/v1/forecast", 500, Prevision, 0},
        {"prévision sans current", coordonnees, "/v1/forecast", 200, R"({"latitude":45.5})", 0},
        {"prévision illisible", coordonnees, "/v1/forecast", 200, "<html>", 0},
        {"prévision muette", coordonnees, "/v1/forecast", 200, Prevision, 20000},
    };
    for (const Cas& c : cas) {
        // Without this reset the failure of one case would hold back the reading of the next for
        // half an hour.
        TxMeteo::Reinitialiser();
        TxMeteo::DefinirDelais(300, 700);
        TxPairHttp pair; // its own: a mute one is stopped, not waited for
        pair.Retarder(c.RetardMs);
        pair.RepondreA("/v1/search", 200, Geocodage);
        pair.RepondreA("/v1/forecast", 200, Prevision);
        // Replaces one of the two good answers above with the faulty one; the other service would
        // still answer normally.
        pair.RepondreA(c.Chemin, c.Statut, c.Corps);
        Ecrire(c.Poste, pair.Adresse());
        // The file is compared byte for byte afterwards: a failure must not leave partial
        // coordinates in it.
        const QByteArray avant = Contenu();
        int appels = 0;
        const int proprietaire = 0;
        TxMeteo::DefinirSurMeteo(&proprietaire, [&] { ++appels; });
        QElapsedTimer t;
        t.start();
        TxMeteo::Demarrer(FIni, QStringLiteral("Nulle-Part"), QString());
        ASSERT_TRUE(Attendre(Fini)) << c.Nom;
        // One request answered or timed out: within ten times its time-outs,
        // long before the mute peer's answer.
        EXPECT_LT(t.elapsed(), 10 * (300 + 700)) << c.Nom;
        Vider();
        EXPECT_EQ(pair.NbRequetes(), 1) << c.Nom;
        EXPECT_FALSE(TxMeteo::Disponible()) << c.Nom;
        EXPECT_EQ(appels, 0) << c.Nom;
        EXPECT_EQ(Contenu(), avant) << c.Nom;
    }
}

} // namespace
