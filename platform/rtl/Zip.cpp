/*
 * Writes and reads zip archives through libzip, with failures thrown as EZip in French. Writing
 * builds the whole archive in memory: entries are only registered as they are added, then closing
 * compresses them, reads the result back and hands it to EcrireFichierPartage in one piece.
 * Reading works on a descriptor opened and checked here, and inflates one entry at a time under a
 * size cap.
 */
#include "platform/rtl/Zip.h"

#include "platform/rtl/FichiersPartages.h"

#include <QFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

QString MessageZip(int code)
{
    switch (code) {
    case ZIP_ER_NOZIP: return QStringLiteral("ce n'est pas une archive zip");
    case ZIP_ER_INCONS: return QStringLiteral("l'archive est incohérente");
    case ZIP_ER_OPEN: return QStringLiteral("le fichier ne s'ouvre pas");
    case ZIP_ER_NOENT: return QStringLiteral("le fichier n'existe pas");
    case ZIP_ER_READ: return QStringLiteral("erreur de lecture");
    case ZIP_ER_WRITE: return QStringLiteral("erreur d'écriture");
    case ZIP_ER_SEEK: return QStringLiteral("erreur de positionnement");
    case ZIP_ER_CRC: return QStringLiteral("somme de contrôle fausse");
    case ZIP_ER_EOF: return QStringLiteral("fin de fichier prématurée");
    case ZIP_ER_MEMORY: return QStringLiteral("mémoire insuffisante");
    case ZIP_ER_ZLIB:
    case ZIP_ER_COMPRESSED_DATA: return QStringLiteral("données compressées invalides");
    case ZIP_ER_COMPNOTSUPP: return QStringLiteral("méthode de compression non prise en charge");
    case ZIP_ER_ENCRNOTSUPP:
    case ZIP_ER_NOPASSWD:
    case ZIP_ER_WRONGPASSWD: return QStringLiteral("archive chiffrée");
    case ZIP_ER_MULTIDISK: return QStringLiteral("archive en plusieurs volumes");
    case ZIP_ER_TMPOPEN: return QStringLiteral("le fichier temporaire ne se crée pas");
    case ZIP_ER_RENAME: return QStringLiteral("le fichier temporaire ne se renomme pas");
    case ZIP_ER_CLOSE: return QStringLiteral("la fermeture de l'archive a échoué");
    }
    // Codes without a sentence above keep their number.
    return QStringLiteral("erreur zip n° %1").arg(code);
}

namespace {

QByteArray CheminNatif(const QString& chemin) { return QFile::encodeName(chemin); }

// Without an error object to ask, the failure counts as an internal one.
int CodeDe(zip_error_t* e) { return e ? zip_error_code_zip(e) : ZIP_ER_INTERNAL; }

} // namespace

// ---------------------------------------------------------------------------
// Writing

TxZipEcriture::TxZipEcriture(const QString& chemin, int niveau) : FChemin(chemin), FNiveau(niveau)
{
    zip_error_t erreur;
    zip_error_init(&erreur);
    FTampon = zip_source_buffer_create(nullptr, 0, 0, &erreur);
    if (FTampon) {
        // Closing or discarding the archive gives up libzip's reference to the buffer; this extra
        // one keeps it alive for Fermer.
        zip_source_keep(FTampon); // read back after zip_close
        FZip = zip_open_from_source(FTampon, ZIP_CREATE | ZIP_TRUNCATE, &erreur);
    }
    // The code is taken out before zip_error_fini releases the error.
    const int code = zip_error_code_zip(&erreur);
    zip_error_fini(&erreur);
    if (!FZip) {
        if (FTampon)
            zip_source_free(FTampon);
        FTampon = nullptr;
        throw EZip(QStringLiteral("L'archive %1 ne se crée pas : %2.").arg(chemin, MessageZip(code)));
    }
}

TxZipEcriture::~TxZipEcriture()
{
    // An archive dropped without Fermer leaves nothing on disk, since the file is written only
    // there.
    if (FZip)
        zip_discard(FZip);
    if (FTampon)
        zip_source_free(FTampon);
}

void TxZipEcriture::Echec(const QString& action)
{
    // The order matters: the reason belongs to the archive and is read before the discard, and the
    // bytes go after it because the entries point into them. With FZip null, a later Ajouter
    // throws and a later Fermer does nothing.
    const QString raison = MessageZip(CodeDe(zip_get_error(FZip)));
    zip_discard(FZip);
    FZip = nullptr;
    FOctets.clear();
    throw EZip(QStringLiteral("L'archive %1 ne s'écrit pas (%2) : %3.").arg(FChemin, action, raison));
}

