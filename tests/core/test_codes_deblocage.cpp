/*
 * Pins down the exchange of a request code for a signed answer: the request is built from a
 * product, an account and a third text, retyped by hand in several forms, then answered with a
 * signature that carries an expiry day. The Base32 codec under both codes is tested first, then
 * the request, the answer, the raw signature check and the text sent along with a request. Answers
 * are signed by SupportDeTest, each instance with its own key, so the built-in key must refuse
 * them. The day is a constant, so no result depends on the clock.
 */
#include "core/CodesDeblocage.h"
#include "tests/core/SignatureDeTest.h"

#include <gtest/gtest.h>

using namespace zov;
using zov::test::SupportDeTest;

namespace {

const QDate Jour(2026, 3, 10);

TEST(CodesDeblocage, Base32AllerRetour)
{
    // Six bytes are 48 bits and need ten characters of 5 bits, which leaves two spare bits. The
    // last W is 11100: three bits of e7, then the two zeros. X is 11101, so its spare bits are not
    // zero and decoding refuses it.
    const QByteArray o = QByteArray::fromHex("00ff10a5c3e7");
    const QString t = EncoderBase32(o);
    EXPECT_EQ(t, QStringLiteral("03ZH19E3WW"));
    QByteArray r;
    ASSERT_TRUE(DecoderBase32(t, 6, r));
    EXPECT_EQ(r, o);
    // Bits left over that are not zero, a byte too many or too few.
    EXPECT_FALSE(DecoderBase32(QStringLiteral("03ZH19E3WX"), 6, r));
    EXPECT_FALSE(DecoderBase32(t, 5, r));
    EXPECT_FALSE(DecoderBase32(t, 7, r));
}

TEST(CodesDeblocage, CodeDemandeTapeDeToutesLesFacons)
{
    // Product, account and third text are trimmed before they are hashed into the code, and the
    // case of the product is ignored. Without this, a stray space would give a different code for
    // the same request.
    const QString code = CodeDemande(QStringLiteral(" Rivura "), QStringLiteral(" Administrateur "), QStringLiteral(" c2VsZGVzdA== "));
    ASSERT_EQ(code.size(), 20);
    EXPECT_EQ(code, CodeDemande(QStringLiteral("rivura"), QStringLiteral("Administrateur"), QStringLiteral("c2VsZGVzdA==")));
    QString canonique;
    ASSERT_TRUE(ValiderCodeDemande(code, canonique));
    EXPECT_EQ(canonique, code);

    // Lower case must come first: applied last, it would turn the capital O back into a small one
    // and test one look-alike less.
    auto mal = [](QString s) {
        // Lower case, look-alike letters for 1 and 0.
        s = s.toLower();
        s.replace(u'1', u'l');
        s.replace(u'0', u'O');
        return s;
    };
    const QString grouppe = GrouperCode(code);
    // Twenty characters in groups of five take three hyphens, hence 23, the first at index 5.
    EXPECT_EQ(grouppe.size(), 23);
    EXPECT_EQ(grouppe[5], u'-');
    // Hyphens of several kinds, dots, underscores, tabs, line ends and non-breaking spaces are
    // what a mail or a word processor may put in a code, and all are dropped.
    const QString variantes[] = {
        grouppe,
        mal(code),
        code.left(5) + u'.' + code.mid(5, 5) + u'_' + code.mid(10, 5) + QChar(0x2013) + code.mid(15),
        u' ' + code.left(10) + QChar(0x00A0) + code.mid(10) + QStringLiteral("\r\n"),
        code.left(10) + QChar(0x2011) + code.mid(10, 5) + QChar(0x202F) + u'\t' + code.mid(15),
    };
    for (const QString& v : variantes) {
        QString c;
        EXPECT_TRUE(ValiderCodeDemande(v, c)) << v.toStdString();
        EXPECT_EQ(c, code) << v.toStdString();
    }
    QString c;
    const QString invalides[] = {
        code.left(19),                          // one character missing
        code.left(19) + u'U',                   // not in the alphabet
        code + u'0',                            // 21 characters: a 13th byte
        code.left(10) + QChar(0x0001) + code.mid(10), // control character
        QString(),
    };
    for (const QString& v : invalides)
        EXPECT_FALSE(ValiderCodeDemande(v, c)) << v.toStdString();
    // A retouched character breaks the check bytes.
    QString autre = code;
    // The choice between A and B guarantees a real change whatever the character was, and both are
    // in the alphabet, so the refusal comes from the check and not from the decoding.
    autre[3] = autre[3] == u'A' ? u'B' : u'A';
    EXPECT_FALSE(ValiderCodeDemande(autre, c));
}

TEST(CodesDeblocage, ToutCodeCanoniqueDecodeEnDouzeOctets)
{
    // Twelve bytes are 96 bits and twenty characters hold 100, so the last four bits must be zero.
    // Fifty different codes make sure the encoder leaves them so, since the decoder would refuse
    // the code otherwise.
    for (int i = 0; i < 50; ++i) {
        const QString code = CodeDemande(QStringLiteral("rivura"), QStringLiteral("A%1").arg(i), QStringLiteral("sel%1").arg(i));
        QByteArray o;
        EXPECT_TRUE(DecoderBase32(code, 12, o));
        EXPECT_EQ(EncoderBase32(o), code);
    }
}

TEST(CodesDeblocage, ReponseSigneeVerifiee)
{
    SupportDeTest support;
    const QString demande = CodeDemande(QStringLiteral("rivura"), QStringLiteral("ADMIN"), QStringLiteral("c2Vs"));
    const QString reponse = support.Reponse(demande, Jour);
    // An answer is 68 bytes, or 544 bits, which takes 109 characters with one bit to spare.
    EXPECT_EQ(reponse.size(), 109);
    const QVector<TxClePublique> cles{support.Cle()};
    QDate expiration;
    // The expiry day is included: valid on that day, expired on the next. The date is filled in
    // even for an expired answer, so a caller can show it.
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), GrouperCode(demande).toLower(), reponse, Jour, cles, expiration), edValide);
    EXPECT_EQ(expiration, Jour);
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), demande, reponse, Jour.addDays(1), cles, expiration), edExpire);
    EXPECT_EQ(expiration, Jour);

    // Another key, another request, another product: the signature does not hold.
    SupportDeTest autre;
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), demande, reponse, Jour, {autre.Cle()}, expiration), edSignatureRefusee);
    // The keys are tried in turn: an empty one and a wrong one placed first do not stop the search
    // for the key that fits.
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), demande, reponse, Jour, {TxClePublique{}, autre.Cle(), support.Cle()},
                                  expiration),
              edValide);
    const QString autreDemande = CodeDemande(QStringLiteral("rivura"), QStringLiteral("ADMIN"), QStringLiteral("autre"));
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), autreDemande, reponse, Jour, cles, expiration), edSignatureRefusee);
    // The product is part of what is signed. The request code itself still passes its check here,
    // so the refusal is about the signature and not about the request.
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("autre"), demande, reponse, Jour, cles, expiration), edSignatureRefusee);
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), demande.left(19), reponse, Jour, cles, expiration), edDemandeInvalide);
    // Built-in keys do not know the test key.
    EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), demande, reponse, Jour, ClesDeblocage(), expiration), edSignatureRefusee);
}

