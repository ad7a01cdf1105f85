// The HTTP client and the platform's receipt call against a peer on
// 127.0.0.1: what goes out, how the answers and a missing peer come back.
#include "platform/net/ClientHttp.h"
#include "tests/platform/net/PairHttp.h"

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

