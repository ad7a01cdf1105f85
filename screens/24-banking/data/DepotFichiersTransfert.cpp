#include "screens/24-banking/data/DepotFichiersTransfert.h"

#include "core/Format.h"
#include "core/Langue.h"
#include "core/Types.h"
#include "platform/rtl/FichiersPartages.h"
#include "screens/24-banking/data/FichiersTransfert.h"

#include <QDir>
#include <QFile>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zov {

namespace {

[[noreturn]] void EchecEcriture(const QString& chemin, const QString& raison)
{
    throw EZov(Format(Traduire(QStringLiteral("Le fichier %s ne s'écrit pas : %s")), {QDir::toNativeSeparators(chemin), raison}));
}

QString Systeme(int erreur) { return QString::fromLocal8Bit(std::strerror(erreur)); }

bool NomSimple(const QString& nom)
{
    return !nom.isEmpty() && nom != u"." && nom != u".." && !nom.contains(u'/') && !nom.contains(u'\\') && !nom.contains(QChar(0));
}

// All of the content at the current end of fd; false with errno on failure.
bool ToutEcrire(int fd, const QByteArray& contenu)
{
    qsizetype fait = 0;
    while (fait < contenu.size()) {
        const ssize_t n = ::write(fd, contenu.constData() + fait, size_t(contenu.size() - fait));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        if (n == 0) {
            errno = EIO;
            return false;
        }
        fait += n;
    }
    return ::fsync(fd) == 0;
}

// The existing ECR file grows. Other programs may read it meanwhile; a
// write lock keeps other writers that honour advisory locks away (the
// accounting software may not).
void Ajouter(const QString& chemin, const QByteArray& contenu)
{
    const QByteArray local = QFile::encodeName(chemin);
    // Never through a link planted at the accounting software's name.
    const int fd = ::open(local.constData(), O_RDWR | O_APPEND | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0)
        EchecEcriture(chemin, Systeme(errno));
    struct flock verrou{};
    verrou.l_type = F_WRLCK;
    verrou.l_whence = SEEK_SET;
    verrou.l_start = 0;
    verrou.l_len = 0;
    if (::fcntl(fd, F_SETLK, &verrou) != 0) {
        const int e = errno;
        ::close(fd);
        EchecEcriture(chemin, (e == EACCES || e == EAGAIN)
                                  ? Traduire(QStringLiteral("un autre programme l'écrit en ce moment ; réessayez quand il l'aura fermé."))
                                  : Systeme(e));
    }
    struct stat etat{};
    if (::fstat(fd, &etat) != 0) {
        const int e = errno;
        ::close(fd);
        EchecEcriture(chemin, Systeme(e));
    }
    if (!ToutEcrire(fd, contenu)) {
        const int e = errno;
        // What was there before stays exactly as it was.
        if (::ftruncate(fd, etat.st_size) == 0)
            ::fsync(fd);
        ::close(fd);
        EchecEcriture(chemin, Systeme(e));
    }
    ::close(fd); // releases the lock
}

// Creates the file only when the name is free; false when it is taken.
bool Creer(const QString& chemin, const QByteArray& contenu)
{
    QString raison;
    const int fd = CreerFichierExclusif(chemin, raison);
    if (fd < 0) {
        struct stat etat{};
        if (::lstat(QFile::encodeName(chemin).constData(), &etat) == 0)
            return false;
        EchecEcriture(chemin, raison);
    }
    if (!ToutEcrire(fd, contenu) || ::fsync(fd) != 0) {
        const QString e = Systeme(errno);
        ::close(fd);
        QFile::remove(chemin); // ours, from the exclusive creation
        EchecEcriture(chemin, e);
    }
    ::close(fd);
    return true;
}

} // namespace

int EcrireFichiersTransfert(const QVector<TxFichierTransfert>& fichiers, const QString& dossier)
{
    for (const TxFichierTransfert& f : fichiers)
        if (!NomSimple(f.NomFichier))
            throw EZov(Format(Traduire(QStringLiteral("Le nom « %s » n'est pas celui d'un fichier du dossier choisi : aucun fichier "
                                                      "n'est écrit.")),
                              {f.NomFichier}));
    const QDir d(dossier);
    int n = 0;
    for (const TxFichierTransfert& f : fichiers) {
        const QString cible = d.filePath(f.NomFichier);
        if (EstFichierEcr(f.NomFichier)) {
            // Created when the name is free, else the file there grows.
            if (!Creer(cible, f.Contenu) && !f.Contenu.isEmpty())
                Ajouter(cible, f.Contenu);
            ++n;
            continue;
        }
        const qsizetype point = f.NomFichier.lastIndexOf(u'.');
        const QString base = point > 0 ? f.NomFichier.left(point) : f.NomFichier;
        const QString extension = point > 0 ? f.NomFichier.mid(point) : QString();
        bool ecrit = Creer(cible, f.Contenu);
        for (int i = 2; !ecrit && i < 100000; ++i)
            ecrit = Creer(d.filePath(QStringLiteral("%1-%2%3").arg(base).arg(i).arg(extension)), f.Contenu);
        if (!ecrit)
            EchecEcriture(cible, Traduire(QStringLiteral("tous les noms qui en dérivent sont pris.")));
        ++n;
    }
    return n;
}

} // namespace zov
