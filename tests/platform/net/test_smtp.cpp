// The SMTP client against the python3-aiosmtpd peer: what a header carries
// once encoded, what is refused before connecting, that the server's
// certificate is always checked, and that a password never crosses the
// network in clear (STARTTLS taken when offered, required for a login to
// another machine), and how long a slow or silent server holds a message.
#include "platform/net/Smtp.h"
#include "tests/platform/net/PairSmtp.h"
#include "tests/platform/net/PortPlein.h"

#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>


using namespace zov;
using namespace zov::net;
using namespace zov::test;

namespace {

// What a reader makes of encoded words: the base64 of each, joined.
QString Decoder(const QByteArray& valeur)
{
    static const QRegularExpression mot(QStringLiteral("^=\\?UTF-8\\?B\\?([A-Za-z0-9+/=]*)\\?=$"));
    QByteArray octets;
    for (const QByteArray& ligne : valeur.split('\n')) {
        const QRegularExpressionMatch m = mot.match(QString::fromLatin1(ligne.trimmed()));
        if (!m.hasMatch())
            return QStringLiteral("<illisible : %1>").arg(QString::fromLatin1(ligne));
        octets += QByteArray::fromBase64(m.captured(1).toLatin1());
    }
    return QString::fromUtf8(octets);
}

TEST(Smtp, UnEnTeteEncodeSeRelitEtNePasseJamaisLaLigne)
{
    EXPECT_EQ(EncoderEnTete(QStringLiteral("Facture 12")), "Facture 12");
    const struct {
        QString Texte;
    } cas[] = {
        {QStringLiteral("Facture n° 12 — été")},
        {QStringLiteral("=?UTF-8?B?x?= pris pour un mot encodé")},
        {QString(120, u'é') + QStringLiteral("😀") + QString(40, u'x')},
    };
    for (const auto& c : cas) {
        const QByteArray e = EncoderEnTete(c.Texte);
        EXPECT_EQ(Decoder(e), c.Texte);
        // Each encoded word fits 75 characters; a line ends only to fold.
        for (const QByteArray& ligne : e.split('\n')) {
            EXPECT_LE(ligne.trimmed().size(), 75);
            EXPECT_FALSE(ligne.trimmed().contains('\r'));
        }
        EXPECT_EQ(e.count('\n'), e.count("\r\n "));
    }
}

TEST(Smtp, AdressesTransmissibles)
{
    const struct {
        const char* Adresse;
        bool Attendu;
    } cas[] = {
        {"a@b.fr", true},         {"é@exemple.fr", true},   {"a b@c.fr", false},
        {"a@b.fr\r\nBcc: x@y.fr", false}, {"a@b.fr\x7f", false}, {"<a@b.fr>", false},
        {"a@b.fr,c@d.fr", false}, {"a@@b.fr", false},       {"@b.fr", false},
        {"a@", false},            {"", false},
    };
    for (const auto& c : cas)
        EXPECT_EQ(AdresseTransmissible(QString::fromUtf8(c.Adresse)), c.Attendu) << c.Adresse;
}

class SmtpPair : public ::testing::Test {
protected:
    void SetUp() override { DefinirAutoriteEssai(TxPairSmtp::FichierAutorite()); }
    void TearDown() override { DefinirAutoriteEssai(QString()); }

