#include "core/Chiffrement.h"
#include "core/Protection.h"
#include "tests/core/ConfigDeTest.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace zov;
using zov::test::ConfigDeTest;

namespace {

// "Clé du relais é€" under the default pass phrase with the vector 00..0F,
// made outside the program with the openssl command: the stored format.
const QString ValeurConnue = QStringLiteral("AES1:AAECAwQFBgcICQoLDA0ODzSP5IiN74mGhKf9Kgad+/41hffsgf4fKuOZp71ZGe4H");
const QString TexteConnu = QStringLiteral("Clé du relais é€");

QString MessageDechiffrer(const QString& valeur)
{
    try {
        Dechiffrer(valeur);
    } catch (const EChiffrement& e) {
        return e.Message();
    }
    return QStringLiteral("<aucune erreur>");
}

class Chiffrement : public ::testing::Test {
protected:
    ConfigDeTest FConfig;
};

TEST_F(Chiffrement, ChaqueValeurATonVecteurEtSeDechiffre)
{
    const QString texte = QStringLiteral("Mot de passe SMTP : çà€ ✓");
    const QString a = Chiffrer(texte);
    const QString b = Chiffrer(texte);
    EXPECT_TRUE(a.startsWith(QLatin1String("AES1:")));
    EXPECT_NE(a, b);
    EXPECT_EQ(Dechiffrer(a), texte);
    EXPECT_EQ(Dechiffrer(b), texte);
    // 16 bytes of vector, then whole blocks.
    const QByteArray octets = QByteArray::fromBase64(a.mid(5).toLatin1());
    EXPECT_EQ(octets.size() % 16, 0);
    EXPECT_GE(octets.size(), 32);
    EXPECT_EQ(Chiffrer(QString()), QString());
}

TEST_F(Chiffrement, LitLesValeursDejaStockees) { EXPECT_EQ(Dechiffrer(ValeurConnue), TexteConnu); }

TEST_F(Chiffrement, ValeursSansPrefixeRenduesTellesQuelles)
{
    for (const QString& v : {QString(), QStringLiteral("en clair"), QStringLiteral("aes1:") + ValeurConnue.mid(5),
                             QStringLiteral(" AES1:abc")})
        EXPECT_EQ(Dechiffrer(v), v) << v.toStdString();
}

TEST_F(Chiffrement, ValeursIndechiffrables)
{
    const QString court = QStringLiteral("Chiffrement : le texte est trop court.");
    const QString indechiffrable = QStringLiteral("Chiffrement : le texte ne se déchiffre pas (");
    QString altere = ValeurConnue;
    altere.back() = u'G'; // last ciphertext byte 0x07 becomes 0x06
    const struct {
        QString Valeur;
        QString Debut;
    } cas[] = {
        {QStringLiteral("AES1:") + QString::fromLatin1(QByteArray(16, '\x5a').toBase64()), court},
        {QStringLiteral("AES1:"), court},
        {altere, indechiffrable},
        {ValeurConnue.left(ValeurConnue.size() - 4), indechiffrable},
        {QStringLiteral("AES1:") + QString::fromLatin1(QByteArray(40, '\x01').toBase64()), indechiffrable},
        {QStringLiteral("AES1:pas du base64 !"), indechiffrable},
    };
    for (const auto& c : cas) {
        const QString m = MessageDechiffrer(c.Valeur);
        EXPECT_TRUE(m.startsWith(c.Debut)) << c.Valeur.toStdString() << " -> " << m.toStdString();
        if (c.Debut == indechiffrable) {
            EXPECT_TRUE(m.endsWith(QLatin1String(")."))) << m.toStdString();
        }
        EXPECT_FALSE(m.contains(TexteConnu));
    }
}

TEST_F(Chiffrement, LaPhraseDeLApplicationEstUnReglage)
{
    // Set in the configuration: its values are not those of the default phrase.
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nPhraseApplication=Autre phrase\n"));
    EXPECT_TRUE(MessageDechiffrer(ValeurConnue).startsWith(QStringLiteral("Chiffrement : le texte ne se déchiffre pas (")));
    const QString v = Chiffrer(TexteConnu);
    EXPECT_EQ(Dechiffrer(v), TexteConnu);

    // The same phrase kept in a file named by the configuration reads the same.
    const QString fichier = FConfig.Libre() + QStringLiteral("/phrase");
    ConfigDeTest::EcrireTexte(fichier, QStringLiteral("Autre phrase\n"));
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nFichierPhraseApplication=%1\n").arg(fichier));
    EXPECT_EQ(Dechiffrer(v), TexteConnu);

    // A named file that cannot be read never falls back to the default phrase.
    QFile::remove(fichier);
    EXPECT_THROW(Chiffrer(TexteConnu), EChiffrement);
    EXPECT_THROW(Dechiffrer(ValeurConnue), EChiffrement);
}

class Protection : public ::testing::Test {
protected:
    ConfigDeTest FConfig;
};

TEST_F(Protection, AccentsAllerRetourEtCleDeLaMachineCreeePrivee)
{
    for (const QString& t : {QStringLiteral("é"), QStringLiteral("Mot de passe àéèêëîïôöùûüç €"), QStringLiteral("a=b;c")}) {
        const QString p = ProtegerTexte(t);
        ASSERT_FALSE(p.isEmpty());
        EXPECT_FALSE(p.contains(t));
        EXPECT_EQ(DeprotegerTexte(p), t);
        EXPECT_EQ(DeprotegerTexte(QStringLiteral("  ") + p + QStringLiteral(" ")), t);
    }
    EXPECT_NE(ProtegerTexte(QStringLiteral("x")), ProtegerTexte(QStringLiteral("x")));
    EXPECT_EQ(ProtegerTexte(QString()), QString());

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(CheminCleMachine()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(st.st_size, 32);
    EXPECT_EQ(QFileInfo(CheminCleMachine()).absolutePath(), TxConnexion::DossierConfigCommune());
}

TEST_F(Protection, UneAutreMachineOuUneAutreEntropieNeLitRien)
{
    const QString p = ProtegerTexte(QStringLiteral("secret"));
    ASSERT_FALSE(p.isEmpty());

    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nEntropie=une autre\n"));
    EXPECT_EQ(DeprotegerTexte(p), QString());
    QFile::remove(FConfig.ConfigCommune());
    EXPECT_EQ(DeprotegerTexte(p), QStringLiteral("secret"));

    FConfig.ChangerPublic(FConfig.Libre());
    EXPECT_EQ(DeprotegerTexte(p), QString()); // no key there at all
    ASSERT_FALSE(ProtegerTexte(QStringLiteral("autre")).isEmpty());
    EXPECT_EQ(DeprotegerTexte(p), QString()); // that machine's own key
}

TEST_F(Protection, TextesQuiNeSeDeprotegentPas)
{
    const QString p = ProtegerTexte(QStringLiteral("secret"));
    QByteArray octets = QByteArray::fromBase64(p.toLatin1());
    octets[octets.size() / 2] = char(octets[octets.size() / 2] ^ 1);
    for (const QString& t : {QString(), QStringLiteral("   "), QStringLiteral("pas du base64 !"),
                             QString::fromLatin1(QByteArray(20, 'a').toBase64()), QString::fromLatin1(octets.toBase64()),
                             p.left(p.size() - 4)})
        EXPECT_EQ(DeprotegerTexte(t), QString()) << t.toStdString();
}

TEST_F(Protection, UneCleLisibleParTousNEstNiUtiliseeNiRemplacee)
{
    const QString p = ProtegerTexte(QStringLiteral("secret"));
    const QByteArray cle = ConfigDeTest::Lire(CheminCleMachine());
    ASSERT_TRUE(QFile::setPermissions(CheminCleMachine(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_EQ(DeprotegerTexte(p), QString());
    EXPECT_EQ(ProtegerTexte(QStringLiteral("secret")), QString());
    EXPECT_EQ(ConfigDeTest::Lire(CheminCleMachine()), cle);
}

TEST_F(Protection, UnDossierConfieAUnGroupeLuiPartageLaCle)
{
    const QString commun = TxConnexion::DossierConfigCommune();
    ASSERT_TRUE(QDir().mkpath(commun));
    ASSERT_EQ(::chmod(QFile::encodeName(commun).constData(), 02770), 0);
    ASSERT_FALSE(ProtegerTexte(QStringLiteral("secret")).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(CheminCleMachine()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
