// The HTTP client and the platform's receipt call against a peer on
// 127.0.0.1: what goes out, how the answers and a missing peer come back.
#include "platform/net/ClientHttp.h"
#include "platform/net/PlateformeHttp.h"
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

TEST(PlateformeHttp, PoseLEncaissementSurLaFactureDeLaPlateforme)
{
    TxPairHttp pair;
    TxPlateformeHttp p(pair.Adresse() + QStringLiteral("/"), QStringLiteral("jeton-secret"));
    p.Encaisser(QStringLiteral("F 12/é"), Monnaie::DepuisDouble(-0.5), QDate(2025, 3, 1));
    p.Encaisser(QStringLiteral("F1"), Monnaie::DepuisDouble(1234.505), QDate(2025, 3, 2));
    ASSERT_EQ(pair.NbRequetes(), 2);
    const TxRequeteRecue a = pair.Requetes().at(0);
    EXPECT_EQ(a.Chemin, "/factures/F%2012%2F%C3%A9/encaissements");
    EXPECT_TRUE(a.EnTetes.contains("Authorization: Bearer jeton-secret"));
    const QJsonObject o = QJsonDocument::fromJson(a.Corps).object();
    EXPECT_EQ(o.value(QStringLiteral("montant")).toString(), QStringLiteral("-0.50"));
    EXPECT_EQ(o.value(QStringLiteral("date")).toString(), QStringLiteral("2025-03-01"));
    EXPECT_EQ(QJsonDocument::fromJson(pair.Requetes().at(1).Corps).object().value(QStringLiteral("montant")).toString(),
              QStringLiteral("1234.51"));
}

TEST(PlateformeHttp, UnRefusGardeLeMotDeLaPlateformeUnePanneEstUneErreurDeReseau)
{
    TxPairHttp pair;
    const TxPlateformeHttp p(pair.Adresse());
    struct Cas {
        int Statut;
        QByteArray Corps;
        bool Refus;
        QString Message;
    };
    const Cas cas[] = {
        {422, R"({"message":"Montant trop élevé"})", true, QStringLiteral("Montant trop élevé")},
        {400, "pas du json", true, QStringLiteral("La plateforme a refusé l'encaissement (HTTP 400).")},
        {401, R"({"message":"jeton"})", false, {}},
        {503, "", false, {}},
    };
    for (const Cas& k : cas) {
        pair.Repondre(k.Statut, k.Corps);
        try {
            p.Encaisser(QStringLiteral("F1"), Monnaie(10), QDate(2025, 3, 1));
            ADD_FAILURE() << k.Statut;
        } catch (const ExRefusPlateforme& e) {
            EXPECT_TRUE(k.Refus) << k.Statut;
            EXPECT_EQ(e.Message(), k.Message);
            EXPECT_EQ(e.Statut(), k.Statut);
        } catch (const ExReseau&) {
            EXPECT_FALSE(k.Refus) << k.Statut;
        }
    }
}
