// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "core/Protection.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "core/MotDePasse.h"
#include "core/Reglages.h"
#include "core/Types.h"
#include "platform/rtl/Comptes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <memory>

namespace zov {

namespace {

constexpr int TailleCle = 32;
constexpr int TailleNonce = 12;
constexpr int TailleEtiquette = 16;
constexpr qint64 TailleReglageMax = 4096;

// Every workstation of every site used this entropy before it became a
// setting: values protected with it stay readable. It is associated data,
// not a key: the machine key is drawn at random.
const char* const EntropieParDefaut = "Tarvel Quonsine ~ clef sur banc ~ Mirobel Huxam W871";

struct Effaceur {
    QByteArray& Octets;
    ~Effaceur() { EffacerOctets(Octets); }
};

struct LibererContexte {
    void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Contexte = std::unique_ptr<EVP_CIPHER_CTX, LibererContexte>;

const unsigned char* U(const QByteArray& o) { return reinterpret_cast<const unsigned char*>(o.constData()); }

// The owner of the folder that holds the file: the account that laid it out
// (root for the package). -1 when it cannot be read.
long long ProprietaireDossier(const QByteArray& chemin)
{
    struct stat sd {};
    const QByteArray dossier = QFile::encodeName(QFileInfo(QFile::decodeName(chemin)).absolutePath());
    return ::stat(dossier.constData(), &sd) == 0 ? (long long)sd.st_uid : -1;
}

// Root, or the account that owns the folder: a member of a group that
// shares the folder cannot put a key of its own in the place of the key.
bool ProprietaireAdmis(const QByteArray& chemin, uid_t proprietaire)
{
    return proprietaire == 0 || (long long)proprietaire == ProprietaireDossier(chemin);
}

// The key, when the file is a plain file of exactly 32 bytes that neither
// other accounts nor the group can change, that only the owner (and a
// group chosen by an administrator) can read, and whose owner is admitted.
QByteArray LireCle(const QByteArray& chemin)
{
    const int fd = ::open(chemin.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return {};
    QByteArray cle;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == TailleCle && (st.st_mode & 0027) == 0 &&
        ProprietaireAdmis(chemin, st.st_uid)) {
        cle.resize(TailleCle);
        qsizetype lus = 0;
        while (lus < TailleCle) {
            const ssize_t n = ::read(fd, cle.data() + lus, size_t(TailleCle - lus));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                break;
            lus += n;
        }
        if (lus != TailleCle)
            EffacerOctets(cle);
    }
    ::close(fd);
    return cle;
}

bool Entropie(QByteArray& octets)
{
    QString texte;
    if (!LireReglageSecret(QStringLiteral("Entropie"), QStringLiteral("FichierEntropie"),
                           QString::fromLatin1(EntropieParDefaut), texte))
        return false;
    octets = texte.toUtf8();
    return true;
}

} // namespace

QByteArray CleDeFichier(const QString& chemin, bool creer)
{
    const QByteArray nom = QFile::encodeName(chemin);
    QByteArray cle = LireCle(nom);
    if (!cle.isEmpty() || !creer)
        return cle;
    struct stat st {};
    if (::lstat(nom.constData(), &st) == 0 || errno != ENOENT)
        return {}; // a key file is there but unusable: never overwrite it
    const QString dossier = QFileInfo(chemin).absolutePath();
    if (!QDir().mkpath(dossier))
        return {};
    // Made by another account it would not be admitted: the installation
    // makes it where the folder is root's.
    const uid_t moi = ::geteuid();
    if (moi != 0 && (long long)moi != ProprietaireDossier(nom))
        return {};
    // A folder given to a group by an administrator (set-group-ID) shares
    // the key with that group.
    struct stat sd {};
    const bool groupe = ::stat(QFile::encodeName(dossier).constData(), &sd) == 0 && (sd.st_mode & S_ISGID);
    // Written aside and linked under its name: two programs starting
    // together agree on one key, and an existing key is never replaced.
    QByteArray provisoire = nom + ".XXXXXX";
    const int fd = ::mkstemp(provisoire.data());
    if (fd < 0)
        return {};
    unsigned char octets[TailleCle];
    bool ok = RAND_bytes(octets, TailleCle) == 1 && ::fchmod(fd, groupe ? 0640 : 0600) == 0;
    qsizetype ecrits = 0;
    while (ok && ecrits < TailleCle) {
        const ssize_t n = ::write(fd, octets + ecrits, size_t(TailleCle - ecrits));
        if (n < 0 && errno == EINTR)
            continue;
        ok = n > 0;
        if (ok)
            ecrits += n;
    }
    OPENSSL_cleanse(octets, sizeof octets);
    ok = ok && ::fsync(fd) == 0;
    ok = ::close(fd) == 0 && ok;
    if (ok)
        (void)::link(provisoire.constData(), nom.constData()); // EEXIST: another program was first
    ::unlink(provisoire.constData());
    return LireCle(nom);
}

QString RaisonCleInutilisable(const QString& chemin)
{
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat st {};
    if (::lstat(nom.constData(), &st) != 0 && errno == ENOENT)
        return {};
    QString raison;
    const int fd = ::open(nom.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        raison = errno == ELOOP ? Traduire("c'est un lien symbolique") : QString::fromLocal8Bit(strerror(errno));
    } else {
        if (::fstat(fd, &st) != 0)
            raison = QString::fromLocal8Bit(strerror(errno));
        else if (!S_ISREG(st.st_mode))
            raison = Traduire("ce n'est pas un fichier ordinaire");
        else if (st.st_size != TailleCle)
            raison = Format(Traduire("il fait %d octets au lieu de %d"), {qlonglong(st.st_size), TailleCle});
        else if ((st.st_mode & 0027) != 0)
            raison = Format(Traduire("ses droits (%s) le laissent lire ou modifier par d'autres comptes : il doit être en 600 ou 640"),
                            {QString::number(st.st_mode & 07777, 8)});
        else if (!ProprietaireAdmis(nom, st.st_uid))
            raison = Format(Traduire("il appartient au compte %s, qui n'est ni root ni le propriétaire de son dossier : "
                                     "un administrateur du poste le rend à root (chown root)"),
                            {NomCompte(st.st_uid)});
        ::close(fd);
    }
    return raison;
}

QByteArray ScellerGcm(const QByteArray& cle, const QByteArray& associees, const QByteArray& clair)
{
    if (cle.size() != TailleCle)
        return {};
    QByteArray sortie(TailleNonce + clair.size() + TailleEtiquette, '\0');
    auto* s = reinterpret_cast<unsigned char*>(sortie.data());
    if (RAND_bytes(s, TailleNonce) != 1)
        return {};
    Contexte c(EVP_CIPHER_CTX_new());
    int n = 0;
    int fin = 0;
    if (!c || EVP_EncryptInit_ex2(c.get(), EVP_aes_256_gcm(), U(cle), s, nullptr) != 1 ||
        EVP_EncryptUpdate(c.get(), nullptr, &n, U(associees), int(associees.size())) != 1 ||
        EVP_EncryptUpdate(c.get(), s + TailleNonce, &n, U(clair), int(clair.size())) != 1 ||
        EVP_EncryptFinal_ex(c.get(), s + TailleNonce + n, &fin) != 1 || n + fin != clair.size() ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, TailleEtiquette, s + TailleNonce + clair.size()) != 1) {
        EffacerOctets(sortie);
        return {};
    }
    return sortie;
}

bool OuvrirGcm(const QByteArray& cle, const QByteArray& associees, const QByteArray& scelle, QByteArray& clair)
{
    EffacerOctets(clair);
    if (cle.size() != TailleCle || scelle.size() < TailleNonce + TailleEtiquette)
        return false;
    const auto* b = U(scelle);
    const int taille = int(scelle.size()) - TailleNonce - TailleEtiquette;
    QByteArray sortie(taille, '\0');
    auto* s = reinterpret_cast<unsigned char*>(sortie.data());
    unsigned char etiquette[TailleEtiquette];
    memcpy(etiquette, b + TailleNonce + taille, TailleEtiquette);
    Contexte c(EVP_CIPHER_CTX_new());
    int n = 0;
    int fin = 0;
    if (!c || EVP_DecryptInit_ex2(c.get(), EVP_aes_256_gcm(), U(cle), b, nullptr) != 1 ||
        EVP_DecryptUpdate(c.get(), nullptr, &n, U(associees), int(associees.size())) != 1 ||
        EVP_DecryptUpdate(c.get(), s, &n, b + TailleNonce, taille) != 1 ||
        EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, TailleEtiquette, etiquette) != 1 ||
        EVP_DecryptFinal_ex(c.get(), s + n, &fin) != 1) {
        EffacerOctets(sortie);
        return false;
    }
    sortie.truncate(n + fin);
    clair = sortie;
    EffacerOctets(sortie);
    return true;
}

