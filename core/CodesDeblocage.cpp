// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "core/CodesDeblocage.h"

#include <QCryptographicHash>

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/params.h>

#include <cstring>
#include <memory>

namespace zov {

namespace {

// A character's position is its value: "A" is 10, "Z" is 31. I, L, O and U are absent;
// ValeurBase32 reads the first three as 1, 1 and 0 and refuses U.
const char Alphabet[] = "0123456789ABCDEFGHJKMNPQRSTVWXYZ";
// Goes into the request hash, its check bytes and the signed message, so changing it voids the
// codes already given out.
const char Version[] = "Zov-DEBLOCAGE-1";

// Public keys only. Whoever answers the requests keeps the private keys,
// away from this program.
const TxClePublique TableCles[] = {
    {QStringLiteral("zov-1"),
     QStringLiteral("619A531D5006BF9298DF496689666947FFF4F292B13E785906B2F93E835C4B60"
                    "700443DD56CF651FD2852F9644A1B95AD78B652BFFB698C3D156BAAD51A106E1")},
};

QByteArray Sha256(const QByteArray& d) { return QCryptographicHash::hash(d, QCryptographicHash::Sha256); }

QString Produit(const QString& p) { return p.trimmed().toLower(); }

// Skipped wherever they stand, so a code reads the same with the hyphens of GrouperCode, no-break
// spaces or typographic dashes.
bool Separateur(char16_t c)
{
    switch (c) {
    case u'\t': case u'\n': case u'\r': case u' ': case u'-': case u'.': case u'_':
    case 0x00A0: case 0x2010: case 0x2011: case 0x2013: case 0x202F:
        return true;
    default:
        return false;
    }
}

int ValeurBase32(char16_t c)
{
    if (c == u'I' || c == u'L' || c == u'i' || c == u'l')
        return 1;
    if (c == u'O' || c == u'o')
        return 0;
    if (c >= u'a' && c <= u'z')
        c = char16_t(c - u'a' + u'A');
    for (int i = 0; i < 32; ++i)
        if (char16_t(Alphabet[i]) == c)
            return i;
    return -1;
}

// Two check bytes that catch a mistyped request before any signature is looked at.
QByteArray VerifDemande(const QByteArray& dix)
{
    return Sha256(dix + QByteArray(Version)).left(2);
}

struct LibererPkey {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
};
struct LibererPkeyCtx {
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
struct LibererMdCtx {
    void operator()(EVP_MD_CTX* p) const { EVP_MD_CTX_free(p); }
};
struct LibererSig {
    void operator()(ECDSA_SIG* p) const { ECDSA_SIG_free(p); }
};

} // namespace

// Fewer than 5 bits wait in tampon between bytes, and the last ones are padded with zeros on the
// right. The byte 0xFF gives 31, then 111 padded to 28: "ZW". Twelve bytes give 20 characters.
QString EncoderBase32(const QByteArray& octets)
{
    QString r;
    r.reserve((octets.size() * 8 + 4) / 5);
    unsigned tampon = 0;
    int bits = 0;
    for (char o : octets) {
        tampon = (tampon << 8) | uchar(o);
        bits += 8;
        while (bits >= 5) {
            bits -= 5;
            r += QLatin1Char(Alphabet[(tampon >> bits) & 31]);
        }
        tampon &= (1u << bits) - 1;
    }
    if (bits > 0)
        r += QLatin1Char(Alphabet[(tampon << (5 - bits)) & 31]);
    return r;
}

// Accepts one spelling per byte string, apart from separators, case and look-alike letters. With
// nbOctets = 1, "ZW" gives 0xFF; "ZX" leaves the bits 01 and is refused, and "ZW0" leaves 7 bits,
// one character too many. octets stays empty on failure.
bool DecoderBase32(const QString& texte, int nbOctets, QByteArray& octets)
{
    octets.clear();
    QByteArray r;
    unsigned tampon = 0;
    int bits = 0;
    for (QChar qc : texte) {
        const char16_t c = qc.unicode();
        if (Separateur(c))
            continue;
        const int v = ValeurBase32(c);
        if (v < 0)
            return false;
        tampon = (tampon << 5) | unsigned(v);
        bits += 5;
        if (bits >= 8) {
            bits -= 8;
            if (r.size() >= nbOctets)
                return false;
            r += char((tampon >> bits) & 0xFF);
            tampon &= (1u << bits) - 1;
        }
    }
    if (r.size() != nbOctets || bits >= 5 || tampon != 0)
        return false;
    octets = r;
    return true;
}

// The same product, account and sel give the same code. Case is ignored in the product but counts
// in the account. Ten hash bytes and two check bytes make 20 characters.
QString CodeDemande(const QString& produit, const QString& compte, const QString& sel)
{
    const QByteArray texte = (QString::fromLatin1(Version) + QStringLiteral("|demande|") + Produit(produit) + u'|'
                              + compte.trimmed() + u'|' + sel.trimmed())
                                 .toUtf8();
    const QByteArray dix = Sha256(texte).left(10);
    return EncoderBase32(dix + VerifDemande(dix));
}

// Encoding the bytes again drops separators and settles case and look-alikes. VerifierCodeReponse
// needs this form, since the signature covers the request's exact characters.
bool ValiderCodeDemande(const QString& texte, QString& canonique)
{
    canonique.clear();
    QByteArray o;
    if (!DecoderBase32(texte, OctetsCodeDemande, o))
        return false;
    if (VerifDemande(o.left(10)) != o.mid(10, 2))
        return false;
    canonique = EncoderBase32(o);
    return true;
}

QString GrouperCode(const QString& code)
{
    QString r;
    for (qsizetype i = 0; i < code.size(); ++i) {
        if (i > 0 && i % 5 == 0)
            r += u'-';
        r += code[i];
    }
    return r;
}

// Byte 0 is the format, 1 and 2 the expiry, 3 to 66 the signature and 67 the first byte of the
// SHA-256 of the rest, so OctetsCodeReponse must be at least 68. The signature is not verified
// here.
bool LireCodeReponse(const QString& texte, QDate& expiration, QByteArray& signature)
{
    expiration = QDate();
    signature.clear();
    QByteArray o;
    if (!DecoderBase32(texte, OctetsCodeReponse, o))
        return false;
    if (uchar(o[0]) != 1)
        return false;
    if (Sha256(o.left(67)).at(0) != o.at(67))
        return false;
    // Days counted from a fixed base, high byte first: 1 and 4 make 260 days. The uchar casts keep
    // bytes above 127 from turning negative.
    expiration = QDate(2026, 1, 1).addDays(qint64(uchar(o[1])) * 256 + uchar(o[2]));
    signature = o.mid(3, 64);
    return true;
}

// Must match the signer's text byte for byte, which is why demande has to be canonical. The date
// is included, so changing the expiry bytes of a response makes its signature fail.
QByteArray MessageSigne(const QString& produit, const QString& demande, const QDate& expiration)
{
    return (QString::fromLatin1(Version) + u'|' + Produit(produit) + u'|' + demande + u'|'
            + expiration.toString(QStringLiteral("yyyy-MM-dd")))
        .toUtf8();
}

// Expiry is judged after the signature, so edExpire is answered only for a response whose
// signature holds. expiration is filled as soon as the response is read: with edSignatureRefusee
// it holds an unconfirmed date.
int VerifierCodeReponse(const QString& produit, const QString& demande, const QString& reponse, const QDate& aujourdhui,
                        const QVector<TxClePublique>& cles, QDate& expiration)
{
    expiration = QDate();
    QString canonique;
    if (!ValiderCodeDemande(demande, canonique))
        return edDemandeInvalide;
    QByteArray signature;
    if (!LireCodeReponse(reponse, expiration, signature))
        return edReponseIllisible;
    const QByteArray message = MessageSigne(produit, canonique, expiration);
    bool confirmee = false;
    // One matching key is enough. An empty list ends in edSignatureRefusee, and malformed hex
    // becomes an empty point that matches nothing.
    for (const TxClePublique& c : cles) {
        if (c.XY.isEmpty())
            continue;
        if (VerifierSignatureEcdsa(HexVersOctets(c.XY), message, signature)) {
            confirmee = true;
            break;
        }
    }
    if (!confirmee)
        return edSignatureRefusee;
    // The expiry day itself is still accepted.
    if (expiration < aujourdhui)
        return edExpire;
    return edValide;
}

QVector<TxClePublique> ClesDeblocage()
{
    QVector<TxClePublique> r;
    for (const TxClePublique& c : TableCles)
        if (c.Id.startsWith(QLatin1String("zov-")) && !c.XY.isEmpty())
            r << c;
    return r;
}

// point is X then Y, signature r then s, 32 bytes each. A bad key, a failed OpenSSL call and a
// wrong signature give the same false.
bool VerifierSignatureEcdsa(const QByteArray& point, const QByteArray& message, const QByteArray& signature)
{
    if (point.size() != 64 || signature.size() != 64)
        return false;
    unsigned char publique[65];
    publique[0] = 0x04; // uncompressed point
    std::memcpy(publique + 1, point.constData(), 64);

    std::unique_ptr<EVP_PKEY_CTX, LibererPkeyCtx> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) != 1)
        return false;
    char courbe[] = "prime256v1";
    OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, courbe, 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, publique, sizeof publique),
        OSSL_PARAM_construct_end(),
    };
    EVP_PKEY* brute = nullptr;
    if (EVP_PKEY_fromdata(ctx.get(), &brute, EVP_PKEY_PUBLIC_KEY, params) != 1 || !brute)
        return false;
    std::unique_ptr<EVP_PKEY, LibererPkey> cle(brute);
    {
        // Refuses a point that is not a valid one on the curve before it is used.
        std::unique_ptr<EVP_PKEY_CTX, LibererPkeyCtx> verif(EVP_PKEY_CTX_new_from_pkey(nullptr, cle.get(), nullptr));
        if (!verif || EVP_PKEY_public_check(verif.get()) != 1)
            return false;
    }

    // r and s, big-endian, into the DER form the verifier reads.
    std::unique_ptr<ECDSA_SIG, LibererSig> sig(ECDSA_SIG_new());
    if (!sig)
        return false;
    BIGNUM* r = BN_bin2bn(reinterpret_cast<const unsigned char*>(signature.constData()), 32, nullptr);
    BIGNUM* s = BN_bin2bn(reinterpret_cast<const unsigned char*>(signature.constData()) + 32, 32, nullptr);
    // On success sig owns r and s; until then they are freed here, and BN_free accepts null.
    if (!r || !s || ECDSA_SIG_set0(sig.get(), r, s) != 1) {
        BN_free(r);
        BN_free(s);
        return false;
    }
    unsigned char* der = nullptr;
    const int taille = i2d_ECDSA_SIG(sig.get(), &der);
    if (taille <= 0)
        return false;
    std::unique_ptr<unsigned char, void (*)(unsigned char*)> derPropre(der, [](unsigned char* p) { OPENSSL_free(p); });

    std::unique_ptr<EVP_MD_CTX, LibererMdCtx> md(EVP_MD_CTX_new());
    if (!md || EVP_DigestVerifyInit(md.get(), nullptr, EVP_sha256(), nullptr, cle.get()) != 1)
        return false;
    // Compared with 1 because an error may return a negative value, which would count as true.
    return EVP_DigestVerify(md.get(), der, size_t(taille), reinterpret_cast<const unsigned char*>(message.constData()),
                            size_t(message.size()))
        == 1;
}