    TxEnvoiSmtp Envoi(int port, bool tls) const
    {
        TxEnvoiSmtp e;
        e.Serveur = QStringLiteral("127.0.0.1");
        e.Port = port;
        e.Tls = tls;
        e.DelaiS = 5;
        e.Expediteur = QStringLiteral("atelier@garage.fr");
        e.Destinataires = {QStringLiteral("client@exemple.fr")};
        e.Objet = QStringLiteral("Essai");
        e.Texte = QStringLiteral("Bonjour");
        return e;
    }
    QTemporaryDir FDossier;
};

TEST_F(SmtpPair, UnNomDeFichierAccentueEtUnLongObjetArriventEntiers)
{
    TxPairSmtp pair;
    const QString chemin = FDossier.path() + QStringLiteral("/Relevé d'été \"2024\".bin");
    QByteArray octets;
    for (int i = 0; i < 5000; ++i)
        octets += char(i * 7);
    {
        QFile f(chemin);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(octets);
    }
    TxEnvoiSmtp e = Envoi(pair.PortTls(), true);
    e.NomExpediteur = QStringLiteral("Garage \\ du \"Pont\"");
    e.Objet = QString(30, u'é') + QStringLiteral(" relevé ") + QString(60, u'a');
    e.Texte = QStringLiteral("Ligne 1\n.\nLigne 3 — fin\n");
    e.PiecesJointes = {chemin};
    EnvoyerCourriel(e);
    const QVector<QJsonObject> m = pair.Messages();
    ASSERT_EQ(m.size(), 1);
    EXPECT_EQ(m[0][QStringLiteral("objet")].toString(), e.Objet);
    EXPECT_EQ(m[0][QStringLiteral("de")].toArray().at(0)[QStringLiteral("nom")].toString(), e.NomExpediteur);
    // A lone dot line is the end of the data unless it is escaped.
    EXPECT_EQ(m[0][QStringLiteral("corps")].toString().replace(QLatin1String("\r\n"), QLatin1String("\n")), e.Texte);
    const QJsonArray pieces = m[0][QStringLiteral("pieces")].toArray();
    ASSERT_EQ(pieces.size(), 1);
    EXPECT_EQ(pieces.at(0)[QStringLiteral("nom")].toString(), QStringLiteral("Relevé d'été \"2024\".bin"));
    EXPECT_EQ(QByteArray::fromBase64(pieces.at(0)[QStringLiteral("octets")].toString().toLatin1()), octets);
    EXPECT_EQ(pieces.at(0)[QStringLiteral("type")].toString(), QStringLiteral("application/octet-stream"));
}

TEST_F(SmtpPair, LeCertificatDuServeurEstToujoursVerifie)
{
    TxPairSmtp pair;
    DefinirAutoriteEssai(QString()); // the system's authorities do not know the peer's
    try {
        EnvoyerCourriel(Envoi(pair.PortTls(), true));
        ADD_FAILURE() << "envoyé sans vérifier le certificat";
    } catch (const ExSmtp& x) {
        // Said in French; the library's own text goes to the error log.
        EXPECT_TRUE(x.Message().contains(QStringLiteral("certificat refusé"))) << x.Message().toStdString();
    }
    EXPECT_TRUE(pair.Messages().isEmpty());
}

TEST_F(SmtpPair, CeQuiPourraitAjouterUneLigneEstRefuseAvantTouteConnexion)
{
    TxPairSmtp pair;
    const QString ligne = QStringLiteral("\r\nBcc: x@y.fr");
    QVector<TxEnvoiSmtp> cas(5, Envoi(pair.PortClair(), false));
    cas[0].Objet += ligne;
    cas[1].NomExpediteur = QStringLiteral("Garage") + ligne;
    cas[2].Destinataires[0] += ligne;
    cas[3].Expediteur += ligne;
    cas[4].Serveur = QStringLiteral("127.0.0.1/chemin?x=1");
    for (const TxEnvoiSmtp& e : cas) {
        EXPECT_THROW(EnvoyerCourriel(e), ExReseau);
        try {
            EnvoyerCourriel(e);
        } catch (const ExSmtp&) {
            ADD_FAILURE() << "refusé par le serveur, pas avant";
        } catch (const ExReseau&) {
        }
    }
    EXPECT_EQ(pair.NbConnexions(), 0);
}

// Only a written loopback address, or "localhost", is this machine; a login
// to anything else without implicit TLS needs STARTTLS.
TEST(Smtp, LaBoucleLocaleSeulePeutRecevoirUnMotDePasseEnClair)
{
    const struct {
        const char* Serveur;
        bool Boucle;
    } hotes[] = {
        {"127.0.0.1", true},        {" 127.0.0.1 ", true},       {"127.8.9.10", true},
        {"localhost", true},        {"LocalHost", true},         {"::1", true},
        {"[::1]", true},            {"0:0:0:0:0:0:0:1", true},   {"127.1", false},
        {"127.0.0.1.exemple.fr", false}, {"localhost.exemple.fr", false}, {"smtp.exemple.fr", false},
        {"10.0.0.1", false},        {"0.0.0.0", false},          {"128.0.0.1", false},
        {"::ffff:127.0.0.1", false}, {"[::2]", false},           {"", false},
    };
    for (const auto& h : hotes)
        EXPECT_EQ(EstBoucleLocale(QString::fromUtf8(h.Serveur)), h.Boucle) << h.Serveur;

    const struct {
        const char* Serveur;
        bool Tls;
        const char* Identifiant;
        bool Admise; // the loopback exception applies
        bool Exige;
    } decisions[] = {
        {"smtp.exemple.fr", false, "eric", true, true},   // a password to another machine
        {"smtp.exemple.fr", false, "  ", true, false},    // no login: STARTTLS when offered only
        {"smtp.exemple.fr", true, "eric", true, false},   // TLS from the first byte already
        {"127.0.0.1", false, "eric", true, false},        // this machine
        {"localhost", false, "eric", true, false},
        {"127.0.0.1", false, "eric", false, true},        // the exception switched off
        {"10.1.2.3", false, "eric", true, true},
    };
    for (const auto& d : decisions) {
        DefinirBoucleLocaleAdmiseEssai(d.Admise);
        TxEnvoiSmtp e;
        e.Serveur = QString::fromUtf8(d.Serveur);
        e.Tls = d.Tls;
        e.Identifiant = QString::fromUtf8(d.Identifiant);
        e.MotDePasse = QStringLiteral("secret");
        EXPECT_EQ(StarttlsExige(e), d.Exige) << d.Serveur << ' ' << d.Tls << ' ' << d.Admise;
    }
    DefinirBoucleLocaleAdmiseEssai(true);
}

// Each kind of connection against the local peers: what the peer saw
// (STARTTLS, AUTH before or after encryption) and the French text of a
// failure.
TEST_F(SmtpPair, ChaqueConnexionChiffreAvantLeMotDePasseOuDitPourquoiElleRefuse)
{
    struct TxRemettre {
        ~TxRemettre() { DefinirBoucleLocaleAdmiseEssai(true); }
    } remettre;
    enum TxPort { pClair, pStarttls, pTls };
    const struct Cas {
        const char* Nom;
        TxPort Port;
        bool Tls;
        bool Identifiant;
        bool Admise;     // the loopback exception applies
        bool Autorite;   // the peers' authority is trusted
        QStringList Commandes; // seen by the peer
        const char* Erreur;    // empty: sent
        const char* Serveur = "127.0.0.1";
    } cas[] = {
        {"STARTTLS proposé, mot de passe", pStarttls, false, true, false, true,
         {QStringLiteral("starttls STARTTLS clair"), QStringLiteral("starttls AUTH chiffre")}, ""},
        {"STARTTLS proposé, sans identifiant", pStarttls, false, false, true, true,
         {QStringLiteral("starttls STARTTLS clair")}, ""},
        {"sans STARTTLS, mot de passe vers une autre machine", pClair, false, true, false, true, {},
         "le serveur ne propose pas de connexion chiffrée (STARTTLS) : le mot de passe ne part pas en clair sur le réseau. "
         "Choisissez la sécurité « SSL » (port 465), ou le port où ce serveur propose STARTTLS (souvent 587)."},
        {"sans STARTTLS, ce poste", pClair, false, true, true, true, {QStringLiteral("clair AUTH clair")}, ""},
        {"localhost, STARTTLS proposé", pStarttls, false, true, false, true,
         {QStringLiteral("starttls STARTTLS clair"), QStringLiteral("starttls AUTH chiffre")}, "", "localhost"},
        {"TLS dès le départ", pTls, true, true, false, true, {QStringLiteral("tls AUTH chiffre")}, ""},
        {"SSL vers un serveur sans TLS", pClair, true, true, false, true, {},
         "le serveur n'a pas répondu en TLS sur ce port"},
        {"STARTTLS, certificat refusé", pStarttls, false, true, false, false,
         {QStringLiteral("starttls STARTTLS clair")}, "certificat refusé"},
        {"TLS, certificat refusé", pTls, true, true, false, false, {}, "certificat refusé"},
    };
    for (const Cas& c : cas) {
        TxOptionsPairSmtp o;
        if (c.Identifiant)
            o = {QStringLiteral("eric"), QStringLiteral("Secret-42"), {}};
        TxPairSmtp pair(o);
        DefinirBoucleLocaleAdmiseEssai(c.Admise);
        DefinirAutoriteEssai(c.Autorite ? TxPairSmtp::FichierAutorite() : QString());
        const int port = c.Port == pClair ? pair.PortClair() : c.Port == pTls ? pair.PortTls() : pair.PortStarttls();
        TxEnvoiSmtp e = Envoi(port, c.Tls);
        e.Serveur = QString::fromUtf8(c.Serveur);
        if (c.Identifiant) {
            e.Identifiant = QStringLiteral("eric");
            e.MotDePasse = QStringLiteral("Secret-42");
        }
        QString erreur;
        try {
            EnvoyerCourriel(e);
        } catch (const ExSmtp& x) {
            erreur = x.Message();
        }
        const QString attendue = QString::fromUtf8(c.Erreur);
        if (attendue.isEmpty()) {
            EXPECT_TRUE(erreur.isEmpty()) << c.Nom << " : " << erreur.toStdString();
            ASSERT_EQ(pair.Messages().size(), 1) << c.Nom;
            EXPECT_EQ(pair.Messages()[0][QStringLiteral("authentifie")].toBool(), c.Identifiant) << c.Nom;
            EXPECT_EQ(pair.Messages()[0][QStringLiteral("chiffre")].toBool(), c.Port != pClair) << c.Nom;
        } else {
            EXPECT_TRUE(erreur.contains(attendue)) << c.Nom << " : " << erreur.toStdString();
            EXPECT_TRUE(pair.Messages().isEmpty()) << c.Nom;
            if (c.Port != pTls && c.Tls)
                EXPECT_FALSE(erreur.contains(QStringLiteral("certificat"))) << c.Nom;
            EXPECT_FALSE(erreur.contains(QStringLiteral("Secret-42"))) << c.Nom;
        }
        EXPECT_EQ(pair.Commandes(), c.Commandes) << c.Nom << " : " << pair.Commandes().join(u'|').toStdString();
    }
}

// A server that takes 5 s over each reply gets the message: the bound is
// per step, not over the dialogue up to AUTH; its slow QUIT does not hold
// the end (a short bound once the message is accepted).
TEST_F(SmtpPair, UnServeurLentAChaqueEtapeRecoitLeMessage)
{
    TxOptionsPairSmtp o;
    o.Lenteur = 5;
    TxPairSmtp pair(o);
    TxEnvoiSmtp e = Envoi(pair.PortLent(), false);
    e.DelaiS = 30;
    QElapsedTimer t;
    t.start();
    EnvoyerCourriel(e);
    const qint64 ms = t.elapsed();
    ASSERT_EQ(pair.Messages().size(), 1);
    // greeting, EHLO, MAIL, RCPT, DATA and the end: six replies 5 s late
    EXPECT_GE(ms, 6 * 5000 - 500);
    EXPECT_LT(ms, 6 * 5000 + 2000 + 4000) << "la réponse à QUIT a été attendue";
    std::printf("[mesure] 5 s par étape : message reçu en %.1f s\n", double(ms) / 1000);
}

// A step that stays silent past its bound ends the exchange there, saying
// which step, and nothing more is waited for (libcurl's own time-out would
// be followed by a wait for the reply to QUIT as long again); the whole
// message has its own bound.
TEST_F(SmtpPair, UneEtapeMuetteCoupeLEchangeSansAttendreQUIT)
{
    TxOptionsPairSmtp o;
    o.Lenteur = 1;
    TxPairSmtp pair(o);
    TxPortPlein plein;
    ASSERT_GT(plein.Port(), 0);
    struct Cas {
        const char* Nom;
        int Port;
        bool Tls;
        int DelaiS, DureeMaxS;
        QString Attendu;
        qint64 Borne; // ms
    };
    const Cas cas[] = {
        {"connexion jamais faite", plein.Port(), false, 2, 0, QStringLiteral("la connexion au serveur n'a pas abouti en 2 s."), 2000},
        {"pair muet", pair.PortMuet(), false, 2, 0,
         QStringLiteral("le serveur n'a rien répondu en 2 s (attendu : son accueil)."), 2000},
        {"pair muet en TLS", pair.PortMuet(), true, 2, 0,
         QStringLiteral("le serveur n'a rien répondu en 2 s (attendu : son accueil)."), 2000},
        {"fin du message sans réponse", pair.PortSourd(), false, 2, 0,
         QStringLiteral("le serveur n'a rien répondu en 2 s (attendu : la réponse à la fin du message)."), 2000},
        {"message trop long", pair.PortLent(), false, 30, 3,
         QStringLiteral("l'échange a dépassé les 3 s permises pour un message : il a été arrêté."), 3000},
    };
    for (const Cas& c : cas) {
        TxEnvoiSmtp e = Envoi(c.Port, c.Tls);
        e.DelaiS = c.DelaiS;
        e.DureeMaxS = c.DureeMaxS;
        QElapsedTimer t;
        t.start();
        QString message;
        try {
            EnvoyerCourriel(e);
            ADD_FAILURE() << c.Nom << " : envoyé";
        } catch (const ExSmtp& x) {
            message = x.Message();
        }
        const qint64 ms = t.elapsed();
        EXPECT_EQ(message.toStdString(), c.Attendu.toStdString()) << c.Nom;
        EXPECT_GE(ms, c.Borne - 100) << c.Nom;
        // A wait for QUIT would add the step's delay and libcurl's margin.
        EXPECT_LT(ms, c.Borne + 2500) << c.Nom;
        std::printf("[mesure] %s : coupé en %.1f s (borne %.0f s)\n", c.Nom, double(ms) / 1000, double(c.Borne) / 1000);
    }
    EXPECT_TRUE(pair.Messages().isEmpty());
}

} // namespace
