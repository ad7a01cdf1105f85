#include "platform/rtl/Fichiers.h"

#include <QFile>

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
    if (::flock(de, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(de);
        occupe = true;
        return false;
    }
    const int vers = ::open(QFile::encodeName(cible).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0660);
    if (vers < 0) {
        erreur = MessageSysteme(errno);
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
            ok = lus == 0;
            break;
        }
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
    if (::renameat2(AT_FDCWD, s.constData(), AT_FDCWD, c.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    struct stat st {};
    if (::lstat(c.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(s.constData(), c.constData()) == 0;
}

} // namespace zov
