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

// Envoyer returns once the answer is in, and the peer records a request before it answers, so the
// checks on the peer need no wait.
TEST(ClientHttp, EnvoieLaRequeteEtRendLaReponse)
{
    TxPairHttp pair;
    pair.Repondre(201, R"({"ok":true})");
    TxRequeteHttp q;
    q.Methode = "POST";
    q.Url = pair.Adresse() + QStringLiteral("/essai?a=1");
    q.EnTetes.append(qMakePair(QByteArray("X-Essai"), QByteArray("valeur")));
    // The peer reads at most 4096 bytes at a time, so this body takes it at least 18 reads; it
    // gathers them until the announced Content-Length is reached.
    q.Corps = QByteArray(70000, 'x'); // beyond one read and curl's small-body path
    const TxReponseHttp r = Envoyer(q);
    EXPECT_EQ(r.Statut, 201);
    EXPECT_TRUE(r.Reussie());
    EXPECT_EQ(r.Corps, R"({"ok":true})");
    EXPECT_EQ(r.TypeContenu, "application/json");
    // Fatal on failure, because at(0) below needs an entry in the list.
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
    // The listening socket is closed but the peer keeps its port number, so the address stays well
    // formed and now leads to a port where nobody listens.
    pair.Arreter();
    TxRequeteHttp q;
    q.Url = adresse;
    EXPECT_THROW(Envoyer(q), ExReseau);

    pair.Demarrer();
    // The answer is held for 1500 ms against a client limit of 300 ms, so the client gives up
    // first. The peer's destructor wakes the held answer through its stop pipe, so the test does
    // not sit out the rest.
    pair.Retarder(1500);
    q.DelaiMs = 300;
    EXPECT_THROW(Envoyer(q), ExReseau);
}

TEST(ClientHttp, RefuseCeQuiNEstPasHttpEtLesEntetesASautDeLigne)
{
    TxRequeteHttp q;
    // libcurl can itself read file URLs, so the scheme has to be refused before the transfer
    // starts.
    q.Url = QStringLiteral("file:///etc/passwd");
    EXPECT_THROW(Envoyer(q), ExReseau);
    TxPairHttp pair;
    q.Url = pair.Adresse();
    // Written as it stands, this value would end its line and start a second header, X-Injecte.
    // The count of 0 below shows that no complete request reached the peer.
    q.EnTetes.append(qMakePair(QByteArray("X-Essai"), QByteArray("a\r\nX-Injecte: 1")));
    EXPECT_THROW(Envoyer(q), ExReseau);
    EXPECT_EQ(pair.NbRequetes(), 0);
}


