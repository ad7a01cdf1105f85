// E-mail verification codes against a peer on 127.0.0.1, and the proof file.
#include "maintenance/CodesCourriel.h"
#include "maintenance/EnvoiIncidents.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/platform/net/PairHttp.h"

#include <QDate>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zov;
using namespace zov::test;

namespace {

// Each test here runs with the global incident configuration pointed at a scripted HTTP peer and a
// temporary folder, so nothing leaves the machine. Answers are queued on the peer first, then the
// functions under test are called, and the recorded requests are compared byte for byte. The proof
// tests use the same folder and read the file back, both through the lookup function and as raw
// bytes. The configuration outlives a test, so it is set before each one and emptied after it.
class CodesCourriel : public ::testing::Test {
protected:
    void SetUp() override
    {
        PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(), QString(),
                              FPair.Adresse() + QStringLiteral("/support/code/"), FDossier.path(), false});
    }
    void TearDown() override { PoserConfigIncidents({}); }
    QString Preuves() const { return FDossier.filePath(QStringLiteral("preuves.txt")); }
    // Dates are relative to today, so the expiry cases hold whatever day the tests run: 0 is
    // today, -1 yesterday.
    static QString Jour(int decalage) { return QDate::currentDate().addDays(decalage).toString(QStringLiteral("yyyy-MM-dd")); }

    ConfigDeTest FConfig;
    TxPairHttp FPair;
    QTemporaryDir FDossier;
};

TEST_F(CodesCourriel, SyntaxeDesAdresses)
{
    struct Cas {
        QString Adresse;
        bool Valide;
    };
    // Outer blanks are tolerated, inner ones are not. A dot right after the @ passes only if
    // another follows with text after it, as "a@.b.fr" shows against "a@.fr". The last two cases
    // pin the length limit: 2 + 195 + 3 = 200 characters pass, 201 do not.
    const Cas cas[] = {
        {u"a@b.fr"_qs, true},          {u" a@b.fr \t"_qs, true},      {u"@b.fr"_qs, false},
        {u"a@b@c.fr"_qs, false},       {u"a b@c.fr"_qs, false},       {u"a@b.fr."_qs, false},
        {u"a@.fr"_qs, false},          {u"a@.b.fr"_qs, true},         {u"ab"_qs, false},
        {QStringLiteral("a@") + QString(195, u'b') + QStringLiteral(".fr"), true},                  {QStringLiteral("a@") + QString(196, u'b') + QStringLiteral(".fr"), false},
    };
    for (const Cas& c : cas)
        EXPECT_EQ(CourrielValide(c.Adresse), c.Valide) << c.Adresse.toStdString();
}

TEST_F(CodesCourriel, EchangesAvecLeSite)
{
    // An empty body with status 200 is enough for a code request to succeed.
    FPair.Repondre(200, "");
    const TxReponseCode d = DemanderCode(QStringLiteral(" a@b.fr "));
    EXPECT_TRUE(d.Ok);
    ASSERT_EQ(FPair.NbRequetes(), 1);
    // The comparison is on exact text, so key order and the absence of spaces count; the blanks
    // around the address must be gone.
    EXPECT_EQ(FPair.Requetes()[0].Corps, R"({"format":1,"demande":"envoyer","produit":"Zov Rorade","langue":"fr","courriel":"a@b.fr"})");
    EXPECT_EQ(FPair.Requetes()[0].Chemin, "/support/code/");
    EXPECT_TRUE(FPair.Requetes()[0].EnTetes.contains("User-Agent: Zov-Incidents/1 (Zov Rorade 1.3.2)\r\n"));

    FPair.Repondre(200, R"({"preuve":"PRV","jusqu_au":"2099-01-01"})");
    const TxReponseCode v = VerifierCode(QStringLiteral("a@b.fr"), QStringLiteral(" 123456 "));
    // The peer keeps its requests in order, so index 1 is this second exchange. The code is
    // trimmed like the address.
    EXPECT_EQ(FPair.Requetes()[1].Corps, R"({"format":1,"demande":"verifier","courriel":"a@b.fr","code":"123456"})");
    EXPECT_TRUE(v.Ok);
    EXPECT_EQ(v.Preuve, u"PRV");
    EXPECT_EQ(v.JusquAu, u"2099-01-01");

    struct Cas {
        int Statut;
        QByteArray Corps;
        const char16_t* Message;
    };
    // A known reason decides the message. The remaining tries are shown only when above zero, with
    // singular and plural forms, and a missing count reads like 0. A body that is not JSON falls
    // back to the status number.
    const Cas cas[] = {
        {403, R"({"raison":"code_faux","essais_restants":1})", u"Code incorrect : encore 1 essai."},
        {403, R"({"raison":"code_faux","essais_restants":2})", u"Code incorrect : encore 2 essais."},
        {403, R"({"raison":"code_faux","essais_restants":0})", u"Code incorrect."},
        {403, R"({"raison":"code_faux"})", u"Code incorrect."},
        {403, R"({"raison":"code_expire"})", u"Ce code a expiré : effacez-le et cliquez sur Envoyer pour en recevoir un nouveau."},
        {429, R"({"raison":"codes_ip"})", u"Trop de codes demandés aujourd'hui depuis cette connexion internet : réessayez demain."},
        {500, "<html/>", u"Le site a refusé la demande (HTTP 500)."},
    };
    for (const Cas& c : cas) {
        FPair.Repondre(c.Statut, c.Corps);
        const TxReponseCode r = VerifierCode(QStringLiteral("a@b.fr"), QStringLiteral("1"));
        EXPECT_FALSE(r.Ok);
        EXPECT_EQ(MessageCode(r), QString::fromUtf16(c.Message)) << c.Corps.constData();
    }
    FPair.Arreter();
    const TxReponseCode n = DemanderCode(QStringLiteral("a@b.fr"));
    // Status 0 stands for no HTTP answer at all; the technical detail is kept apart from the
    // message shown to the user.
    EXPECT_EQ(n.Statut, 0);
    EXPECT_FALSE(n.Detail.isEmpty());
    EXPECT_EQ(MessageCode(n), u"Pas de réponse du site : vérifiez la connexion internet, puis réessayez.");
}

