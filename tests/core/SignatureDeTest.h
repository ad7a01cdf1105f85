#pragma once
// A P-256 key pair made for the test run, playing the maker's support:
// it signs answer codes that the program then checks with the public half.
// No private key ever lives in the repository.
#include "core/CodesDeblocage.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>

#include <QCryptographicHash>

#include <stdexcept>

namespace zov::test {

class SupportDeTest {
public:
    SupportDeTest() : FCle(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"))
    {
        if (!FCle)
            throw std::runtime_error("clé de test impossible");
    }
    ~SupportDeTest() { EVP_PKEY_free(FCle); }
    SupportDeTest(const SupportDeTest&) = delete;
    SupportDeTest& operator=(const SupportDeTest&) = delete;

    QByteArray Point() const
    {
        unsigned char buf[65];
        size_t n = 0;
        if (EVP_PKEY_get_octet_string_param(FCle, OSSL_PKEY_PARAM_PUB_KEY, buf, sizeof buf, &n) != 1 || n != 65)
            throw std::runtime_error("point public illisible");
        return QByteArray(reinterpret_cast<const char*>(buf + 1), 64);
    }
    TxClePublique Cle(const QString& id = QStringLiteral("zov-test")) const
    {
        return {id, QString::fromLatin1(Point().toHex().toUpper())};
    }

    // r then s, 32 bytes each.
    QByteArray Signer(const QByteArray& message) const
    {
        EVP_MD_CTX* md = EVP_MD_CTX_new();
        size_t taille = 0;
        EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, FCle);
        EVP_DigestSign(md, nullptr, &taille, reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        QByteArray der(int(taille), '\0');
        EVP_DigestSign(md, reinterpret_cast<unsigned char*>(der.data()), &taille,
                       reinterpret_cast<const unsigned char*>(message.constData()), size_t(message.size()));
        EVP_MD_CTX_free(md);
        const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
        ECDSA_SIG* sig = d2i_ECDSA_SIG(nullptr, &p, long(taille));
        QByteArray rs(64, '\0');
        BN_bn2binpad(ECDSA_SIG_get0_r(sig), reinterpret_cast<unsigned char*>(rs.data()), 32);
        BN_bn2binpad(ECDSA_SIG_get0_s(sig), reinterpret_cast<unsigned char*>(rs.data()) + 32, 32);
        ECDSA_SIG_free(sig);
        return rs;
    }

    // The answer code for a canonical request code, valid through that day.
    QString Reponse(const QString& demande, const QDate& expiration, const QString& produit = QStringLiteral("rivura")) const
    {
        const qint64 jours = QDate(2026, 1, 1).daysTo(expiration);
        QByteArray o;
        o += char(1);
        o += char((jours >> 8) & 0xFF);
        o += char(jours & 0xFF);
        o += Signer(MessageSigne(produit, demande, expiration));
        o += QCryptographicHash::hash(o, QCryptographicHash::Sha256).left(1);
        return EncoderBase32(o);
    }

private:
    EVP_PKEY* FCle;
};

} // namespace zov::test
