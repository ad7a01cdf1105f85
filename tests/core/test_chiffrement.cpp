/*
 * Checks the two ways secrets are kept. Chiffrer and Dechiffrer serve values stored in the
 * database: they use the site's key file, bind each value to its table, column and row, and throw
 * EChiffrement on failure. ProtegerTexte and DeprotegerTexte use the machine's key file and answer
 * with an empty text instead. Both key files lie in the common configuration folder, which
 * ConfigDeTest moves to a temporary place, so a test can damage, swap or remove them. Several
 * cases change a file's owner or the process's account, which needs root.
 */
#include "core/Chiffrement.h"
#include "core/Protection.h"
#include "tests/core/ConfigDeTest.h"
#include "tests/core/SecretsAnciens.h"
#include "platform/rtl/Comptes.h"
#include "tests/support/Enfant.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace zov;
using zov::test::ConfigDeTest;
using zov::test::DansUnEnfantBorne;
using zov::test::TexteAncien;
using zov::test::ValeurAncienne;

namespace {

// The place most tests encrypt for: row 1 of MESSAGERIE. Decrypting must name the same place, or
// it fails.
const TxPlaceSecret Place{QStringLiteral("MESSAGERIE"), QStringLiteral("MDP_CHIFFRE"), QStringLiteral("ID_MESSAGERIE"),
                          QStringLiteral("1")};

// Gives back the error's text, or a marker no real message equals, so that an unexpected success
// shows up in the comparison. Exceptions of other types go through and fail the test.
QString MessageDechiffrer(const QString& valeur, const TxPlaceSecret& place = Place)
{
    try {
        Dechiffrer(valeur, place);
    } catch (const EChiffrement& e) {
        return e.Message();
    }
    return QStringLiteral("<aucune erreur>");
}

QString MessageChiffrer(const QString& texte)
{
    try {
        Chiffrer(texte, Place);
    } catch (const EChiffrement& e) {
        return e.Message();
    }
    return QStringLiteral("<aucune erreur>");
}

class Chiffrement : public ::testing::Test {
protected:
    // Built anew for each test, so every test starts with no key file and no configuration.
    ConfigDeTest FConfig;
};

TEST_F(Chiffrement, ChaqueValeurASonNonceEtSeDechiffreASaPlace)
{
    const QString texte = QStringLiteral("Mot de passe SMTP : çà€ ✓");
    const QString a = Chiffrer(texte, Place);
    const QString b = Chiffrer(texte, Place);
    EXPECT_TRUE(a.startsWith(QLatin1String("AES2:")));
    EXPECT_TRUE(EstChiffreCourant(a));
    EXPECT_NE(a, b);
    // Starts at the wrong value, to prove that Dechiffrer sets it.
    bool ancien = true;
    EXPECT_EQ(Dechiffrer(a, Place, &ancien), texte);
    EXPECT_FALSE(ancien);
    EXPECT_EQ(Dechiffrer(b, Place), texte);
    // Key name, nonce, ciphertext and tag.
    const QByteArray octets = QByteArray::fromBase64(a.mid(5).toLatin1());
    // The ciphertext is as long as the UTF-8 text, not the QString: accents and the euro sign take
    // several bytes.
    EXPECT_EQ(octets.size(), 8 + 12 + texte.toUtf8().size() + 16);
    // An empty text stays empty, so an unset secret is stored without a prefix.
    EXPECT_EQ(Chiffrer(QString(), Place), QString());

    // Moved to another column or row, it no longer decrypts.
    for (const TxPlaceSecret& ailleurs :
         {TxPlaceSecret{Place.Table, Place.Colonne, Place.ColonneCle, QStringLiteral("2")},
          TxPlaceSecret{QStringLiteral("FE_PLATEFORME"), QStringLiteral("MDP_SECRET_CHIFFRE"), QStringLiteral("ID"),
                        QStringLiteral("1")}})
        EXPECT_EQ(MessageDechiffrer(a, ailleurs),
                  QStringLiteral("Ce secret ne se déchiffre pas comme %1 : il a été altéré ou copié d'ailleurs. Saisissez-le "
                                 "de nouveau.")
                      .arg(ailleurs.Texte()));
}

// The key is the site's file, drawn at random: two sites keep the same
// secret under different values, neither reads the other's, and a copy of
// the file is all another workstation needs. Nothing in the program decrypts
// without it.
TEST_F(Chiffrement, DeuxSitesDeuxClesEtLaSourceNEnPorteAucune)
{
    const QString secret = QStringLiteral("même secret");
    const QString premier = Chiffrer(secret, Place);
    // The key file exists by now because the first Chiffrer made it.
    const QByteArray cle = ConfigDeTest::Lire(CheminCleSite());
    ASSERT_EQ(cle.size(), 32);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(CheminCleSite()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(QFileInfo(CheminCleSite()).absolutePath(), TxConnexion::DossierConfigCommune());

    // The path of the key is worked out from $PUBLIC at each call, so this is enough to become
    // another site.
    FConfig.ChangerPublic(FConfig.Libre());
    EXPECT_FALSE(QFileInfo::exists(CheminCleSite()));
    // Reading makes no key: without one nothing decrypts.
    const QString nom = QString::fromLatin1(QByteArray::fromBase64(premier.mid(5).toLatin1()).left(8).toHex());
    EXPECT_EQ(MessageDechiffrer(premier),
              QStringLiteral("Ce secret a été enregistré sous la clé des secrets %1, que ce poste n'a pas (il n'en a aucune) : "
                             "copiez le fichier « cle-site » du poste qui l'a enregistré dans %2 (à root, droits 640), ou "
                             "saisissez le secret de nouveau.")
                  .arg(nom, TxConnexion::DossierConfigCommune()));
    EXPECT_FALSE(QFileInfo::exists(CheminCleSite()));

    // Writing, unlike reading, makes the key that was absent.
    const QString second = Chiffrer(secret, Place);
    EXPECT_NE(ConfigDeTest::Lire(CheminCleSite()), cle);
    // Eleven Base64 characters carry 66 bits, enough to cover the 64 bits of the key's name.
    EXPECT_NE(second.mid(5, 11), premier.mid(5, 11)); // another key's name
    EXPECT_EQ(Dechiffrer(second, Place), secret);
    // Now that this site has a key, the message gives that key's name instead of saying there is
    // none.
    EXPECT_TRUE(MessageDechiffrer(premier).contains(QStringLiteral("(le sien est ")));

    // The first site's file copied here: its values read here too.
    QFile::remove(CheminCleSite());
    ConfigDeTest::Ecrire(CheminCleSite(), cle);
    // A newly written file takes its mode from the umask, often readable by everyone, and such a
    // key would be refused.
    QFile::setPermissions(CheminCleSite(), QFile::ReadOwner | QFile::WriteOwner);
    EXPECT_EQ(Dechiffrer(premier, Place), secret);
    // The second site's key is gone from here, so its value must fail with a real message, not the
    // marker for success.
    EXPECT_FALSE(MessageDechiffrer(second).startsWith(QStringLiteral("<aucune")));
    // Back to the first folder, whose own key file was never touched: the removal above took place
    // in the spare one.
    FConfig.ChangerPublic(FConfig.Public());
    EXPECT_EQ(Dechiffrer(premier, Place), secret);
}

TEST_F(Chiffrement, UneCleDeSiteInutilisableNEstNiPriseNiRemplacee)
{
    // Makes the key that the cases below damage, and a value that proves it works again
    // afterwards.
    const QString v = Chiffrer(QStringLiteral("secret"), Place);
    const QString cle = CheminCleSite();
    const QByteArray octets = ConfigDeTest::Lire(cle);
    const QString debut = QStringLiteral("La clé des secrets du site %1 est inutilisable : ").arg(cle);
    const struct {
        const char* Cas;
        // Returns void because ASSERT_EQ needs it; a failed assertion leaves the lambda only, and
        // the loop goes on.
        std::function<void()> Abimer;
        QString Raison;
    } cas[] = {
        {"droits", [&] { QFile::setPermissions(cle, QFile::ReadOwner | QFile::WriteOwner | QFile::WriteGroup); },
         QStringLiteral("ses droits (620) le laissent lire ou modifier par d'autres comptes : il doit être en 600 ou 640")},
        {"propriétaire", [&] { ASSERT_EQ(::chown(QFile::encodeName(cle).constData(), 65534, gid_t(-1)), 0); },
         QStringLiteral("il appartient au compte %1, qui n'est ni root ni le propriétaire de son dossier : un administrateur "
                        "du poste le rend à root (chown root)")
             .arg(NomCompte(65534))},
        {"taille", [&] { ConfigDeTest::Ecrire(cle, octets.left(31)); }, QStringLiteral("il fait 31 octets au lieu de 32")},
    };
    // Each case spoils one property and leaves the others right: mode 620, owner 65534 with the
    // group unchanged (-1), or 31 bytes written over the same file. Both directions must give the
    // same reason; only the closing sentence differs between writing and reading.
    for (const auto& c : cas) {
        c.Abimer();
        EXPECT_EQ(MessageChiffrer(QStringLiteral("autre")), debut + c.Raison + QStringLiteral(". Le secret n'est pas enregistré."))
            << c.Cas;
        EXPECT_EQ(MessageDechiffrer(v), debut + c.Raison + QStringLiteral(". Le secret ne peut pas être lu.")) << c.Cas;
        // Removed rather than overwritten, so that the new file belongs to the current account
        // again and the change of owner is undone.
        QFile::remove(cle);
        ConfigDeTest::Ecrire(cle, octets);
        QFile::setPermissions(cle, QFile::ReadOwner | QFile::WriteOwner);
        EXPECT_EQ(Dechiffrer(v, Place), QStringLiteral("secret")) << c.Cas;
    }
}

TEST_F(Chiffrement, LesValeursAnciennesSeLisentEtSeDisentARecrire)
{
    // The flag tells the caller that a value should be rewritten in the current form. It is true
    // for an AES1 value and for clear text, false for an empty one. It is still true from the call
    // before when the empty text is read, so that last check proves it is reset.
    bool ancien = false;
    EXPECT_EQ(Dechiffrer(ValeurAncienne, Place, &ancien), TexteAncien);
    EXPECT_TRUE(ancien);
    EXPECT_EQ(Dechiffrer(QStringLiteral("en clair"), Place, &ancien), QStringLiteral("en clair"));
    EXPECT_TRUE(ancien);
    EXPECT_EQ(Dechiffrer(QString(), Place, &ancien), QString());
    EXPECT_FALSE(ancien);
    // The old phrase reads only: a new value never depends on it.
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nPhraseApplication=Autre phrase\n"));
    // Encrypted while the other phrase is set, decrypted once the setting is gone: this works only
    // if the phrase plays no part in the key.
    const QString v = Chiffrer(TexteAncien, Place);
    QFile::remove(FConfig.ConfigCommune());
    EXPECT_EQ(Dechiffrer(v, Place), TexteAncien);
}

TEST_F(Chiffrement, ValeursSansPrefixeRenduesTellesQuelles)
{
    // The prefix counts only in capitals and from the very first character; anything else is taken
    // for clear text and returned without an error.
    for (const QString& v : {QString(), QStringLiteral("en clair"), QStringLiteral("aes1:") + ValeurAncienne.mid(5),
                             QStringLiteral(" AES1:abc"), QStringLiteral("aes2:abc")})
        EXPECT_EQ(Dechiffrer(v, Place), v) << v.toStdString();
}

TEST_F(Chiffrement, ValeursIndechiffrables)
{
    const QString court = QStringLiteral("Chiffrement : le texte est trop court.");
    const QString indechiffrable = QStringLiteral("Chiffrement : le texte ne se déchiffre pas (");
    const QString altereCourant = QStringLiteral("Ce secret ne se déchiffre pas comme ");
    QString altere = ValeurAncienne;
    altere.back() = u'G'; // last ciphertext byte 0x07 becomes 0x06
    QString courant = Chiffrer(TexteAncien, Place);
    // Swaps one character inside the tag for a different one, whichever was there. The last two
    // characters are avoided because they may be padding or carry unused bits.
    courant[courant.size() - 3] = courant[courant.size() - 3] == u'A' ? u'B' : u'A';
    // For AES1, 16 bytes are the vector alone, hence too short. Dropping four Base64 characters
    // removes 3 bytes and leaves 29 of ciphertext; 40 bytes leave 24. Neither is a whole number of
    // 16-byte blocks. Malformed Base64 gets the general message in both formats, while an altered
    // AES2 value gets the one that names its place.
    const struct {
        QString Valeur;
        QString Debut;
    } cas[] = {
        {QStringLiteral("AES1:") + QString::fromLatin1(QByteArray(16, '\x5a').toBase64()), court},
        {QStringLiteral("AES1:"), court},
        {altere, indechiffrable},
        {ValeurAncienne.left(ValeurAncienne.size() - 4), indechiffrable},
        {QStringLiteral("AES1:") + QString::fromLatin1(QByteArray(40, '\x01').toBase64()), indechiffrable},
        {QStringLiteral("AES1:pas du base64 !"), indechiffrable},
        {QStringLiteral("AES2:"), court},
        {QStringLiteral("AES2:pas du base64 !"), indechiffrable},
        {courant, altereCourant},
    };
    for (const auto& c : cas) {
        const QString m = MessageDechiffrer(c.Valeur);
        EXPECT_TRUE(m.startsWith(c.Debut)) << c.Valeur.toStdString() << " -> " << m.toStdString();
        // An error must never show the secret itself.
        EXPECT_FALSE(m.contains(TexteAncien));
    }
}

TEST_F(Chiffrement, LaPhraseDesValeursAnciennesEstUnReglage)
{
    // Set in the configuration: the old values are not those of the default phrase.
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nPhraseApplication=Autre phrase\n"));
    EXPECT_TRUE(MessageDechiffrer(ValeurAncienne).startsWith(QStringLiteral("Chiffrement : le texte ne se déchiffre pas (")));

    // A named file that cannot be read never falls back to the default phrase.
    const QString fichier = FConfig.Libre() + QStringLiteral("/phrase");
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nFichierPhraseApplication=%1\n").arg(fichier));
    // An error here, rather than a try with the default phrase, keeps a wrong setting from going
    // unnoticed.
    EXPECT_THROW(Dechiffrer(ValeurAncienne, Place), EChiffrement);
    QFile::remove(FConfig.ConfigCommune());
    EXPECT_EQ(Dechiffrer(ValeurAncienne, Place), TexteAncien);
}

// Same isolation as the fixture above, for the machine's key: each test's first ProtegerTexte
// makes a new one.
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
        // Blanks around a protected text are ignored, as when it was copied by hand.
        EXPECT_EQ(DeprotegerTexte(QStringLiteral("  ") + p + QStringLiteral(" ")), t);
    }
    // Protecting twice gives two different values, so equal secrets cannot be spotted by comparing
    // them.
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