TEST_F(CodesCourriel, Preuves)
{
    // With no proof file yet, the lookup gives an empty string instead of failing.
    EXPECT_TRUE(PreuvePour(QStringLiteral("a@b.fr")).isEmpty());
    // The expiry day itself still counts as valid.
    EnregistrerPreuve(QStringLiteral("a@b.fr"), QStringLiteral("SECRET-1"), Jour(0));
    EXPECT_EQ(PreuvePour(QStringLiteral(" A@B.FR ")), u"SECRET-1");
    EnregistrerPreuve(QStringLiteral("hier@b.fr"), QStringLiteral("SECRET-2"), Jour(-1));
    EnregistrerPreuve(QStringLiteral("vide@b.fr"), QStringLiteral("SECRET-3"), QString());
    EXPECT_TRUE(PreuvePour(QStringLiteral("hier@b.fr")).isEmpty());
    EXPECT_TRUE(PreuvePour(QStringLiteral("vide@b.fr")).isEmpty());
    // Same address in another case: this replaces the first line and goes to the end, so four
    // saves leave three lines, the expired and undated ones included.
    EnregistrerPreuve(QStringLiteral("A@b.fr"), QStringLiteral("SECRET-4"), Jour(3));
    QFile f(Preuves());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray contenu = f.readAll();
    f.close();
    const QList<QByteArray> lignes = contenu.split('\n');
    // Each line ends in CRLF; splitting on the line feed leaves an empty fourth item, and a
    // carriage return at the end of each line.
    ASSERT_EQ(lignes.size(), 4); // three lines and the end
    EXPECT_TRUE(lignes[2].startsWith("a@b.fr\t"));
    EXPECT_TRUE(lignes[2].endsWith(Jour(3).toLatin1() + "\r"));
    // The proof must not be readable in the file as plain text.
    EXPECT_FALSE(contenu.contains("SECRET"));
    EXPECT_EQ(PreuvePour(QStringLiteral("a@b.fr")), u"SECRET-4");

    // Saving an empty proof removes the line. With the "hier" line forgotten next, only "vide"
    // remains, hence the single line feed.
    EnregistrerPreuve(QStringLiteral("a@b.fr"), QString(), Jour(3));
    EXPECT_TRUE(PreuvePour(QStringLiteral("a@b.fr")).isEmpty());
    OublierPreuve(QStringLiteral("hier@b.fr"));
    EXPECT_EQ(ConfigDeTest::Lire(Preuves()).count('\n'), 1);

    // Another machine key: the line stays but gives nothing.
    EnregistrerPreuve(QStringLiteral("c@d.fr"), QStringLiteral("SECRET-5"), Jour(1));
    QTemporaryDir autre;
    FConfig.ChangerPublic(autre.path());
    EXPECT_TRUE(PreuvePour(QStringLiteral("c@d.fr")).isEmpty());
    // Going back to the first public folder makes the proof readable again, which shows the failed
    // lookup did not erase the line.
    FConfig.ChangerPublic(FConfig.Public());
    EXPECT_EQ(PreuvePour(QStringLiteral("c@d.fr")), u"SECRET-5");

    // Root ignores permission bits, so the check would prove nothing there. The folder gets its
    // rights back afterwards so that it can be removed.
    if (::geteuid() != 0) {
        ::chmod(QFile::encodeName(FDossier.path()).constData(), 0500);
        EXPECT_THROW(EnregistrerPreuve(QStringLiteral("e@f.fr"), QStringLiteral("x"), Jour(1)), Exception);
        ::chmod(QFile::encodeName(FDossier.path()).constData(), 0700);
    }
}

} // namespace