TEST(CodesDeblocage, ReponseAbimee)
{
    SupportDeTest support;
    const QString demande = CodeDemande(QStringLiteral("rivura"), QStringLiteral("ADMIN"), QStringLiteral("c2Vs"));
    const QString reponse = support.Reponse(demande, Jour);
    QByteArray o;
    ASSERT_TRUE(DecoderBase32(reponse, 68, o));
    // Takes the bytes by value, so each case starts from the intact answer. Recomputing the last
    // byte, the first byte of the SHA-256 of the 67 before it, lets the damage pass that check and
    // reach a later one.
    auto recoder = [](QByteArray b, bool refaireVerif) {
        if (refaireVerif)
            b[67] = QCryptographicHash::hash(b.left(67), QCryptographicHash::Sha256).at(0);
        return EncoderBase32(b);
    };
    QByteArray version = o;
    version[0] = 2;
    QByteArray verif = o;
    verif[67] = char(verif[67] ^ 1);
    QByteArray signature = o;
    signature[10] = char(signature[10] ^ 0x40);
    QDate e;
    const QVector<TxClePublique> cles{support.Cle()};
    // The case with 108 characters gives 540 bits, short of the 544 needed, and the one with 110
    // is a character too long. A wrong version is unreadable even with a correct check byte.
    const struct {
        QString Texte;
        int Attendu;
    } cas[] = {
        {reponse.left(108), edReponseIllisible},
        {reponse + u'0', edReponseIllisible},
        {recoder(version, true), edReponseIllisible},
        {recoder(verif, false), edReponseIllisible},
        {reponse.left(50) + QChar(0x0007) + reponse.mid(50), edReponseIllisible},
        {recoder(signature, true), edSignatureRefusee}, // readable, but tampered
    };
    for (const auto& c : cas)
        EXPECT_EQ(VerifierCodeReponse(QStringLiteral("rivura"), demande, c.Texte, Jour, cles, e), c.Attendu) << c.Texte.toStdString();
}