// All or nothing: an odd length or a foreign character gives an empty array, the same as an empty
// text. "4B" gives 4 * 16 + 11 = 75.
QByteArray HexVersOctets(const QString& texte)
{
    if (texte.size() % 2 != 0)
        return {};
    QByteArray r;
    r.reserve(texte.size() / 2);
    auto valeur = [](char16_t c) -> int {
        if (c >= u'0' && c <= u'9')
            return c - u'0';
        if (c >= u'A' && c <= u'F')
            return c - u'A' + 10;
        if (c >= u'a' && c <= u'f')
            return c - u'a' + 10;
        return -1;
    };
    for (qsizetype i = 0; i < texte.size(); i += 2) {
        const int h = valeur(texte[i].unicode());
        const int l = valeur(texte[i + 1].unicode());
        if (h < 0 || l < 0)
            return {};
        r += char(h * 16 + l);
    }
    return r;
}

QString TexteDemande(const TxTexteDemande& d)
{
    const QString fin = QStringLiteral("\r\n");
    QString t = d.Logiciel.trimmed() + QStringLiteral(" - demande de déblocage d'un mot de passe administrateur") + fin;
    t += fin;
    t += QStringLiteral("Code de demande : ") + GrouperCode(d.Code) + fin;
    const std::pair<const char*, const QString*> champs[] = {
        {"Compte : ", &d.Compte}, {"Dossier : ", &d.Dossier}, {"Langue : ", &d.Langue}, {"Poste : ", &d.Poste}};
    for (const auto& [libelle, valeur] : champs)
        if (!valeur->trimmed().isEmpty())
            t += QString::fromUtf8(libelle) + valeur->trimmed() + fin;
    if (d.Quand.Jours() > 0)
        t += QStringLiteral("Demande du ") + d.Quand.VersDateHeure().toString(QStringLiteral("dd/MM/yyyy 'à' HH:mm")) + fin;
    // Blanks and line breaks at the very end go.
    qsizetype n = t.size();
    // Each line added above ends in a line break, so at least the last one is removed here; those
    // between lines stay.
    while (n > 0 && (t[n - 1] == u' ' || t[n - 1] == u'\t' || t[n - 1] == u'\r' || t[n - 1] == u'\n'))
        --n;
    t.truncate(n);
    return t;
}

} // namespace zov
