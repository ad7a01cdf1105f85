// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "core/Chiffrement.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MotDePasse.h"
#include "core/Protection.h"
#include "core/Reglages.h"
#include "core/Types.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>

#include <cstring>
#include <memory>

namespace zov {

namespace {

// One AES block, and also the length of the vector at the head of an "AES1:" value. It splits that
// vector off and checks that whole blocks follow.
constexpr int TailleVecteur = 16;
// Leading bytes of a SHA-256 that name a key inside an "AES2:" value. Another length would shift
// the split in Dechiffrer and make the stored values unreadable.
constexpr int TailleIdentifiant = 8;
const QLatin1String Prefixe("AES1:");
const QLatin1String PrefixeCourant("AES2:");

// Values of versions up to 1.6 were written under this phrase: it only
// reads them, and each is written again under the site key when read.
const char* const PhraseParDefaut = "Plumbet Vox ~ courrier ~ 1984 ~ graine du logiciel XY";

struct LibererContexte {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexte = std::unique_ptr<EVP_CIPHER_CTX, LibererContexte>;

// Reports the oldest queued OpenSSL error, then empties the queue so that a later failure does not
// show a stale code. The message shows 0 when nothing was queued.
[[noreturn]] void Echec(const QString& etape)
{
    const unsigned long code = ERR_get_error();
    ERR_clear_error();
    throw EChiffrement(Format(Traduire("Chiffrement : %s a échoué (0x%.8x)."), {etape, qulonglong(code)}));
}

// The key of the values of earlier versions, the SHA-256 of the phrase: it
// only reads. It lives only for one call and is wiped when it ends.
class ClePhrase {
public:
    ClePhrase()
    {
        QString phrase;
        if (!LireReglageSecret(QStringLiteral("PhraseApplication"), QStringLiteral("FichierPhraseApplication"),
                               QString::fromLatin1(PhraseParDefaut), phrase))
            throw EChiffrement(Traduire("Chiffrement : le fichier de la phrase de l'application (réglage FichierPhraseApplication) ne se lit pas."));
        QByteArray octets = phrase.toUtf8();
        unsigned int taille = 0;
        const bool ok = EVP_Digest(octets.constData(), size_t(octets.size()), FOctets, &taille, EVP_sha256(), nullptr) == 1 &&
                        taille == sizeof FOctets;
        // The UTF-8 copy is wiped before ok is tested, because Echec throws and would skip a later
        // wipe.
        OPENSSL_cleanse(octets.data(), size_t(octets.size()));
        if (!ok)
            Echec(Traduire("la clé"));
    }
    ~ClePhrase() { OPENSSL_cleanse(FOctets, sizeof FOctets); }
    ClePhrase(const ClePhrase&) = delete;
    ClePhrase& operator=(const ClePhrase&) = delete;
    const unsigned char* Octets() const { return FOctets; }

private:
    unsigned char FOctets[32];
};

Contexte NouveauContexte()
{
    Contexte c(EVP_CIPHER_CTX_new());
    if (!c)
        Echec(Traduire("l'ouverture d'AES"));
    return c;
}

// For failures whose cause is the value itself. The queue is emptied because an error left there
// would turn up in the next Echec.
[[noreturn]] void Indechiffrable(const QString& raison)
{
    ERR_clear_error();
    throw EChiffrement(Format(Traduire("Chiffrement : le texte ne se déchiffre pas (%s)."), {raison}));
}

// An "AES1:" value of an earlier version.
QString DechiffrerAncien(const QString& valeur)
{
    const auto decode = QByteArray::fromBase64Encoding(Rogner(valeur.mid(Prefixe.size())).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decode)
        Indechiffrable(Traduire("Base64 invalide"));
    const QByteArray& octets = decode.decoded;
    // At least one block must follow the vector: 16 bytes are too short, 40 leave 24 and fail the
    // next test, 48 leave 32, which is two blocks.
    if (octets.size() <= TailleVecteur)
        throw EChiffrement(Traduire("Chiffrement : le texte est trop court."));
    const qsizetype taille = octets.size() - TailleVecteur;
    if (taille % TailleVecteur != 0)
        Indechiffrable(Traduire("longueur incorrecte"));
    const auto* b = reinterpret_cast<const unsigned char*>(octets.constData());
    const ClePhrase cle;
    Contexte c = NouveauContexte();
    if (EVP_DecryptInit_ex2(c.get(), EVP_aes_256_cbc(), cle.Octets(), b, nullptr) != 1)
        Echec(Traduire("la clé"));
    // One spare block, the room EVP_DecryptUpdate may need beyond its input length.
    QByteArray clair(taille + TailleVecteur, '\0');
    auto* s = reinterpret_cast<unsigned char*>(clair.data());
    int n = 0;
    int fin = 0;
    if (EVP_DecryptUpdate(c.get(), s, &n, b + TailleVecteur, int(taille)) != 1) {
        OPENSSL_cleanse(clair.data(), size_t(clair.size()));
        Echec(Traduire("le déchiffrement"));
    }
    // Update holds back the last block until its padding is checked here. For a 20-byte text in 32
    // bytes of ciphertext, Update gives n = 16 and this call fin = 4, hence the write at s + n and
    // the length n + fin.
    if (EVP_DecryptFinal_ex(c.get(), s + n, &fin) != 1) {
        OPENSSL_cleanse(clair.data(), size_t(clair.size()));
        Indechiffrable(Traduire("remplissage incorrect : texte altéré ou autre phrase de l'application"));
    }
    const QString r = QString::fromUtf8(clair.constData(), n + fin);
    OPENSSL_cleanse(clair.data(), size_t(clair.size()));
    return r;
}

// The key's name in a value: who holds the same file reads it.
QByteArray IdentifiantCle(const QByteArray& cle)
{
    // The fixed label keeps this hash distinct from a plain SHA-256 of the key. Changing it
    // renames the key, and Dechiffrer would then refuse existing values as another site's.
    QByteArray entree = QByteArrayLiteral("ZovRivura cle-site\n") + cle;
    unsigned char empreinte[EVP_MAX_MD_SIZE];
    unsigned int taille = 0;
    const bool ok = EVP_Digest(entree.constData(), size_t(entree.size()), empreinte, &taille, EVP_sha256(), nullptr) == 1;
    EffacerOctets(entree);
    if (!ok || taille < TailleIdentifiant)
        Echec(Traduire("l'identifiant de la clé"));
    return QByteArray(reinterpret_cast<const char*>(empreinte), TailleIdentifiant);
}

// For table T, column C and key 7 the text is "AES2:T.C|7"; ColonneCle is left out. Both
// directions must build the same bytes: renaming a table or column, or changing a row's key, makes
// its secret unreadable unless it is encrypted again for the new place.
QByteArray Associees(const TxPlaceSecret& place) { return (PrefixeCourant + place.Texte()).toUtf8(); }

// Wipes the caller's key on every way out, exceptions included. It holds a reference, so it must
// be declared after the key in order to be destroyed before it.
struct EffaceurCle {
    QByteArray& Octets;
    ~EffaceurCle() { EffacerOctets(Octets); }
};

} // namespace

QString TxPlaceSecret::Texte() const { return Table + u'.' + Colonne + u'|' + Cle; }

QString CheminCleSite() { return reglages::DossierCommun() + QStringLiteral("/cle-site"); }

// A value starting with "aes2:" is not recognised, and Dechiffrer returns it unchanged as clear
// text.
bool EstChiffreCourant(const QString& valeur) { return valeur.startsWith(PrefixeCourant, Qt::CaseSensitive); }

QString Chiffrer(const QString& texte, const TxPlaceSecret& place)
{
    if (texte.isEmpty())
        return {};
    const QString chemin = CheminCleSite();
    // true lets a first save create the key; Dechiffrer passes false, since a new key could not
    // open a value that already exists.
    QByteArray cle = CleDeFichier(chemin, true);
    const EffaceurCle ec{cle};
    if (cle.isEmpty()) {
        const QString raison = RaisonCleInutilisable(chemin);
        if (!raison.isEmpty())
            throw EChiffrement(Format(Traduire("La clé des secrets du site %s est inutilisable : %s. Le secret n'est pas enregistré."),
                                      {chemin, raison}));
        throw EChiffrement(Format(Traduire("La clé des secrets du site %s manque, et ce compte ne peut pas la faire : "
                                           "l'installation du paquet la pose (« dpkg-reconfigure zovrivura » la refait). "
                                           "Le secret n'est pas enregistré."),
                                  {chemin}));
    }
    QByteArray clair = texte.toUtf8();
    const QByteArray scelle = ScellerGcm(cle, Associees(place), clair);
    EffacerOctets(clair);
    if (scelle.isEmpty())
        Echec(Traduire("le chiffrement"));
    return PrefixeCourant + QString::fromLatin1((IdentifiantCle(cle) + scelle).toBase64());
}

QString Dechiffrer(const QString& valeur, const TxPlaceSecret& place, bool* ancien)
{
    if (ancien)
        *ancien = false;
    if (!EstChiffreCourant(valeur)) {
        // An empty value is not reported, as there is nothing to write again. The flag is set
        // before DechiffrerAncien, which may throw, so it counts only when the call returns.
        if (ancien)
            *ancien = !valeur.isEmpty();
        return valeur.startsWith(Prefixe, Qt::CaseSensitive) ? DechiffrerAncien(valeur) : valeur;
    }
    const auto decode = QByteArray::fromBase64Encoding(Rogner(valeur.mid(PrefixeCourant.size())).toLatin1(),
                                                       QByteArray::AbortOnBase64DecodingErrors);
    if (!decode)
        Indechiffrable(Traduire("Base64 invalide"));
    const QByteArray& octets = decode.decoded;
    if (octets.size() <= TailleIdentifiant)
        throw EChiffrement(Traduire("Chiffrement : le texte est trop court."));
    const QByteArray identifiant = octets.left(TailleIdentifiant);
    const QString chemin = CheminCleSite();
    QByteArray cle = CleDeFichier(chemin, false);
    const EffaceurCle ec{cle};
    // The identifiers are compared before decrypting, so a value from another site gets a message
    // naming its key instead of the one about altered text. A missing key comes here too, and
    // RaisonCleInutilisable decides between the two messages.
    if (cle.isEmpty() || IdentifiantCle(cle) != identifiant) {
        const QString raison = RaisonCleInutilisable(chemin);
        if (!raison.isEmpty())
            throw EChiffrement(Format(Traduire("La clé des secrets du site %s est inutilisable : %s. Le secret ne peut pas être lu."),
                                      {chemin, raison}));
        throw EChiffrement(Format(Traduire("Ce secret a été enregistré sous la clé des secrets %s, que ce poste n'a pas "
                                           "(%s) : copiez le fichier « cle-site » du poste qui l'a enregistré dans %s "
                                           "(à root, droits 640), ou saisissez le secret de nouveau."),
                                  {QString::fromLatin1(identifiant.toHex()),
                                   cle.isEmpty() ? Traduire("il n'en a aucune")
                                                 : Format(Traduire("le sien est %s"), {QString::fromLatin1(IdentifiantCle(cle).toHex())}),
                                   reglages::DossierCommun()}));
    }
    QByteArray clair;
    // The key is known to match by now, so a failure points to the bytes or the place: a value
    // sealed for "T.C|7" does not open for "T.C|8".
    if (!OuvrirGcm(cle, Associees(place), octets.mid(TailleIdentifiant), clair))
        throw EChiffrement(Format(Traduire("Ce secret ne se déchiffre pas comme %s : il a été altéré ou copié d'ailleurs. "
                                           "Saisissez-le de nouveau."),
                                  {place.Texte()}));
    const QString r = QString::fromUtf8(clair);
    EffacerOctets(clair);
    return r;
}

} // namespace zov