void TxZipEcriture::Ajouter(const QString& nom, const QByteArray& octets)
{
    if (!FZip)
        throw EZip(QStringLiteral("L'archive %1 est déjà fermée.").arg(FChemin));
    // libzip keeps a pointer, not a copy, and reads the bytes only at zip_close: FOctets must hold
    // them until then.
    FOctets.append(octets);
    const QByteArray& garde = FOctets.constLast();
    zip_source_t* source = zip_source_buffer(FZip, garde.constData(), zip_uint64_t(garde.size()), 0);
    if (!source)
        Echec(nom);
    // A name added twice replaces the earlier entry.
    const zip_int64_t index = zip_file_add(FZip, nom.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    // The archive owns the source only once the add succeeded; until then it is freed here.
    if (index < 0) {
        zip_source_free(source);
        Echec(nom);
    }
    if (zip_set_file_compression(FZip, zip_uint64_t(index), ZIP_CM_DEFLATE, zip_uint32_t(FNiveau)) < 0)
        Echec(nom);
}

void TxZipEcriture::Fermer()
{
    if (!FZip)
        return;
    // The compression happens here. On failure libzip leaves the archive open, so Echec can still
    // ask it for the reason and discard it.
    if (zip_close(FZip) < 0)
        Echec(QStringLiteral("fermeture"));
    FZip = nullptr;
    FOctets.clear();
    QByteArray archive;
    zip_stat_t st;
    zip_stat_init(&st);
    bool lu = zip_source_open(FTampon) == 0;
    if (lu) {
        // The size comes from the finished buffer, and a shorter read than that counts as a
        // failure.
        lu = zip_source_stat(FTampon, &st) == 0 && (st.valid & ZIP_STAT_SIZE);
        if (lu) {
            archive.resize(qsizetype(st.size));
            lu = zip_source_read(FTampon, archive.data(), st.size) == zip_int64_t(st.size);
        }
        zip_source_close(FTampon);
    }
    zip_source_free(FTampon);
    FTampon = nullptr;
    if (!lu)
        throw EZip(QStringLiteral("L'archive %1 ne s'écrit pas (fermeture) : %2.").arg(FChemin, MessageZip(ZIP_ER_READ)));
    QString raison;
    if (!EcrireFichierPartage(FChemin, archive, raison))
        throw EZip(QStringLiteral("L'archive %1 ne s'écrit pas (fermeture) : %2.").arg(FChemin, raison));
}

// ---------------------------------------------------------------------------
// Reading

TxZipLecture::TxZipLecture(const QString& chemin) : FChemin(chemin)
{
    // A regular file only, opened without blocking: a pipe or a device
    // under the name would never end.
    const int fd = ::open(CheminNatif(chemin).constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    // ENOTDIR, a plain file in the middle of the path, is told as a missing file too.
    if (fd < 0)
        throw EZip(MessageZip(errno == ENOENT || errno == ENOTDIR ? ZIP_ER_NOENT : ZIP_ER_OPEN));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        throw EZip(QStringLiteral("ce n'est pas un fichier ordinaire"));
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    int erreur = 0;
    FZip = zip_fdopen(fd, ZIP_RDONLY, &erreur);
    if (!FZip) {
        ::close(fd); // libzip takes the descriptor only on success
        throw EZip(MessageZip(erreur));
    }
}

TxZipLecture::~TxZipLecture()
{
    if (FZip)
        zip_discard(FZip);
}

QStringList TxZipLecture::Noms() const
{
    QStringList noms;
    const zip_int64_t n = zip_get_num_entries(FZip, 0);
    for (zip_int64_t i = 0; i < n; ++i) {
        // An entry whose name cannot be had is skipped, so the list may be shorter than the
        // archive's count.
        if (const char* nom = zip_get_name(FZip, zip_uint64_t(i), ZIP_FL_ENC_GUESS))
            noms << QString::fromUtf8(nom);
    }
    return noms;
}

bool TxZipLecture::Contient(const QString& nom) const
{
    return zip_name_locate(FZip, nom.toUtf8().constData(), ZIP_FL_ENC_GUESS) >= 0;
}

// True with the whole entry, false when it is over `plafond`, an exception when it is missing or
// damaged. `octets` is left empty in the last two cases.
bool TxZipLecture::Lire(const QString& nom, QByteArray& octets, qint64 plafond) const
{
    octets.clear();
    const zip_int64_t index = zip_name_locate(FZip, nom.toUtf8().constData(), ZIP_FL_ENC_GUESS);
    if (index < 0)
        throw EZip(QStringLiteral("L'entrée %1 manque à l'archive %2.").arg(nom, FChemin));
    // The archive's directory gives the size: an entry that says it is over
    // the cap is not inflated at all.
    zip_stat_t st;
    zip_stat_init(&st);
    // A size equal to the cap passes, and a negative cap counts as 0 here.
    if (zip_stat_index(FZip, zip_uint64_t(index), 0, &st) == 0 && (st.valid & ZIP_STAT_SIZE) && st.size > zip_uint64_t(std::max<qint64>(plafond, 0)))
        return false;
    zip_file_t* f = zip_fopen_index(FZip, zip_uint64_t(index), 0);
    if (!f)
        throw EZip(QStringLiteral("L'entrée %1 de l'archive %2 ne s'ouvre pas : %3.")
                       .arg(nom, FChemin, MessageZip(CodeDe(zip_get_error(FZip)))));
    constexpr qint64 Bloc = 1 << 16;
    for (;;) {
        const qint64 avant = octets.size();
        // Grown by a full block, then cut back to what was read: with full reads, 70000 bytes come
        // as 65536, then 4464, then 0, which ends the loop.
        octets.resize(avant + Bloc);
        const zip_int64_t lus = zip_fread(f, octets.data() + avant, zip_uint64_t(Bloc));
        if (lus < 0) {
            const QString raison = MessageZip(CodeDe(zip_file_get_error(f)));
            zip_fclose(f);
            octets.clear();
            throw EZip(QStringLiteral("L'entrée %1 de l'archive %2 est endommagée : %3.").arg(nom, FChemin, raison));
        }
        octets.resize(avant + lus);
        // Checked again on the real bytes, as the stated size may be absent or false: memory never
        // goes more than one block past the cap.
        if (octets.size() > plafond) {
            zip_fclose(f);
            octets.clear();
            return false;
        }
        if (lus == 0)
            break;
    }
    // Closing can still report an error in the entry, so the bytes count only once it returns 0.
    const int fin = zip_fclose(f);
    if (fin != 0) {
        octets.clear();
        throw EZip(QStringLiteral("L'entrée %1 de l'archive %2 est endommagée : %3.").arg(nom, FChemin, MessageZip(fin)));
    }
    return true;
}

} // namespace zov
