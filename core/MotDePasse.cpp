// Without it OpenSSL's allocation macros write this file's path into the program.
#define OPENSSL_NO_FILENAMES
#include "core/MotDePasse.h"
#include "core/Format.h"
#include "core/Langue.h"
#include "platform/rtl/Exception.h"

#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/rand.h>

#include <algorithm>

namespace zov {

namespace {

// Bounds of a stored form that may be checked: beyond them the form is
// damaged (or planted to make each check endless), not a real password.
constexpr int MinOctetsCleStockee = 16;
// The stored key's length becomes the PBKDF2 output length, so this cap also bounds the work: 64
// bytes are two SHA-256 blocks, each costing the full iteration count.
constexpr int MaxOctetsCleStockee = 64;
constexpr int MaxIterationsStockees = 10000000;

// Strict Base64: the text must be exactly the encoding of what it decodes
// to, so a cut or retouched value does not pass for a shorter one.
bool DecoderBase64Strict(const QString& texte, QByteArray& octets)
{
    octets.clear();
    const QString t = texte.trimmed();
    if (t.isEmpty())
        return false;
    // Tested before toLatin1, which would replace characters it cannot represent and hide what the
    // text really held.
    for (QChar c : t)
        if (c.unicode() > 0x7F)
            return false;
    const QByteArray ascii = t.toLatin1();
    auto r = QByteArray::fromBase64Encoding(ascii, QByteArray::AbortOnBase64DecodingErrors);
    // Encoding the result again catches what the decoder tolerates: "QR==" gives the same byte as
    // "QQ==" but encodes back to "QQ==", so it is refused.
    if (!r || r.decoded.toBase64() != ascii) {
        EffacerOctets(r.decoded);
        return false;
    }
    // The bytes are shared here, then r goes away at the return and leaves the caller as their
    // sole owner.
    octets = r.decoded;
    return true;
}

} // namespace

void EffacerOctets(QByteArray& octets)
{
    // data() detaches a shared array first, so the wipe reaches the original bytes only when this
    // array is their sole owner.
    if (!octets.isEmpty())
        OPENSSL_cleanse(octets.data(), size_t(octets.size()));
    octets.clear();
}

QByteArray GenererSel()
{
    QByteArray sel(TailleSelPbkdf2, '\0');
    // Only 1 means success; on any other result the buffer must not serve as a salt, hence the
    // exception.
    if (RAND_bytes(reinterpret_cast<unsigned char*>(sel.data()), TailleSelPbkdf2) != 1) {
        const unsigned long code = ERR_get_error();
        throw Exception(Format(QStringLiteral("Impossible de générer un sel cryptographique (RAND_bytes : 0x%.8x)."),
                               {qulonglong(code & 0xFFFFFFFFu)}));
    }
    return sel;
}

QByteArray Pbkdf2Sha256(const QString& motDePasse, const QByteArray& sel, int iterations, int longueurCle)
{
    // This UTF-8 copy of the password is wiped on each way out of the function, before the
    // exceptions too.
    QByteArray mdp = motDePasse.toUtf8();
    if (iterations <= 0) {
        EffacerOctets(mdp);
        throw Exception(Traduire(QStringLiteral("Nombre d'itérations PBKDF2 invalide.")));
    }
    if (longueurCle <= 0) {
        EffacerOctets(mdp);
        throw Exception(Traduire(QStringLiteral("Taille de clé PBKDF2 invalide.")));
    }
    QByteArray cle(longueurCle, '\0');
    const int ok = PKCS5_PBKDF2_HMAC(mdp.constData(), int(mdp.size()),
                                     reinterpret_cast<const unsigned char*>(sel.constData()), int(sel.size()),
                                     iterations, EVP_sha256(), longueurCle, reinterpret_cast<unsigned char*>(cle.data()));
    EffacerOctets(mdp);
    if (ok != 1) {
        EffacerOctets(cle);
        throw Exception(Traduire(QStringLiteral("Le calcul PBKDF2 a échoué.")));
    }
    return cle;
}

// The count is returned with the key and salt so that it can be stored beside them: forms made
// before a change of IterationsPbkdf2 can still be checked. The 32-byte key gives 44 Base64
// characters, the 16-byte salt 24.
void HacherMotDePasse(const QString& motDePasse, QString& cle, QString& sel, int& iterations)
{
    QByteArray s = GenererSel();
    QByteArray k = Pbkdf2Sha256(motDePasse, s, IterationsPbkdf2, TailleClePbkdf2);
    cle = QString::fromLatin1(k.toBase64());
    sel = QString::fromLatin1(s.toBase64());
    iterations = IterationsPbkdf2;
    EffacerOctets(k);
    EffacerOctets(s);
}

bool VerifierHachage(const QString& motDePasse, const QString& cle, const QString& sel, int iterations)
{
    if (cle.trimmed().isEmpty() || sel.trimmed().isEmpty() || iterations <= 0)
        return false;
    QByteArray attendue;
    QByteArray s;
    QByteArray calculee;
    bool egal = false;
    try {
        // Both bounds are tested before any derivation, so a damaged form costs no PBKDF2 work.
        if (DecoderBase64Strict(cle, attendue) && DecoderBase64Strict(sel, s) && !attendue.isEmpty()
            && attendue.size() >= MinOctetsCleStockee && attendue.size() <= MaxOctetsCleStockee
            && iterations <= MaxIterationsStockees) {
            calculee = Pbkdf2Sha256(motDePasse, s, iterations, int(attendue.size()));
            // Same time whatever the first differing byte.
            unsigned diff = unsigned(attendue.size() ^ calculee.size());
            // The difference in size is already in diff, so comparing only the common bytes cannot
            // make keys of unequal length match.
            const qsizetype n = std::min(attendue.size(), calculee.size());
            for (qsizetype i = 0; i < n; ++i)
                diff |= unsigned(uchar(attendue[i]) ^ uchar(calculee[i]));
            egal = diff == 0;
        }
    } catch (...) {
        // An exception counts as a refusal, and control still reaches the wiping below.
        egal = false;
    }
    EffacerOctets(attendue);
    EffacerOctets(s);
    EffacerOctets(calculee);
    return egal;
}

void EgaliserCoutVerification(int iterationsStockees)
{
    // A form stored at 100000 iterations leaves 500000 to spend; 0 or a negative count leaves the
    // full 600000.
    const int reste = IterationsPbkdf2 - std::max(iterationsStockees, 0);
    if (reste <= 0 || reste > IterationsPbkdf2)
        return;
    try {
        // The result is thrown away and only the time counts, so a fixed text and salt will do.
        QByteArray k = Pbkdf2Sha256(QStringLiteral("-"), QByteArray(TailleSelPbkdf2, '\0'), reste, TailleClePbkdf2);
        EffacerOctets(k);
    } catch (...) {
    }
}

bool HachageARenouveler(int iterationsStockees) { return iterationsStockees > 0 && iterationsStockees < IterationsPbkdf2; }

// Six points a character up to 70, plus 10 for each character class after the first, and at most
// 45 under 10 characters. Eight characters of three classes make 48 + 20 = 68, brought down to 45;
// twelve lowercase letters make 70.
int ForceMotDePasse(const QString& motDePasse)
{
    const qsizetype n = motDePasse.size();
    if (n == 0)
        return 0;
    bool minuscule = false, majuscule = false, chiffre = false, autre = false;
    for (QChar c : motDePasse) {
        // Only unaccented letters count as lower or upper case; an accented letter falls in the
        // fourth class with the punctuation.
        const char16_t u = c.unicode();
        if (u >= u'a' && u <= u'z')
            minuscule = true;
        else if (u >= u'A' && u <= u'Z')
            majuscule = true;
        else if (u >= u'0' && u <= u'9')
            chiffre = true;
        else
            autre = true;
    }
    const int classes = int(minuscule) + int(majuscule) + int(chiffre) + int(autre);
    const qint64 longueur = std::min<qint64>(std::max<qint64>(6 * qint64(n), 0), 70);
    int score = int(longueur) + 10 * (classes - 1);
    score = std::clamp(score, 0, 100);
    if (n < 10)
        score = std::min(score, 45);
    return score;
}

QString LibelleForceMotDePasse(const QString& motDePasse)
{
    if (motDePasse.isEmpty())
        return {};
    // The limit of 45 on short passwords keeps them at the second label at best, whatever classes
    // they mix.
    const int score = ForceMotDePasse(motDePasse);
    if (score < 40)
        return QStringLiteral("Trop faible - 12 caractères minimum recommandés");
    if (score < 65)
        return QStringLiteral("Acceptable");
    if (score < 85)
        return QStringLiteral("Bon");
    return QStringLiteral("Solide");
}

} // namespace zov