QString CheminCleMachine() { return reglages::DossierCommun() + QStringLiteral("/cle-machine"); }

QString ProblemeCleMachine()
{
    const QString chemin = CheminCleMachine();
    const QString raison = RaisonCleInutilisable(chemin);
    if (raison.isEmpty())
        return {};
    return Format(Traduire("La clé de la machine %s est inutilisable : %s. Les secrets protégés de la configuration ne peuvent pas être lus."),
                  {chemin, raison});
}

bool LireReglageSecret(const QString& cle, const QString& cleFichier, const QString& defaut, QString& valeur)
{
    valeur.clear();
    const QString section = QStringLiteral("Donnees");
    const QString fichier = Rogner(reglages::Lire(section, cleFichier, QString()));
    if (!fichier.isEmpty()) {
        QFile f(fichier);
        if (!f.open(QIODevice::ReadOnly) || f.size() > TailleReglageMax)
            return false;
        QByteArray octets = f.read(TailleReglageMax);
        while (octets.endsWith('\n') || octets.endsWith('\r'))
            octets.chop(1);
        if (octets.startsWith("\xEF\xBB\xBF"))
            octets.remove(0, 3);
        valeur = QString::fromUtf8(octets);
        OPENSSL_cleanse(octets.data(), size_t(octets.size()));
        return !valeur.isEmpty();
    }
    valeur = reglages::Lire(section, cle, QString());
    if (valeur.isEmpty())
        valeur = defaut;
    return true;
}

QString ProtegerTexte(const QString& texte)
{
    if (texte.isEmpty())
        return {};
    try {
        QByteArray aad;
        if (!Entropie(aad))
            return {};
        QByteArray cle = CleDeFichier(CheminCleMachine(), true);
        Effaceur ec{cle};
        QByteArray clair = texte.toUtf8();
        Effaceur eclair{clair};
        const QByteArray scelle = ScellerGcm(cle, aad, clair);
        return scelle.isEmpty() ? QString() : QString::fromLatin1(scelle.toBase64());
    } catch (...) {
        return {};
    }
}

QString DeprotegerTexte(const QString& texte)
{
    const QString t = Rogner(texte);
    if (t.isEmpty())
        return {};
    try {
        const auto decode = QByteArray::fromBase64Encoding(t.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decode)
            return {};
        QByteArray aad;
        if (!Entropie(aad))
            return {};
        QByteArray cle = CleDeFichier(CheminCleMachine(), false);
        Effaceur ec{cle};
        QByteArray clair;
        Effaceur eclair{clair};
        if (!OuvrirGcm(cle, aad, decode.decoded, clair))
            return {};
        return QString::fromUtf8(clair);
    } catch (...) {
        return {};
    }
}

} // namespace zov
