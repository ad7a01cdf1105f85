// The HTTP client and the platform's receipt call against a peer on
// 127.0.0.1: what goes out, how the answers and a missing peer come back.
#include "platform/net/ClientHttp.h"
#include "platform/rtl/JournalErreurs.h"
#include "tests/platform/net/PairHttp.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace zov;
using namespace zov::net;
using namespace zov::test;

TEST(ClientHttp, EnvoieLaRequeteEtRendLaReponse)
{
    TxPairHttp pair;
    pair.Repondre(201, R"({"ok":true})");
    TxRequeteHttp q;
    q.Methode = "POST";
    q.Url = pair.Adresse() + QStringLiteral("/essai?a=1");
    q.EnTetes.append(qMakePair(QByteArray("X-Essai"), QByteArray("valeur")));
    q.Corps = QByteArray(70000, 'x'); // beyond one read and curl's small-body path
    const TxReponseHttp r = Envoyer(q);
    EXPECT_EQ(r.Statut, 201);
    EXPECT_TRUE(r.Reussie());
    EXPECT_EQ(r.Corps, R"({"ok":true})");
    EXPECT_EQ(r.TypeContenu, "application/json");
    ASSERT_EQ(pair.NbRequetes(), 1);
    const TxRequeteRecue recu = pair.Requetes().at(0);
    EXPECT_EQ(recu.Methode, "POST");
    EXPECT_EQ(recu.Chemin, "/essai?a=1");
    EXPECT_TRUE(recu.EnTetes.contains("X-Essai: valeur"));
    EXPECT_EQ(recu.Corps.size(), 70000);
}

TEST(ClientHttp, UnPairAbsentOuLentEstUneErreurDeReseau)
{
    TxPairHttp pair;
    const QString adresse = pair.Adresse();
    pair.Arreter();
    TxRequeteHttp q;
    q.Url = adresse;
    EXPECT_THROW(Envoyer(q), ExReseau);

    pair.Demarrer();
    pair.Retarder(1500);
    q.DelaiMs = 300;
    EXPECT_THROW(Envoyer(q), ExReseau);
}

TEST(ClientHttp, RefuseCeQuiNEstPasHttpEtLesEntetesASautDeLigne)
{
    TxRequeteHttp q;
    q.Url = QStringLiteral("file:///etc/passwd");
    EXPECT_THROW(Envoyer(q), ExReseau);
    TxPairHttp pair;
    q.Url = pair.Adresse();
    q.EnTetes.append(qMakePair(QByteArray("X-Essai"), QByteArray("a\r\nX-Injecte: 1")));
    EXPECT_THROW(Envoyer(q), ExReseau);
    EXPECT_EQ(pair.NbRequetes(), 0);
}


// A peer that refuses or stalls is said in French; libcurl's English goes
// to the error log only.
TEST(ClientHttp, LesEchecsDuReseauSeDisentEnFrancais)
{
    QFile::remove(CheminJournalErreurs());
    TxPairHttp pair;
    const QString adresse = pair.Adresse();
    pair.Arreter();
    const auto echec = [](const TxRequeteHttp& q) {
        try {
            Envoyer(q);
        } catch (const ExReseau& e) {
            return e.Message();
        }
        return QStringLiteral("<aucune erreur>");
    };
    TxRequeteHttp q;
    q.Url = adresse;
    const QString refus = echec(q);
    EXPECT_TRUE(refus.endsWith(QStringLiteral(" ne répond pas : la connexion est refusée (service arrêté, ou pare-feu).")))
        << refus.toStdString();
    pair.Demarrer();
    pair.Retarder(1500);
    q.DelaiMs = 300;
    const QString lent = echec(q);
    EXPECT_TRUE(lent.endsWith(QStringLiteral(" ne répond pas : il n'a pas répondu à temps."))) << lent.toStdString();
    for (const QString& m : {refus, lent})
        for (const char* anglais : {"Failed", "timed out", "Could not", "connect to"})
            EXPECT_FALSE(m.contains(QLatin1String(anglais), Qt::CaseInsensitive)) << m.toStdString();
    QFile f(CheminJournalErreurs());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString journal = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(journal.contains(QLatin1String("timed out"), Qt::CaseInsensitive)) << journal.toStdString();
    // Each code a person may meet has its clause; the others name theirs.
    EXPECT_EQ(TexteCurl(6).toStdString(), "son nom est introuvable (ce poste n'a pas de réseau, ou l'adresse est mal écrite).");
    EXPECT_EQ(TexteCurl(60).toStdString(), "sa connexion sécurisée n'a pas pu être vérifiée (certificat refusé).");
    EXPECT_EQ(TexteCurl(92).toStdString(), "l'échange a échoué (erreur réseau 92).");
}
