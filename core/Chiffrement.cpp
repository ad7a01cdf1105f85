// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "core/Chiffrement.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/Protection.h"
#include "core/Types.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cstring>
#include <memory>

namespace zov {

namespace {

constexpr int TailleVecteur = 16;
const QLatin1String Prefixe("AES1:");

// Every value already stored in a dossier was written under this phrase
// before it became a setting: it stays the default so they still decrypt.
const char* const PhraseParDefaut = "Plumbet Vox ~ courrier ~ 1984 ~ graine du logiciel XY";

struct LibererContexte {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexte = std::unique_ptr<EVP_CIPHER_CTX, LibererContexte>;

// The key lives only for one call and is wiped when it ends.
class Cle {
public:
    Cle()
    {
        QString phrase;
        if (!LireReglageSecret(QStringLiteral("PhraseApplication"), QStringLiteral("FichierPhraseApplication"),
                               QString::fromLatin1(PhraseParDefaut), phrase))
            throw EChiffrement(Traduire("Chiffrement : le fichier de la phrase de l'application (réglage FichierPhraseApplication) ne se lit pas."));
        QByteArray octets = phrase.toUtf8();
        unsigned int taille = 0;
        const bool ok = EVP_Digest(octets.constData(), size_t(octets.size()), FOctets, &taille, EVP_sha256(), nullptr) == 1 &&
                        taille == sizeof FOctets;
        OPENSSL_cleanse(octets.data(), size_t(octets.size()));
        if (!ok)
            Echec(Traduire("la clé"));
    }
    ~Cle() { OPENSSL_cleanse(FOctets, sizeof FOctets); }
    Cle(const Cle&) = delete;
    Cle& operator=(const Cle&) = delete;
    const unsigned char* Octets() const { return FOctets; }

    [[noreturn]] static void Echec(const QString& etape)
    {
        const unsigned long code = ERR_get_error();
        ERR_clear_error();
        throw EChiffrement(Format(Traduire("Chiffrement : %s a échoué (0x%.8x)."), {etape, qulonglong(code)}));
    }

private:
    unsigned char FOctets[32];
};

Contexte NouveauContexte()
{
    Contexte c(EVP_CIPHER_CTX_new());
    if (!c)
        Cle::Echec(Traduire("l'ouverture d'AES"));
    return c;
}

[[noreturn]] void Indechiffrable(const QString& raison)
{
    ERR_clear_error();
    throw EChiffrement(Format(Traduire("Chiffrement : le texte ne se déchiffre pas (%s)."), {raison}));
}

} // namespace

QString Chiffrer(const QString& texte)
{
    if (texte.isEmpty())
        return {};
    const Cle cle;
    unsigned char vecteur[TailleVecteur];
    if (RAND_bytes(vecteur, TailleVecteur) != 1)
        Cle::Echec(Traduire("le vecteur d'initialisation"));
    QByteArray clair = texte.toUtf8();
    QByteArray sortie(TailleVecteur + clair.size() + TailleVecteur, '\0');
    auto* s = reinterpret_cast<unsigned char*>(sortie.data());
    memcpy(s, vecteur, TailleVecteur);
    Contexte c = NouveauContexte();
    int n = 0;
    int fin = 0;
    bool ok = true;
    if (EVP_EncryptInit_ex2(c.get(), EVP_aes_256_cbc(), cle.Octets(), vecteur, nullptr) != 1) {
        OPENSSL_cleanse(clair.data(), size_t(clair.size()));
        Cle::Echec(Traduire("la clé"));
    }
    ok = EVP_EncryptUpdate(c.get(), s + TailleVecteur, &n, reinterpret_cast<const unsigned char*>(clair.constData()),
                           int(clair.size())) == 1 &&
         EVP_EncryptFinal_ex(c.get(), s + TailleVecteur + n, &fin) == 1;
    OPENSSL_cleanse(clair.data(), size_t(clair.size()));
    if (!ok)
        Cle::Echec(Traduire("le chiffrement"));
    sortie.truncate(TailleVecteur + n + fin);
    return Prefixe + QString::fromLatin1(sortie.toBase64());
}

QString Dechiffrer(const QString& valeur)
{
    if (!valeur.startsWith(Prefixe, Qt::CaseSensitive))
        return valeur;
    const auto decode = QByteArray::fromBase64Encoding(Rogner(valeur.mid(Prefixe.size())).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decode)
        Indechiffrable(Traduire("Base64 invalide"));
    const QByteArray& octets = decode.decoded;
    if (octets.size() <= TailleVecteur)
        throw EChiffrement(Traduire("Chiffrement : le texte est trop court."));
    const qsizetype taille = octets.size() - TailleVecteur;
    if (taille % TailleVecteur != 0)
        Indechiffrable(Traduire("longueur incorrecte"));
    const auto* b = reinterpret_cast<const unsigned char*>(octets.constData());
    const Cle cle;
    Contexte c = NouveauContexte();
    if (EVP_DecryptInit_ex2(c.get(), EVP_aes_256_cbc(), cle.Octets(), b, nullptr) != 1)
        Cle::Echec(Traduire("la clé"));
    QByteArray clair(taille + TailleVecteur, '\0');
    auto* s = reinterpret_cast<unsigned char*>(clair.data());
    int n = 0;
    int fin = 0;
    if (EVP_DecryptUpdate(c.get(), s, &n, b + TailleVecteur, int(taille)) != 1) {
        OPENSSL_cleanse(clair.data(), size_t(clair.size()));
        Cle::Echec(Traduire("le déchiffrement"));
    }
    if (EVP_DecryptFinal_ex(c.get(), s + n, &fin) != 1) {
        OPENSSL_cleanse(clair.data(), size_t(clair.size()));
        Indechiffrable(Traduire("remplissage incorrect : texte altéré ou autre phrase de l'application"));
    }
    const QString r = QString::fromUtf8(clair.constData(), n + fin);
    OPENSSL_cleanse(clair.data(), size_t(clair.size()));
    return r;
}

} // namespace zov