TEST(CodesDeblocage, SignatureEtClesMalFormees)
{
    SupportDeTest support;
    const QByteArray m("message");
    const QByteArray sig = support.Signer(m);
    // Point and signature are 64 raw bytes each; a wrong length, a point off the curve or an
    // all-zero signature returns false. ECDSA allows neither half of a signature to be zero.
    EXPECT_TRUE(VerifierSignatureEcdsa(support.Point(), m, sig));
    EXPECT_FALSE(VerifierSignatureEcdsa(support.Point(), QByteArray("messagf"), sig));
    EXPECT_FALSE(VerifierSignatureEcdsa(support.Point().left(63), m, sig));
    EXPECT_FALSE(VerifierSignatureEcdsa(support.Point(), m, sig.left(63)));
    EXPECT_FALSE(VerifierSignatureEcdsa(QByteArray(64, '\x01'), m, sig)); // not a point of the curve
    EXPECT_FALSE(VerifierSignatureEcdsa(support.Point(), m, QByteArray(64, '\0')));

    EXPECT_EQ(HexVersOctets(QStringLiteral("0aFf")), QByteArray::fromHex("0aff"));
    // An odd number of digits or a character that is not hexadecimal gives an empty result, not a
    // partial one.
    EXPECT_TRUE(HexVersOctets(QStringLiteral("abc")).isEmpty());
    EXPECT_TRUE(HexVersOctets(QStringLiteral("0g")).isEmpty());

    const QVector<TxClePublique> integrees = ClesDeblocage();
    // The count is fixed here, so adding or replacing a built-in key means changing this test too.
    ASSERT_EQ(integrees.size(), 1);
    EXPECT_EQ(integrees[0].Id, QStringLiteral("zov-1"));
    EXPECT_EQ(HexVersOctets(integrees[0].XY).size(), 64);
}

TEST(CodesDeblocage, TexteDeLaDemande)
{
    TxTexteDemande d;
    d.Logiciel = QStringLiteral(" ZovRivura 1.3 ");
    d.Code = QStringLiteral("ABCDEFGHJKMNPQRSTVWX");
    d.Compte = QStringLiteral("ADMIN (Marc Durand)");
    d.Dossier = QStringLiteral("  ");
    d.Langue = QStringLiteral("fr");
    d.Poste = QStringLiteral("POSTE-1 ");
    d.Quand = DateHeure::Depuis(2026, 2, 3, 9, 5);
    // Fields are trimmed, the code is grouped, and a field that holds only spaces loses its whole
    // line, as Dossier does here. There is no line end after the last line.
    EXPECT_EQ(TexteDemande(d), QStringLiteral("ZovRivura 1.3 - demande de déblocage d'un mot de passe administrateur\r\n"
                                              "\r\n"
                                              "Code de demande : ABCDE-FGHJK-MNPQR-STVWX\r\n"
                                              "Compte : ADMIN (Marc Durand)\r\n"
                                              "Langue : fr\r\n"
                                              "Poste : POSTE-1\r\n"
                                              "Demande du 03/02/2026 à 09:05"));
    d.Quand = DateHeure();
    EXPECT_TRUE(TexteDemande(d).endsWith(QStringLiteral("Poste : POSTE-1")));
}

} // namespace
