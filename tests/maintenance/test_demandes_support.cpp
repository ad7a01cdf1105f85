// The day's count of questions and ideas in "demandes.txt" and the send of
// one request to a support peer on 127.0.0.1.
#include "maintenance/DemandesSupport.h"
#include "tests/platform/net/PairHttp.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace zov;
using namespace zov::test;

namespace {

// The tests write the day's count file by hand or let a send produce it, then check both the
// number left and the exact bytes on disk. Sends go to a scripted local peer, and its request
// count shows whether anything was posted. The count file and the queue of unsent requests share
// one temporary folder, set in the global configuration before each test and emptied from it
// afterwards.
class DemandesSupport : public ::testing::Test {
protected:
    void SetUp() override
    {
        PoserConfigIncidents({QStringLiteral("Zov Rorade"), QStringLiteral("1.3.2"), QString(),
                              FPair.Adresse() + QStringLiteral("/support/incident/"), QString(), FDossier.path(), false});
    }
    void TearDown() override { PoserConfigIncidents({}); }
    QString Chemin() const { return FDossier.filePath(QStringLiteral("demandes.txt")); }
    // The file is closed when f goes out of scope, so the bytes are on disk before the code under
    // test reads them.
    void Ecrire(const QByteArray& o)
    {
        QFile f(Chemin());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(o);
    }
    // A missing file reads as empty, which no expected content equals.
    QByteArray Lire() const
    {
        QFile f(Chemin());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QByteArray Jour(int decalage)
    {
        return QDate::currentDate().addDays(decalage).toString(QStringLiteral("yyyy-MM-dd")).toLatin1();
    }

    TxPairHttp FPair;
    QTemporaryDir FDossier;
};

TEST_F(DemandesSupport, CompteDuJour)
{
    struct Cas {
        QByteArray Contenu;
        int Restantes;
    };
    // The result is the smaller of 5 minus the requests made and the site's own count, never below
    // 0. Yesterday's 5 are ignored, so 5 are left. With 2 made and 1 left for the site, min(3, 1)
    // = 1. With 7 made, -2 becomes 0. Values that are not numbers are ignored. A byte order mark,
    // any key order and plain line feeds are accepted.
    const Cas cas[] = {
        {"jour=" + Jour(-1) + "\r\nfaites=5\r\n", 5},
        {"\xEF\xBB\xBFrestant_ip=1\r\nfaites=2\r\njour=" + Jour(0) + "\r\n", 1},
        {"jour=" + Jour(0) + "\r\nfaites=7\r\n", 0},
        {"jour=" + Jour(0) + "\r\nfaites=deux\r\nrestant_ip=?\r\n", 5},
        {"jour=" + Jour(0) + "\nfaites=1\nrestant_ip=0\n", 0},
    };
    for (const Cas& c : cas) {
        Ecrire(c.Contenu);
        EXPECT_EQ(DemandesRestantes(), c.Restantes) << c.Contenu.constData();
    }
    // No file at all counts as a fresh day.
    QFile::remove(Chemin());
    EXPECT_EQ(DemandesRestantes(), 5);
    EXPECT_FALSE(LireDemandesDuJour().DuJour);

    EXPECT_EQ(TexteDemandesRestantes(1), u"Il vous reste 1 question ou idée aujourd'hui.");
    EXPECT_EQ(TexteDemandesRestantes(3), u"Il vous reste 3 questions ou idées aujourd'hui.");
    EXPECT_EQ(TexteDemandesRestantes(0), u"Limite du jour atteinte pour les questions et les idées : revenez demain.");
}

TEST_F(DemandesSupport, NoteDesEnvois)
{
    // A new day starts from nothing: one accepted request, no count of the site.
    Ecrire("jour=" + Jour(-1) + "\r\nfaites=5\r\nrestant_ip=0\r\n");
    TxResultatEnvoi envoye;
    envoye.Issue = TxIssueEnvoiSupport::ieEnvoye;
    NoterEnvoiDemande(envoye);
    EXPECT_EQ(Lire(), "jour=" + Jour(0) + "\r\nfaites=1\r\n");

    TxResultatEnvoi compte;
    compte.Issue = TxIssueEnvoiSupport::ieEnvoye;
    compte.RestantIpConnu = true;
    compte.RestantIp = 3;
    NoterEnvoiDemande(compte);
    // The local count goes from 1 to 2, and the site's figure is stored beside it.
    EXPECT_EQ(Lire(), "jour=" + Jour(0) + "\r\nfaites=2\r\nrestant_ip=3\r\n");

    // The site's limit without its count closes the day for this connection.
    TxResultatEnvoi limite;
    limite.Raison = QStringLiteral("limite_ip");
    NoterEnvoiDemande(limite);
    // A refusal is not counted as a request made: 2 stays, while the site's figure drops from 3 to
    // 0.
    EXPECT_EQ(Lire(), "jour=" + Jour(0) + "\r\nfaites=2\r\nrestant_ip=0\r\n");
    EXPECT_EQ(DemandesRestantes(), 0);
}

TEST_F(DemandesSupport, EnvoiDUneDemande)
{
    FPair.Repondre(201, R"({"numero":"2025-0042","restant_ip":4})");
    TxIncident i = NouvelIncident(TxGenreIncident::giQuestion);
    i.Texte = QStringLiteral("Comment relancer un client ?");
    const TxResultatEnvoi r = EnvoyerDemande(i);
    EXPECT_EQ(r.Issue, TxIssueEnvoiSupport::ieEnvoye);
    // The number given by the site is written into the caller's incident.
    EXPECT_EQ(i.Numero, u"2025-0042");
    EXPECT_TRUE(DernieresActions().back().endsWith(u"demande 2025-0042 envoyée"));
    EXPECT_EQ(Lire(), "jour=" + Jour(0) + "\r\nfaites=1\r\nrestant_ip=4\r\n");

    // Silent site: kept in the queue, not counted.
    FPair.Repondre(503, "");
    TxIncident j = NouvelIncident(TxGenreIncident::giEvolution);
    EXPECT_EQ(EnvoyerDemande(j).Issue, TxIssueEnvoiSupport::ieEnAttente);
    // The queue holds one JSON file per request, named after its identifier.
    EXPECT_TRUE(QFile::exists(FDossier.filePath(j.Id + QStringLiteral(".json"))));
    EXPECT_EQ(LireDemandesDuJour().Faites, 1);

    // None left on the workstation: nothing posted, counted or queued.
    Ecrire("jour=" + Jour(0) + "\r\nfaites=5\r\n");
    const int avant = FPair.NbRequetes();
    TxIncident k = NouvelIncident(TxGenreIncident::giQuestion);
    const TxResultatEnvoi l = EnvoyerDemande(k);
    EXPECT_EQ(l.Issue, TxIssueEnvoiSupport::ieLimite);
    // The reason differs from the site's "limite_ip", so a caller can tell which limit was hit.
    EXPECT_EQ(l.Raison, u"limite_poste");
    EXPECT_EQ(FPair.NbRequetes(), avant);
    EXPECT_FALSE(QFile::exists(FDossier.filePath(k.Id + QStringLiteral(".json"))));
}

TEST_F(DemandesSupport, FichierIlisibleRefuse)
{
    Ecrire("jour=x\r\n");
    QFile::setPermissions(Chemin(), QFileDevice::Permissions());
    // An account that can read the file despite its empty permissions, such as root, cannot
    // reproduce the case.
    if (QFile(Chemin()).open(QIODevice::ReadOnly))
        GTEST_SKIP() << "lecture permise (administrateur)";
    // Unlike a missing file, an unreadable one is an error: answering 5 would hide requests
    // already made.
    EXPECT_THROW(DemandesRestantes(), std::exception);
}

} // namespace