// A peer that refuses or stalls is said in French; libcurl's English goes
// to the error log only.
TEST(ClientHttp, LesEchecsDuReseauSeDisentEnFrancais)
{
    // Starts from an empty log, so that the English text looked for at the end can only come from
    // the calls made here.
    QFile::remove(CheminJournalErreurs());
    TxPairHttp pair;
    const QString adresse = pair.Adresse();
    pair.Arreter();
    // Gives back the message of the failure. The marker returned when nothing is thrown matches
    // neither expected ending, so a call that succeeds fails the test too.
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

// Hostile peers: an answer is never held past its cap, whatever the peer
// announces or sends, and a drip past the time limit ends; an answer too
// large says so in French.
TEST(ClientHttp, UneReponseHostileSArreteASaBorne)
{
    // 64 * 1024 is 65536, or 10000 in hexadecimal: the chunk size written in the chunked case
    // below. Change both together, or the chunks are malformed.
    const QByteArray bloc(64 * 1024, 'x');
    const QByteArray entete = "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nConnection: close\r\n";
    enum TxAttendu { atTropGrande, atReseau, atLue };
    struct Cas {
        const char* Nom;
        TxPairHttp::TxEmission Emission;
        qint64 TailleMax;
        bool EnFlux;
        int DelaiMs;
        TxAttendu Attendu;
        qint64 Octets; // the body read, when it is
    };
    // Builds a handler that sends tete, then blocks without end. tete is captured by copy because
    // the callers pass temporaries that are gone when the peer's thread runs the handler; bloc may
    // be taken by reference since it outlives the peers.
    const auto sansFin = [&](const QByteArray& tete) {
        return [&, tete](const TxPairHttp::TxEnvoi& envoyer, const TxPairHttp::TxAttente&) {
            if (!envoyer(tete))
                return;
            // Ends only when envoyer returns false: the client has hung up, or the peer is
            // stopping.
            while (envoyer(bloc)) {
            }
        };
    };
    const Cas cas[] = {
        {"corps sans fin", sansFin(entete + "\r\n"), TailleMaxJson, false, 30000, atTropGrande, 0},
        {"corps sans fin en morceaux",
         [&](const TxPairHttp::TxEnvoi& envoyer, const TxPairHttp::TxAttente&) {
             if (!envoyer(entete + "Transfer-Encoding: chunked\r\n\r\n"))
                 return;
             while (envoyer("10000\r\n" + bloc + "\r\n")) {
             }
         },
         TailleMaxJson, false, 30000, atTropGrande, 0},
        {"corps énorme annoncé", sansFin(entete + "Content-Length: 10737418240\r\n\r\n"), TailleMaxJson, false, 30000,
         atTropGrande, 0},
        {"téléchargement au-delà de sa taille", sansFin(entete + "\r\n"), 100000, true, 30000, atTropGrande, 0},
        {"longueur annoncée plus courte", sansFin(entete + "Content-Length: 100\r\n\r\n"), TailleMaxJson, false, 30000,
         atLue, 100},
        {"longueur annoncée plus longue",
         [&](const TxPairHttp::TxEnvoi& envoyer, const TxPairHttp::TxAttente&) {
             // Sends 10 bytes of the 2000000 announced and returns, upon which the peer closes the
             // connection: the body is cut short, well under the size cap.
             envoyer(entete + "Content-Length: 2000000\r\n\r\n0123456789");
         },
         TailleMaxJson, false, 30000, atReseau, 0},
        {"goutte à goutte",
         [&](const TxPairHttp::TxEnvoi& envoyer, const TxPairHttp::TxAttente& attendre) {
             if (!envoyer(entete + "Content-Length: 1000000\r\n\r\n"))
                 return;
             // One byte each 100 ms would need more than a day for the announced length. Data
             // keeps coming, so only a limit on the whole transfer, here 1500 ms, ends it after
             // some 15 bytes.
             while (attendre(100) && envoyer("x")) {
             }
         },
         TailleMaxJson, false, 1500, atReseau, 0},
        {"dans sa borne", sansFin(entete + "Content-Length: 1000\r\n\r\n"), 1000, true, 30000, atLue, 1000},
    };
    for (const Cas& c : cas) {
        TxPairHttp pair;
        // Set before the request goes out, since the peer picks up its handler once it has read
        // the request.
        pair.Emettre(c.Emission);
        TxRequeteHttp q;
        q.Url = pair.Adresse() + QStringLiteral("/essai");
        q.TailleMax = c.TailleMax;
        q.DelaiMs = c.DelaiMs;
        // Counts what reaches the callback in the streamed cases; the others are measured on
        // r.Corps.
        qint64 recus = 0;
        if (c.EnFlux)
            q.SurRecevoir = [&](const char*, qsizetype n, qint64) {
                recus += n;
                return true;
            };
        QString message;
        bool tropGrande = false, reseau = false;
        TxReponseHttp r;
        try {
            r = Envoyer(q);
        } catch (const ExReponseTropGrande& e) {
            tropGrande = true;
            message = e.Message();
        } catch (const ExReseau& e) {
            reseau = true;
            message = e.Message();
        }
        // Joins the peer's thread, so no handler is still running during the checks. The port
        // number survives the stop and is used in the expected message.
        pair.Arreter();
        // If Envoyer threw, r is still as declared, whereas recus keeps the bytes handed over
        // before the failure.
        EXPECT_LE(c.EnFlux ? recus : qint64(r.Corps.size()), c.TailleMax) << c.Nom;
        switch (c.Attendu) {
        case atTropGrande:
            EXPECT_TRUE(tropGrande) << c.Nom << " : " << message.toStdString();
            // Sizes are in units of 1024, rounded down: 100000 / 1024 = 97.6 gives 97 Ko.
            EXPECT_EQ(message, QStringLiteral("La réponse de http://127.0.0.1:%1 dépasse %2 : le transfert a été arrêté.")
                                   .arg(pair.Port())
                                   .arg(c.TailleMax == TailleMaxJson ? QStringLiteral("4 Mo") : QStringLiteral("97 Ko")))
                << c.Nom;
            break;
        case atReseau:
            EXPECT_TRUE(reseau) << c.Nom << " : " << message.toStdString();
            EXPECT_TRUE(message.contains(QStringLiteral("ne répond pas"))) << c.Nom << " : " << message.toStdString();
            break;
        case atLue:
            EXPECT_FALSE(tropGrande || reseau) << c.Nom << " : " << message.toStdString();
            // Both of these peers send more than they announce, and exactly the announced length
            // must be read. In the streamed case that is 1000 bytes under a cap of 1000, so a body
            // equal to its cap is accepted.
            EXPECT_EQ(c.EnFlux ? recus : qint64(r.Corps.size()), c.Octets) << c.Nom;
            break;
        }
    }
}
