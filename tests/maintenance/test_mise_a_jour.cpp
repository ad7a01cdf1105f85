// The update announcement against an HTTP peer on 127.0.0.1 and files.
#include "maintenance/MiseAJour.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/platform/net/PairHttp.h"
#include "tests/support/Attente.h"
#include "tests/support/Texte.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// Follows an update announcement from raw text to a refused download. Analyser turns JSON plus its
// source into a TxInfoVersion, Lire does the same from a path or web address, and Demarrer and
// VerifierEnLigne check online, leaving a result that Verifiee, Derniere, DerniereErreur and
// Disponible report. That result is static and outlives a test, so Reinitialiser runs before and
// after each one. Online tests wait on Fini before they look at it.
class Annonce : public ::testing::Test {
protected:
    void SetUp() override { TxMiseAJour::Reinitialiser(); }
    void TearDown() override { TxMiseAJour::Reinitialiser(); }
    static bool Fini() { return !TxMiseAJour::EnCours(); }
};

TEST_F(Annonce, LectureDuDocument)
{
    TxInfoVersion i;
    QString e;
    const QString source = QStringLiteral("https://exemple.test/rivura/version.json");
    // The version is trimmed and the hash put in lower case. A size that is not a plain number,
    // "12 345", gives 0 rather than 12, and the unknown key "autre" is ignored.
    ASSERT_TRUE(TxMiseAJour::Analyser(QStringLiteral(R"({"version":" 1.3.2.0 ","fichier":"Z.exe","octets":"12 345",
        "sha256":"ABCDEF","date":"01/02/2026","autre":1})"), source, i, e));
    EXPECT_EQ(i.Version, u"1.3.2.0");
    EXPECT_FALSE(i.PlusRecente());
    EXPECT_EQ(i.Octets, 0);
    EXPECT_EQ(i.Sha256, u"abcdef");
    // With no "page", the file name replaces the last segment of the source address.
    EXPECT_EQ(i.Adresse, u"https://exemple.test/rivura/Z.exe");
    EXPECT_EQ(i.Source, source);
    // The same i is passed again, so each call must replace what the last one left. Here "page"
    // wins over the source, and the missing "/" is added before the file name.
    ASSERT_TRUE(TxMiseAJour::Analyser(QStringLiteral(R"({"version":9.4,"page":"https://cdn.test/b","fichier":"Z.exe","octets":123456})"),
                                      source, i, e));
    EXPECT_EQ(i.Version, u"9.4");
    EXPECT_TRUE(i.PlusRecente());
    EXPECT_EQ(i.Octets, 123456);
    EXPECT_EQ(i.Adresse, u"https://cdn.test/b/Z.exe");
    ASSERT_TRUE(TxMiseAJour::Analyser(QStringLiteral(R"({"version":"2","fichier":"Z.exe","octets":"77"})"),
                                      QStringLiteral("/srv/maj/version.json"), i, e));
    EXPECT_EQ(i.Adresse, u"/srv/maj/Z.exe");
    EXPECT_EQ(i.Octets, 77);

    // Valid JSON that is not an object gets the same sentence as text that is not JSON at all.
    EXPECT_FALSE(TxMiseAJour::Analyser(QStringLiteral("[1, 2]"), source, i, e));
    EXPECT_EQ(e, u"Le fichier de version n'est pas lisible.");
    EXPECT_FALSE(TxMiseAJour::Analyser(QStringLiteral("pas du json"), source, i, e));
    EXPECT_EQ(e, u"Le fichier de version n'est pas lisible.");
    // A refusal also empties the result: neither version "2" from the previous call nor page "x"
    // from this document may remain.
    EXPECT_FALSE(TxMiseAJour::Analyser(QStringLiteral(R"({"version":null,"page":"x"})"), source, i, e));
    EXPECT_EQ(e, u"Le fichier de version ne donne pas de version.");
    EXPECT_TRUE(i.Vide());
    EXPECT_TRUE(i.Page.isEmpty());

    struct Cas {
        qint64 Octets;
        const char* Texte;
    };
    // Each unit starts exactly at its power of 1024: 1023 stays in bytes, while 1572864 / 1048576
    // = 1.5 is written with a decimal comma.
    for (const Cas& c : {Cas{1023, "1023 o"}, Cas{1024, "1 Ko"}, Cas{1048576, "1,0 Mo"}, Cas{1572864, "1,5 Mo"}})
        EXPECT_EQ(TailleLisible(c.Octets), QString::fromLatin1(c.Texte));
    EXPECT_TRUE(EstAdresseWeb(QStringLiteral("HTTPS://x")));
    EXPECT_FALSE(EstAdresseWeb(QStringLiteral("ftp://x")));
}

TEST_F(Annonce, FichierLocal)
{
    ConfigDeTest config;
    const QString chemin = config.Libre() + QStringLiteral("/version.json");
    // The file starts with the UTF-8 byte order mark, which Qt's JSON parser does not accept, so
    // it has to be dropped before parsing.
    ConfigDeTest::Ecrire(chemin, QByteArray("\xEF\xBB\xBF{\"version\":\"9.3.10\",\"fichier\":\"Z.exe\"}"));
    TxInfoVersion i;
    QString e;
    ASSERT_TRUE(TxMiseAJour::Lire(chemin, i, e)) << e.toStdString();
    EXPECT_TRUE(i.PlusRecente());
    EXPECT_EQ(i.Adresse, config.Libre() + QStringLiteral("/Z.exe"));
    EXPECT_FALSE(TxMiseAJour::Lire(chemin + QStringLiteral(".x"), i, e));
    EXPECT_EQ(e, QStringLiteral("Fichier introuvable : %1.x").arg(chemin));
}

// A local announcement whose file name reaches out of its folder: nothing
// is fetched, and the refusal has its own sentence, whatever the separator.
TEST_F(Annonce, FichierAnnonceParSonNomSeul)
{
    ConfigDeTest config;
    const QString annonce = config.Libre() + QStringLiteral("/annonce/version.json");
    const QString ailleurs = config.Libre() + QStringLiteral("/ailleurs/zovrivura_9.9_amd64.deb");
    // The file really exists where the first two names lead, so the refusal cannot come from a
    // missing file.
    ConfigDeTest::Ecrire(ailleurs, "le paquet d'ailleurs");
    QTemporaryDir partage;
    for (const QString& fichier : {u"../ailleurs/zovrivura_9.9_amd64.deb"_qs, ailleurs, u"..\\ailleurs\\zovrivura_9.9_amd64.deb"_qs,
                                   u"%2e%2e%2fzovrivura_9.9_amd64.deb"_qs, u".."_qs, u"c:zovrivura_9.9_amd64.deb"_qs}) {
        SCOPED_TRACE(fichier.toStdString());
        EXPECT_FALSE(EstNomDeFichierNu(fichier));
        ConfigDeTest::Ecrire(annonce, QJsonDocument(QJsonObject{{u"version"_qs, u"9.9"_qs}, {u"fichier"_qs, fichier}}).toJson());
        TxInfoVersion i;
        QString e;
        // The announcement still reads well and keeps the name as given; only the address stays
        // empty, and the download is what gets refused.
        ASSERT_TRUE(TxMiseAJour::Lire(annonce, i, e)) << e.toStdString();
        EXPECT_EQ(i.Fichier, fichier);
        EXPECT_EQ(i.Adresse, QString()); // never worked out from a path
        EXPECT_EQ(TxMiseAJour::TelechargerIci(i, partage.path(), e), QString());
        EXPECT_EQ(e, U("L'annonce nomme le fichier « %1 » avec un chemin : seul un nom de fichier, sans dossier, est suivi. "
                       "Rien n'est téléchargé.").arg(fichier));
        // Hidden entries are listed too, so that a partial file under a dotted name would show.
        EXPECT_EQ(QDir(partage.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden), QStringList());
    }
    EXPECT_TRUE(EstNomDeFichierNu(u"zovrivura_9.9_amd64.deb"_qs));
}

TEST_F(Annonce, VerificationUneFoisParSession)
{
    TxPairHttp pair;
    pair.Repondre(200, R"({"version":"1.3.2.0"})");
    TxMiseAJour::Demarrer(pair.Adresse() + QStringLiteral("/rivura/version.json"));
    // The check is already under way when Demarrer returns; otherwise the wait below could end
    // before it began.
    EXPECT_TRUE(TxMiseAJour::EnCours());
    ASSERT_TRUE(Attendre(Fini));
    EXPECT_TRUE(TxMiseAJour::Verifiee());
    EXPECT_EQ(TxMiseAJour::Derniere().Version, u"1.3.2.0");
    EXPECT_FALSE(TxMiseAJour::Disponible());
    EXPECT_EQ(pair.Requetes().at(0).Chemin, "/rivura/version.json");

    // Answered at once from what is known, without a request.
    int appels = 0;
    // With false, a finished check is enough: the callback runs before the call returns, hence no
    // wait before counting.
    TxMiseAJour::VerifierEnLigne([&](const TxInfoVersion& i, const QString& e) {
        ++appels;
        EXPECT_EQ(i.Version, u"1.3.2.0");
        EXPECT_TRUE(e.isEmpty());
    }, false);
    EXPECT_EQ(appels, 1);
    EXPECT_EQ(pair.NbRequetes(), 1);

    // A 404: checked, nothing announced.
    pair.Repondre(404, "absent");
    // With true, a new request leaves even though a check is done, and its failure replaces the
    // version known so far. A null callback is accepted.
    TxMiseAJour::VerifierEnLigne(nullptr, true);
    ASSERT_TRUE(Attendre(Fini));
    EXPECT_TRUE(TxMiseAJour::Verifiee());
    EXPECT_TRUE(TxMiseAJour::Derniere().Vide());
    EXPECT_EQ(TxMiseAJour::DerniereErreur(), u"Le site répond 404.");

    // Two callers during one check: one request, only the later hears.
    pair.Repondre(200, R"({"version":"9.4"})");
    // The delay keeps the first check running while the second call arrives.
    pair.Retarder(300);
    QStringList entendus;
    TxMiseAJour::VerifierEnLigne([&](const TxInfoVersion&, const QString&) { entendus << QStringLiteral("premier"); }, true);
    TxMiseAJour::VerifierEnLigne([&](const TxInfoVersion& i, const QString&) { entendus << QStringLiteral("second ") + i.Version; },
                                 false);
    ASSERT_TRUE(Attendre(Fini));
    EXPECT_EQ(entendus, QStringList({"second 9.4"}));
    // One request from Demarrer, one for the 404 and one shared by both callers make 3; the call
    // answered from memory added none.
    EXPECT_EQ(pair.NbRequetes(), 3);
    EXPECT_TRUE(TxMiseAJour::Disponible());
}

TEST_F(Annonce, SansReseauJamaisDException)
{
    TxPairHttp pair;
    const QString adresse = pair.Adresse() + QStringLiteral("/version.json");
    // Stopped only after its address was taken, so the request goes to a port where the peer no
    // longer listens.
    pair.Arreter();
    TxInfoVersion i;
    QString e;
    EXPECT_FALSE(TxMiseAJour::Lire(adresse, i, e));
    EXPECT_FALSE(e.isEmpty());
    EXPECT_TRUE(i.Vide());
    EXPECT_EQ(TxMiseAJour::Adresse().endsWith(QStringLiteral("/rivura/version.json")), true);
}

} // namespace