    // The entropy set in the configuration takes part in the protection beside the key: with
    // another one the same key reads nothing, and removing the setting makes the value readable
    // again.
    ConfigDeTest::EcrireTexte(FConfig.ConfigCommune(), QStringLiteral("[Donnees]\nEntropie=une autre\n"));
    EXPECT_EQ(DeprotegerTexte(p), QString());
    QFile::remove(FConfig.ConfigCommune());
    EXPECT_EQ(DeprotegerTexte(p), QStringLiteral("secret"));

    FConfig.ChangerPublic(FConfig.Libre());
    EXPECT_EQ(DeprotegerTexte(p), QString()); // no key there at all
    // This call makes the second machine's key, so the next line fails on a different key and no
    // longer on an absent one.
    ASSERT_FALSE(ProtegerTexte(QStringLiteral("autre")).isEmpty());
    EXPECT_EQ(DeprotegerTexte(p), QString()); // that machine's own key
}

TEST_F(Protection, TextesQuiNeSeDeprotegentPas)
{
    const QString p = ProtegerTexte(QStringLiteral("secret"));
    QByteArray octets = QByteArray::fromBase64(p.toLatin1());
    // Flips the lowest bit of the middle byte: still valid Base64 of the right length, so only an
    // integrity check can notice it.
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
    // Mode 604: one extra right, reading by others, is enough to have the key refused.
    ASSERT_TRUE(QFile::setPermissions(CheminCleMachine(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther));
    EXPECT_EQ(DeprotegerTexte(p), QString());
    EXPECT_EQ(ProtegerTexte(QStringLiteral("secret")), QString());
    // The file must keep its bytes. A new key in its place would make all that was protected under
    // this one unreadable for good.
    EXPECT_EQ(ConfigDeTest::Lire(CheminCleMachine()), cle);
}

// A member of the group of a folder that root laid out makes no key there:
// it would be its own, which no program admits.
TEST_F(Protection, SeulRootOuLeProprietaireDuDossierFaitUneCle)
{
    const QString commun = TxConnexion::DossierConfigCommune();
    ASSERT_TRUE(QDir().mkpath(commun));
    // Open to the other account all the way down, the folder itself writable.
    for (QString d = commun; d.startsWith(FConfig.Public()); d = QFileInfo(d).absolutePath())
        ASSERT_EQ(::chmod(QFile::encodeName(d).constData(), d == commun ? 0777 : 0755), 0);
    // Giving up root with setresuid cannot be undone in the same process, so this part runs in a
    // child, which reports its outcome as a text.
    const auto issue = DansUnEnfantBorne([&] {
        if (::setresuid(65534, 65534, 65534) != 0)
            return std::string("setresuid");
        // The site's key is tried only when the machine's was not made; "aucune" therefore means
        // that both were refused.
        const bool cle = !CleDeFichier(CheminCleMachine(), true).isEmpty() || !CleDeFichier(CheminCleSite(), true).isEmpty();
        return std::string(cle ? "faite" : "aucune") + (ProtegerTexte(QStringLiteral("x")).isEmpty() ? " vide" : " protégé");
    });
    // The folder is open to all in writing (0777), so the refusal comes from the rule on who may
    // make a key, not from the system's permissions.
    EXPECT_EQ(issue.Texte, "aucune vide");
    EXPECT_FALSE(QFileInfo::exists(CheminCleMachine()));
    EXPECT_FALSE(QFileInfo::exists(CheminCleSite()));
    // Root makes it where it is missing.
    EXPECT_NO_THROW(Chiffrer(QStringLiteral("x"), Place));
    EXPECT_TRUE(QFileInfo::exists(CheminCleSite()));
}

TEST_F(Protection, UnDossierConfieAUnGroupeLuiPartageLaCle)
{
    const QString commun = TxConnexion::DossierConfigCommune();
    ASSERT_TRUE(QDir().mkpath(commun));
    // 02770 gives the group full access to the folder, and the setgid bit makes new files take the
    // folder's group. It is set before the first protection, because the key's mode is chosen when
    // the file is made.
    ASSERT_EQ(::chmod(QFile::encodeName(commun).constData(), 02770), 0);
    ASSERT_FALSE(ProtegerTexte(QStringLiteral("secret")).isEmpty());
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(CheminCleMachine()).constData(), &st), 0);
    // 640 and not 600: the group may read the key but not change it.
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

} // namespace
