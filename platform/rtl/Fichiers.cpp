/*
 * Copies, moves and reads files through POSIX calls and puts failures into words.
 * OuvrirFichierOrdinaire judges a file by name, then again by descriptor; LireFichierBorne builds
 * on it and checks the bound once more while reading. TxIssueLecture carries the outcome to
 * MessageLectureBornee, which writes the sentence.
 */
#include "platform/rtl/Fichiers.h"
#include "platform/rtl/FichiersPartages.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

QString MessageSysteme(int erreur) { return QString::fromLocal8Bit(strerror(erreur)); }

bool CopierSousVerrou(const QString& source, const QString& cible, QString& erreur, bool& occupe)
{
    occupe = false;
    const int de = ::open(QFile::encodeName(source).constData(), O_RDONLY | O_CLOEXEC);
    if (de < 0) {
        erreur = MessageSysteme(errno);
        return false;
    }
    // A lock held elsewhere is reported through occupe alone, erreur being left as it was. The
    // test comes before the target is created, so a busy source leaves no new file behind.
    if (::flock(de, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(de);
        occupe = true;
        return false;
    }
    const int vers = CreerFichierExclusif(cible, erreur, 0660);
    if (vers < 0) {
        ::close(de);
        return false;
    }
    bool ok = true;
    char tampon[1 << 16];
    for (;;) {
        const ssize_t lus = ::read(de, tampon, sizeof tampon);
        if (lus < 0 && errno == EINTR)
            continue;
        if (lus <= 0) {
            // Zero is the end of the file; a negative count is a failure whose errno is read just
            // after the loop.
            ok = lus == 0;
            break;
        }
        // write() may take less than asked: of 65536 bytes read, if 40000 go first, the next call
        // starts at 40000 with 25536 left.
        for (ssize_t ecrits = 0; ok && ecrits < lus;) {
            const ssize_t n = ::write(vers, tampon + ecrits, size_t(lus - ecrits));
            if (n < 0 && errno == EINTR)
                continue;
            ok = n > 0;
            if (ok)
                ecrits += n;
        }
        if (!ok)
            break;
    }
    ok = ok && ::fsync(vers) == 0;
    if (!ok)
        erreur = MessageSysteme(errno);
    // close() can still report a write that failed late. Its errno is kept only when nothing
    // failed earlier, so the first reason is the one given.
    if (::close(vers) != 0 && ok) {
        erreur = MessageSysteme(errno);
        ok = false;
    }
    ::close(de);
    return ok;
}

bool DeplacerSansRemplacer(const QString& source, const QString& cible)
{
    const QByteArray s = QFile::encodeName(source);
    const QByteArray c = QFile::encodeName(cible);
    // The kernel checks and renames in one step. Only a kernel or file system that does not know
    // the flag leads to the steps below; other failures return with errno set for the caller.
    if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, c.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st {};
    // lstat() does not follow links, so a link to nothing also counts as a name already taken.
    if (::lstat(c.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(s.constData(), c.constData()) == 0;
}

TxIssueLecture OuvrirFichierOrdinaire(const QString& chemin, qint64 plafond, int& fd, QString& raison)
{
    fd = -1;
    raison.clear();
    // A missing file and a path through something that is not a folder both count as absent; other
    // errors make the file unreadable.
    const auto echec = [&raison](int erreur) {
        raison = MessageSysteme(erreur);
        return erreur == ENOENT || erreur == ENOTDIR ? ilAbsent : ilIllisible;
    };
    if (chemin.isEmpty())
        return echec(ENOENT);
    const QByteArray nom = QFile::encodeName(chemin);
    struct stat st {};
    // Checked before opening: opening a device may already act on it.
    if (::stat(nom.constData(), &st) != 0)
        return echec(errno);
    if (!S_ISREG(st.st_mode))
        return ilPasUnFichier;
    if (st.st_size > plafond)
        return ilTropGros;
    // O_NONBLOCK keeps the open from waiting for a writer if a pipe has taken the name since
    // stat(); it is removed once the descriptor is accepted.
    const int f = ::open(nom.constData(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (f < 0)
        return echec(errno);
    // What was opened is what is judged, whatever took the name since.
    if (::fstat(f, &st) != 0) {
        // Kept before close(), which may change errno.
        const int e = errno;
        ::close(f);
        return echec(e);
    }
    if (!S_ISREG(st.st_mode) || st.st_size > plafond) {
        ::close(f);
        return S_ISREG(st.st_mode) ? ilTropGros : ilPasUnFichier;
    }
    ::fcntl(f, F_SETFL, ::fcntl(f, F_GETFL) & ~O_NONBLOCK);
    fd = f;
    return ilLu;
}

TxLectureBornee LireFichierBorne(const QString& chemin, qint64 plafond)
{
    TxLectureBornee r;
    // Room for one byte past the bound, which tells a file that grew.
    plafond = std::clamp<qint64>(plafond, 0, qint64(1) << 40);
    int fd = -1;
    r.Issue = OuvrirFichierOrdinaire(chemin, plafond, fd, r.Raison);
    if (r.Issue != ilLu)
        return r;
    struct stat st {};
    ::fstat(fd, &st);
    // One byte more than the size: a 100-byte file gets 101, so after 100 bytes there is still
    // room for the read that returns 0 and ends the loop.
    QByteArray octets(qsizetype(std::min<qint64>(st.st_size, plafond) + 1), Qt::Uninitialized);
    qint64 lus = 0;
    for (;;) {
        // The buffer must grow here, since a read of zero bytes would look like the end of the
        // file. With a size reported as 0 it starts at 1 byte, then goes to 65536 or plafond + 1,
        // whichever is smaller. It can always grow: plafond + 1 bytes read have already ended in
        // ilTropGros.
        if (lus == octets.size())
            octets.resize(qsizetype(std::min<qint64>(plafond + 1, std::max<qint64>(2 * lus, 1 << 16))));
        const ssize_t n = ::read(fd, octets.data() + lus, size_t(octets.size() - lus));
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            r.Issue = ilIllisible;
            r.Raison = MessageSysteme(errno);
            ::close(fd);
            return r;
        }
        if (n == 0)
            break;
        lus += n;
        if (lus > plafond) {
            ::close(fd);
            r.Issue = ilTropGros;
            return r;
        }
    }
    ::close(fd);
    octets.truncate(qsizetype(lus));
    r.Octets = std::move(octets);
    return r;
}

QString TexteTaille(qint64 octets)
{
    // 20971520 gives "20 Mo", 1572864 gives "1,5 Mo". Below 1 Mo the division drops the remainder:
    // 65535 gives "63 Ko".
    if (octets >= (1 << 20) && octets % (1 << 20) == 0)
        return QStringLiteral("%1 Mo").arg(octets >> 20);
    if (octets >= (1 << 20))
        return QStringLiteral("%1 Mo").arg(QString::number(double(octets) / (1 << 20), 'f', 1).replace(u'.', u','));
    if (octets >= 1024)
        return QStringLiteral("%1 Ko").arg(octets / 1024);
    return QStringLiteral("%1 octet%2").arg(octets).arg(octets > 1 ? QStringLiteral("s") : QString());
}

QString MessageLectureBornee(const TxLectureBornee& l, const QString& nom, qint64 plafond)
{
    switch (l.Issue) {
    case ilLu: return {};
    case ilAbsent: return QStringLiteral("Le fichier %1 n'existe pas.").arg(nom);
    case ilPasUnFichier:
        return QStringLiteral("%1 n'est pas un fichier ordinaire (périphérique, tube ou dossier) : il n'est pas lu.").arg(nom);
    case ilTropGros: return QStringLiteral("Le fichier %1 dépasse %2 : il n'est pas lu.").arg(nom, TexteTaille(plafond));
    case ilIllisible: break;
    }
    // Both values go in with one arg call, so a "%2" inside the file name is not taken for a place
    // to fill.
    return QStringLiteral("Le fichier %1 ne se lit pas : %2.").arg(nom, l.Raison);
}

} // namespace zov
