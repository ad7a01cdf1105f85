/*
 * Checks how a password is scored and how it is stored as a Base64 key, a Base64 salt and an
 * iteration count. VerifierHachage must find the same key again from those three values and the
 * password typed. The derivation itself, PBKDF2 with HMAC-SHA256, is compared with OpenSSL and
 * with a published vector. Damaged stored values must give a plain false, while wrong parameters
 * passed straight to Pbkdf2Sha256 raise.
 */
#include "core/MotDePasse.h"
#include "platform/rtl/Exception.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

using namespace zov;

namespace {

TEST(MotDePasse, ForceEtLibelle)
{
    // Mixing kinds of characters does not help a short password: nine mixed characters score 45,
    // as eight small letters do, while at ten the mix lifts 60 to 80. The score counts characters,
    // not bytes, so "é" gives 6 and six letters give 36. An empty password has an empty label, not
    // a warning.
    const struct {
        const char16_t* Mdp;
        int Score;
        const char* Libelle;
    } cas[] = {
        {u"", 0, ""},
        {u"abcdefgh", 45, "Acceptable"},
        {u"abcdefghij", 60, "Acceptable"},
        {u"Abcdefgh12", 80, "Bon"},
        {u"Abcdefgh1!xy", 100, "Solide"},
        {u"Abcdefg1!", 45, "Acceptable"},
        {u"é", 6, "Trop faible - 12 caractères minimum recommandés"},
        {u"123456789012345", 70, "Bon"},
        {u"abcdef", 36, "Trop faible - 12 caractères minimum recommandés"},
    };
    for (const auto& c : cas) {
        const QString m = QString::fromUtf16(c.Mdp);
        EXPECT_EQ(ForceMotDePasse(m), c.Score) << m.toStdString();
        EXPECT_EQ(LibelleForceMotDePasse(m), QString::fromUtf8(c.Libelle)) << m.toStdString();
    }
}

TEST(MotDePasse, FormeStockeeParDefaut)
{
    QString cle, sel;
    int iterations = 0;
    HacherMotDePasse(QStringLiteral("Garage-Centre-2026"), cle, sel, iterations);
    EXPECT_EQ(iterations, 600000);
    // Base64 writes 4 characters for every 3 bytes begun: a 32-byte key takes 44 and the 16-byte
    // salt takes 24. Storage must have room for these lengths.
    EXPECT_EQ(cle.size(), 44);
    EXPECT_EQ(sel.size(), 24);
    EXPECT_EQ(QByteArray::fromBase64(sel.toLatin1()).size(), 16);
    EXPECT_TRUE(VerifierHachage(QStringLiteral("Garage-Centre-2026"), cle, sel, iterations));
    EXPECT_FALSE(VerifierHachage(QStringLiteral("garage-centre-2026"), cle, sel, iterations));

    // Same password again: another salt, another key, both valid.
    QString cle2, sel2;
    HacherMotDePasse(QStringLiteral("Garage-Centre-2026"), cle2, sel2, iterations);
    EXPECT_NE(sel, sel2);
    EXPECT_NE(cle, cle2);
    EXPECT_TRUE(VerifierHachage(QStringLiteral("Garage-Centre-2026"), cle2, sel2, iterations));
}

TEST(MotDePasse, VideCommeUnAutre)
{
    QString cle, sel;
    int iterations = 0;
    // An empty password is hashed like any other, so it matches itself only and a single space is
    // refused.
    HacherMotDePasse(QString(), cle, sel, iterations);
    EXPECT_TRUE(VerifierHachage(QString(), cle, sel, iterations));
    EXPECT_FALSE(VerifierHachage(QStringLiteral(" "), cle, sel, iterations));
}

TEST(MotDePasse, LongueurEtNombreLusDansLaForme)
{
    // A key of 20 bytes made with 1000 iterations, as OpenSSL itself derives it.
    const QByteArray sel = QByteArray::fromHex("00112233445566778899aabbccddeeff");
    // The password is derived from its UTF-8 bytes: the three accented letters make 17 bytes out
    // of 14 characters. Another encoding would give another key, and stored passwords with accents
    // would stop matching.
    const QByteArray mdp = QStringLiteral("Pièce détachée").toUtf8();
    QByteArray attendue(20, '\0');
    // OpenSSL returns 1 on success. The test stops here otherwise, since there would be no key to
    // compare with.
    ASSERT_EQ(PKCS5_PBKDF2_HMAC(mdp.constData(), int(mdp.size()), reinterpret_cast<const unsigned char*>(sel.constData()),
                                int(sel.size()), 1000, EVP_sha256(), 20, reinterpret_cast<unsigned char*>(attendue.data())),
              1);
    EXPECT_EQ(Pbkdf2Sha256(QStringLiteral("Pièce détachée"), sel, 1000, 20), attendue);
    const QString cle = QString::fromLatin1(attendue.toBase64());
    const QString s = QString::fromLatin1(sel.toBase64());
    // No key length is passed: the 20 bytes are read from the decoded key, so keys that are not of
    // the default size can still be checked.
    EXPECT_TRUE(VerifierHachage(QStringLiteral("Pièce détachée"), cle, s, 1000));
    // One iteration more gives a wholly different key, so the count must be stored exactly.
    EXPECT_FALSE(VerifierHachage(QStringLiteral("Pièce détachée"), cle, s, 1001));
}

TEST(MotDePasse, VecteurRfc7914)
{
    // PBKDF2-HMAC-SHA256 ("passwd", "salt", 1 iteration, 64 bytes).
    EXPECT_EQ(Pbkdf2Sha256(QStringLiteral("passwd"), QByteArray("salt"), 1, 64).toHex(),
              QByteArray("55ac046e56e3089fec1691c22544b605f94185216dde0465e68b9d57c20dacbc"
                         "49ca9cccf179b645991664b39d77ef317c71b845b1e30bd509112041d3a19783"));
}

TEST(MotDePasse, FormesAbimeesRefuseesSansLever)
{
    const QByteArray s = GenererSel();
    const QByteArray k = Pbkdf2Sha256(QStringLiteral("Atelier2026!"), s, 1000, 32);
    const QString cle = QString::fromLatin1(k.toBase64());
    const QString sel = QString::fromLatin1(s.toBase64());
    // The undamaged values are accepted first; each refusal below can then only come from the one
    // value changed in its row.
    ASSERT_TRUE(VerifierHachage(QStringLiteral("Atelier2026!"), cle, sel, 1000));
    const struct {
        QString Cle, Sel;
        int Iterations;
    } cas[] = {
        {QString(), sel, 1000},
        {cle, QString(), 1000},
        {cle, sel, 0},
        {cle, sel, -5},
        {cle.left(43), sel, 1000},          // cut: padding lost
        {cle.left(20), sel, 1000},          // cut in the middle of a group
        {cle.left(8), sel, 1000},           // a few bytes only
        {QStringLiteral("@@@@"), sel, 1000}, // not Base64
        {cle, QStringLiteral("é"), 1000},
        {cle, sel, 2000000000},             // planted to make the check endless
    };
    for (const auto& c : cas)
        EXPECT_FALSE(VerifierHachage(QStringLiteral("Atelier2026!"), c.Cle, c.Sel, c.Iterations)) << c.Cle.toStdString();
}

TEST(MotDePasse, ParametresInvalides)
{
    // Called directly, the derivation raises on a count or a length of zero instead of returning
    // an empty key.
    EXPECT_THROW(Pbkdf2Sha256(QStringLiteral("x"), QByteArray("sel"), 0, 32), Exception);
    EXPECT_THROW(Pbkdf2Sha256(QStringLiteral("x"), QByteArray("sel"), 10, 0), Exception);
    // EXPECT_THROW cannot look at the message, so the call is made again. If nothing were raised
    // here, this block would pass in silence; the check above covers that.
    try {
        Pbkdf2Sha256(QStringLiteral("x"), QByteArray("sel"), 0, 32);
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("Nombre d'itérations PBKDF2 invalide."));
    }
}

TEST(MotDePasse, TresLongMotDePasse)
{
    // Far longer than the 64-byte block of HMAC-SHA256. Leaving out only the last character must
    // fail, which shows that the end of a long password is not cut off.
    const QString long_ = QString(10000, u'x');
    const QByteArray s = GenererSel();
    const QByteArray k = Pbkdf2Sha256(long_, s, 100, 32);
    EXPECT_TRUE(VerifierHachage(long_, QString::fromLatin1(k.toBase64()), QString::fromLatin1(s.toBase64()), 100));
    EXPECT_FALSE(VerifierHachage(long_.left(9999), QString::fromLatin1(k.toBase64()), QString::fromLatin1(s.toBase64()), 100));
}

} // namespace
